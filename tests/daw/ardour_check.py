#!/usr/bin/env python3
"""Zestbox in Ardour, headless: scan, insert, render, save, reopen, load presets, export, compare.

usage: ardour_check.py FORMAT BUNDLE WORK_DIR PLUGIN_ID RENDERER

FORMAT is VST3 or LV2, BUNDLE the built Zestbox.vst3 or Zestbox.lv2, PLUGIN_ID what Ardour
knows it by: the LV2 URI or the VST3 class id (so it picks ours by identity), RENDERER the built
zestbox-render, which gives the sound a loaded preset must have. Ardour runs with the
dummy backend and a private HOME under WORK_DIR whose ~/.vst3 or ~/.lv2 links to BUNDLE (the
only places Ardour looks). Prints one line per check like the plug-in host check; the exit
code is the number of failed checks. Every process it starts runs in its own process group,
which is killed by its id when the process ends or times out.
"""
import math
import os
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

from wav_file import read_wav, write_wav

HERE = Path(__file__).resolve().parent
ARDOUR_LIBS = "/usr/lib/ardour7"
VST3_SCANNER = ARDOUR_LIBS + "/ardour-vst3-scanner"
STEP_TIMEOUT_SECONDS = 60
OUTPUT_RAISE_DB = 6.0
SAMPLE_RATE = 48000
# The presets the "preset" stage loads from Ardour's preset menu, in order (the same one twice
# running, as a user trying it again), and what each sets: sauce, preset number and name, then
# values Ardour must show. Multiband is off. The last one is rendered, saved and exported.
PRESET_LOADS = [
    ("Hot Sauce", 3, "特辣 (Extra Hot)", {"Sauce": 4, "Circuit": 1, "Amount": 90, "Drive": 20, "Output": -3, "Mix": 95}),
    ("Mustard", 2, "清爽 (Fresh)", {"Sauce": 1, "Circuit": 0, "Amount": 50, "Drive": 8, "Output": 0, "Mix": 75}),
    ("Mustard", 2, "清爽 (Fresh)", {"Sauce": 1, "Circuit": 0, "Amount": 50, "Drive": 8, "Output": 0, "Mix": 75}),
]

failures = 0


def check(ok: bool, what: str) -> None:
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    failures += 0 if ok else 1


def expected_parameters():
    """(name, default, minimum, maximum) in host order, as the plug-in declares them."""
    shaping = [("Amount", 62, 0, 100), ("Drive", 8.5, 0, 24), ("Warmth", 70, 0, 100),
               ("Brightness", 55, 0, 100), ("Thickness", 68, 0, 100), ("Output", 0, -12, 12)]
    result = [("Sauce", 0, 0, 4), ("Circuit", 0, 0, 2)] + shaping + [
        ("Mix", 75, 0, 100), ("Input Gain", 0, -12, 12), ("Effect Bypass", 0, 0, 1),
        ("Multiband", 0, 0, 1), ("Crossover Low/Mid", 250, 80, 800),
        ("Crossover Mid/High", 4000, 1000, 10000)]
    for band, sauce in enumerate((0, 1, 4)):
        prefix = f"Band {band} "
        result += [(prefix + "Sauce", sauce, 0, 4), (prefix + "Circuit", 0, 0, 2)]
        result += [(prefix + name, default, low, high) for name, default, low, high in shaping]
    return result


