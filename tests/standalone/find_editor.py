#!/usr/bin/python3
"""Finds the editor in a screenshot of the Standalone window and checks that it is painted.

The editor draws a two-pixel frame in its ink brown around exactly 760 x 600 pixels: the first
brown run of 760 pixels is its top edge, and the other three edges must follow from there.
Inside, a painted editor shows its cream background and many colours (logo, buttons, knobs).
With --zoom N the editor is N times that size with an N-pixel frame, and every N x N block of
it must be one colour (a sharp enlargement, not a smoothed one).
Exits 0 and prints where the editor is, or exits 1 and says what is missing.

    find_editor.py SCREENSHOT [--zoom N]"""
import sys

from PIL import Image

ZOOM = int(sys.argv[3]) if len(sys.argv) == 4 and sys.argv[2] == "--zoom" else 1
WIDTH, HEIGHT = 760 * ZOOM, 600 * ZOOM
BROWN = (0x4A, 0x2E, 0x1A)
CREAM = (0xFF, 0xF3, 0xD6)


def fail(message):
    print(message)
    sys.exit(1)


def top_edge(image):
    pixels = image.load()
    w, h = image.size
    for y in range(h - HEIGHT + 1):
        run = 0
        for x in range(w):
            run = run + 1 if pixels[x, y] == BROWN else 0
            if run == WIDTH and (x + 1 == w or pixels[x + 1, y] != BROWN):
                return x - WIDTH + 1, y
    return None


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    corner = top_edge(image)
    if corner is None:
        fail(f"no {WIDTH}-pixel brown frame edge in the {image.size[0]} x {image.size[1]} window")
    left, top = corner
    pixels = image.load()

    right, bottom = left + WIDTH - 1, top + HEIGHT - 1
    edges = [(x, y) for x in (left, right) for y in range(top, bottom + 1)]
    edges += [(x, bottom) for x in range(left, right + 1)]
    if any(pixels[p] != BROWN for p in edges):
        fail(f"the frame from ({left}, {top}) is not a closed {WIDTH} x {HEIGHT} rectangle")

    if ZOOM > 1:
        editor = image.crop((left, top, right + 1, bottom + 1)).load()
        mixed = sum(1 for by in range(0, HEIGHT, ZOOM) for bx in range(0, WIDTH, ZOOM)
                    if any(editor[bx + i, by + j] != editor[bx, by] for i in range(ZOOM) for j in range(ZOOM)))
        if mixed:
            fail(f"{mixed} of the {WIDTH * HEIGHT // ZOOM // ZOOM} {ZOOM} x {ZOOM} blocks hold more than one colour")

    inside = image.crop((left + 2 * ZOOM, top + 2 * ZOOM, right - 2 * ZOOM + 1, bottom - 2 * ZOOM + 1))
    colours = inside.getcolors(maxcolors=1 << 20)
    cream = sum(count for count, colour in colours if colour == CREAM)
    share = cream / (inside.size[0] * inside.size[1])
    if len(colours) < 30 or not 0.2 < share < 0.95:
        fail(f"the editor looks blank: {len(colours)} colours, {share:.0%} cream background")

    print(f"editor at ({left}, {top}), {WIDTH} x {HEIGHT}, {len(colours)} colours, {share:.0%} cream"
          + (f", every {ZOOM} x {ZOOM} block one colour" if ZOOM > 1 else ""))


main()
