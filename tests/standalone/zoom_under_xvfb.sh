#!/usr/bin/env bash
# The Standalone's zoom on a virtual X display whose desktop asks for a window scale of 2 (the
# XSETTINGS value GNOME sets, served by xsettingsd): the editor opens at 200 % with every 2 x 2
# block one colour; a zoom the user saved wins over the desktop; a broken settings file gives
# 100 %; the window's Options menu lists the zoom levels, and choosing one there zooms the editor
# and keeps the choice. Each run is quit by its process id.
#
#   zoom_under_xvfb.sh <path to the Standalone program>
set -euo pipefail

program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
xsettingsd=/usr/bin/xsettingsd xdotool=/usr/bin/xdotool
for tool in "$xsettingsd" "$xdotool"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done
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

# The Options button, at the title bar's left, opens the framework's four items and then the zoom
# levels. The menu opens under the pointer with its first item highlighted, so five steps down
# is "Zoom 200 %". The title bar is not scaled by the desktop (the editor's zoom is its own).
echo 'zoom=100' >"$zoom_file"
start_program
wait_for_editor 1
window="$("$xdotool" search --pid "$app_pid" --name '^Zestbox$' | head -n1)"
eval "$("$xdotool" getwindowgeometry --shell "$window")"
"$xdotool" mousemove "$((X + 30))" "$((Y + 10))" click 1
sleep 1
"$xdotool" key Down Down Down Down Down Return
wait_for_editor 2
echo "Options menu, Zoom 200 %: $(cat "$work/found")"
[ "$(cat "$zoom_file")" = "zoom=200" ] || { echo "the choice was not kept: $(cat "$zoom_file")"; exit 1; }
quit_program
