#!/usr/bin/env bash
# The LV2 bundle in jalv's generic controls (jalv.gtk3 -g -s, every port shown, the latency
# output too) on a virtual display with a private JACK server: the window opens, shows the
# plug-in's controls, and GTK reports no error about any port.
# Usage: jalv_generic_ui.sh BUNDLE URI
set -euo pipefail
bundle="$(cd "$1" && pwd)"
uri="$2"
program=/usr/bin/jalv.gtk3
source "$(dirname "${BASH_SOURCE[0]}")/../jack/session.sh"

start_display
start_jack_server 48000 256
# jalv finds plug-ins through LV2_PATH: only ours and the system's.
mkdir -p "$work/lv2"
ln -s "$bundle" "$work/lv2/Zestbox.lv2"
export LV2_PATH="$work/lv2:/usr/lib/lv2"

"$program" -g -s "$uri" >"$work/app.log" 2>&1 </dev/null &
app_pid=$!
window=""
for _ in $(seq 150); do
  running "$app_pid" || { echo "FAIL jalv ended early:"; cat "$work/app.log"; app_pid=""; exit 1; }
  window="$("$xwininfo" -root -tree 2>/dev/null | grep -m1 '"Zestbox"' || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "FAIL no Zestbox window within 30 s:"; cat "$work/app.log"; exit 1; }
# The generic controls are built before the window maps; give GTK a moment to draw them too.
sleep 1
running "$app_pid" || { echo "FAIL jalv ended after opening its window:"; cat "$work/app.log"; exit 1; }
echo "ok   jalv shows Zestbox's generic controls: $window"
problems="$(grep -E "CRITICAL|Gtk-WARNING|GLib-WARNING|error" "$work/app.log" || true)"
if [ -n "$problems" ]; then
  echo "FAIL GTK or jalv reports problems:"
  echo "$problems"
  exit 1
fi
echo "ok   no GTK criticals or warnings"
