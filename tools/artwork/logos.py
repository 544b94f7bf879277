"""The five sauce logos: one condiment bottle each, with a face.

Drawn on a 64 x 64 grid and written 2x as 128 x 128; the editor's header
shows them at half size, so every cell here is one screen pixel there.
"""

import pixelart as px
from palette import (BBQ, BLUSH, CORK, EGG_WHITE, FLAME, GLASS, GREEN, HOT, INK, KETCHUP, MAYO,
                     MUSTARD, PAPER, SHINE, SMOKE, WHITE, YOLK)

N = 64

# A 3 x 5 pixel alphabet for the labels ('#' = ink). M is 5 wide.
LETTERS = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "Q": [".#.", "#.#", "#.#", "##.", ".##"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
}

# Faces: k ink, w white catch-light, p blush, r mouth, t tongue/teeth.
FACES = {
    "happy": [
        ".wk.......wk.",
        ".kk.......kk.",
        ".kk.......kk.",
        "pp..k...k..pp",
        ".....kkk.....",
    ],
    "grin": [
        ".wk.......wk.",
        ".kk.......kk.",
        ".kk.......kk.",
        "pp..kkkkk..pp",
        "....krrrk....",
        ".....kkk.....",
    ],
    "content": [
        ".............",
        "..k.......k..",
        ".k.k.....k.k.",
        "pp.........pp",
        "pp...k.k...pp",
        "......k......",
    ],
    "cool": [
        ".kkk.....kkk.",
        ".wk.......wk.",
        ".kk.......kk.",
        "pp.........pp",
        "....kkkkk....",
        "........k....",
    ],
    "fierce": [
        "kk.........kk",
        ".kk.......kk.",
        ".wkk.....kkw.",
        ".kk.......kk.",
        "....kkkkk....",
        "....ktktk....",
        ".....kkk.....",
    ],
}


def canvas():
    return px.Canvas(N)


def rounded_rect(x, y, w, h, r):
    m = px.rect(x + r, y, w - 2 * r, h) | px.rect(x, y + r, w, h - 2 * r)
    for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
        m = m | px.disc(cx, cy, r, N)
    return m & px.rect(x, y, w, h)


def text(c, word, x, y, colour):
    for ch in word:
        glyph = LETTERS[ch]
        for j, row in enumerate(glyph):
            for i, bit in enumerate(row):
                if bit == "#":
                    c.put((x + i, y + j), colour)
        x += len(glyph[0]) + 1


def text_width(word):
    return sum(len(LETTERS[ch][0]) + 1 for ch in word) - 1


def face(c, kind, cx, y, mouth=KETCHUP[3], blush=BLUSH):
    rows = FACES[kind]
    x0 = cx - len(rows[0]) // 2
    c.paint(px.sprite(x0, y, rows, {"k": INK, "w": WHITE, "p": blush, "r": mouth, "t": WHITE}))


