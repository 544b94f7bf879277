#!/usr/bin/env bash
# The Standalone's zoom on a virtual X display whose desktop asks for a window scale of 2 (the
# XSETTINGS value GNOME sets, served by xsettingsd): the editor opens at 200 % with every 2 x 2
# block one colour, and the window's own parts (title bar, banner) at 2 as well; a zoom the
# user saved wins over the desktop; a broken settings file gives 100 %; the window's Options
# menu lists the zoom levels, and choosing one there zooms the editor and keeps the choice.
# GDK_SCALE=2 alone does the same. A screen whose free area shrinks below the window makes the
# zoom the largest that fits, and gives it back when the area grows again. Each run is quit by
# its process id.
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

# The window's own parts at the desktop's scale: twice its 762 x 658 at 100 %.
window_size() {
  local window
  window="$("$xdotool" search --pid "$app_pid" --name '^Zestbox$' | head -n1)"
  eval "$("$xdotool" getwindowgeometry --shell "$window")"
  echo "${WIDTH}x${HEIGHT}"
}
start_program
wait_for_editor 2
[ "$(window_size)" = 1524x1316 ] || { echo "the window is $(window_size), not 1524x1316: its own parts are not at 2"; exit 1; }
echo "desktop window scale 2: the window is 1524 x 1316, its title bar and banner at 2 too"
quit_program

mkdir -p "$(dirname "$zoom_file")"
echo 'zoom=100' >"$zoom_file"
run_at 1 "saved 100 % on a desktop at 2"

printf 'zoom=\x00\x01\xff' >"$zoom_file"
run_at 1 "broken settings file on a desktop at 2"

echo 'zoom=300' >"$zoom_file"
run_at 3 "saved 300 %"

# The Options button, at the title bar's left, opens the framework's four items and then the zoom
# levels. The menu opens under the pointer with its first item highlighted, so five steps down
# is "Zoom 200 %". The title bar is at the desktop's scale of 2: (40, 20) is on the button.
echo 'zoom=100' >"$zoom_file"
start_program
wait_for_editor 1
window="$("$xdotool" search --pid "$app_pid" --name '^Zestbox$' | head -n1)"
eval "$("$xdotool" getwindowgeometry --shell "$window")"
"$xdotool" mousemove "$((X + 40))" "$((Y + 20))" click 1
sleep 1
"$xdotool" key Down Down Down Down Down Return
wait_for_editor 2
echo "Options menu, Zoom 200 %: $(cat "$work/found")"
[ "$(cat "$zoom_file")" = "zoom=200" ] || { echo "the choice was not kept: $(cat "$zoom_file")"; exit 1; }
quit_program

# GDK_SCALE alone, without the desktop's setting.
stop_pid "$settings_pid" TERM
settings_pid=""
rm -f "$zoom_file"
start_program env GDK_SCALE=2
wait_for_editor 2
[ "$(window_size)" = 1524x1316 ] || { echo "GDK_SCALE=2: the window is $(window_size), not 1524x1316"; exit 1; }
echo "GDK_SCALE=2: $(cat "$work/found"), the window 1524 x 1316"
quit_program

# Levels that fit: 300 % saved, on a screen whose free area shrinks to 1500 rows (as a panel
# would take them; set here by hand, the way a window manager publishes it), the window no
# longer fits at 300 %: the editor shows at 200 % with the whole window on the screen, and the
# saved choice stays. With the whole screen free again, 300 % comes back.
xprop=/usr/bin/xprop
echo 'zoom=300' >"$zoom_file"
"$xprop" -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2400, 2000"
start_program
wait_for_editor 3
"$xprop" -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2400, 1500"
wait_for_editor 2
window="$("$xdotool" search --pid "$app_pid" --name '^Zestbox$' | head -n1)"
eval "$("$xdotool" getwindowgeometry --shell "$window")"
((Y >= 0 && Y + HEIGHT <= 1500 && X >= 0 && X + WIDTH <= 2400)) \
  || { echo "the window at $X,$Y, $WIDTH x $HEIGHT is not inside the free area"; exit 1; }
echo "free area 2400 x 1500: $(cat "$work/found"), window at $X,$Y, $WIDTH x $HEIGHT"
[ "$(cat "$zoom_file")" = "zoom=300" ] || { echo "the saved choice changed: $(cat "$zoom_file")"; exit 1; }
"$xprop" -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2400, 2000"
wait_for_editor 3
echo "free area 2400 x 2000 again: $(cat "$work/found")"
quit_program
