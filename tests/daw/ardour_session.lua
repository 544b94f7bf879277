-- Drives a headless Ardour session for the DAW check (run by ardour_check.py through ardour7-lua).
--   ardour7-lua ardour_session.lua create FORMAT SESSION_DIR PLUGIN_ID
--   ardour7-lua ardour_session.lua reopen FORMAT SESSION_DIR PLUGIN_ID
--   ardour7-lua ardour_session.lua preset FORMAT SESSION_DIR PLUGIN_ID
-- "create" records a take from the dummy backend's pink noise, inserts the plug-in and renders
-- the take through it at several settings, then leaves it set and saves. "reopen" loads the
-- saved session and renders it again, then lists the plug-in's presets. "preset" loads it once
-- more, switches Multiband off and loads presets from Ardour's preset list, renders and saves.
-- Lines starting with a tag (PARAM, VALUE, RENDER, ...) are read by the driver; everything else
-- is Ardour's own output.

local stage, format, sessionDir, pluginId = arg[1], arg[2], arg[3], arg[4]
io.stdout:setvbuf ("line") -- the driver reads these lines even if Ardour dies
local sessionName = "zestbox"
local takeSeconds = 2
local sampleRate = 48000

-- Real ranges of the parameters the check changes. A VST3 host sees normalised values, an LV2
-- host the real ones.
local ranges = {
  ["Sauce"] = { 0, 4 }, ["Circuit"] = { 0, 2 }, ["Amount"] = { 0, 100 }, ["Drive"] = { 0, 24 },
  ["Output"] = { -12, 12 }, ["Mix"] = { 0, 100 }, ["Multiband"] = { 0, 1 }, ["Effect Bypass"] = { 0, 1 },
}
-- What "create" leaves set, and "reopen" expects to find.
local settings = { { "Sauce", 1 }, { "Drive", 12 }, { "Multiband", 1 } }
-- What "preset" reports after each preset it loads.
local presetShows = { "Sauce", "Circuit", "Amount", "Drive", "Output", "Mix", "Multiband" }

local function fail (message)
  print ("FAIL " .. message)
  if Session then close_session () end
  os.exit (1)
end

local function startEngine ()
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  if backend:isnil () then fail ("the dummy backend is missing") end
  backend:set_device_name ("Pink Noise")
  backend:set_sample_rate (sampleRate)
  backend:set_buffer_size (256)
  if AudioEngine:start (false) ~= 0 then fail ("the audio engine does not start") end
end

local function controls (plugin)
  local byName = {}
  local automatable = plugin:to_automatable ()
  for parameter in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (parameter, false)
    local desc = control:desc ()
    -- The LV2 build's freewheel and enable ports are Ardour's own business, as is the VST3
    -- bypass that the framework adds when the plug-in names none.
    if control:name () ~= "hidden" then
      byName[desc.label] = { control = control, desc = desc, order = parameter:id () }
    end
  end
  return byName
end

local function hostValue (name, real)
  if format == "VST3" then
    local range = ranges[name]
    return (real - range[1]) / (range[2] - range[1])
  end
  return real
end

local function realValue (name, value)
  if format == "VST3" then
    local range = ranges[name]
    return range[1] + value * (range[2] - range[1])
  end
  return value
end

local function set (byName, name, real)
  local entry = byName[name]
  if not entry then fail ("no parameter " .. name) end
  entry.control:set_value (hostValue (name, real), PBD.GroupControlDisposition.NoGroup)
end

-- Waits until the engine has processed `seconds` of audio. Counted in processed samples, not
-- in time: on a loaded machine half a second of waiting has run as little as 256 samples.
local function runEngineFor (seconds)
  local wanted = AudioEngine:processed_samples () + math.floor (seconds * sampleRate)
  for _ = 1, 6000 do -- at most a minute
    if AudioEngine:processed_samples () >= wanted then return end
    ARDOUR.LuaAPI.usleep (10000)
  end
  fail ("the engine ran less than " .. seconds .. " s of audio in a minute")
end

-- Renders the take's range through the track up to the plug-in, and through it when
-- `throughPlugin`: the track's processing alone, timeline-aligned and latency-compensated.
local function render (track, region, plugin, name, throughPlugin)
  -- Half a second of the stopped engine first: it delivers parameter changes (an LV2 plug-in
  -- hears of them in a message a later process cycle hands over) and runs silence through the
  -- plug-in, so every render starts from the same settled state rather than the last one's
  -- tail (a tail cut short once left 2e-16 of it at the start of a render).
  runEngineFor (0.5)
  local start = region:position ():samples ()
  local length = region:length ():samples ()
  local bounced = track:bounce_range (start, start + length, ARDOUR.InterThreadInfo (), plugin, throughPlugin ~= false, name)
  if bounced:isnil () then fail ("bounce " .. name) end
  print ("RENDER " .. name .. " " .. bounced:source (0):to_filesource ():path ())
end

local function findPlugin (track)
  local plugin = track:nth_plugin (0)
  if plugin:isnil () then fail ("the track has no plug-in") end
  return plugin
end