def run(command, env, log: Path):
    """Runs one Ardour tool; returns (exit code, output lines). Ends its whole process group."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace", start_new_session=True)
    try:
        output, _ = process.communicate(timeout=STEP_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        output += f"\n(killed after {STEP_TIMEOUT_SECONDS} s)\n"
    try:
        os.killpg(process.pid, signal.SIGKILL)  # helpers it left behind
    except ProcessLookupError:
        pass
    log.write_text(output)
    print(f"     {Path(command[0]).name} {' '.join(command[1:3])}: exit {process.returncode}, "
          f"{time.monotonic() - started:.1f} s, log {log}", flush=True)
    return process.returncode, output.splitlines()


def tagged(lines, tag):
    return [line[len(tag) + 1:] for line in lines if line.startswith(tag + " ")]


def errors_in(lines):
    return [line for line in lines if "[ERROR]" in line or line.startswith("Error:") or line.startswith("FAIL ")]


def render(lines, name):
    """Both channels of a render the session script reported (Ardour writes one file each)."""
    for entry in tagged(lines, "RENDER"):
        label, path = entry.split(" ", 1)
        if label == name:
            return [read_wav(Path(path.replace("%L", "%" + side)))[0] for side in "LR"]
    return None


def biggest_difference(a, b):
    return max(max(abs(x - y) for x, y in zip(ca, cb)) for ca, cb in zip(a, b))


def rms(channels):
    total = sum(x * x for channel in channels for x in channel)
    return math.sqrt(total / max(1, sum(len(channel) for channel in channels)))


def best_lag(reference, shifted, span=32, length=16384):
    """The lag (in samples) at which `shifted` matches `reference` best."""
    start = span
    end = min(len(reference), len(shifted)) - span
    end = min(end, start + length)

    def correlation(lag):
        return sum(reference[i] * shifted[i + lag] for i in range(start, end))

    return max(range(-span, span + 1), key=correlation)


def check_parameters(format_name, lines):
    found = {}
    for entry in tagged(lines, "PARAM"):
        order, name, normal, lower, upper, value = entry.split("|")
        found[name] = (int(order), float(normal), float(lower), float(upper), float(value))
    expected = expected_parameters()
    names = [name for name, *_ in sorted(found.items(), key=lambda item: item[1][0])]
    check(names == [name for name, *_ in expected],
          f"Ardour sees exactly the 38 parameters in order ({len(names)}: {', '.join(names)})")
    wrong_defaults = []
    for name, default, low, high in expected:
        if name not in found:
            continue
        _, normal, lower, upper, value = found[name]
        want = (default - low) / (high - low) if format_name == "VST3" else default
        if abs(normal - want) > 1e-4:
            wrong_defaults.append(f"{name} {normal:g} (want {want:g})")
    check(not wrong_defaults, "defaults as declared" + (": " + "; ".join(wrong_defaults) if wrong_defaults else ""))
    shown_wrong = [f"{name} {found[name][4]:g}" for name, default, low, high in expected if name in found
                   and abs(found[name][4] - found[name][1]) > 1e-4]
    check(not shown_wrong, "a fresh insert shows every default" + (": " + ", ".join(shown_wrong) if shown_wrong else ""))


def check_renders(lines):
    names = ("take", "default", "output6", "bypassed", "effect_bypassed", "set")
    take, default, louder, bypassed, effect_bypassed, set_ = (render(lines, n) for n in names)
    if None in (take, default, louder, bypassed, effect_bypassed, set_):
        check(False, "every render was written")
        return None
    check(all(len(c) == len(take[0]) for r in (default, louder, bypassed, effect_bypassed, set_) for c in r),
          f"renders as long as the take ({len(take[0])} samples)")
    coloured = biggest_difference(take, default)
    check(coloured > 0.01, f"default settings colour the take (max change {coloured:.4f})")
    check(math.isfinite(rms(default)) and rms(take) > 1e-4, f"take level {20 * math.log10(rms(take)):.1f} dBFS")
    gain_db = 20 * math.log10(rms(louder) / rms(default))
    exact = biggest_difference(louder, [[x * 10 ** (OUTPUT_RAISE_DB / 20) for x in c] for c in default])
    check(abs(gain_db - OUTPUT_RAISE_DB) < 0.01 and exact < 1e-5,
          f"Output +6 dB raises the level by {gain_db:.3f} dB (largest deviation {exact:.2e})")
    lags = [best_lag(t, d) for t, d in zip(take, default)]
    check(lags == [0, 0], f"the reported latency lines the shaped signal up with the take (best lag {lags})")
    for name, render_ in (("Ardour's own bypass", bypassed), ("\"Effect Bypass\"", effect_bypassed)):
        bypass_difference = biggest_difference(take, render_)
        check(bypass_difference == 0.0,
              f"bypassed by {name}, the render equals the take sample for sample (max difference {bypass_difference:.3g})")
    return set_


def check_presets(lines, expected):
    """Ardour's preset list holds every VST3 preset file, by its name."""
    labels = tagged(lines, "PRESET")
    check(labels == expected, f"Ardour lists the {len(expected)} preset files as presets ({len(labels)}: {', '.join(labels)})")


