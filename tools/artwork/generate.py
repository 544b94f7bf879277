#!/usr/bin/env python3
"""Renders the Zestbox pictures into resources/ and checks them.

    python3 tools/artwork/generate.py                  # write resources/*.png
    python3 tools/artwork/generate.py --check          # fail if the committed PNGs differ
    python3 tools/artwork/generate.py --contact-sheet out.png [--sauce mayo]

The pictures are drawn on a 48 x 48 grid (knobs) or a 64 x 64 grid (logos)
by knobs.py and logos.py and written scaled up 2x. Every written file is
checked: size, 8-bit RGBA (colour type 6), not interlaced, transparent
corners and, for knobs, nothing opaque farther than 40 px from the centre.
Any failure ends the run with a message and exit status 1.
"""

import os
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "resources")

try:
    from PIL import Image
except ImportError:  # a python first on PATH without Debian's python3-pil
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.stderr.write("generate.py: error: needs Pillow (Debian package python3-pil)\n")
    sys.exit(1)

sys.path.insert(0, HERE)

import knobs  # noqa: E402
import logos  # noqa: E402
import pixelart  # noqa: E402
from palette import ACCENT, CREAM, INK, PALE, WHITE  # noqa: E402

SAUCES = ["ketchup", "mustard", "mayo", "bbq", "hotsauce"]
CONTROLS = ["amount", "drive", "warmth", "brightness", "thickness", "output"]
KNOB_SIZE = 96
LOGO_SIZE = 128
SAFE_RADIUS = 40.0


class ArtError(Exception):
    pass


def pictures():
    """Yields (file name, grid canvas, pixel size) for all 35 pictures."""
    for sauce in SAUCES:
        yield "logo-%s.png" % sauce, logos.draw(sauce), LOGO_SIZE
    for sauce in SAUCES:
        for control in CONTROLS:
            yield "knob-%s-%s.png" % (sauce, control), knobs.draw(sauce, control), KNOB_SIZE


def render(canvas, size):
    scale = size // canvas.size
    if canvas.size * scale != size:
        raise ArtError("grid of %d does not scale to %d px" % (canvas.size, size))
    rows = pixelart.to_rows(canvas, scale)
    img = Image.new("RGBA", (size, size))
    img.putdata([p for row in rows for p in row])
    return img


def save_png(img, path):
    # No metadata chunks, fixed compression: the same pixels give the same bytes.
    img.save(path, format="PNG", optimize=False, compress_level=9)


