#!/usr/bin/env bash
# The Standalone program on PipeWire, as on Debian's desktop: PipeWire and WirePlumber headless
# with a null sink and a virtual source (pipewire_session.sh), a tone played into the source, and
# what comes out of the sink recorded: it must be the tone coloured as zestbox-render colours it,
# at the level the renderer gives.
#   alsa-default: no audio device saved; the program opens ALSA's default device, which
#                 pipewire-alsa takes to PipeWire, and WirePlumber links it to the default sink
#                 and source.
#   pw-jack:      started through pw-jack with settings that choose JACK but name no device; the
#                 program opens the source and the sink as JACK devices, says so once, and keeps
#                 them for the next start, which says nothing.
# The settings file holds only the unmuted input (the framework mutes a first start's input to
# avoid feedback); the sound is Zestbox's default one.
#
#   standalone_on_pipewire.sh <Standalone program> <zestbox-render> alsa-default|pw-jack
set -euo pipefail

program="$1" render="$2" mode="$3"
source "$(dirname "${BASH_SOURCE[0]}")/pipewire_session.sh"
[ -x "$render" ] || { echo "missing $render"; exit 1; }
seconds=3
"$python" - "$work/tone.wav" "$seconds" <<'PY'
import math, struct, sys
# 500 Hz left and 700 Hz right at -12 dBFS, 32-bit float at 48 kHz.
path, seconds, rate = sys.argv[1], int(sys.argv[2]), 48000
level = 10 ** (-12 / 20)
frames = b"".join(struct.pack("<ff", level * math.sin(2 * math.pi * 500 * i / rate),
                              level * math.sin(2 * math.pi * 700 * i / rate)) for i in range(seconds * rate))
header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(frames), b"WAVE", b"fmt ", 16, 3, 2, rate,
                     rate * 8, 8, 32, b"data", len(frames))
open(path, "wb").write(header + frames)
PY
"$render" "$work/tone.wav" -o "$work/tone-rendered.wav" --quiet

start_display
start_sound_server

launcher=()
case "$mode" in
  alsa-default)
    "$python" "$here/../jack/standalone_settings.py" write "$HOME" --no-audio-setup
    # The framework asks ALSA for short periods; here, without realtime priority and beside other
    # builds, those drop out more often than not. Periods of 1024 frames (PipeWire's own default
    # quantum) through pipewire-alsa's settings, as a user would choose a larger buffer size.
    launcher=(env "PIPEWIRE_ALSA={ alsa.period-bytes=8192 alsa.buffer-bytes=32768 }")
    # pipewire-alsa's nodes for the program's two streams, linked to the default devices.
    node=ALSA
    expected="$source:capture_FL -> ALSA Capture:input_FL
$source:capture_FR -> ALSA Capture:input_FR
ALSA Playback:output_FL -> $sink:playback_FL
ALSA Playback:output_FR -> $sink:playback_FR"
    ;;
  pw-jack)
    "$python" "$here/../jack/standalone_settings.py" write "$HOME" --device-type JACK
    launcher=("$pw_jack")
    node=Zestbox
    expected="$source:capture_FL -> Zestbox:in_1
$source:capture_FR -> Zestbox:in_2
Zestbox:out_1 -> $sink:playback_FL
Zestbox:out_2 -> $sink:playback_FR"
    ;;
  *) echo "unknown mode $mode"; exit 1 ;;
esac

start_program "${launcher[@]}"
wait_for_editor
wait_for_links "$node" "$expected"
echo "$mode: editor painted after ${editor_ms} ms; linked:"
sed 's/^/  /' <<<"$expected"
play_through "$mode" "$seconds"
"$python" "$here/compare_steady.py" "$work/tone.wav" "$work/$mode-recorded.wav" "$work/tone-rendered.wav"
quit_program

if [ "$mode" = pw-jack ]; then
  said="$(grep -c '^Zestbox: the audio settings choose JACK but no device' "$work/app.log" || true)"
  [ "$said" = 1 ] || { echo "the program said $said times what it opened:"; cat "$work/app.log"; exit 1; }
  grep '^Zestbox: ' "$work/app.log"
  setup="$("$python" "$here/../jack/standalone_settings.py" audio-setup "$HOME")"
  for expected_line in deviceType=JACK audioInputDeviceName=$source audioOutputDeviceName=$sink; do
    grep -qx "$expected_line" <<<"$setup" || { echo "the saved set-up lacks $expected_line:"; echo "$setup"; exit 1; }
  done
  # The next start opens the saved devices by name and says nothing about them.
  : >"$work/app.log"
  start_program "${launcher[@]}"
  wait_for_links "$node" "$expected"
  quit_program
  ! grep -q '^Zestbox: ' "$work/app.log" || { echo "the second start spoke again:"; cat "$work/app.log"; exit 1; }
  echo "the devices opened were kept: the next start opened them by name and said nothing"
fi
echo "a tone through Zestbox on PipeWire ($mode) came out coloured, at the renderer's level"
