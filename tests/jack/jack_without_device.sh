#!/usr/bin/env bash
# Settings that choose JACK but name no device (a hand-written or half-saved file): the program
# must open the first JACK devices there are, say so once, and keep them for the next start.
#   1. A private JACK server runs: the program's ports connect to `system` both ways; one line
#      says what was opened; the saved set-up then names `system`, and a second start says nothing.
#   2. No server runs: the program plays through ALSA instead, says so, and keeps JACK as the
#      choice for the next start.
#
#   jack_without_device.sh <Standalone program>
set -euo pipefail

program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

said_lines() { grep -c '^Zestbox: the audio settings choose JACK but no device' "$work/app.log" || true; }
connections() {
  "$jack_lsp" -c 'Zestbox:' 2>/dev/null | awk '/^Zestbox:/ { port = $1; next } { print port, $1 }' || true
}
expected="Zestbox:in_1 system:capture_1
Zestbox:in_2 system:capture_2
Zestbox:out_1 system:playback_1
Zestbox:out_2 system:playback_2"
wait_for_system() {
  for _ in $(seq 300); do
    running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
    [ "$(connections)" = "$expected" ] && return 0
    sleep 0.1
  done
  echo "the program did not connect to system within 30 s:"; connections; cat "$work/app.log"; exit 1
}

start_display
start_jack_server 48000 256
"$python" "$here/standalone_settings.py" write "$HOME" --device-type JACK
start_program
wait_for_system
quit_program
[ "$(said_lines)" = 1 ] || { echo "the program said $(said_lines) times what it opened:"; cat "$work/app.log"; exit 1; }
grep '^Zestbox: ' "$work/app.log"
setup="$("$python" "$here/standalone_settings.py" audio-setup "$HOME")"
for line in deviceType=JACK audioInputDeviceName=system audioOutputDeviceName=system; do
  grep -qx "$line" <<<"$setup" || { echo "the saved set-up lacks $line:"; echo "$setup"; exit 1; }
done
: >"$work/app.log"
start_program
wait_for_system
quit_program
! grep -q '^Zestbox: ' "$work/app.log" || { echo "the second start spoke again:"; cat "$work/app.log"; exit 1; }
echo "with a server: connected to system, said so once, and the next start opened system by name"

stop_jack_server
"$python" "$here/standalone_settings.py" write "$HOME" --device-type JACK
# An ALSA device without a sound card, as start_without_jack.sh makes it.
alsa_output="$work/alsa-output.raw"
cat >"$HOME/.asoundrc" <<ASOUND
pcm.zestbox_check {
  type file
  slave.pcm "null"
  file "$alsa_output"
  format "raw"
  hint { show on description "Zestbox check output" }
}
ASOUND
: >"$work/app.log"
start_program
wait_for_editor
for _ in $(seq 100); do
  [ -s "$alsa_output" ] && break
  sleep 0.1
done
[ -s "$alsa_output" ] || { echo "the program plays nothing through ALSA"; cat "$work/app.log"; exit 1; }
quit_program
grep -q '^Zestbox: the audio settings choose JACK but no device, and JACK offers none; playing through ALSA' "$work/app.log" \
  || { echo "the program did not say where it plays:"; cat "$work/app.log"; exit 1; }
grep '^Zestbox: ' "$work/app.log"
setup="$("$python" "$here/standalone_settings.py" audio-setup "$HOME")"
grep -qx deviceType=JACK <<<"$setup" || { echo "the JACK choice was lost:"; echo "$setup"; exit 1; }
echo "without a server: played through ALSA, said so, and JACK stays the choice"