def check_png(path, size, knob):
    name = os.path.basename(path)
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ArtError("%s: not a PNG" % name)
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    if (width, height) != (size, size):
        raise ArtError("%s: %d x %d, expected %d x %d" % (name, width, height, size, size))
    if depth != 8 or colour_type != 6:
        raise ArtError("%s: bit depth %d colour type %d, expected 8-bit RGBA (6)" % (name, depth, colour_type))
    if interlace != 0:
        raise ArtError("%s: interlaced" % name)
    img = Image.open(path)
    img.load()
    alpha = img.getchannel("A")
    for corner in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        if alpha.getpixel(corner) != 0:
            raise ArtError("%s: corner %s is not transparent" % (name, corner))
    if alpha.getextrema()[1] == 0:
        raise ArtError("%s: picture is empty" % name)
    if knob:
        centre = size / 2.0
        worst = 0.0
        for y in range(size):
            for x in range(size):
                if alpha.getpixel((x, y)):
                    d = ((x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2) ** 0.5
                    worst = max(worst, d)
        if worst > SAFE_RADIUS:
            raise ArtError("%s: opaque pixel %.1f px from the centre, the knob ring allows %.0f"
                           % (name, worst, SAFE_RADIUS))


def write_all(folder):
    written = []
    for name, canvas, size in pictures():
        path = os.path.join(folder, name)
        save_png(render(canvas, size), path)
        check_png(path, size, knob=name.startswith("knob-"))
        written.append(name)
    return written


def check_committed():
    with tempfile.TemporaryDirectory() as tmp:
        names = write_all(tmp)
        stale = []
        for name in names:
            committed = os.path.join(RESOURCES, name)
            with open(os.path.join(tmp, name), "rb") as fresh:
                fresh_bytes = fresh.read()
            if not os.path.exists(committed):
                stale.append(name + " (missing)")
                continue
            with open(committed, "rb") as handle:
                if handle.read() != fresh_bytes:
                    stale.append(name)
        if stale:
            raise ArtError("pictures differ from their sources, rerun tools/artwork/generate.py: "
                           + ", ".join(stale))
    return names


# ---------------------------------------------------------------- contact sheet

def knob_mock(img, accent, lit=0.62):
    """The picture as the editor shows it: dot ring, pointer and hub on cream."""
    size = 112
    sheet = Image.new("RGBA", (size, size), CREAM)
    sheet.alpha_composite(img, ((size - KNOB_SIZE) // 2, (size - KNOB_SIZE) // 2))
    cx = cy = size // 2
    import math

    def box(x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                if 0 <= i < size and 0 <= j < size:
                    sheet.putpixel((i, j), colour)

    def pixel_circle(x, y, r, colour):
        for dy in range(-r, r + 1):
            hw = int(math.sqrt(r * r - dy * dy))
            box(x - hw, y + dy, 2 * hw + 1, 1, colour)

    for i in range(40):
        a = i * 6.2831855 / 40
        dx, dy = (0, 1) if i == 0 else (round(46 * math.sin(a)), round(46 * math.cos(a)))
        d = 360 * i / 40
        if d >= 225:
            t = (d - 225) / 270
        elif d <= 135:
            t = (d + 135) / 270
        else:
            t = 2.0
        colour = accent if lit >= t else PALE
        box(cx + dx - 2, cy - dy - 2, 4, 4, colour)
    p = 1.25 * math.pi + lit * 1.5 * math.pi
    px, py = cx + round(46 * math.sin(p)), cy - round(46 * math.cos(p))
    pixel_circle(px, py, 6, INK)
    pixel_circle(px, py, 4, WHITE)
    pixel_circle(cx, cy, 5, INK)
    pixel_circle(cx, cy, 3, WHITE)
    return sheet


def contact_sheet(path, only=None):
    sauces = [only] if only else SAUCES
    rendered = {name: render(canvas, size) for name, canvas, size in pictures()}
    pad = 8
    zoom = 4
    col = KNOB_SIZE * zoom + pad
    width = pad + LOGO_SIZE * zoom + pad + 6 * col
    row_h = pad + LOGO_SIZE + pad + LOGO_SIZE * zoom + pad
    height = len(sauces) * row_h
    sheet = Image.new("RGBA", (width, height), CREAM)
    y = pad
    for sauce in sauces:
        logo = rendered["logo-%s.png" % sauce]
        # 1:1, at half size as the header shows it, and 4x.
        sheet.alpha_composite(logo, (pad, y))
        sheet.alpha_composite(logo.resize((64, 64), Image.BOX), (pad + LOGO_SIZE + pad, y + 32))
        sheet.alpha_composite(logo.resize((LOGO_SIZE * zoom,) * 2, Image.NEAREST), (pad, y + LOGO_SIZE + pad))
        x = pad + LOGO_SIZE * zoom + pad
        for control in CONTROLS:
            img = rendered["knob-%s-%s.png" % (sauce, control)]
            sheet.alpha_composite(img, (x, y + 8))
            sheet.alpha_composite(knob_mock(img, ACCENT[sauce]), (x + KNOB_SIZE + pad, y))
            sheet.alpha_composite(img.resize((KNOB_SIZE * zoom,) * 2, Image.NEAREST), (x, y + LOGO_SIZE + pad))
            x += col
        y += row_h
    sheet.convert("RGB").save(path)


# ---------------------------------------------------------------- main

def main(argv):
    args = argv[1:]
    try:
        if args and args[0] == "--check":
            names = check_committed()
            print("generate.py: %d pictures match their sources" % len(names))
        elif args and args[0] == "--contact-sheet" and len(args) >= 2:
            only = None
            if len(args) == 4 and args[2] == "--sauce" and args[3] in SAUCES:
                only = args[3]
            elif len(args) != 2:
                raise ArtError("usage: generate.py --contact-sheet OUT.png [--sauce NAME]")
            contact_sheet(args[1], only)
            print("generate.py: contact sheet written to %s" % args[1])
        elif not args:
            names = write_all(RESOURCES)
            print("generate.py: wrote and checked %d pictures in %s" % (len(names), RESOURCES))
        else:
            raise ArtError("usage: generate.py [--check | --contact-sheet OUT.png [--sauce NAME]]")
    except ArtError as err:
        sys.stderr.write("generate.py: error: %s\n" % err)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
