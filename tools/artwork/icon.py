#!/usr/bin/env python3
"""Draws the desktop icon from the Ketchup logo: resources/desktop/zestbox.png
(128 x 128) and the same picture as resources/desktop/zestbox.svg, which
desktops scale to any size with its pixels kept square.

    python3 tools/artwork/icon.py            # write the icons
    python3 tools/artwork/icon.py --check    # fail if a committed icon differs

The logo's bottle stands on a cream tile with the brown ink outline of every
picture, in the same 2x pixel grid as the logos (128 x 128).
"""

import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LOGO = os.path.join(ROOT, "resources", "logo-ketchup.png")
ICON = os.path.join(ROOT, "resources", "desktop", "zestbox.png")
SCALABLE_ICON = os.path.join(ROOT, "resources", "desktop", "zestbox.svg")

try:
    from PIL import Image, ImageDraw
except ImportError:  # a python first on PATH without Debian's python3-pil
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.stderr.write("icon.py: error: needs Pillow (Debian package python3-pil)\n")
    sys.exit(1)

sys.path.insert(0, HERE)
from palette import CREAM, INK  # noqa: E402

SIZE = 128
SCALE = 2        # the logos' grid pixel
INSET = 4        # grid pixels between the picture's edge and the tile
CORNER = 10      # grid pixels of the tile's rounded corners


def draw():
    grid = SIZE // SCALE
    tile = Image.new("RGBA", (grid, grid))
    ImageDraw.Draw(tile).rounded_rectangle(
        (INSET, INSET, grid - 1 - INSET, grid - 1 - INSET), radius=CORNER, fill=CREAM, outline=INK, width=1)
    icon = tile.resize((SIZE, SIZE), Image.NEAREST)
    icon.alpha_composite(Image.open(LOGO).convert("RGBA"))
    return icon


def png_bytes(img):
    # No metadata chunks, fixed compression: the same pixels give the same bytes.
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def svg_bytes(img):
    # One square per grid pixel, joined into runs along each row; the grid is the icon's own
    # (every 2x2 block of the PNG is one colour), so the SVG draws the same picture.
    grid = SIZE // SCALE
    pixels = img.load()
    shapes = []
    for y in range(grid):
        x = 0
        while x < grid:
            colour = pixels[x * SCALE, y * SCALE]
            run = 1
            while x + run < grid and pixels[(x + run) * SCALE, y * SCALE] == colour:
                run += 1
            if colour[3]:
                opacity = "" if colour[3] == 255 else ' fill-opacity="%.3f"' % (colour[3] / 255)
                shapes.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#%02x%02x%02x"%s/>'
                              % (x * SCALE, y * SCALE, run * SCALE, SCALE, colour[0], colour[1], colour[2], opacity))
            x += run
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'shape-rendering="crispEdges">\n%s\n</svg>\n' % (SIZE, SIZE, SIZE, SIZE, "\n".join(shapes))).encode()


def main():
    icon = draw()
    outputs = {ICON: png_bytes(icon), SCALABLE_ICON: svg_bytes(icon)}
    if sys.argv[1:] == ["--check"]:
        stale = []
        for path, data in outputs.items():
            with open(path, "rb") as handle:
                if handle.read() != data:
                    stale.append(os.path.relpath(path, ROOT))
        if stale:
            sys.stderr.write("icon.py: %s differs from its source; rerun tools/artwork/icon.py\n" % ", ".join(stale))
            return 1
        return 0
    for path, data in outputs.items():
        with open(path, "wb") as handle:
            handle.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
