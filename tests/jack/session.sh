# Sourced by the JACK checks: a virtual display, a private JACK server and the Standalone
# program, each started here and stopped by its process id, whatever way the check ends.
#
# The caller sets `program` (the Standalone) before sourcing and calls start_display first.

# JACK lists its servers in /dev/shm, with room for eight, and a server that ends without its
# clean-up keeps its entry there until the machine restarts; after eight such servers no new one
# starts ("Too many servers already active"). Each check runs in a mount namespace of its own
# with an empty /dev/shm, and with System V IPC of its own (JACK locks its registry with a System
# V semaphore), so what earlier runs and other servers left cannot refuse or block its server:
# the caller's script starts again in there, with its arguments.
if [ -z "${ZESTBOX_JACK_CHECK_SHM:-}" ]; then
  export ZESTBOX_JACK_CHECK_SHM=private
  exec /usr/bin/unshare --mount --ipc --map-root-user /bin/sh -c \
    'mount -t tmpfs -o mode=1777 zestbox-check-shm /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The display, the program and the tools both need: $xvfb, $python, running, stop_pid, ...
source "$here/../standalone/window_session.sh"
jackd=/usr/bin/jackd jack_lsp=/usr/bin/jack_lsp jack_bufsize=/usr/bin/jack_bufsize
for tool in "$jackd" "$jack_lsp" "$jack_bufsize"; do
  [ -x "$tool" ] || { echo "missing $tool (bash tools/setup.sh --tests installs it)"; exit 1; }
done

# A server name of our own, so no other server is used or disturbed, and no client library
# starts a server by itself.
export JACK_DEFAULT_SERVER="zestbox-check-$$"
export JACK_NO_START_SERVER=1

work="$(mktemp -d)"
jackd_pid=""
export HOME="$work/home"
mkdir -p "$HOME"

cleanup() {
  stop_pid "$app_pid" KILL
  stop_pid "$jackd_pid" TERM
  stop_pid "$xvfb_pid" TERM
  # A server that stops under a client leaves that client's semaphore behind; the names hold ours.
  rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_"$JACK_DEFAULT_SERVER"_*
  rm -rf "$work"
}
trap cleanup EXIT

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
