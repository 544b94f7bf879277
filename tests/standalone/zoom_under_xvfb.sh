#!/usr/bin/env bash
# The Standalone's zoom on a virtual X display whose desktop asks for a window scale of 2 (the
# XSETTINGS value GNOME sets, served by xsettingsd): the editor opens at 200 % with every 2 x 2
# block one colour; a zoom the user saved wins over the desktop; a broken settings file gives
# 100 %. Each run is quit by its process id.
#
#   zoom_under_xvfb.sh <path to the Standalone program>
set -euo pipefail

program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
xsettingsd=/usr/bin/xsettingsd
[ -x "$xsettingsd" ] || { echo "missing $xsettingsd (bash tools/setup.sh --tests installs it)"; exit 1; }
work="$(mktemp -d)"
settings_pid=""
trap 'stop_window_session; stop_pid "$settings_pid" TERM; rm -rf "$work"' EXIT

export HOME="$work/home"
mkdir -p "$HOME"
zoom_file="$HOME/.config/Zestbox/editor.settings"

screen_size=2400x2000x24
start_display
echo 'Gdk/WindowScalingFactor 2' >"$work/xsettingsd.conf"
"$xsettingsd" -c "$work/xsettingsd.conf" >"$work/xsettingsd.log" 2>&1 &
settings_pid=$!
sleep 0.5

# run_at ZOOM WHAT: starts the program, finds the editor at that zoom, quits it.
run_at() {
  start_program
  wait_for_editor "$1"
  echo "$2: $(cat "$work/found")"
  quit_program
}

run_at 2 "desktop window scale 2"

mkdir -p "$(dirname "$zoom_file")"
echo 'zoom=100' >"$zoom_file"
run_at 1 "saved 100 % on a desktop at 2"

printf 'zoom=\x00\x01\xff' >"$zoom_file"
run_at 1 "broken settings file on a desktop at 2"

echo 'zoom=300' >"$zoom_file"
run_at 3 "saved 300 %"
