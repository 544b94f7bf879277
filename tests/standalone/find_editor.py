#!/usr/bin/python3
"""Finds the editor in a screenshot of the Standalone window and checks that it is painted.

The editor draws a two-pixel frame in its ink brown around exactly 760 x 600 pixels: the first
brown run of 760 pixels is its top edge, and the other three edges must follow from there.
Inside, a painted editor shows its cream background and many colours (logo, buttons, knobs).
Exits 0 and prints where the editor is, or exits 1 and says what is missing."""
import sys

from PIL import Image

WIDTH, HEIGHT = 760, 600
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
        fail(f"no 760-pixel brown frame edge in the {image.size[0]} x {image.size[1]} window")
    left, top = corner
    pixels = image.load()

    right, bottom = left + WIDTH - 1, top + HEIGHT - 1
    edges = [(x, y) for x in (left, right) for y in range(top, bottom + 1)]
    edges += [(x, bottom) for x in range(left, right + 1)]
    if any(pixels[p] != BROWN for p in edges):
        fail(f"the frame from ({left}, {top}) is not a closed 760 x 600 rectangle")

    inside = image.crop((left + 2, top + 2, right - 1, bottom - 1))
    colours = inside.getcolors(maxcolors=1 << 20)
    cream = sum(count for count, colour in colours if colour == CREAM)
    share = cream / (inside.size[0] * inside.size[1])
    if len(colours) < 30 or not 0.2 < share < 0.95:
        fail(f"the editor looks blank: {len(colours)} colours, {share:.0%} cream background")

    print(f"editor at ({left}, {top}), 760 x 600, {len(colours)} colours, {share:.0%} cream")


main()
