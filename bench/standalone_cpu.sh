#!/usr/bin/env bash
# CPU share of the Standalone program with its editor open on a virtual X display, at a zoom,
# over a span after it settled: silent (no audio device), or playing a sine through it on a
# private JACK server (dummy backend, 48 kHz, 256 frames); without a window manager or under
# openbox. Each thread's own run time comes from /proc/<pid>/task/*/schedstat (nanoseconds the
# scheduler gave it), so short wake-ups count in full where tick counts would miss them.
# Prints one line per thread and the editor's share: the message thread (the program's first
# thread) and the framework's timer thread, the two that run whatever the editor does.
# Not a check: the numbers depend on the machine and on what else runs on it.
#
#   standalone_cpu.sh <Standalone program> <zoom percent> [seconds, default 20] [silent|playing]
#                     [none|openbox, default none]
#     (playing also needs ZESTBOX_JACK_LOOP: the build's tests/jack/zestbox_jack_loop;
#      ZESTBOX_SINE_HZ sets the sine, 240 Hz by default)
set -euo pipefail

program="$1" zoom="$2" seconds="${3:-20}" mode="${4:-silent}" wm="${5:-none}"
bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sine="${ZESTBOX_SINE_HZ:-240}"
if [ "$mode" = playing ]; then
  loop_client="${ZESTBOX_JACK_LOOP:?set ZESTBOX_JACK_LOOP to the zestbox_jack_loop program}"
  source "$bench_dir/../tests/jack/session.sh" # a private /dev/shm, a JACK server, a display
  trap 'stop_pid "$wm_pid" TERM; cleanup' EXIT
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
[ "$wm" = openbox ] && start_window_manager
if [ "$mode" = playing ]; then
  start_jack_server 48000 256
  "$python" "$bench_dir/../tests/jack/standalone_settings.py" write "$HOME" --device-type JACK --device system \
    --rate 48000 --buffer 256
fi
start_program
wait_for_editor "$((zoom / 100))"
loop_pid=""
if [ "$mode" = playing ]; then
  "$loop_client" --into Zestbox:in_1,Zestbox:in_2 --from Zestbox:out_1,Zestbox:out_2 --sine "$sine,$sine" \
    --length "$((seconds + 10))" --timeout "$((seconds + 40))" --played "$work/played.wav" \
    --recorded "$work/recorded.wav" >"$work/loop.log" 2>&1 &
  loop_pid=$!
fi
sleep 3 # past the first frames

# One line per thread: id, run time in ns, name.
threads() {
  local task
  for task in /proc/"$app_pid"/task/*; do
    { read -r run _ <"$task/schedstat" && read -r name <"$task/comm"; } 2>/dev/null || continue
    echo "${task##*/} $run $name"
  done
}
threads >"$work/before" && start="$(date +%s.%N)"
sleep "$seconds"
threads >"$work/after" && end="$(date +%s.%N)"
# A figure for "playing" counts only if the sine played all along.
if [ -n "$loop_pid" ] && ! running "$loop_pid"; then
  wait "$loop_pid" || true
  echo "the test client stopped before the measurement ended:"; cat "$work/loop.log"; exit 1
fi
awk -v s="$start" -v e="$end" -v z="$zoom" -v m="$mode" -v wm="$wm" -v pid="$app_pid" '
  NR == FNR { before[$1] = $2; next }
  {
    id = $1; run = $2; name = $3; for (i = 4; i <= NF; ++i) name = name " " $i
    share = 100 * (run - before[id]) / 1e9 / (e - s)
    total += share
    role = id == pid ? "message thread" : name == "JUCE Timer" ? "timer thread" : ""
    if (role != "") editor += share
    if (share >= 0.005 || role != "") printf "  %-16s %-15s %6.2f %%\n", name, role, share
  }
  END { printf "zoom %d %%, %s, window manager %s, %.1f s: editor (message + timer) %.2f %%, whole program %.2f %% of a core\n",
               z, m, wm, e - s, editor, total }' "$work/before" "$work/after"
quit_program
if [ -n "$loop_pid" ]; then
  wait "$loop_pid" || { echo "the test client failed:"; cat "$work/loop.log"; exit 1; }
fi
