# Sourced by the checks that run the Standalone program in a window on a virtual X display:
# Xvfb and the program are each started here and stopped by their process ids.
#
# The caller sets `program` (the Standalone) before sourcing and `work` (a private folder) before
# start_display, starts the display before the program, and calls stop_window_session when it
# ends (in its EXIT trap), whatever way it ends.

standalone_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's own tools, by path: other programs of the same names may come first on PATH.
xvfb=/usr/bin/Xvfb xwd=/usr/bin/xwd xwininfo=/usr/bin/xwininfo convert=/usr/bin/convert python=/usr/bin/python3
for tool in "$xvfb" "$xwd" "$xwininfo" "$convert" "$python" "$program"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done
xvfb_pid="" app_pid="" wm_pid=""

# A child that has ended stays a zombie until waited for, and kill -0 still reaches it.
running() {
  local state=""
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
  [ "$state" != Z ]
}

# stop_pid PID SIGNAL: the signal, up to 5 s to end, then SIGKILL.
stop_pid() {
  local pid="$1" signal="$2"
  [ -n "$pid" ] || return 0
  kill "-$signal" "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

stop_window_session() {
  stop_pid "$app_pid" KILL
  stop_pid "$wm_pid" TERM
  stop_pid "$xvfb_pid" TERM
}

now_ms() { date +%s%3N; }

start_display() {
  # Xvfb picks a free display number and writes it to the descriptor it is given.
  exec 3>"$work/display"
  "$xvfb" -displayfd 3 -screen 0 "${screen_size:-1280x1024x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# start_window_manager: openbox on the display, with no session and no configuration of the user's;
# returns once it owns the screen (it then announces itself on the root window).
start_window_manager() {
  local openbox=/usr/bin/openbox xprop=/usr/bin/xprop
  for tool in "$openbox" "$xprop"; do
    [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
  done
  XDG_CONFIG_HOME="$work/wm-config" "$openbox" --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    "$xprop" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && "$xprop" -root _NET_WORKAREA 2>/dev/null | grep -q '=' && return 0
    running "$wm_pid" || break
    sleep 0.1
  done
  echo "the window manager did not start"; cat "$work/wm.log"; exit 1
}

# start_program [LAUNCHER...]: the Standalone, through the launcher words if given.
start_program() {
  app_started_ms=$(now_ms)
  "$@" "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
}

# wait_for_editor [ZOOM]: until the window shows the painted 760 x 600 editor (at that zoom,
# 1 by default); sets editor_ms (since start) and leaves what find_editor.py found in $work/found.
wait_for_editor() {
  local shot="$work/window.png" window="" zoom="${1:-1}"
  for _ in $(seq 120); do
    running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
    # The title is set as UTF-8, which the tools' -name lookup does not read: find it in the tree.
    window="$("$xwininfo" -root -tree 2>/dev/null | awk '/"Zestbox": \(/ && !found { print $1; found = 1 }')" || true
    if [ -n "$window" ] \
       && "$xwd" -silent -id "$window" -out "$work/window.xwd" 2>/dev/null \
       && "$convert" "xwd:$work/window.xwd" "png:$shot" 2>/dev/null \
       && "$python" "$standalone_dir/find_editor.py" "$shot" --zoom "$zoom" >"$work/found" 2>&1; then
      editor_ms=$(($(now_ms) - app_started_ms))
      return 0
    fi
    sleep 0.25
  done
  echo "no painted 760 x 600 editor at zoom $zoom in the window within 30 s"; cat "$work/found" "$work/app.log"; exit 1
}

# quit_program: SIGINT makes the framework's event loop quit the regular way; the program must
# end within 10 s with status 0.
quit_program() {
  kill -INT "$app_pid"
  local status=""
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
}
