#!/usr/bin/python3
"""Draws docs/sauces.md's pictures from the numbers zestbox_sauce_data measures, and checks them.

    draw.py --write TOOL         # run the tool, write docs/sauces/sauce-data.json and the SVGs
    draw.py --check TOOL         # fail if the engine's numbers or the committed SVGs have drifted
    draw.py --png DIR [TOOL]     # the same pictures as PNG in DIR, to look at

--check runs the tool afresh and compares its numbers with the committed ones (curves within
0.0002, levels within 0.05 dB; levels under -140 dBFS count as -140), then draws the committed
numbers again and compares the SVGs byte for byte. Needs Debian's python3-matplotlib.
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib import patheffects  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
DOCS = ROOT / "docs" / "sauces"
DATA = DOCS / "sauce-data.json"
FLOOR_DB = -140.0
FILE_NAMES = {"Ketchup": "ketchup", "Mustard": "mustard", "Mayo": "mayo", "BBQ": "bbq", "Hot Sauce": "hotsauce"}

plt.rcParams.update({
    "svg.hashsalt": "zestbox",   # the same element ids on every run
    "svg.fonttype": "path",      # letters as outlines: the same in every viewer
    "font.family": "DejaVu Sans",
    "font.size": 9,
    "axes.linewidth": 1.0,
})


def style(ax, palette, title):
    ax.set_facecolor(palette["paper"])
    for spine in ax.spines.values():
        spine.set_color(palette["brown"])
    ax.tick_params(colors=palette["brown"], labelcolor=palette["brown"], length=3)
    ax.grid(True, color=palette["guide"], linewidth=0.8)
    ax.set_axisbelow(True)
    ax.set_title(title, color=palette["brown"], fontsize=9.5, loc="left", fontweight="bold")
    ax.xaxis.label.set_color(palette["brown"])
    ax.yaxis.label.set_color(palette["brown"])


def figure(palette, width, height, title):
    fig = plt.figure(figsize=(width, height), facecolor=palette["cream"])
    fig.suptitle(title, color=palette["brown"], fontsize=13, fontweight="bold", x=0.02, ha="left")
    return fig


def save(fig, path):
    fig.savefig(path, facecolor=fig.get_facecolor(),
                metadata={"Date": None, "Creator": None} if path.suffix == ".svg" else None)
    plt.close(fig)


def sauce_figure(data, index):
    palette, sauce = data["palette"], data["sauces"][index]
    accent, brown = palette["accents"][index], palette["brown"]
    inputs, drives = data["curve_inputs"], data["drives"]
    tone = data["harmonic_tone"]
    fig = figure(palette, 9.0, 8.6, sauce["name"])
    fig.text(0.98, 0.972, f"left: the shaping curve at three drives; right: a {tone['hz']:g} Hz sine at {tone['dbfs']} dBFS\n"
             "through the default settings, its harmonics", color=palette["hint"], fontsize=8.5, ha="right", va="top")
    grid = fig.add_gridspec(3, 2, width_ratios=[1, 1.45], left=0.075, right=0.985, top=0.915, bottom=0.06,
                            hspace=0.42, wspace=0.2)
    outline = [patheffects.withStroke(linewidth=4.2, foreground=brown)]
    for row, circuit in enumerate(sauce["circuits"]):
        ax = fig.add_subplot(grid[row, 0])
        style(ax, palette, f"{circuit['name']}: transfer curve")
        ax.plot([-1, 1], [-1, 1], color=palette["tan"], linewidth=1.0, linestyle=(0, (2, 2)))
        looks = [dict(color=palette["hint"], linewidth=1.4, linestyle=(0, (4, 2))),
                 dict(color=accent, linewidth=2.4, path_effects=outline),
                 dict(color=brown, linewidth=1.6)]
        for drive, curve, look in zip(drives, circuit["curves"], looks):
            ax.plot(inputs, curve, label=f"drive {drive:g} dB" + (" (default)" if drive == 8.5 else ""), **look)
        top = max(1.05, max(abs(v) for curve in circuit["curves"] for v in curve) * 1.05)
        ax.set_xlim(-1, 1)
        ax.set_ylim(-top, top)
        ax.set_xticks([-1, -0.5, 0, 0.5, 1])
        ax.set_yticks([-1, -0.5, 0, 0.5, 1])
        ax.set_xlabel("input", labelpad=1)
        ax.set_ylabel("output", labelpad=1)
        legend = ax.legend(loc="upper left", fontsize=7.5, frameon=True, handlelength=2.2, borderpad=0.4)
        legend.get_frame().set_facecolor(palette["paper"])
        legend.get_frame().set_edgecolor(palette["tan"])
        for text in legend.get_texts():
            text.set_color(brown)

        ax = fig.add_subplot(grid[row, 1])
        style(ax, palette, f"{circuit['name']}: harmonics")
        levels = [max(v, FLOOR_DB) for v in circuit["harmonics_dbfs"]]
        numbers = list(range(1, len(levels) + 1))
        ax.bar(numbers, [v - FLOOR_DB for v in levels], bottom=FLOOR_DB, width=0.62, color=accent,
               edgecolor=brown, linewidth=0.9)
        ax.set_xlim(0.3, len(levels) + 0.7)
        ax.set_ylim(FLOOR_DB, 6)  # fuzz drives its fundamental just past full scale
        ax.set_xticks(numbers)
        ax.set_xticklabels([str(n) if n < 3 or n % 2 == 1 else "" for n in numbers])
        ax.set_yticks(range(int(FLOOR_DB), 1, 20))
        ax.set_xlabel(f"harmonic (times {tone['hz']:g} Hz)", labelpad=1)
        ax.set_ylabel("level, dBFS", labelpad=1)
    return fig


def aliasing_figure(data):
    palette, alias = data["palette"], data["aliasing"]
    brown, red = palette["brown"], palette["red"]
    tone, rate = alias["tone_hz"], alias["rate"]
    fig = figure(palette, 9.0, 6.4,
                 f"{alias['sauce']}, {alias['circuit']}: a {tone / 1000:g} kHz sine at 0 dBFS, drive {alias['drive']:g} dB, "
                 f"{rate / 1000:g} kHz")
    grid = fig.add_gridspec(2, 1, left=0.08, right=0.985, top=0.845, bottom=0.085, hspace=0.42)
    panels = [("with_dbfs", f"{alias['oversampling']}x oversampled with antiderivative anti-aliasing (what Zestbox does)"),
              ("without_dbfs", "the same curve at the sample rate, without either")]
    for row, (key, title) in enumerate(panels):
        ax = fig.add_subplot(grid[row, 0])
        style(ax, palette, title)
        levels = alias[key]
        freqs = [k * alias["bin_hz"] / 1000 for k in range(len(levels))]
        harmonic = [k > 0 and (k * alias["bin_hz"]) % tone == 0 for k in range(len(levels))]
        aliases = [(k * alias["bin_hz"], v) for k, (v, h) in enumerate(zip(levels, harmonic)) if k > 0 and not h]
        audible = max((v for f, v in aliases if f <= 20000), default=FLOOR_DB)
        above = max((v for f, v in aliases if f > 20000), default=FLOOR_DB)
        for f, v, h in zip(freqs, levels, harmonic):
            if f == 0 or v <= FLOOR_DB:
                continue
            ax.plot([f, f], [FLOOR_DB, v], color=brown if h else red, linewidth=2.4 if h else 1.6,
                    solid_capstyle="butt")
            if h:
                ax.plot(f, v, marker="o", markersize=5, color=brown)
            else:
                ax.plot(f, v, marker="v", markersize=6, color=red, markeredgecolor=brown, markeredgewidth=0.6)
        ax.plot([0, 20], [audible, audible], color=red, linewidth=0.9, linestyle=(0, (3, 2)))
        ax.text(10, audible + 2.5, f"strongest alias up to 20 kHz: {audible:.0f} dBFS; above 20 kHz: {above:.0f} dBFS",
                color=red, ha="center", va="bottom", fontsize=8.5, fontweight="bold",
                path_effects=[patheffects.withStroke(linewidth=3, foreground=palette["paper"])])
        ax.set_xlim(0, rate / 2000)
        ax.set_ylim(FLOOR_DB, 5)
        ax.set_xticks(range(0, int(rate / 2000) + 1, 2))
        ax.set_yticks(range(int(FLOOR_DB), 1, 20))
        ax.set_xlabel("frequency, kHz", labelpad=1)
        ax.set_ylabel("level, dBFS", labelpad=1)
    keys = [plt.Line2D([], [], color=brown, marker="o", linewidth=2.4, label=f"harmonics of {tone / 1000:g} kHz"),
            plt.Line2D([], [], color=red, marker="v", markeredgecolor=brown, markeredgewidth=0.6, linewidth=1.6,
                       label="aliases: harmonics above 24 kHz folded back below it")]
    legend = fig.legend(handles=keys, loc="upper right", bbox_to_anchor=(0.985, 0.945), ncol=2, fontsize=8,
                        frameon=True, borderpad=0.4)
    legend.get_frame().set_facecolor(palette["paper"])
    legend.get_frame().set_edgecolor(palette["tan"])
    for text in legend.get_texts():
        text.set_color(brown)
    return fig


def draw_all(data, folder, suffix):
    folder.mkdir(parents=True, exist_ok=True)
    written = []
    for index, sauce in enumerate(data["sauces"]):
        path = folder / f"{FILE_NAMES[sauce['name']]}{suffix}"
        save(sauce_figure(data, index), path)
        written.append(path)
    path = folder / f"aliasing{suffix}"
    save(aliasing_figure(data), path)
    written.append(path)
    return written


def measure(tool, folder):
    path = Path(folder) / "sauce-data.json"
    subprocess.run([tool, str(path)], check=True)
    return path


def drift(committed, fresh, where="data"):
    """Where fresh differs from committed beyond the tolerances, as a list of places."""
    if isinstance(committed, dict):
        if committed.keys() != fresh.keys():
            return [f"{where}: keys {sorted(committed)} became {sorted(fresh)}"]
        return [d for key in committed for d in drift(committed[key], fresh[key], f"{where}.{key}")]
    if isinstance(committed, list):
        if len(committed) != len(fresh):
            return [f"{where}: {len(committed)} values became {len(fresh)}"]
        return [d for i, (a, b) in enumerate(zip(committed, fresh)) for d in drift(a, b, f"{where}[{i}]")]
    if isinstance(committed, float) or isinstance(fresh, float):
        if "dbfs" in where:
            a, b, tolerance = max(committed, FLOOR_DB), max(fresh, FLOOR_DB), 0.05
        else:
            a, b, tolerance = committed, fresh, 0.0002
        return [] if abs(a - b) <= tolerance else [f"{where}: {committed} became {fresh}"]
    return [] if committed == fresh else [f"{where}: {committed!r} became {fresh!r}"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--write", metavar="TOOL")
    mode.add_argument("--check", metavar="TOOL")
    mode.add_argument("--png", metavar="DIR")
    parser.add_argument("tool", nargs="?", help="with --png: measure afresh with this tool")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        if args.write:
            fresh = measure(args.write, scratch)
            DOCS.mkdir(parents=True, exist_ok=True)
            DATA.write_bytes(fresh.read_bytes())
            for path in draw_all(json.loads(DATA.read_text()), DOCS, ".svg"):
                print(f"wrote {path.relative_to(ROOT)}")
            return 0
        if args.png:
            source = measure(args.tool, scratch) if args.tool else DATA
            for path in draw_all(json.loads(source.read_text()), Path(args.png), ".png"):
                print(f"wrote {path}")
            return 0

        committed = json.loads(DATA.read_text())
        problems = drift(committed, json.loads(measure(args.check, scratch).read_text()))
        for path in draw_all(committed, Path(scratch) / "svg", ".svg"):
            mine = DOCS / path.name
            if not mine.exists() or mine.read_bytes() != path.read_bytes():
                problems.append(f"{mine.relative_to(ROOT)} is not what {DATA.relative_to(ROOT)} draws")
        if problems:
            print("The sauce pictures have drifted from the engine; redraw them with\n"
                  "  /usr/bin/python3 tools/sauce-pictures/draw.py --write build/tools/zestbox_sauce_data")
            for problem in problems[:40]:
                print(f"  {problem}")
            return 1
        print(f"the numbers in {DATA.relative_to(ROOT)} are the engine's, and the {len(FILE_NAMES) + 1} SVGs are theirs")
        return 0


if __name__ == "__main__":
    sys.exit(main())
