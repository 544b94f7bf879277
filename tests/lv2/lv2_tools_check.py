#!/usr/bin/env python3
"""The LV2 bundle through LV2's own command-line tools (Debian's lv2-dev, sordi and lilv-utils).

usage: lv2_tools_check.py BUNDLE RENDERER WORK_DIR

lv2_validate checks the bundle's data against the installed LV2 specifications; lv2info reads
the ports and presets as any lilv host does, and writes out what lilv read, for the ports' units;
lv2apply and lv2file render a file through the plug-in with controls set on their command lines,
which must equal zestbox-render's output with the same settings from the first sample (lv2file
sets its values after activating the plug-in). Prints one line per check; the exit code is the
number of failed checks.
"""
import math
import os
import re
import struct
import subprocess
import sys
from array import array
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "daw"))
from ardour_check import expected_parameters  # noqa: E402  (names, defaults and ranges in order)
from wav_file import read_wav  # noqa: E402

URI = "https://zestbox.audio/plugins/zestbox"
LATENCY = 6
RATE = 48000
# The shaping controls with the unit each declares (units:pc and so on).
SHAPING = {"amount": "pc", "drive": "db", "warmth": "pc", "brightness": "pc", "thickness": "pc", "output": "db"}
SYMBOLS = (["sauce", "circuit"] + list(SHAPING) + ["mix", "input_gain", "bypass", "multiband", "xover_lo", "xover_hi"]
           + [f"band{band}_{name}" for band in range(3) for name in ["sauce", "circuit"] + list(SHAPING)])
# Every port's unit, by symbol (a band's controls as the global ones); the rest have none.
UNITS = {**SHAPING, "mix": "pc", "input_gain": "db", "xover_lo": "hz", "xover_hi": "hz", "latency": "frame"}

failures = 0


def check(ok: bool, what: str) -> None:
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    failures += 0 if ok else 1


def run(command, env):
    result = subprocess.run(command, env=env, capture_output=True, text=True, errors="replace", timeout=300)
    return result.returncode, result.stdout + result.stderr