def preset_label(format_name, sauce, name):
    """What Ardour's preset menu calls a factory preset: the VST3 file's name, or the LV2 label."""
    return f"{sauce} - {name}" if format_name == "VST3" else f"{sauce}: {name}"


def check_preset_loads(format_name, lines):
    """Each preset load returned and left the preset's values."""
    shown = {}
    for entry in tagged(lines, "PRESET_VALUE"):
        number, name, value = entry.split("|")
        shown.setdefault(int(number), {})[name] = float(value)
    started = tagged(lines, "LOADING")
    for number, (sauce, _, name, values) in enumerate(PRESET_LOADS, 1):
        label = preset_label(format_name, sauce, name)
        if len(started) < number:
            check(False, f"load {number}, \"{label}\": never started")
            continue
        got = shown.get(number, {})
        wanted = dict(values, Multiband=0)
        wrong = [f"{key} {got.get(key)} (want {want})" for key, want in wanted.items()
                 if got.get(key) is None or abs(got[key] - want) > 1e-3]
        returned = number < len(started) or bool(tagged(lines, "RENDER"))
        check(returned and not wrong, f"load {number}: Plugin:load_preset (\"{label}\") returns and sets the preset's values"
              + ("" if returned else ": it never returned") + (": " + ", ".join(wrong) if returned and wrong else ""))


