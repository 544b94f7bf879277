#!/usr/bin/env bash
# CPU share of the Standalone program with its editor open on a virtual X display, at a zoom,
# measured from its /proc times over a span after it settled. Not a check: the number depends
# on the machine and on what else runs on it.
#
#   standalone_cpu.sh <Standalone program> <zoom percent> [seconds, default 20]
set -euo pipefail

program="$1" zoom="$2" seconds="${3:-20}"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/standalone/window_session.sh"
work="$(mktemp -d)"
trap 'stop_window_session; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.config/Zestbox"
echo "zoom=$zoom" >"$HOME/.config/Zestbox/editor.settings"

screen_size=2400x2000x24
start_display
start_program
wait_for_editor "$((zoom / 100))"
sleep 3 # past the first frames

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)" start="$(date +%s.%N)"
sleep "$seconds"
after="$(ticks)" end="$(date +%s.%N)"
awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" -v z="$zoom" \
  'BEGIN { printf "zoom %d %%: %.2f %% of a core over %.1f s\n", z, 100 * t / hz / (e - s), e - s }'
quit_program
