# Sourced by the PipeWire checks: a virtual display, a private D-Bus session, PipeWire and
# WirePlumber in a runtime folder of their own, two null devices, and the Standalone program,
# each started here and stopped by its process id, whatever way the check ends.
#
# The devices stand in for a desktop's sound card: a sink (its monitor is what the speakers would
# play) and a virtual source (what a microphone would give), each stereo. The sink is made first,
# as a desktop's output usually is, so it comes first in every list.
#
# The caller sets `program` (the Standalone) before sourcing.

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
# The display, the program and the tools: $xvfb, $python, running, stop_pid, start_program, ...
source "$here/../standalone/window_session.sh"
dbus_daemon=/usr/bin/dbus-daemon pipewire=/usr/bin/pipewire wireplumber=/usr/bin/wireplumber
pw_cli=/usr/bin/pw-cli pw_link=/usr/bin/pw-link pw_play=/usr/bin/pw-play pw_record=/usr/bin/pw-record
pw_jack=/usr/bin/pw-jack
for tool in "$dbus_daemon" "$pipewire" "$wireplumber" "$pw_cli" "$pw_link" "$pw_play" "$pw_record" "$pw_jack"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done
[ -e /usr/share/alsa/alsa.conf.d/99-pipewire-default.conf ] \
  || { echo "pipewire-alsa is not installed (bash tools/setup.sh --tests installs it)"; exit 1; }

sink=zestbox-check-sink source=zestbox-check-source player=zestbox-check-player
dbus_pid="" pipewire_pid="" wireplumber_pid="" player_pid="" recorder_pid=""
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_STATE_HOME="$work/home/.local/state" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Whatever a developer's desktop runs, the check reaches only its own servers.
unset PIPEWIRE_REMOTE PULSE_SERVER JACK_DEFAULT_SERVER
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"

cleanup() {
  stop_pid "$app_pid" KILL
  stop_pid "$player_pid" TERM
  stop_pid "$recorder_pid" TERM
  stop_pid "$wireplumber_pid" TERM
  stop_pid "$pipewire_pid" TERM
  stop_pid "$dbus_pid" TERM
  stop_pid "$xvfb_pid" TERM
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for TRIES COMMAND...: runs the command every 0.1 s until it succeeds.
wait_for() {
  local tries="$1"; shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

node_exists() { "$pw_cli" ls Node 2>/dev/null | grep -q "node.name = \"$1\""; }

start_sound_server() {
  local started=$SECONDS
  "$dbus_daemon" --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
  dbus_pid=$!
  wait_for 100 test -S "$XDG_RUNTIME_DIR/bus" || { echo "the D-Bus session did not start"; cat "$work/dbus.log"; exit 1; }
  "$pipewire" >"$work/pipewire.log" 2>&1 &
  pipewire_pid=$!
  wait_for 100 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { echo "PipeWire did not start"; cat "$work/pipewire.log"; exit 1; }
  "$wireplumber" >"$work/wireplumber.log" 2>&1 &
  wireplumber_pid=$!
  wait_for 100 sh -c "'$pw_cli' ls Client | grep -q WirePlumber" \
    || { echo "WirePlumber did not start"; cat "$work/wireplumber.log"; exit 1; }
  "$pw_cli" create-node adapter "{ factory.name=support.null-audio-sink node.name=$sink media.class=Audio/Sink
    object.linger=true audio.position=[FL FR] }" >/dev/null
  "$pw_cli" create-node adapter "{ factory.name=support.null-audio-sink node.name=$source media.class=Audio/Source/Virtual
    object.linger=true audio.position=[FL FR] }" >/dev/null
  wait_for 100 node_exists "$sink" && wait_for 100 node_exists "$source" \
    || { echo "the null devices did not appear"; "$pw_cli" ls Node; exit 1; }
  echo "PipeWire $("$pipewire" --version | awk '/libpipewire/ { print $NF; exit }') and WirePlumber started in $((SECONDS - started)) s, devices $sink and $source"
}

# links_of NODE: the links from and to the ports of the nodes whose names start with NODE, one
# "from -> to" line each.
links_of() {
  "$pw_link" -l 2>/dev/null | awk -v node="$1" '
    /^[^ \t]/ { port = $0; next }
    /\|-> / { target = substr($0, index($0, "|-> ") + 4)
              if (index(port, node) == 1 || index(target, node) == 1) print port " -> " target }'
}

# wait_for_links NODE EXPECTED: until the links from and to NODE's ports are EXPECTED (sorted).
wait_for_links() {
  local node="$1" expected found=""
  expected="$(sort <<<"$2")"
  for _ in $(seq 300); do
    running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
    found="$(links_of "$node" | sort)"
    [ "$found" = "$expected" ] && return 0
    sleep 0.1
  done
  echo "the links of $node are not as expected within 30 s:"; echo "$found"; echo "expected:"; echo "$expected"
  "$pw_link" -l; cat "$work/app.log"; exit 1
}

# play_through NAME SECONDS: records the sink's monitor while a tone plays into the source, into
# $work/NAME-recorded.wav.
play_through() {
  local name="$1" seconds="$2"
  "$pw_record" --target "$sink" -P '{ stream.capture.sink=true }' --rate 48000 --channels 2 --format f32 \
    "$work/$name-recorded.wav" >"$work/recorder.log" 2>&1 &
  recorder_pid=$!
  wait_for 100 sh -c "'$pw_link' -l | grep -q 'pw-record'" || { echo "the recorder is not linked"; "$pw_link" -l; exit 1; }
  # A playback stream goes to a sink by itself; this one is plugged into the source by hand.
  "$pw_play" -P "{ node.autoconnect=false node.name=$player }" "$work/tone.wav" >"$work/player.log" 2>&1 &
  player_pid=$!
  wait_for 100 sh -c "'$pw_link' -o | grep -q '^$player:output_FR'" || { echo "the player did not start"; cat "$work/player.log"; exit 1; }
  "$pw_link" "$player:output_FL" "$source:input_FL" && "$pw_link" "$player:output_FR" "$source:input_FR" \
    || { echo "cannot link the player to $source"; exit 1; }
  for _ in $(seq $((seconds * 10 + 100))); do running "$player_pid" || break; sleep 0.1; done
  running "$player_pid" && { echo "the player did not finish"; exit 1; }
  wait "$player_pid" || { echo "pw-play failed"; cat "$work/player.log"; exit 1; }
  player_pid=""
  sleep 0.5
  kill -INT "$recorder_pid"
  wait "$recorder_pid" || true
  recorder_pid=""
}