def write_float_wav(path: Path, channels):
    frames = len(channels[0])
    samples = array("f", (channels[c][i] for i in range(frames) for c in range(len(channels))))
    data = samples.tobytes()
    fmt = struct.pack("<HHIIHH", 3, len(channels), RATE, RATE * 4 * len(channels), 4 * len(channels), 32)
    path.write_bytes(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE"
                     + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def test_signal(frames):
    """Two sines and a little deterministic noise per channel, loud enough to colour."""
    left, right, state = [], [], 12345
    for i in range(frames):
        state = (1103515245 * state + 12345) % (1 << 31)
        noise = 0.05 * (state / (1 << 31) - 0.5)
        common = 0.4 * math.sin(2 * math.pi * 110 * i / RATE) + noise
        left.append(common + 0.2 * math.sin(2 * math.pi * 2500 * i / RATE))
        right.append(common + 0.2 * math.sin(2 * math.pi * 7100 * i / RATE))
    return [array("f", left), array("f", right)]


def largest_difference(a, b, offset=0):
    """Largest |a[i] - b[i + offset]| over both channels, where both exist."""
    largest = 0.0
    for ca, cb in zip(a, b):
        for i in range(max(0, -offset), min(len(ca), len(cb) - offset)):
            largest = max(largest, abs(ca[i] - cb[i + offset]))
    return largest


def check_validation(bundle: Path, env):
    files = sorted(str(f) for f in bundle.glob("*.ttl"))
    code, output = run(["lv2_validate"] + files, env)
    errors = [line for line in output.splitlines() if "error:" in line.lower()]
    warnings = [line for line in output.splitlines() if "warning:" in line.lower()]
    check(code == 0 and not errors,
          f"lv2_validate: {len(errors)} errors, {len(warnings)} warnings in {len(files)} files"
          + ("" if not errors else ": " + " | ".join(errors[:5])))


def parse_ports(text):
    """lv2info's ports: index -> {types, symbol, name, minimum, maximum, default, scale points}."""
    ports = {}
    for block in re.split(r"\n\tPort ", text)[1:]:
        index = int(block.split(":", 1)[0])
        field = lambda name: (re.search(rf"^\t\t{name}:\s*(.*)$", block, re.M) or [None, None])[1]
        ports[index] = {
            "types": re.findall(r"lv2core#(\w+)", block.split("Symbol:")[0]),
            "symbol": field("Symbol"), "name": field("Name"),
            "default": field("Default"), "minimum": field("Minimum"), "maximum": field("Maximum"),
            "points": re.findall(r'^\t\t\t(\S+) = "(.*)"$', block, re.M),
            "properties": block,
        }
    return ports


def port_units(work: Path, env):
    """symbol -> unit (as "pc") of every port, from the description lilv writes of what it read."""
    description = work / "description.ttl"
    description.unlink(missing_ok=True)  # lv2info appends
    code, output = run(["lv2info", "-p", str(description), URI], env)
    if code == 0:
        code, output = run(["sordi", "-i", "turtle", "-o", "ntriples", str(description)], env)
    if code != 0:
        check(False, f"lilv's description of the plug-in (exit {code}): {output[:200]}")
        return {}
    symbols, units = {}, {}
    for subject, predicate, value in re.findall(r"^(\S+) <([^>]+)> (.*) \.$", output, re.M):
        if predicate == "http://lv2plug.in/ns/lv2core#symbol":
            symbols[subject] = value.strip('"')
        elif predicate == "http://lv2plug.in/ns/extensions/units#unit":
            units[subject] = value.strip("<>").rsplit("#", 1)[-1]
    return {symbol: units.get(subject) for subject, symbol in symbols.items()}


def check_info(work: Path, env):
    code, text = run(["lv2info", URI], env)
    if code != 0:
        check(False, f"lv2info {URI} (exit {code}): {text[:200]}")
        return
    ports = parse_ports(text)
    units = port_units(work, env)
    controls = [p for _, p in sorted(ports.items()) if "ControlPort" in p["types"] and "InputPort" in p["types"]]
    wrong = []
    for port, symbol, (name, default, low, high) in zip(controls, SYMBOLS, expected_parameters()):
        unit = UNITS.get(re.sub(r"^band\d_", "", symbol))
        seen = (port["symbol"], port["name"], float(port["default"] or "nan"), float(port["minimum"] or "nan"),
                float(port["maximum"] or "nan"), units.get(port["symbol"]))
        if seen != (symbol, name, float(default), float(low), float(high), unit):
            wrong.append(f"{seen} (want {symbol}, {name}, {default}, {low}..{high}, unit {unit})")
    host_ports = [p for p in controls if p["symbol"] not in SYMBOLS]
    own = [p for p in controls if p["symbol"] in SYMBOLS]
    check(len(own) == 38 and not wrong and [p["symbol"] for p in host_ports] == ["enabled"],
          f"lv2info: 38 control inputs in layout order with their symbols, names, defaults, ranges and units, "
          f"and the host's enable port ({len(own)} + {[p['symbol'] for p in host_ports]})"
          + ("" if not wrong else ": " + "; ".join(wrong[:4])))
    sauce = next((p for p in controls if p["symbol"] == "sauce"), None)
    points = sorted((float(v), label) for v, label in sauce["points"]) if sauce else []
    check(points == [(0.0, "Ketchup"), (1.0, "Mustard"), (2.0, "Mayo"), (3.0, "BBQ"), (4.0, "Hot Sauce")],
          f"lv2info: the sauce choices as scale points at their values ({points})")
    latency = [p for p in ports.values() if p["symbol"] == "latency"]
    check(len(latency) == 1 and "OutputPort" in latency[0]["types"] and "Has latency:       yes" in text
          and units.get("latency") == UNITS["latency"] and all(units.get(f"audio_{side}_{c}") is None
                                                               for side in ("in", "out") for c in (1, 2)),
          "lv2info: a latency output port in frames, audio ports without a unit, and the plug-in has latency")
    # "\tPresets: " then one indented label per line, up to the first blank line.
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("\tPresets:")), len(lines))
    labels = []
    for line in lines[start + 1:]:
        if not line.strip() or not line.startswith("\t "):
            break
        labels.append(line.strip())
    check(len(labels) == 15 and len(set(labels)) == 15
          and all(re.fullmatch(r"[A-Za-z ]+: \S+ \([A-Za-z -]+\)", label) for label in labels),
          f"lv2info: 15 factory presets with distinct labels ({', '.join(labels[:3])}, ...)")


def lv2apply(work: Path, name, source: Path, controls, env):
    out = work / f"lv2apply-{name}.wav"
    command = ["lv2apply", "-i", str(source), "-o", str(out)]
    for symbol, value in controls:
        command += ["-c", symbol, str(value)]
    code, output = run(command + [URI], env)
    if code != 0 or not out.exists():
        check(False, f"lv2apply {name} (exit {code}): {output.strip()[:300]}")
        return None
    return read_wav(out)


