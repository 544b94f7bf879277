#!/usr/bin/env python3
"""Draws the desktop icon, resources/desktop/zestbox.png, from the Ketchup logo.

    python3 tools/artwork/icon.py            # write the icon
    python3 tools/artwork/icon.py --check    # fail if the committed icon differs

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


def main():
    data = png_bytes(draw())
    if sys.argv[1:] == ["--check"]:
        with open(ICON, "rb") as handle:
            if handle.read() != data:
                sys.stderr.write("icon.py: resources/desktop/zestbox.png differs from its source; rerun tools/artwork/icon.py\n")
                return 1
        return 0
    with open(ICON, "wb") as handle:
        handle.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
