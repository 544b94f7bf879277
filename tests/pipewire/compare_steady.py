#!/usr/bin/python3
"""Compares a tone recorded after it went through Zestbox on a sound server with what
zestbox-render makes of the same tone.

  compare_steady.py PLAYED RECORDED RENDERED

A sound server starts the tone at a moment of its own and may resample on the way, so the
recording is not compared sample for sample. On each channel the steady tone (from a quarter of a
second after it starts to a quarter before it ends) is measured in windows of 50 ms: the median
window must carry the fundamental at the render's level, within 0.5 dB, with harmonics at the
render's levels relative to it, within 1.5 dB, and 40 dB or more above the played tone's own.

A busy machine gives a program without realtime priority a late period now and then, which
breaks the tone for a moment; the median is untouched by a few such windows, and the number of
windows that differ from it by more than 1 dB is reported."""
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "jack"))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "daw"))
from compare_audio import decibels, fail, harmonics_db, onset  # noqa: E402
from wav_file import read_wav  # noqa: E402

RATE = 48000
FREQUENCIES = (500.0, 700.0)
WINDOW = RATE // 20


def measure(samples, length, frequency):
    """Median fundamental (dBFS) and harmonics (dB under it) over the 50 ms windows of the steady
    tone, and how many windows strayed from the median fundamental by more than 1 dB."""
    begin = onset(samples) + RATE // 4
    end = min(begin + length - RATE // 2, len(samples))
    if end - begin < 10 * WINDOW:
        fail("the recording holds less than half a second of the steady tone")
    levels, harmonics, silent = [], [], 0
    for start in range(begin, end - WINDOW + 1, WINDOW):
        window = samples[start:start + WINDOW]
        if max(abs(v) for v in window) == 0.0:  # a gap the whole window long
            silent += 1
            continue
        rest, base = harmonics_db(window, frequency, RATE)
        levels.append(decibels(base))
        harmonics.append(rest)
    if len(levels) < silent:
        fail("the recording is silent more often than not")
    level = statistics.median(levels + [-1000.0] * silent)
    strays = silent + sum(abs(v - level) > 1.0 for v in levels)
    return level, statistics.median(harmonics), strays, len(levels) + silent


def main():
    played, recorded, rendered = (read_wav(Path(p)) for p in sys.argv[1:4])
    if not len(played) == len(recorded) == len(rendered) == len(FREQUENCIES):
        fail(f"{len(played)}, {len(recorded)} and {len(rendered)} channels, not 2 each")
    length = len(played[0])
    for channel, frequency in enumerate(FREQUENCIES):
        dry_level, dry_harmonics, _, _ = measure(played[channel], length, frequency)
        want_level, want_harmonics, _, _ = measure(rendered[channel], length, frequency)
        wet_level, wet_harmonics, strays, windows = measure(recorded[channel], length, frequency)
        print(f"channel {channel + 1}, {frequency:g} Hz: fundamental {wet_level:.2f} dBFS (render "
              f"{want_level:.2f}, tone {dry_level:.2f}); harmonics {wet_harmonics:.1f} dB (render "
              f"{want_harmonics:.1f}, tone {dry_harmonics:.1f}); {strays} of {windows} windows broken")
        if abs(wet_level - want_level) > 0.5:
            fail("the fundamental is not at the render's level")
        if abs(wet_harmonics - want_harmonics) > 1.5:
            fail("the harmonics are not at the render's level")
        if wet_harmonics < dry_harmonics + 40.0:
            fail("the tone came out without Zestbox's harmonics")
        if strays > windows // 2:
            fail("the recording is broken more often than not")
    return 0


if __name__ == "__main__":
    sys.exit(main())
