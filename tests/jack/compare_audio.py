#!/usr/bin/python3
"""Compares what a JACK loop played with what came back through Zestbox.

  compare_audio.py bypassed PLAYED RECORDED --latency N --period P
      The recording must be the played sine delayed by the processor's latency plus whole
      server periods (none or one: the loop client plays and records in one process cycle),
      sample for sample, on every channel.
  compare_audio.py coloured PLAYED RECORDED RENDERED --period P
      RENDERED is zestbox-render --raw of PLAYED with the same state: the recording must be it,
      delayed by whole server periods, and it must differ from the sine in level and spectrum.

The lag is found first, from where the signal starts, and then the whole signals are compared."""
import argparse
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "daw"))
from wav_file import read_wav  # noqa: E402

ONSET = 1e-4


def fail(message):
    print(message)
    sys.exit(1)


def onset(samples, start=0):
    for index in range(max(start, 0), len(samples)):
        if abs(samples[index]) > ONSET:
            return index
    fail("a channel stays silent")


def lag_of(reference, recorded, start=0):
    """The delay of each recorded channel behind its reference channel, from where the signal
    starts after `start` (the render may begin with a settling the running program is past);
    all channels must agree."""
    lags = {onset(rec, start) - onset(ref, start) for ref, rec in zip(reference, recorded)}
    if len(lags) != 1:
        fail(f"the channels came back with different delays: {sorted(lags)}")
    return lags.pop()


def server_periods(lag, period):
    if lag % period != 0 or not 0 <= lag // period <= 1:
        fail(f"a delay of {lag} samples is not none or one server period of {period}")
    return lag // period


def worst_difference(reference, recorded, lag):
    """The largest difference, relative to the reference's peak, over the whole reference."""
    worst = 0.0
    for ref, rec in zip(reference, recorded):
        if len(rec) < len(ref) + lag:
            fail("the recording is shorter than the played signal and the delay")
        peak = max(abs(v) for v in ref) or 1.0
        worst = max(worst, max(abs(rec[i + lag] - ref[i]) for i in range(len(ref))) / peak)
    return worst


def decibels(value):
    return 20.0 * math.log10(max(value, 1e-12))


def tone_amplitude(samples, frequency, rate):
    """The amplitude of one frequency over the samples (a single DFT bin, Hann-windowed)."""
    n = len(samples)
    real = imag = norm = 0.0
    step = 2.0 * math.pi * frequency / rate
    for i, value in enumerate(samples):
        window = 0.5 - 0.5 * math.cos(2.0 * math.pi * i / (n - 1))
        real += value * window * math.cos(step * i)
        imag -= value * window * math.sin(step * i)
        norm += window
    return 2.0 * math.hypot(real, imag) / norm


def steady_part(samples, start, rate):
    """A quarter of a second from 0.25 s after the sine starts: past every glide and filter."""
    begin = start + rate // 4
    return samples[begin:begin + rate // 4]


def harmonics_db(samples, frequency, rate):
    """The level of the 2nd to 5th harmonics together, relative to the fundamental."""
    base = tone_amplitude(samples, frequency, rate)
    rest = math.sqrt(sum(tone_amplitude(samples, k * frequency, rate) ** 2 for k in range(2, 6)))
    return decibels(rest / base), base


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["bypassed", "coloured"])
    parser.add_argument("played", type=Path)
    parser.add_argument("recorded", type=Path)
    parser.add_argument("rendered", type=Path, nargs="?")
    parser.add_argument("--latency", type=int, default=0)
    parser.add_argument("--period", type=int, required=True)
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--sine", default="500,700")
    args = parser.parse_args()

    played, recorded = read_wav(args.played), read_wav(args.recorded)
    if len(played) != len(recorded):
        fail(f"{len(played)} channels played, {len(recorded)} recorded")

    if args.mode == "bypassed":
        lag = lag_of(played, recorded)
        periods = server_periods(lag - args.latency, args.period)
        worst = worst_difference([p[:len(p) - lag] for p in played], recorded, lag)
        print(f"bypassed: lag {lag} samples = latency {args.latency} + {periods} period(s) of "
              f"{args.period}; largest difference {decibels(worst):.1f} dB of the peak")
        if worst > 1e-6:
            fail("the bypassed recording is not the delayed sine")
        return 0

    rendered = read_wav(args.rendered)
    sine_start = min(onset(channel) for channel in played)
    lag = lag_of(rendered, recorded, sine_start - 64)
    periods = server_periods(lag, args.period)
    worst = worst_difference([r[sine_start:len(r) - lag] for r in rendered],
                             [r[sine_start:] for r in recorded], lag)
    print(f"coloured: the recording follows the render by {periods} period(s) of {args.period}; "
          f"largest difference {decibels(worst):.1f} dB of the peak")
    if worst > 1e-4:
        fail("the recording is not what zestbox-render makes of the same sine")

    frequencies = [float(f) for f in args.sine.split(",")]
    for channel, (dry, wet, frequency) in enumerate(zip(played, recorded, frequencies)):
        start = onset(dry)
        dry_harmonics, dry_level = harmonics_db(steady_part(dry, start, args.rate), frequency, args.rate)
        wet_harmonics, wet_level = harmonics_db(steady_part(wet, start + lag + args.latency, args.rate),
                                                frequency, args.rate)
        gain = decibels(wet_level / dry_level)
        print(f"channel {channel + 1}, {frequency:g} Hz: fundamental {gain:+.2f} dB, harmonics "
              f"{dry_harmonics:.1f} dB in, {wet_harmonics:.1f} dB out")
        if wet_harmonics < dry_harmonics + 40.0:
            fail("the sauce added no harmonics")
        if abs(gain) < 1.0:
            fail("the sauce left the level as it was")
    return 0


if __name__ == "__main__":
    sys.exit(main())
