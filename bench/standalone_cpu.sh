#!/usr/bin/env bash
# CPU share of the Standalone program with its editor open on a virtual X display, at a zoom,
# measured from its /proc times over a span after it settled: silent (no audio device), or
# playing a 440 Hz sine through it on a private JACK server (dummy backend, 48 kHz, 256 frames).
# Not a check: the number depends on the machine and on what else runs on it.
#
#   standalone_cpu.sh <Standalone program> <zoom percent> [seconds, default 20] [silent|playing]
#     (playing also needs ZESTBOX_JACK_LOOP: the build's tests/jack/zestbox_jack_loop)
set -euo pipefail

program="$1" zoom="$2" seconds="${3:-20}" mode="${4:-silent}"
bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "$mode" = playing ]; then
  loop_client="${ZESTBOX_JACK_LOOP:?set ZESTBOX_JACK_LOOP to the zestbox_jack_loop program}"
  source "$bench_dir/../tests/jack/session.sh" # a private /dev/shm, a JACK server, a display
  trap 'cleanup' EXIT
else
  source "$bench_dir/../tests/standalone/window_session.sh"
  work="$(mktemp -d)"
  trap 'stop_window_session; rm -rf "$work"' EXIT
  export HOME="$work/home"
fi
mkdir -p "$HOME/.config/Zestbox"
echo "zoom=$zoom" >"$HOME/.config/Zestbox/editor.settings"

screen_size=2400x2000x24
start_display
if [ "$mode" = playing ]; then
  start_jack_server 48000 256
  "$python" "$bench_dir/../tests/jack/standalone_settings.py" write "$HOME" --device-type JACK --device system \
    --rate 48000 --buffer 256
fi
start_program
wait_for_editor "$((zoom / 100))"
loop_pid=""
if [ "$mode" = playing ]; then
  "$loop_client" --into Zestbox:in_1,Zestbox:in_2 --from Zestbox:out_1,Zestbox:out_2 --sine 440,440 \
    --length "$((seconds + 10))" --timeout "$((seconds + 40))" --played "$work/played.wav" \
    --recorded "$work/recorded.wav" >"$work/loop.log" 2>&1 &
  loop_pid=$!
fi
sleep 3 # past the first frames

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)" start="$(date +%s.%N)"
sleep "$seconds"
after="$(ticks)" end="$(date +%s.%N)"
# A figure for "playing" counts only if the sine played all along.
if [ -n "$loop_pid" ] && ! running "$loop_pid"; then
  wait "$loop_pid" || true
  echo "the test client stopped before the measurement ended:"; cat "$work/loop.log"; exit 1
fi
awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" -v z="$zoom" -v m="$mode" \
  'BEGIN { printf "zoom %d %%, %s: %.2f %% of a core over %.1f s\n", z, m, 100 * t / hz / (e - s), e - s }'
quit_program
if [ -n "$loop_pid" ]; then
  wait "$loop_pid" || { echo "the test client failed:"; cat "$work/loop.log"; exit 1; }
fi
