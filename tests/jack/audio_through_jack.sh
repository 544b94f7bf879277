#!/usr/bin/env bash
# The Standalone program on a JACK server: a private server with the dummy backend, the program
# set to JACK through its settings file, its ports and its connections to the device its settings
# name seen with jack_lsp, and audio through it from a test client that plays a sine and records
# what comes back:
#   - bypassed, the recording is the sine delayed by the reported latency and the server's period;
#   - with a sauce on, it is exactly what zestbox-render makes of the same sine with the same
#     state, which has harmonics the sine has not; again after the server's buffer size changed.
# Last, the server stops under the running program, which must live on and quit cleanly.
# The settings file asks for 44100 Hz and 512 samples; the program must run at the server's
# 48000 Hz and 256 samples (its saved set-up says 48000 Hz, and only a processor prepared at that
# rate gives what the renderer gives at 48000 Hz) and keep JACK in its settings when it quits.
#
#   audio_through_jack.sh <Standalone program> <zestbox_jack_loop> <zestbox-render>
set -euo pipefail

program="$1" loop_client="$2" render="$3"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
for tool in "$loop_client" "$render"; do
  [ -x "$tool" ] || { echo "missing $tool"; exit 1; }
done

rate=48000 period=256 sines=500,700
listing="$("$render" --list)"
latency="$(awk '/^Latency:/ { print $2 }' <<<"$listing")"
[ -n "$latency" ] || { echo "zestbox-render --list gave no latency"; exit 1; }

start_display
start_jack_server "$rate" "$period"

expected_ports="Zestbox:in_1
Zestbox:in_2
Zestbox:out_1
Zestbox:out_2"

# wait_for_ports: until the program's four ports are there; sets ports_ms (since start).
wait_for_ports() {
  for _ in $(seq 300); do
    running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
    if [ "$("$jack_lsp" 2>/dev/null | grep '^Zestbox:' | sort)" = "$expected_ports" ]; then
      ports_ms=$(($(now_ms) - app_started_ms))
      return 0
    fi
    sleep 0.1
  done
  echo "the program's JACK ports did not appear within 30 s; the server has:"
  "$jack_lsp" 2>&1 || true
  cat "$work/app.log"
  exit 1
}

# check_port_directions: in_ ports take audio in, out_ ports give it out.
check_port_directions() {
  local directions
  directions="$("$jack_lsp" -p 'Zestbox:' | awk '/^Zestbox:/ { port = $1 }
    /properties:/ { print port, ($2 ~ /^input/ ? "input" : "output") }')"
  [ "$directions" = "Zestbox:in_1 input
Zestbox:in_2 input
Zestbox:out_1 output
Zestbox:out_2 output" ] || { echo "the ports go the wrong ways:"; echo "$directions"; exit 1; }
}

# wait_for_connections: the program connects itself to the device its settings name, `system`.
wait_for_connections() {
  local expected="Zestbox:in_1 <- system:capture_1
Zestbox:in_2 <- system:capture_2
Zestbox:out_1 -> system:playback_1
Zestbox:out_2 -> system:playback_2" connections=""
  for _ in $(seq 100); do
    connections="$("$jack_lsp" -c 'Zestbox:' 2>/dev/null | awk '/^Zestbox:/ { port = $1; next }
      { print port, (port ~ /:in_/ ? "<-" : "->"), $1 }')" || true
    [ "$connections" = "$expected" ] && return 0
    sleep 0.1
  done
  echo "the program is not connected to system as its settings say:"; echo "$connections"; exit 1
}

# run_loop NAME: plays the sines through the program, records NAME-played.wav and
# NAME-recorded.wav, and sets loop_period to the server's period at the time.
run_loop() {
  local report
  report="$("$loop_client" --into Zestbox:in_1,Zestbox:in_2 --from Zestbox:out_1,Zestbox:out_2 \
    --sine "$sines" --played "$work/$1-played.wav" --recorded "$work/$1-recorded.wav")" \
    || { echo "the loop client failed"; cat "$work/app.log"; exit 1; }
  echo "loop $1: $report"
  loop_period="$(sed -n 's/.*period=\([0-9]*\).*/\1/p' <<<"$report")"
}

# check_saved_setup: the device the program opened, as it saved it at quit: the server's rate,
# not the one the settings file asked for (the framework records the buffer size only where the
# device offers a choice, which a JACK device does not).
check_saved_setup() {
  local setup
  setup="$("$python" "$here/standalone_settings.py" audio-setup "$HOME")"
  for expected in deviceType=JACK audioOutputDeviceName=system audioInputDeviceName=system; do
    grep -qx "$expected" <<<"$setup" || { echo "the saved audio set-up lacks $expected:"; echo "$setup"; exit 1; }
  done
  awk -F= -v rate="$rate" '$1 == "audioDeviceRate" && $2 == rate { found = 1 } END { exit !found }' <<<"$setup" \
    || { echo "the saved audio set-up is not at $rate Hz:"; echo "$setup"; exit 1; }
}

# 1. Bypassed: the recording is the sine, delayed.
"$python" "$here/standalone_settings.py" write "$HOME" --device-type JACK --device system \
  --rate 44100 --buffer 512 --param bypass=1
start_program
wait_for_ports
with_server_ports_ms=$ports_ms
wait_for_editor
with_server_editor_ms=$editor_ms
check_port_directions
wait_for_connections
echo "the program's ports: $(tr '\n' ' ' <<<"$expected_ports")"
run_loop bypassed
"$python" "$here/compare_audio.py" bypassed "$work/bypassed-played.wav" "$work/bypassed-recorded.wav" \
  --latency "$latency" --period "$loop_period"
quit_program
check_saved_setup

# 2. A sauce on, through the set-up the program saved: coloured as the renderer colours.
sauce=(--param sauce=4 --param circuit=1 --param drive=14 --param mix=100)
"$python" "$here/standalone_settings.py" set-state "$HOME" "${sauce[@]}"
"$python" "$here/standalone_settings.py" state-file "$work/sauce.state" "${sauce[@]}"
start_program
wait_for_ports
run_loop coloured
"$render" "$work/coloured-played.wav" -o "$work/coloured-rendered.wav" --state "$work/sauce.state" \
  --raw --quiet
"$python" "$here/compare_audio.py" coloured "$work/coloured-played.wav" "$work/coloured-recorded.wav" \
  "$work/coloured-rendered.wav" --latency "$latency" --period "$loop_period" --rate "$rate" --sine "$sines"

# 3. The server's buffer size changes while the program runs: the audio stays the same.
"$jack_bufsize" 1024 >/dev/null
run_loop resized
[ "$loop_period" = 1024 ] || { echo "the server's period is $loop_period, not 1024"; exit 1; }
"$render" "$work/resized-played.wav" -o "$work/resized-rendered.wav" --state "$work/sauce.state" \
  --raw --quiet
"$python" "$here/compare_audio.py" coloured "$work/resized-played.wav" "$work/resized-recorded.wav" \
  "$work/resized-rendered.wav" --latency "$latency" --period "$loop_period" --rate "$rate" --sine "$sines"

# 4. The server goes away under the running program: it falls silent but lives on, and quits cleanly.
stop_jack_server
sleep 2
running "$app_pid" || { echo "the program ended with the server"; cat "$work/app.log"; app_pid=""; exit 1; }
quit_program

echo "start-up with a JACK server: ports after ${with_server_ports_ms} ms, editor painted after ${with_server_editor_ms} ms"
echo "audio flows through JACK"
