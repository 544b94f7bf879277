#!/usr/bin/env bash
# The Standalone program where JACK is missing starts as usual: its settings file still names
# JACK (the last session used it), yet it paints its editor, plays through the ALSA device there
# is, quits cleanly and keeps JACK in its settings for the next time a server runs.
#   no-server:  libjack is there, but no server runs under the name it looks for.
#   no-libjack: libjack cannot be loaded: the program runs in a private mount namespace where
#               the library file is covered by an empty one.
#
#   start_without_jack.sh <Standalone program> no-server|no-libjack
set -euo pipefail

program="$1" mode="$2"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

launcher=()
if [ "$mode" = no-libjack ]; then
  libraries="$(/sbin/ldconfig -p)"
  library="$(awk '/libjack\.so\.0 .*x86-64/ && !found { print $NF; found = 1 }' <<<"$libraries")"
  [ -n "$library" ] || { echo "libjack.so.0 is not installed, so there is nothing to hide"; exit 1; }
  library="$(readlink -f "$library")"
  # unshare maps the calling user to root in a user namespace of its own, where it may mount;
  # the shell then becomes the program, which so keeps the process id started here.
  launcher=(/usr/bin/unshare --mount --map-root-user /bin/sh -c 'mount --bind /dev/null "$0" && exec "$1"' "$library")
  /usr/bin/unshare --mount --map-root-user /bin/sh -c 'mount --bind /dev/null "$0"' "$library" \
    || { echo "cannot hide $library: no mount namespace here"; exit 1; }
elif [ "$mode" != no-server ]; then
  echo "unknown mode $mode"; exit 1
fi

start_display
"$python" "$here/standalone_settings.py" write "$HOME" --device-type JACK --device system
# An ALSA device without a sound card: what is played to it goes into a file (as fast as the
# program can write, since nothing keeps time).
alsa_output="$work/alsa-output.raw"
cat >"$HOME/.asoundrc" <<EOF
pcm.zestbox_check {
  type file
  slave.pcm "null"
  file "$alsa_output"
  format "raw"
  hint { show on description "Zestbox check output" }
}
EOF
start_program "${launcher[@]}"
wait_for_editor
echo "start-up without a JACK server ($mode): editor painted after ${editor_ms} ms"
# The framework loads libjack when it looks for JACK devices: proof of which case this is.
if grep -q 'libjack\.so' "/proc/$app_pid/maps"; then loaded=yes; else loaded=no; fi
if [ "$mode" = no-server ] && [ "$loaded" = no ]; then echo "the program never loaded libjack"; exit 1; fi
if [ "$mode" = no-libjack ] && [ "$loaded" = yes ]; then echo "the program loaded libjack after all"; exit 1; fi
for _ in $(seq 100); do
  [ -s "$alsa_output" ] && break
  sleep 0.1
done
[ -s "$alsa_output" ] || { echo "the program plays nothing through ALSA"; cat "$work/app.log"; exit 1; }
quit_program

setup="$("$python" "$here/standalone_settings.py" audio-setup "$HOME")"
grep -qx deviceType=JACK <<<"$setup" || { echo "the JACK choice was lost:"; echo "$setup"; exit 1; }
echo "started, painted, played through ALSA and quit cleanly; JACK is still the chosen device type"
