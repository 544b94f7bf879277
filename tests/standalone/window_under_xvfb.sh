#!/usr/bin/env bash
# Runs the Standalone application in a real window on a virtual X display, takes a screenshot,
# checks that the editor is there at 760 x 600 and not blank, then asks the program to quit by
# its process id and checks that it ended cleanly: exit status 0, and the window's position in
# the settings file, which the wrapper writes only while tearing the window down.
#
#   window_under_xvfb.sh <path to the Standalone program>
set -euo pipefail

program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's own tools, by path: another program named convert may come first on PATH.
xvfb=/usr/bin/Xvfb xwd=/usr/bin/xwd xwininfo=/usr/bin/xwininfo convert=/usr/bin/convert python=/usr/bin/python3
for tool in "$xvfb" "$xwd" "$xwininfo" "$convert" "$python" "$program"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done

# A child that has ended stays a zombie until waited for, and kill -0 still reaches it.
running() {
  local state=""
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
  [ "$state" != Z ]
}

work="$(mktemp -d)"
xvfb_pid="" app_pid=""
cleanup() {
  # Only the two processes started here, by their ids.
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number that is free: Xvfb picks it and writes it to the descriptor it is given.
exec 3>"$work/display"
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A private home, so the settings file starts empty and can be read afterwards.
export HOME="$work/home"
mkdir -p "$HOME"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

# Wait for the window, then for the editor to be painted in it.
shot="$work/window.png"
found=""
for _ in $(seq 60); do
  running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
  # The title is set as UTF-8, which the tools' -name lookup does not read: find it in the tree.
  window="$("$xwininfo" -root -tree 2>/dev/null | awk '/"Zestbox": \(/ { print $1; exit }')"
  if [ -n "$window" ] \
     && "$xwd" -silent -id "$window" -out "$work/window.xwd" 2>/dev/null \
     && "$convert" "xwd:$work/window.xwd" "png:$shot" 2>/dev/null \
     && "$python" "$here/find_editor.py" "$shot" >"$work/found" 2>&1; then
    found=yes
    break
  fi
  sleep 0.5
done
cat "$work/found" 2>/dev/null || true
[ -n "$found" ] || { echo "no painted 760 x 600 editor in the window"; cat "$work/app.log"; exit 1; }

# SIGINT makes the framework's event loop quit the application the regular way.
kill -INT "$app_pid"
status=""
for _ in $(seq 100); do
  if ! running "$app_pid"; then
    wait "$app_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || { echo "the program did not quit within 10 s"; exit 1; }
app_pid=""
[ "$status" -eq 0 ] || { echo "the program quit with status $status"; cat "$work/app.log"; exit 1; }

settings="$HOME/.config/Zestbox.settings"
grep -q 'name="windowX"' "$settings" || { echo "the window was not torn down: no position in $settings"; exit 1; }
echo "quit cleanly"