def label(c, x, y, w, h, word, ink, fill=PAPER):
    m = rounded_rect(x, y, w, h, 1)
    px.draw(c, m, px.bevel(m, fill[0], fill[1], fill[2]), outline=ink if ink != INK else INK)
    tw = text_width(word)
    text(c, word, x + (w - tw + 1) // 2, y + (h - 5) // 2, ink)


def body_shine(c, mask, x, y0, y1):
    for y in range(y0, y1):
        if (x, y) in mask:
            c.put((x, y), SHINE)
        if (x + 1, y) in mask and y < y0 + (y1 - y0) // 2:
            c.put((x + 1, y), SHINE)


def squeeze_bottle(c, ramp, cap, nozzle, tip, top=22, width=32):
    """A soft squeeze bottle: rounded body, ridged screw cap and a nozzle."""
    x0 = 32 - width // 2
    body = rounded_rect(x0, top, width, 59 - top, 8) | rounded_rect(23, top - 4, 18, 8, 2)
    px.draw(c, body, px.shade(body, ramp, roundness=9.0, thresholds=(0.86, 0.5, 0.1)))
    collar = rounded_rect(22, top - 9, 20, 7, 2)
    px.draw(c, collar, px.bevel(collar, cap[0], cap[1], cap[2]))
    for x in range(24, 41, 3):
        for y in range(top - 8, top - 3):
            c.put((x, y), cap[2])
    nz = px.polygon(nozzle, N)
    px.draw(c, nz, px.bevel(nz, cap[0], cap[1], cap[2]))
    top_cell = min(nz, key=lambda p: p[1])[1]
    for (x, y) in nz:
        if y <= top_cell + 1:
            c.put((x, y), tip)
    return body


# ------------------------------------------------------------------ the five logos

def ketchup():
    c = canvas()
    body = squeeze_bottle(c, KETCHUP, EGG_WHITE, [(30, 4), (34, 4), (36, 13), (28, 13)], KETCHUP[1])
    body_shine(c, body, 19, 26, 40)
    face(c, "happy", 32, 28)
    label(c, 16, 42, 32, 9, "KETCHUP", KETCHUP[2])
    # a little tomato leaf on the shoulder
    leaf = px.sprite(37, 22, [".gg", "ggG", "G.."], {"g": GREEN[1], "G": GREEN[2]})
    c.paint(leaf)
    return c


def mustard():
    c = canvas()
    body = squeeze_bottle(c, MUSTARD, (KETCHUP[0], KETCHUP[1], KETCHUP[2]), [(31, 2), (33, 2), (37, 13), (27, 13)],
                          KETCHUP[2], top=23, width=34)
    body_shine(c, body, 18, 27, 41)
    face(c, "grin", 32, 28)
    label(c, 15, 43, 34, 9, "MUSTARD", INK)
    return c


def mayo():
    c = canvas()
    body = squeeze_bottle(c, MAYO, (YOLK[0], YOLK[1], YOLK[2]), [(30, 6), (34, 6), (35, 13), (29, 13)], YOLK[2],
                          top=23, width=38)
    body_shine(c, body, 16, 28, 44)
    face(c, "content", 32, 28)
    label(c, 20, 44, 24, 9, "MAYO", YOLK[3])
    return c


def bbq():
    c = canvas()
    # smoke curling up behind the cork
    for (x, y, r) in ((41.5, 9.0, 3.2), (46.5, 5.5, 2.6), (44.0, 14.0, 2.4), (51.0, 3.5, 1.8)):
        m = px.disc(x, y, r, N)
        px.draw(c, m, px.shade(m, SMOKE, roundness=2.0, thresholds=(0.8, 0.35, 0.0)), outline=SMOKE[2])
    # glass bottle with a long neck
    body = rounded_rect(17, 30, 30, 29, 5) | px.polygon([(26, 14), (38, 14), (39, 24), (47, 32), (17, 32), (25, 24)], N)
    px.draw(c, body, px.shade(body, BBQ, roundness=8.0, thresholds=(0.86, 0.5, 0.1)))
    for y in range(17, 56):
        for x in (20, 21):
            if (x, y) in px.shrink(body, 1) and (x == 20 or y < 40):
                c.put((x, y), BBQ[0] if x == 21 else GLASS[1])
    lip = rounded_rect(25, 12, 14, 3, 1)
    px.draw(c, lip, BBQ[2])
    cork = rounded_rect(27, 4, 10, 9, 2)
    px.draw(c, cork, px.bevel(cork, CORK[0], CORK[1], CORK[2]))
    for (x, y) in ((29, 6), (33, 8), (30, 10), (34, 5)):
        c.put((x, y), CORK[2])
    face(c, "cool", 32, 33)
    label(c, 20, 44, 24, 9, "BBQ", BBQ[3])
    # a rosemary sprig leaning on the bottle
    stem = px.tube(px.bezier([(51.0, 60.0), (52.5, 45.0), (56.0, 30.0)], 30), 0.6, N)
    c.fill(px.ring(stem, diagonal=False) - body, INK)
    c.fill(stem, GREEN[3])
    for t in range(3, 30, 3):
        x, y = px.bezier([(51.0, 60.0), (52.5, 45.0), (56.0, 30.0)], 30)[t]
        for dx, col in ((-2, GREEN[1]), (2, GREEN[2])):
            leaf = frozenset({(int(x) + dx, int(y)), (int(x) + dx + (1 if dx > 0 else -1), int(y) - 1)})
            px.draw(c, leaf, col)
    return c


def hotsauce():
    c = canvas()
    # flames behind the bottle
    outer = frozenset()
    for (x, tip, r, base) in ((32, 6, 15, 46), (16, 22, 9, 50), (48, 20, 9, 50), (10, 38, 6, 54), (54, 36, 6, 54)):
        outer |= _drop(x, base, r, tip)
    outer |= rounded_rect(6, 48, 52, 13, 6)
    px.draw(c, outer, FLAME[3])
    c.fill(px.edge(outer) & frozenset(p for p in outer if p[0] > 32 or p[1] > 52), FLAME[4])
    mid = px.shift(px.shrink(outer, 3), 0, 2) & outer
    c.fill(mid, FLAME[2])
    inner = px.shift(px.shrink(outer, 6), 0, 3) & outer
    c.fill(inner, FLAME[1])
    # slim bottle
    body = rounded_rect(22, 31, 20, 29, 4) | px.polygon([(28, 15), (36, 15), (37, 25), (42, 33), (22, 33), (27, 25)], N)
    px.draw(c, body, px.shade(body, HOT, roundness=6.0, thresholds=(0.86, 0.5, 0.1)))
    for y in range(18, 56):
        if (25, y) in px.shrink(body, 1):
            c.put((25, y), SHINE if y < 40 else HOT[0])
    cap = rounded_rect(27, 8, 10, 8, 2)
    px.draw(c, cap, px.bevel(cap, HOT[1], HOT[2], HOT[3]))
    for x in (29, 32, 35):
        for y in range(10, 15):
            c.put((x, y), HOT[3])
    face(c, "fierce", 32, 34)
    label(c, 24, 45, 16, 9, "HOT", HOT[2])
    return c


def _drop(cx, base_y, r, tip_y):
    import math
    cy = base_y - r
    d = cy - tip_y
    a = math.asin(min(r / d, 1.0)) if d > 0 else math.pi / 2
    tx, ty = r * math.cos(a), cy - r * math.sin(a)
    return px.disc(cx, cy, r, N) | px.polygon([(cx, tip_y), (cx + tx, ty), (cx - tx, ty)], N)


DRAWERS = {"ketchup": ketchup, "mustard": mustard, "mayo": mayo, "bbq": bbq, "hotsauce": hotsauce}


def draw(sauce):
    return DRAWERS[sauce]()