def check_apply(work: Path, renderer: Path, env):
    source = work / "input.wav"
    signal = test_signal(RATE // 2)
    write_float_wav(source, signal)

    settings = [("sauce", 2), ("drive", 14), ("mix", 100)]
    applied = lv2apply(work, "set", source, settings, env)
    rendered_file = work / "rendered.wav"
    # lv2apply runs the plug-in one sample at a time; the renderer, asked for the same blocks and
    # the raw output (latency kept), computes exactly the same.
    # The renderer names a choice by its word: sauce 2 is Mayo.
    renderer_values = {"sauce": "Mayo"}
    code, output = run([str(renderer), str(source), "-o", str(rendered_file), "--force", "--raw", "--block", "1"]
                       + [arg for symbol, value in settings
                          for arg in ("--set", f"{symbol}={renderer_values.get(symbol, value)}")], env)
    if applied is None or code != 0:
        check(False, f"zestbox-render with the same settings (exit {code}): {output.strip()[:300]}")
        return
    rendered = read_wav(rendered_file)
    difference = largest_difference(applied, rendered)
    change = largest_difference(applied, signal, -LATENCY)
    check(len(applied[0]) == len(signal[0]) and difference == 0.0 and change > 0.01,
          f"lv2apply -c sauce 2 -c drive 14 -c mix 100 equals zestbox-render --set with the same settings "
          f"(max difference {difference:.3g}; {change:.3f} from the input)")

    for name, label, controls in (("Effect Bypass on", "effect-bypass", [("bypass", 1)]),
                                  ("the host's enable port off", "host-bypass", [("enabled", 0)])):
        bypassed = lv2apply(work, label, source, settings + controls, env)
        if bypassed is None:
            continue
        delayed = largest_difference(signal, bypassed, LATENCY)
        head = max(abs(x) for channel in bypassed for x in channel[:LATENCY])
        check(delayed == 0.0 and head == 0.0,
              f"lv2apply with {name}: the input delayed by {LATENCY} samples (max difference {delayed:.3g})")


def check_lv2file(work: Path, renderer: Path, env):
    """lv2file writes its control values after activating the plug-in: they must still count from
    the first sample, so the output equals the renderer's from frame 0."""
    source = work / "input.wav"
    settings = [("sauce", 3, "BBQ"), ("drive", 14, 14), ("mix", 60, 60), ("output", -2, -2)]
    for block in (512, 256):
        out = work / f"lv2file-{block}.wav"
        out.unlink(missing_ok=True)
        command = ["lv2file", "-i", str(source), "-o", str(out), "-b", str(block), "--ignore-clipping"]
        for symbol, value, _ in settings:
            command += ["-p", f"{symbol}:{value}"]
        code, output = run(command + [URI], env)
        rendered_file = work / f"rendered-{block}.wav"
        render_code, render_output = run(
            [str(renderer), str(source), "-o", str(rendered_file), "--force", "--raw", "--block", str(block)]
            + [arg for symbol, _, value in settings for arg in ("--set", f"{symbol}={value}")], env)
        if code != 0 or not out.exists() or render_code != 0:
            check(False, f"lv2file -b {block} (exit {code}): {output.strip()[:300]} / zestbox-render (exit {render_code}): "
                         f"{render_output.strip()[:200]}")
            continue
        filed, rendered = read_wav(out), read_wav(rendered_file)
        head = largest_difference([c[:block] for c in filed], [c[:block] for c in rendered])
        difference = largest_difference(filed, rendered)
        check(len(filed[0]) == len(rendered[0]) and difference == 0.0,
              f"lv2file -b {block} -p sauce:3 -p drive:14 -p mix:60 -p output:-2 equals zestbox-render from the first "
              f"sample (max difference {difference:.3g}, first block {head:.3g})")


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    bundle, renderer, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve(), Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    # Only this bundle and the installed specifications: no copy under ~/.lv2 can stand in.
    env = dict(os.environ, LV2_PATH=f"{bundle.parent}:/usr/lib/lv2", HOME=str(work))
    check_validation(bundle, env)
    check_info(work, env)
    check_apply(work, renderer, env)
    check_lv2file(work, renderer, env)
    return failures


if __name__ == "__main__":
    sys.exit(main())
