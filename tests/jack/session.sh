# Sourced by the JACK checks: a virtual display, a private JACK server and the Standalone
# program, each started here and stopped by its process id, whatever way the check ends.
#
# The caller sets `program` (the Standalone) before sourcing and calls start_display first.

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's own tools, by path: other programs of the same names may come first on PATH.
xvfb=/usr/bin/Xvfb xwd=/usr/bin/xwd xwininfo=/usr/bin/xwininfo convert=/usr/bin/convert python=/usr/bin/python3
jackd=/usr/bin/jackd jack_lsp=/usr/bin/jack_lsp jack_bufsize=/usr/bin/jack_bufsize
for tool in "$xvfb" "$xwd" "$xwininfo" "$convert" "$python" "$jackd" "$jack_lsp" "$jack_bufsize" "$program"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done

# A server name of our own, so no other server is used or disturbed, and no client library
# starts a server by itself.
export JACK_DEFAULT_SERVER="zestbox-check-$$"
export JACK_NO_START_SERVER=1

work="$(mktemp -d)"
xvfb_pid="" jackd_pid="" app_pid=""
export HOME="$work/home"
mkdir -p "$HOME"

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

cleanup() {
  stop_pid "$app_pid" KILL
  stop_pid "$jackd_pid" TERM
  stop_pid "$xvfb_pid" TERM
  # A server that stops under a client leaves that client's semaphore behind; the names hold ours.
  rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_"$JACK_DEFAULT_SERVER"_*
  rm -rf "$work"
}
trap cleanup EXIT

# A child that has ended stays a zombie until waited for, and kill -0 still reaches it.
running() {
  local state=""
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
  [ "$state" != Z ]
}

now_ms() { date +%s%3N; }

start_display() {
  # Xvfb picks a free display number and writes it to the descriptor it is given.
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
}

# start_jack_server RATE PERIOD: the dummy backend, two capture and two playback ports. No
# realtime priority (none is needed for a dummy device), and the server waits for every client
# in each cycle (-S), so a busy machine delays the audio but never drops it.
start_jack_server() {
  "$jackd" -n "$JACK_DEFAULT_SERVER" --no-realtime -S -t 5000 \
    -d dummy -r "$1" -p "$2" -C 2 -P 2 >"$work/jackd.log" 2>&1 &
  jackd_pid=$!
  for _ in $(seq 100); do
    "$jack_lsp" >/dev/null 2>&1 && return 0
    running "$jackd_pid" || break
    sleep 0.1
  done
  echo "the JACK server did not start"; cat "$work/jackd.log"; exit 1
}

stop_jack_server() {
  stop_pid "$jackd_pid" TERM
  jackd_pid=""
}

# start_program [LAUNCHER...]: the Standalone, through the launcher words if given.
start_program() {
  app_started_ms=$(now_ms)
  "$@" "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
}

# wait_for_editor: until the window shows the painted editor; sets editor_ms (since start).
wait_for_editor() {
  local shot="$work/window.png" window=""
  for _ in $(seq 120); do
    running "$app_pid" || { echo "the program ended early"; cat "$work/app.log"; app_pid=""; exit 1; }
    # The title is set as UTF-8, which the tools' -name lookup does not read: find it in the tree.
    window="$("$xwininfo" -root -tree 2>/dev/null | awk '/"Zestbox": \(/ && !found { print $1; found = 1 }')" || true
    if [ -n "$window" ] \
       && "$xwd" -silent -id "$window" -out "$work/window.xwd" 2>/dev/null \
       && "$convert" "xwd:$work/window.xwd" "png:$shot" 2>/dev/null \
       && "$python" "$here/../standalone/find_editor.py" "$shot" >/dev/null 2>&1; then
      editor_ms=$(($(now_ms) - app_started_ms))
      return 0
    fi
    sleep 0.25
  done
  echo "no painted editor in the window within 30 s"; cat "$work/app.log"; exit 1
}

# quit_program: SIGINT makes the framework's event loop quit the regular way; the program must
# end within 10 s with status 0 and have written its settings.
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
