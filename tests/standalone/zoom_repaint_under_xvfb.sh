#!/usr/bin/env bash
# The Standalone's window after its zoom changes: it grows or shrinks, and the whole window must
# be painted within a few frames, without the pointer moving over it (a grown window once kept
# its new part black, or white under a window manager, until the pointer passed over it). Each
# change is chosen from the window's Options menu; the pointer then rests on the title bar. Run
# without a window manager and under openbox, on a screen where every level fits.
#
#   zoom_repaint_under_xvfb.sh <path to the Standalone program> [none|openbox]...
set -euo pipefail

program="$1"
shift
managers=("$@")
((${#managers[@]})) || managers=(none openbox)
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
xdotool=/usr/bin/xdotool
[ -x "$xdotool" ] || { echo "missing $xdotool (bash tools/setup.sh --tests installs it)"; exit 1; }
work="$(mktemp -d)"
trap 'stop_window_session; rm -rf "$work"' EXIT
export HOME="$work/home"
zoom_file="$HOME/.config/Zestbox/editor.settings"

# shot_shows ZOOM: the window's screenshot holds the whole editor, painted, at that zoom.
shot_shows() {
  local window
  window="$("$xwininfo" -root -tree 2>/dev/null | awk '/"Zestbox": \(/ && !found { print $1; found = 1 }')" || true
  [ -n "$window" ] && "$xwd" -silent -id "$window" -out "$work/after.xwd" 2>/dev/null \
    && "$convert" "xwd:$work/after.xwd" "png:$work/after.png" 2>/dev/null \
    && "$python" "$standalone_dir/find_editor.py" "$work/after.png" --zoom "$1" >"$work/found" 2>&1
}

# choose ZOOM: the Options button, then the level (the menu opens with its first item
# highlighted; the zoom levels follow the framework's four items: 100 % is four steps down).
choose() {
  local window steps=$(($1 / 100 + 3))
  window="$("$xdotool" search --pid "$app_pid" --name '^Zestbox$' | head -n1)"
  eval "$("$xdotool" getwindowgeometry --shell "$window")"
  "$xdotool" mousemove "$((X + 30))" "$((Y + 12))" click 1
  sleep 0.5
  for _ in $(seq "$steps"); do "$xdotool" key Down; done
  "$xdotool" key Return
}

screen_size=${ZESTBOX_SCREEN:-2400x2000x24}
failures=0
for manager in "${managers[@]}"; do
  start_display
  [ "$manager" = openbox ] && start_window_manager
  mkdir -p "$(dirname "$zoom_file")"
  echo 'zoom=100' >"$zoom_file"
  start_program
  wait_for_editor 1
  shown=1
  for zoom in 200 300 100 300 200 300 100 200; do
    choose "$zoom"
    # Six frames at most, with the pointer still.
    painted=""
    for _ in $(seq 6); do
      sleep 0.033
      if shot_shows "$((zoom / 100))"; then painted=yes; break; fi
    done
    if [ -z "$painted" ]; then
      sleep 1 # maybe only late
      if shot_shows "$((zoom / 100))"; then late="painted after a second"; else late="still not painted after a second"; fi
      echo "FAIL $manager: $((shown * 100)) -> $zoom %: not painted within six frames ($late): $(cat "$work/found")"
      cp "$work/after.png" "${ZESTBOX_SHOTS:-$work}/half-painted-$manager-$shown-$zoom.png" 2>/dev/null || true
      failures=$((failures + 1))
    else
      echo "ok $manager: $((shown * 100)) -> $zoom %: $(cat "$work/found")"
    fi
    shown=$((zoom / 100))
  done
  quit_program
  stop_window_session
  app_pid="" wm_pid="" xvfb_pid=""
done
[ "$failures" -eq 0 ] || { echo "$failures zoom changes left the window partly unpainted"; exit 1; }
echo "every zoom change painted the whole window"