local function takeRegion (track)
  for region in track:playlist ():region_list ():iter () do
    return region
  end
  fail ("no take was recorded")
end

local function recordTake (track)
  track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record (false)
  Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
  runEngineFor (takeSeconds)
  Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
  runEngineFor (0.3)
  Session:disable_record (false, false)
  track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
end

local function create ()
  create_session (sessionDir, sessionName, sampleRate)
  if not Session then fail ("create the session") end
  local track = Session:new_audio_track (2, 2, nil, 1, "Z", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true, false):front ()
  recordTake (track)
  local region = takeRegion (track)
  print ("TAKE " .. region:length ():samples ())

  local pluginType = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
  for info in ARDOUR.LuaAPI.list_plugins ():iter () do
    if info.unique_id == pluginId and info.type == pluginType then print ("FOUND " .. info.name) end
  end
  local plugin = ARDOUR.LuaAPI.new_plugin (Session, pluginId, pluginType, "")
  if plugin:isnil () then fail ("Ardour cannot create " .. pluginId) end
  if track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then fail ("insert the plug-in") end
  runEngineFor (0.2)
  print ("LATENCY " .. track:signal_latency ())

  local byName = controls (plugin)
  for name, entry in pairs (byName) do
    print (string.format ("PARAM %d|%s|%.9g|%.9g|%.9g|%.9g", entry.order, name, entry.desc.normal,
                          entry.desc.lower, entry.desc.upper, entry.control:get_value ()))
  end

  render (track, region, plugin, "take", false)
  render (track, region, plugin, "default")
  set (byName, "Output", 6)
  render (track, region, plugin, "output6")
  set (byName, "Output", 0)
  -- Bypassed the way a user does it: Ardour's own switch, which drives the plug-in's bypass.
  plugin:to_insert ():enable (false)
  render (track, region, plugin, "bypassed")
  plugin:to_insert ():enable (true)
  -- And through the plug-in's own "Effect Bypass", as automation or its generic control does it.
  set (byName, "Effect Bypass", 1)
  render (track, region, plugin, "effect_bypassed")
  set (byName, "Effect Bypass", 0)
  for _, setting in ipairs (settings) do set (byName, setting[1], setting[2]) end
  render (track, region, plugin, "set")

  Session:save_state ("", false, false, false, false, false)
  close_session ()
end

local function reopen ()
  load_session (sessionDir, sessionName)
  if not Session then fail ("reopen the session") end
  local track = Session:route_by_name ("Z"):to_track ()
  local plugin = findPlugin (track)
  runEngineFor (0.2)
  local byName = controls (plugin)
  for _, setting in ipairs (settings) do
    local name = setting[1]
    print (string.format ("VALUE %s|%.9g|%.9g", name, setting[2], realValue (name, byName[name].control:get_value ())))
  end
  render (track, takeRegion (track), plugin, "reopened")

  -- The presets Ardour offers in its preset menu: the driver names those it expects, one a line,
  -- in ZESTBOX_PRESETS, since Lua reaches a plug-in's presets only by label.
  local processor = plugin:to_insert ():plugin (0)
  for label in (os.getenv ("ZESTBOX_PRESETS") or ""):gmatch ("[^\n]+") do
    local preset = processor:preset_by_label (label)
    if preset and preset.valid then print ("PRESET " .. preset.label) end
  end
  close_session ()
end

-- Loads each preset named in ZESTBOX_LOAD_PRESETS (labels, one a line, in order; the same one
-- may come twice) as Ardour's preset menu does, and prints what it leaves; the last one stays
-- for the render and the saved session. Multiband goes off first, as the presets shape the
-- single-band path. A plug-in that waits for ever in load_preset leaves LOADING as the last line.
local function presets ()
  load_session (sessionDir, sessionName)
  if not Session then fail ("reopen the session") end
  local track = Session:route_by_name ("Z"):to_track ()
  local plugin = findPlugin (track)
  ARDOUR.LuaAPI.usleep (200000)
  local byName = controls (plugin)
  set (byName, "Multiband", 0)
  local processor = plugin:to_insert ():plugin (0)
  local number = 0
  for label in (os.getenv ("ZESTBOX_LOAD_PRESETS") or ""):gmatch ("[^\n]+") do
    number = number + 1
    local wanted = processor:preset_by_label (label)
    if not (wanted and wanted.valid) then fail ("Ardour lists no preset " .. label) end
    print ("LOADING " .. label)
    if not processor:load_preset (wanted) then fail ("Ardour could not load " .. label) end
    ARDOUR.LuaAPI.usleep (200000)
    for _, name in ipairs (presetShows) do
      print (string.format ("PRESET_VALUE %d|%s|%.9g", number, name, realValue (name, byName[name].control:get_value ())))
    end
  end
  render (track, takeRegion (track), plugin, "preset")
  if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("save the session") end
  close_session ()
end

startEngine ()
if stage == "create" then create ()
elseif stage == "reopen" then reopen ()
elseif stage == "preset" then presets ()
else fail ("unknown stage " .. tostring (stage)) end
print ("DONE " .. stage)