def check_preset_sound(format_name, take, loaded, renderer: Path, work: Path):
    """The render after the last preset sounds as zestbox-render with that preset."""
    sauce, number, name, _ = PRESET_LOADS[-1]
    if take is None or loaded is None:
        check(False, "the take and the render after the presets were written")
        return
    source, rendered = work / "take.wav", work / "preset-rendered.wav"
    write_wav(source, take, SAMPLE_RATE)
    command = [str(renderer), "-q", "--force", str(source), "-o", str(rendered), "--preset", f"{sauce}/{number}"]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=STEP_TIMEOUT_SECONDS)
    if result.returncode != 0:
        check(False, f"zestbox-render --preset {sauce}/{number}: {result.stdout.strip()}")
        return
    expected = [channel[:len(take[0])] for channel in read_wav(rendered)]
    difference = biggest_difference(loaded, expected)
    check(difference < 1e-5, f"after the presets, Ardour's render sounds as zestbox-render with \"{preset_label(format_name, sauce, name)}\""
          f" (max difference {difference:.3g})")


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    format_name, bundle, work = sys.argv[1], Path(sys.argv[2]).resolve(), Path(sys.argv[3])
    plugin_id, renderer = sys.argv[4], Path(sys.argv[5]).resolve()
    started = time.monotonic()

    shutil.rmtree(work, ignore_errors=True)
    home = work / "home"
    plugin_folder = home / (".lv2" if format_name == "LV2" else ".vst3")
    plugin_folder.mkdir(parents=True)
    (plugin_folder / bundle.name).symlink_to(bundle)
    env = dict(os.environ, HOME=str(home), DISPLAY="", LD_LIBRARY_PATH=ARDOUR_LIBS)
    if format_name == "VST3":
        # The factory presets where VST3 hosts look for one user's presets, as the installer puts them.
        presets = bundle.parent / "presets"
        (plugin_folder / "presets").symlink_to(presets)
        env["ZESTBOX_PRESETS"] = "\n".join(sorted(f.stem for f in presets.rglob("*.vstpreset")))
    session = work / "session"
    script = str(HERE / "ardour_session.lua")

    if format_name == "VST3":
        code, lines = run([VST3_SCANNER, "-f", str(plugin_folder / bundle.name)], env, work / "scan.log")
        check(code == 0 and any("Found Plugin: Zestbox" in line for line in lines), "Ardour's VST3 scanner finds Zestbox")

    code, created = run(["ardour7-lua", script, "create", format_name, str(session), plugin_id], env, work / "create.log")
    problems = errors_in(created)
    check(code == 0 and tagged(created, "DONE") == ["create"] and not problems,
          "a session records a take, inserts Zestbox on a stereo track and renders, without errors"
          + ("" if not problems else ": " + " | ".join(problems[:5])))
    check(tagged(created, "FOUND") == ["Zestbox"], f"Ardour lists Zestbox as {format_name} {plugin_id}")
    latency = tagged(created, "LATENCY")
    check(bool(latency) and int(latency[0]) > 0, f"Ardour sees the latency ({latency[0] if latency else 'none'} samples)")
    check_parameters(format_name, created)
    set_render = check_renders(created)

    code, reopened = run(["ardour7-lua", script, "reopen", format_name, str(session), plugin_id], env, work / "reopen.log")
    problems = errors_in(reopened)
    check(code == 0 and tagged(reopened, "DONE") == ["reopen"] and not problems,
          "the saved session reopens without errors" + ("" if not problems else ": " + " | ".join(problems[:5])))
    values = [entry.split("|") for entry in tagged(reopened, "VALUE")]
    lost = [f"{name} {shown} (set {wanted})" for name, wanted, shown in values if abs(float(wanted) - float(shown)) > 1e-3]
    check(len(values) == 3 and not lost, "parameter values set from Ardour survive saving and reopening"
          + (": " + ", ".join(lost) if lost else ""))
    if format_name == "VST3":
        check_presets(reopened, env["ZESTBOX_PRESETS"].split("\n"))
    again = render(reopened, "reopened")
    if set_render is not None and again is not None:
        difference = biggest_difference(set_render, again)
        check(difference == 0.0, f"the reopened session sounds the same (max difference {difference:.3g})")

    # Presets loaded as from Ardour's preset menu; the session is saved with the last one.
    env["ZESTBOX_LOAD_PRESETS"] = "\n".join(preset_label(format_name, sauce, name) for sauce, _, name, _ in PRESET_LOADS)
    code, loaded = run(["ardour7-lua", script, "preset", format_name, str(session), plugin_id], env, work / "preset.log")
    problems = errors_in(loaded)
    check_preset_loads(format_name, loaded)
    check(code == 0 and tagged(loaded, "DONE") == ["preset"] and not problems,
          "after the presets Ardour renders and saves the session without errors"
          + ("" if not problems else ": " + " | ".join(problems[:5])))
    preset_render = render(loaded, "preset")
    check_preset_sound(format_name, render(created, "take"), preset_render, renderer, work)

    exported_file = work / "export.wav"
    export_command = ["ardour7-export", "-b", "float", "-o", str(exported_file), str(session), "zestbox"]
    code, exported = run(export_command, env, work / "export.log")
    if code is not None and code < 0:
        # Seen once in dozens of runs on a loaded machine, with valgrind clean on the same export:
        # say so, keep its log, and judge a second run.
        print(f"     note: ardour7-export died from signal {-code}; its log is kept as export-crash.log, running it again",
              flush=True)
        (work / "export.log").rename(work / "export-crash.log")
        code, exported = run(export_command, env, work / "export.log")
    if code == 0 and exported_file.exists() and preset_render is not None:
        export = read_wav(exported_file)
        length = min(len(export[0]), len(preset_render[0]))
        difference = biggest_difference([c[:length] for c in export], [c[:length] for c in preset_render])
        check(length > 0.9 * len(preset_render[0]) and difference < 1e-6,
              f"ardour7-export renders the session as saved with the preset ({length} samples, max difference {difference:.3g})")
    else:
        check(False, "ardour7-export writes the saved session" + ("" if not errors_in(exported) else ": " + errors_in(exported)[0]))

    print(f"     {format_name} in Ardour took {time.monotonic() - started:.1f} s", flush=True)
    return failures


if __name__ == "__main__":
    sys.exit(main())
