"""The thirty knob pictures: one ingredient per sauce and control.

Each is drawn on a 48 x 48 grid (written 2x as 96 x 96). The knob's dot
ring sits just outside, so everything stays within a radius of about 19.5
cells around the centre (24, 24); the hub covers the centre itself.
"""

import math

import pixelart as px
from palette import (BBQ, CHARCOAL, CLEAR, DARK_SAUCE, DRIED_CHILI, EGG_WHITE, EMBER, FLAME,
                     GARLIC, GARLIC_TINT, GREEN, HONEY, HOT, INK, KETCHUP, LEMON, MUSTARD,
                     OIL, ONION, PEPPER, PITH, SALT, SEED, SHELL, SHINE, SPICE, TOMATO_FLESH,
                     TOMATO_GEL, WATER, WAX, YOLK)

N = 48
C = 24.0
# Cells farther than this from the centre (plus their outline) would reach the dot ring.
SAFE = 18.3


def canvas():
    return px.Canvas(N)


def sector(cx, cy, r0, r1, a0, a1):
    """Cells between radii r0 and r1 and angles a0..a1 (degrees, clockwise from 12 o'clock)."""
    cells = set()
    for y in range(N):
        for x in range(N):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if r0 <= d <= r1:
                a = math.degrees(math.atan2(dx, -dy)) % 360
                if (a - a0) % 360 <= (a1 - a0) % 360:
                    cells.add((x, y))
    return frozenset(cells)


def rounded_box(x, y, w, h, r):
    m = px.rect(x + r, y, w - 2 * r, h) | px.rect(x, y + r, w, h - 2 * r)
    for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
        m = m | px.disc(cx, cy, r, N)
    return m & px.rect(x, y, w, h)


def opening(mask, n=1):
    return px.grow(px.shrink(mask, n), n) & mask


def drop_mask(cx, cy, r, tip_y, size=N):
    """A teardrop: a disc of radius r at (cx, cy) drawn up to a point at tip_y."""
    d = cy - tip_y
    # tangent points from the tip to the circle
    a = math.asin(min(r / d, 1.0))
    tx = r * math.cos(a)
    ty = cy - r * math.sin(a)
    tri = px.polygon([(cx, tip_y), (cx + tx, ty), (cx - tx, ty)], size)
    return px.disc(cx, cy, r, size) | tri


# ------------------------------------------------------------------ shared motifs

def tomato_slice():
    c = canvas()
    cx, cy = C, C
    skin = px.disc(cx, cy, 18.2)
    px.draw(c, skin, px.bevel(skin, KETCHUP[0], KETCHUP[1], KETCHUP[2], depth_dark=2, depth_light=1))
    flesh = px.disc(cx, cy, 15.7)
    px.draw(c, flesh, px.bevel(flesh, TOMATO_FLESH[0], TOMATO_FLESH[1], TOMATO_FLESH[2]), outline=None)
    # four seed chambers with gel and seeds, walls of flesh between them
    for k, a in enumerate((45, 135, 225, 315)):
        ch = opening(sector(cx, cy, 5.0, 13.0, a - 33, a + 33), 1)
        px.draw(c, ch, px.bevel(ch, TOMATO_GEL[0], TOMATO_GEL[1], TOMATO_FLESH[2]), outline=None)
        for t, rr in ((-16, 9.0), (0, 10.0), (16, 9.0), (-7, 6.8), (8, 6.8)):
            ang = math.radians(a + t)
            sx = cx + rr * math.sin(ang)
            sy = cy - rr * math.cos(ang)
            seed = px.ellipse(sx, sy, 1.4, 0.9, angle=a + t, size=N)
            if len(seed) < 2:
                seed = frozenset({(int(sx), int(sy)), (int(sx) + 1, int(sy))})
            c.fill(seed, SEED[1])
            top = min(seed, key=lambda p: (p[1], p[0]))
            c.put(top, SEED[0])
    core = px.disc(cx, cy, 4.2)
    c.fill(core, TOMATO_GEL[1])
    # gloss on the cut face, upper left
    arc = sector(cx, cy, 14.3, 15.7, 290, 345)
    px.shine(c, arc, KETCHUP[0])
    px.shine(c, sector(cx, cy, 16.6, 17.6, 300, 330))
    return c


def heap_mask(height=19.0, width=9.8, base_y=35.5):
    pts = []
    for i in range(0, 41):
        x = 5.0 + i * 0.95
        t = (x - C) / width
        y = base_y - height * math.exp(-t * t * 0.9) * (1.0 - 0.08 * t * t)
        pts.append((x, min(y, base_y)))
    pts += [(43.0, base_y), (41.5, base_y + 3.0), (31.0, base_y + 4.6), (17.0, base_y + 4.6), (6.5, base_y + 3.0), (5.0, base_y)]
    return px.polygon(pts, N) & px.disc(C, C, SAFE)


def cube(c, x, y, colours, outline=True):
    """A 3 x 3 crystal: light top, mid left face, dark right face."""
    cells = {(x, y): colours[0], (x + 1, y): colours[0], (x + 2, y): colours[1],
             (x, y + 1): colours[1], (x + 1, y + 1): colours[1], (x + 2, y + 1): colours[2],
             (x, y + 2): colours[2], (x + 1, y + 2): colours[2], (x + 2, y + 2): colours[3]}
    if outline:
        px.draw(c, frozenset(cells), cells)
    else:
        c.paint(cells)


def sparkle(c, x, y, colour=SHINE, arm=1):
    c.put((x, y), colour)
    for k in range(1, arm + 1):
        for dx, dy in ((k, 0), (-k, 0), (0, k), (0, -k)):
            c.put((x + dx, y + dy), colour)


def salt_heap(variant=0):
    c = canvas()
    heap = heap_mask()
    px.draw(c, heap, px.shade(heap, SALT, roundness=8.0, thresholds=(0.84, 0.5, 0.1)))
    # grain texture: small steps of shade scattered over the heap
    grains = [(15, 30), (20, 26), (27, 28), (33, 32), (23, 33), (29, 20), (18, 34), (37, 34), (11, 34), (25, 16), (31, 27)]
    for i, (x, y) in enumerate(grains):
        x += variant * 2 - (i % 2) * variant
        if (x, y) in heap and (x + 1, y) in heap:
            here = c.get((x, y))
            darker = SALT[min(SALT.index(here) + 1, 3)] if here in SALT else SALT[2]
            c.put((x, y), darker)
            c.put((x + 1, y - 1) if (x + 1, y - 1) in heap else (x + 1, y), SHINE)
    # crystals at the foot and a glint on top
    if variant == 0:
        cube(c, 9, 31, SALT)
        cube(c, 35, 31, SALT)
        cube(c, 29, 36, SALT)
        sparkle(c, 22, 19)
    else:
        cube(c, 12, 35, SALT)
        cube(c, 34, 32, SALT)
        cube(c, 11, 30, SALT, outline=False)
        sparkle(c, 26, 20)
    return c


def water_drop(colours=WATER, shape=0):
    c = canvas()
    if shape == 0:
        m = drop_mask(C, 29.5, 12.5, 5.0)
        ball = (C - 1, 29, 13.5)
    else:  # rounder, heavier drop
        m = drop_mask(C, 28.5, 13.5, 6.0)
        ball = (C - 1, 28, 14.5)
    px.draw(c, m, px.sphere(m, ball[0], ball[1], ball[2], colours, thresholds=(0.92, 0.5, 0.05)))
    for (x, y) in ((16, 25), (15, 26), (15, 27), (15, 28), (15, 29), (16, 30), (17, 21), (16, 23), (16, 24), (18, 19)):
        c.put((x + (shape and -1), y), SHINE)
    c.put((19, 33), SHINE)
    for (x, y) in ((29, 37), (30, 36), (31, 35), (32, 33)):
        c.put((x, y), colours[1])
    return c


def chili(colours=KETCHUP, flip=False, dried=False, scale=1.0, offset=(0, 0), stem_colours=GREEN, c=None):
    """A chili pepper lying on a diagonal, stalk at the top right."""
    c = c or canvas()
    ox, oy = offset
    path = px.bezier([(32 + ox, 12 + oy), (28 + ox, 30 + oy), (18 + ox, 36 + oy), (8 + ox, 36 + oy)], 80)
    scale *= 0.86
    path = [(C + (x - C) * scale, C + (y - C) * scale) for x, y in path]

    def radius(t):
        return (5.6 * (1.0 - t) ** 0.55 + 0.5) * scale if t < 0.97 else 0.6

    body = px.tube(path, radius, N)
    if flip:
        body = px.mirror_x(body, N)
        path = [(N - x, y) for x, y in path]
    light = (0.55, -0.68, 0.48) if flip else px.LIGHT
    light = px.LIGHT
    px.draw(c, body, px.shade(body, colours, thresholds=(0.8, 0.38, 0.02), light=light))
    if dried:
        # wrinkles across the pod
        for t in (0.18, 0.3, 0.43, 0.56, 0.68):
            i = int(t * (len(path) - 1))
            x, y = path[i]
            nx, ny = path[min(i + 2, len(path) - 1)][1] - path[max(i - 2, 0)][1], -(path[min(i + 2, len(path) - 1)][0] - path[max(i - 2, 0)][0])
            n = math.hypot(nx, ny) or 1.0
            nx, ny = nx / n, ny / n
            for k in (-1.5, -0.5, 0.5, 1.5):
                cell = (int(x + nx * k * 1.4 + 0.5 * k), int(y + ny * k * 1.4))
                if cell in body and c.get(cell) != colours[0]:
                    c.put(cell, colours[3])
    # a long gloss along the upper-left side
    for i in range(8, 46, 1):
        x, y = path[i]
        t = i / (len(path) - 1)
        r = radius(t) * 0.55
        dx, dy = path[i + 1][0] - path[i - 1][0], path[i + 1][1] - path[i - 1][1]
        n = math.hypot(dx, dy) or 1.0
        nx, ny = dy / n, -dx / n
        if flip:
            nx, ny = -nx, -ny
        if nx * -1 + ny * -1 < 0:
            nx, ny = -nx, -ny
        cell = (int(x + nx * r), int(y + ny * r))
        if cell in body and px.shrink(body, 1).__contains__(cell):
            c.put(cell, SHINE if (not dried and 14 < i < 34) else colours[0])
    # calyx and stalk
    sx, sy = path[0]
    cap = px.ellipse(sx - (1 if not flip else -1) * 0.2, sy - 0.5, 4.6 * scale, 2.6 * scale, angle=-25 if not flip else 25, size=N)
    px.draw(c, cap, px.shade(cap, stem_colours, thresholds=(0.8, 0.4, 0.05)))
    d = 1 if not flip else -1
    stalk_path = px.bezier([(sx, sy - 1), (sx + d * 0.8, sy - 3.5), (sx + d * 2.4, sy - 4.4)], 20)
    stalk = px.tube(stalk_path, 1.25, N)
    px.draw(c, stalk, {p: stem_colours[1] if (p[0] * d + p[1]) % 3 else stem_colours[2] for p in stalk})
    c.put((int(sx + d * 1.6), int(sy - 4.2)), stem_colours[0])
    return c


def chili_pair():
    back = (HOT[1], HOT[2], HOT[3], HOT[3])
    c = chili(colours=back, flip=True, scale=0.8, offset=(-3, 1))
    return chili(colours=HOT, scale=0.95, offset=(1, 4), c=c)


def onion():
    c = canvas()
    cx, cy, r = C, 26.0, 12.8
    neck = px.polygon([(cx - 0.5, 7.0), (cx + 1.0, 7.0), (cx + 7.0, 17.0), (cx - 7.0, 17.0)], N)
    m = px.disc(cx, cy, r) | neck
    px.draw(c, m, px.shade(m, ONION, thresholds=(0.85, 0.45, 0.05)))
    inner = px.shrink(m, 1)
    # skin lines curving round the bulb, bunching at the neck
    for k in (-0.66, -0.3, 0.3, 0.66):
        for y in range(10, 40):
            if y >= 17:
                half = math.sqrt(max(r * r - (y + 0.5 - cy) ** 2, 0.0))
            else:
                half = (y - 7.0) * 0.7
            x = int(math.floor(cx + k * half))
            if (x, y) in inner:
                col = c.get((x, y))
                idx = ONION.index(col) if col in ONION else 1
                c.put((x, y), ONION[min(idx + 1, 3)])
    # dry papery tip
    tip = px.tube(px.bezier([(cx + 0.5, 8.0), (cx + 1.0, 6.2), (cx + 2.5, 5.8)], 12), 0.8, N)
    px.draw(c, tip, {p: SPICE[0] if p[1] > 4 else SPICE[1] for p in tip})
    # roots
    for x0, dx in ((21, -1), (23, 0), (25, 0), (27, 1)):
        for k in range(2):
            c.put((x0 + dx * k, 39 + k), SPICE[1] if k < 1 else SPICE[0])
    px.shine(c, [(16, 23), (16, 24), (16, 25), (17, 21), (17, 22), (18, 20)])
    return c


def star_anise():
    c = canvas()
    cx, cy = 22.0, 22.0
    pods = []
    for k in range(8):
        a = k * 45 + 10
        r = 8.6
        pcx = cx + r * math.sin(math.radians(a))
        pcy = cy - r * math.cos(math.radians(a))
        pods.append((a, pcx, pcy))
    union = frozenset()
    for a, pcx, pcy in pods:
        union |= px.ellipse(pcx, pcy, 3.4, 8.8, angle=a, size=N)
    union &= px.disc(C, C, SAFE)
    c.fill(px.ring(union), INK)
    # pods back to front, each a boat with a shiny seed in its open slit
    for a, pcx, pcy in sorted(pods, key=lambda p: p[2]):
        pod = px.ellipse(pcx, pcy, 3.4, 8.8, angle=a, size=N) & union
        c.fill(px.ring(pod) & union, SPICE[3])
        c.paint(px.shade(pod, SPICE, roundness=2.5, thresholds=(0.85, 0.45, 0.05)))
        sx = cx + 10.0 * math.sin(math.radians(a))
        sy = cy - 10.0 * math.cos(math.radians(a))
        seed = px.ellipse(sx, sy, 1.3, 2.4, angle=a, size=N) & pod
        c.fill(seed, HONEY[2])
        if seed:
            c.put(min(seed, key=lambda p: p[0] + p[1]), HONEY[0])
    core = px.disc(cx, cy, 3.0)
    c.fill(core, SPICE[2])
    # two coriander seeds and a cumin seed at the foot
    for (x, y, r) in ((34.0, 34.5, 2.8), (38.0, 29.0, 2.2)):
        m = px.disc(x, y, r)
        px.draw(c, m, px.sphere(m, x, y, r, SEED[1:] + (SPICE[1],)))
    cum = px.ellipse(27.5, 39.0, 3.0, 1.3, angle=-15, size=N)
    px.draw(c, cum, {p: SPICE[1] if p[1] < 39 else SPICE[2] for p in cum})
    return c


def ball(c, x, y, r, colours, outline=INK, glint=True, thresholds=(0.8, 0.45, 0.1)):
    m = px.disc(x, y, r)
    px.draw(c, m, px.sphere(m, x, y, r, colours, thresholds=thresholds), outline=outline)
    if glint and r >= 2.5:
        gx, gy = int(x - r * 0.45), int(y - r * 0.45)
        c.put((gx, gy), SHINE)
    return m


def mustard_seeds():
    c = canvas()
    seeds = [(24, 10.5), (19.5, 16.5), (28.5, 16.5), (15, 23), (24, 22.5), (33, 23),
             (11, 30), (19.5, 29.5), (28.5, 29.5), (37, 30), (15, 36), (24, 36), (33, 36)]
    for i, (x, y) in enumerate(seeds):
        jx = ((i * 7) % 3 - 1) * 0.4
        r = 4.3 if i % 4 else 4.0
        ball(c, x + jx, y, r, MUSTARD, thresholds=(0.78, 0.42, 0.08))
        # the seed's tiny hilum
        c.put((int(x + jx + 1.6), int(y + 1.6)), MUSTARD[3])
    return c


def powder_heap():
    c = canvas()
    heap = heap_mask(height=17.0, width=10.5, base_y=36.0)
    px.draw(c, heap, px.shade(heap, MUSTARD, roundness=8.0, thresholds=(0.86, 0.5, 0.1)))
    # a dimple of finer powder and a few grains
    for (x, y) in ((16, 30), (21, 25), (28, 27), (32, 33), (25, 34), (19, 36), (12, 36), (36, 37), (23, 20)):
        if (x, y) in heap:
            col = c.get((x, y))
            idx = MUSTARD.index(col) if col in MUSTARD else 1
            c.put((x, y), MUSTARD[idx + 1] if idx < 2 else MUSTARD[1])
    # a puff of powder drifting off the top
    for (x, y, r) in ((31.0, 13.5, 1.6), (35.5, 17.5, 1.2), (14.5, 16.0, 1.2)):
        ball(c, x, y, r, MUSTARD, glint=False)
    return c


def honey_dipper():
    c = canvas()
    # handle to the upper right
    handle = px.tube([(27.0 + t * 0.9, 14.0 - t * 0.4) for t in range(0, 9)], 1.6, N)
    px.draw(c, handle, px.bevel(handle, SPICE[0], SPICE[1], SPICE[2]))
    # grooved head
    head = px.ellipse(18.0, 16.0, 8.5, 6.2, angle=-18, size=N)
    px.draw(c, head, px.shade(head, (WAX[0], WAX[1], HONEY[1], HONEY[2]), thresholds=(0.85, 0.45, 0.05)))
    for gx in (12, 15, 18, 21, 24):
        for (x, y) in head:
            if x == gx and (x, y) in px.shrink(head, 1):
                c.put((x, y), HONEY[2] if c.get((x, y)) != WAX[0] else HONEY[1])
    # honey running down into a drop
    stream = px.tube(px.bezier([(18.0, 21.0), (18.5, 26.0), (19.0, 31.0)], 20), lambda t: 2.8 - t * 1.7, N)
    drop = drop_mask(19.0, 36.5, 4.4, 29.5)
    blob = stream | drop | px.ellipse(18.0, 21.0, 4.2, 2.0, angle=-18, size=N)
    px.draw(c, blob, px.shade(blob, HONEY, roundness=3.0, thresholds=(0.84, 0.42, 0.05)))
    px.shine(c, [(17, 34), (17, 35), (18, 33)])
    return c


def lemon_wheel(cx=C, cy=C, r=18.2, half=False):
    c = canvas()
    clip = px.disc(cx, cy, r)
    if half:
        clip = clip & frozenset((x, y) for x in range(N) for y in range(N) if y + 0.5 >= cy)
    px.draw(c, clip, px.bevel(clip, LEMON[1], LEMON[1], LEMON[3], depth_dark=1))
    c.fill(clip & px.ring(px.disc(cx, cy, r - 1.6)) - px.disc(cx, cy, r - 1.6), LEMON[2] if not half else LEMON[2])
    pith = clip & px.disc(cx, cy, r - 2.0)
    c.fill(pith, PITH[0])
    count = 10 if not half else 5
    span = 360.0 / count if not half else 180.0 / count
    start = 0.0 if not half else 90.0
    for k in range(count):
        a0 = start + k * span
        seg = opening(sector(cx, cy, 2.3, r - 3.4, a0 + 3.6, a0 + span - 3.6), 0) & clip
        if half:
            seg = seg & frozenset((x, y) for x in range(N) for y in range(N) if y + 0.5 >= cy + 1.2)
        shaded = {}
        for (x, y) in seg:
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            shaded[(x, y)] = LEMON[0] if d < r * 0.55 else LEMON[1]
        c.paint(shaded)
    if not half:
        c.fill(px.disc(cx, cy, 1.8), PITH[1])
    # juicy glints
    glints = [(15, 14), (14, 15), (19, 12)] if not half else [(14, 29), (15, 30), (19, 32)]
    px.shine(c, glints)
    return c


def fried_egg():
    c = canvas()
    white = (px.ellipse(25.0, 26.0, 17.5, 14.5, angle=-10, size=N) | px.disc(15.5, 33.0, 8.0)
             | px.disc(34.0, 16.0, 8.5)) & px.disc(C, C, SAFE)
    px.draw(c, white, px.shade(white, EGG_WHITE, roundness=3.0, thresholds=(0.86, 0.3, 0.02)))
    yolk = ball(c, 21.5, 21.5, 9.0, YOLK, outline=YOLK[3], glint=False, thresholds=(0.82, 0.45, 0.08))
    px.shine(c, [(16, 17), (17, 16), (18, 16), (16, 18), (17, 17)])
    c.put((19, 15), YOLK[0])
    return c


def speckled_ball():
    c = canvas()
    m = ball(c, 24.0, 24.0, 17.0, EGG_WHITE, glint=False, thresholds=(0.78, 0.42, 0.05))
    specks = [(14, 17, 0), (21, 12, 1), (29, 14, 0), (34, 20, 0), (17, 26, 1), (26, 20, 0),
              (31, 28, 1), (22, 33, 0), (36, 31, 0), (13, 31, 0), (27, 36, 1), (18, 38, 0),
              (33, 37, 0), (25, 28, 0), (11, 23, 1), (38, 24, 1)]
    for x, y, kind in specks:
        if (x, y) in m:
            if kind == 0:
                c.put((x, y), PEPPER[2])
            else:
                c.put((x, y), GREEN[2])
                c.put((x + 1, y), GREEN[1])
    px.shine(c, [(15, 13), (16, 12), (14, 14), (17, 12)])
    return c


def cracked_egg():
    c = canvas()
    zig = [(4.5, 25.0), (8.0, 22.0), (10.5, 26.0), (14.0, 21.5), (17.5, 25.5), (20.5, 21.0), (23.5, 25.0), (26.0, 22.5)]
    # bottom half: a cup opening upwards
    cup = px.ellipse(15.5, 28.0, 11.5, 12.5, size=N) & px.polygon(zig + [(27.0, 42.0), (4.0, 42.0)], N) & px.disc(C, C, SAFE)
    px.draw(c, cup, px.shade(cup, SHELL, roundness=5.0, thresholds=(0.85, 0.45, 0.05)))
    inside = px.ellipse(15.5, 24.2, 10.0, 2.6, size=N) & cup
    c.fill(inside, SHELL[3])
    c.fill(frozenset(p for p in inside if p[1] >= 25), SHELL[2])
    # top half: a cap tilted up and away
    cap = px.ellipse(33.0, 17.0, 9.5, 11.5, angle=28, size=N)
    zig2 = [(22.0, 21.0), (25.0, 24.5), (27.5, 21.0), (30.5, 26.0), (33.0, 22.5), (36.5, 27.0), (39.5, 22.0), (43.0, 23.5), (45, 40), (20, 40)]
    cap = (cap - px.polygon(zig2, N)) & px.disc(C, C, SAFE)
    px.draw(c, cap, px.shade(cap, SHELL, roundness=5.0, thresholds=(0.85, 0.45, 0.05)))
    px.shine(c, [(9, 30), (8, 31), (8, 32), (29, 10), (30, 9), (28, 11)])
    # a few crumbs of shell
    for (x, y) in ((32, 36), (37, 33)):
        crumb = px.rect(x, y, 2, 2)
        px.draw(c, crumb, {p: SHELL[1] if p[1] == y else SHELL[2] for p in crumb})
    return c


def charcoal():
    c = canvas()
    lumps = [
        [(6.5, 30.0), (10.0, 22.5), (18.0, 20.0), (23.5, 25.0), (22.0, 34.0), (13.0, 37.5), (7.0, 35.0)],
        [(25.0, 23.0), (31.0, 17.5), (39.5, 20.0), (42.5, 28.0), (38.0, 36.0), (28.5, 35.5)],
        [(14.0, 16.0), (19.0, 8.5), (28.0, 7.5), (32.5, 14.0), (26.5, 21.0), (17.5, 21.0)],
        [(15.0, 38.0), (20.0, 33.0), (30.0, 33.0), (34.0, 38.5), (29.0, 42.5), (19.0, 42.5)],
    ]
    cracks = [
        [(9, 29), (10, 28), (11, 28), (12, 27), (13, 27), (14, 28), (15, 29), (16, 29), (17, 30), (13, 31), (14, 32)],
        [(29, 27), (30, 26), (31, 26), (32, 25), (33, 25), (34, 26), (35, 27), (36, 28), (37, 28), (33, 29), (33, 30), (32, 31)],
        [(20, 14), (21, 13), (22, 13), (23, 14), (24, 15), (25, 15), (22, 16)],
        [(21, 38), (22, 37), (23, 37), (24, 38), (25, 38), (26, 37), (27, 37)],
    ]
    for pts, crack in zip(lumps, cracks):
        m = px.polygon(pts, N) & px.disc(C, C, SAFE)
        px.draw(c, m, px.bevel(m, CHARCOAL[0], CHARCOAL[2], CHARCOAL[3]), outline=INK)
        for i, cell in enumerate(crack):
            if cell in m:
                c.put(cell, EMBER[1] if i % 3 else EMBER[0])
                below = (cell[0], cell[1] + 1)
                if below in m and below not in crack:
                    c.put(below, EMBER[2])
    # rising sparks
    for (x, y, col) in ((12, 13, EMBER[1]), (36, 12, EMBER[0]), (33, 7, EMBER[2]), (9, 19, EMBER[2])):
        c.put((x, y), col)
    return c


def honeycomb_drip():
    c = canvas()
    comb = rounded_box(9, 8, 30, 14, 4) & px.disc(C, C, SAFE)
    px.draw(c, comb, HONEY[3])
    # hexagonal cells of wax, each holding honey lit from the top left
    for row in range(0, 4):
        for col in range(-1, 7):
            hx = 9.0 + col * 6.0 + (3.0 if row % 2 else 0.0)
            hy = 9.0 + row * 4.6
            hexa = px.polygon([(hx + 3.2 * math.sin(math.radians(a)), hy + 3.0 * math.cos(math.radians(a)))
                               for a in range(0, 360, 60)], N)
            cell = hexa & px.shrink(comb, 1)
            if len(cell) >= 6:
                c.paint(px.bevel(cell, WAX[0], HONEY[1], HONEY[2]))
    # honey running off the underside in three runs, the longest letting go of a drop
    runs = frozenset()
    for (x, y1, r) in ((15.5, 27.5, 2.3), (23.5, 31.5, 2.6), (31.5, 28.5, 2.2)):
        runs |= px.tube([(x, 20.0 + k * 0.5) for k in range(int((y1 - 20.0) * 2) + 1)], 1.6, N)
        runs |= px.disc(x, y1, r, N)
    runs |= px.ellipse(C, 21.5, 11.5, 1.8, size=N)
    px.draw(c, runs, px.shade(runs, HONEY, roundness=2.5, thresholds=(0.84, 0.42, 0.05)))
    drop = drop_mask(23.5, 38.5, 3.2, 33.5)
    px.draw(c, drop, px.sphere(drop, 23.0, 38.0, 3.6, HONEY, thresholds=(0.84, 0.42, 0.05)))
    px.shine(c, [(22, 37), (22, 38), (14, 27), (22, 31), (30, 28)])
    return c


def flakes_heap(seed=1, base=HOT):
    import random
    rnd = random.Random(seed)
    c = canvas()
    heap = heap_mask(height=15.0, width=11.0, base_y=36.0)
    c.fill(px.ring(heap), INK)
    ramps = [(base[0], base[1], base[2]), (base[1], base[2], base[3]), (DRIED_CHILI[0], DRIED_CHILI[1], DRIED_CHILI[2]),
             (EMBER[1], EMBER[2], base[2])]
    weights = [4, 3, 3, 1]
    sites = []
    for y in range(13, 45, 4):
        for x in range(3, 47, 4):
            k = rnd.choices(range(len(ramps)), weights)[0]
            sites.append((x + rnd.uniform(-1.2, 1.2) + (y // 4) % 2 * 2, y + rnd.uniform(-1.2, 1.2), k))
    region = {}
    for cell in heap:
        region[cell] = min(range(len(sites)), key=lambda i: (sites[i][0] - cell[0] - 0.5) ** 2 + (sites[i][1] - cell[1] - 0.5) ** 2)
    for (x, y), i in region.items():
        r = ramps[sites[i][2]]
        if region.get((x + 1, y), i) != i or region.get((x, y + 1), i) != i:
            col = r[2]
        elif region.get((x - 1, y), i) != i or region.get((x, y - 1), i) != i:
            col = r[0]
        else:
            col = r[1]
        c.put((x, y), col)
    # pale seeds
    inner = px.shrink(heap, 1)
    placed = 0
    while placed < 9:
        x, y = rnd.randrange(8, 40), rnd.randrange(19, 40)
        if (x, y) in inner and (x + 1, y) in inner:
            c.put((x, y), SEED[0])
            c.put((x + 1, y), SEED[1])
            placed += 1
    return c


def garlic(clove=False):
    c = canvas()
    cx, cy = (C, 27.0) if not clove else (21.0, 26.0)
    body = px.ellipse(cx, cy, 14.0, 12.0, size=N) | px.polygon([(cx - 1.0, 8.0), (cx + 1.0, 8.0), (cx + 6.5, 17.0), (cx - 6.5, 17.0)], N)
    body = body - px.ellipse(cx, cy + 14.5, 9.0, 3.0, size=N)
    px.draw(c, body, px.shade(body, GARLIC, roundness=6.0, thresholds=(0.86, 0.48, 0.08)))
    inner = px.shrink(body, 1)
    # clove seams curving round the bulb
    for k in (-0.62, -0.22, 0.22, 0.62):
        for y in range(13, 40):
            half = math.sqrt(max(14.0 ** 2 * (1 - ((y + 0.5 - cy) / 12.0) ** 2), 0.0)) if y >= 17 else (y - 8.0) * 0.72
            x = int(math.floor(cx + k * half))
            if (x, y) in inner:
                c.put((x, y), GARLIC[3] if y > 28 else GARLIC[2])
    # purple blush at the base and a root tuft
    for (x, y) in inner:
        if y >= cy + 6 and (x + y) % 2 == 0 and c.get((x, y)) in (GARLIC[1], GARLIC[2]):
            c.put((x, y), GARLIC_TINT[0])
    for x0 in range(int(cx) - 3, int(cx) + 4, 2):
        c.put((x0, int(cy) + 13), SPICE[0])
        c.put((x0 - 1 + (x0 % 3), int(cy) + 14), SPICE[1])
    # papery stem
    stem = px.tube(px.bezier([(cx, 9.0), (cx + 0.5, 7.0), (cx + 2.0, 6.0)], 10), 1.0, N)
    px.draw(c, stem, GARLIC[2])
    px.shine(c, [(int(cx) - 9, int(cy) - 4), (int(cx) - 9, int(cy) - 3), (int(cx) - 8, int(cy) - 5)])
    if clove:
        m = px.ellipse(37.5, 34.0, 4.0, 6.0, angle=30, size=N) | px.polygon([(39.5, 26.5), (41.5, 29.5), (36.5, 30.0)], N)
        m = m & px.disc(C, C, SAFE)
        px.draw(c, m, px.shade(m, GARLIC, roundness=3.0, thresholds=(0.86, 0.48, 0.08)))
        c.put((35, 32), GARLIC_TINT[0])
    return c


def peppercorns(layout=0):
    c = canvas()
    if layout == 0:
        corns = [(17.0, 12.5), (28.5, 11.5), (11.5, 22.0), (23.0, 21.5), (34.5, 21.0),
                 (15.5, 31.5), (27.5, 31.0), (38.0, 31.0), (21.5, 39.0), (32.0, 39.5)]
    else:
        corns = [(22.5, 10.5), (13.5, 17.0), (31.5, 16.0), (21.0, 23.0), (38.0, 25.0),
                 (10.0, 28.5), (29.5, 27.5), (18.5, 34.5), (37.0, 36.0), (27.5, 39.5)]
    corns = [(C + (x - C) * 0.82, C + (y - C) * 0.82) for x, y in corns]
    for i, (x, y) in enumerate(corns):
        r = 4.6 if i % 3 else 4.3
        m = ball(c, x, y, r, PEPPER, glint=False, thresholds=(0.78, 0.4, 0.05))
        # wrinkles
        for (dx, dy) in ((1, 1), (-1, 2), (2, -1)) if i % 2 else ((0, 2), (2, 0), (-2, 1)):
            cell = (int(x) + dx, int(y) + dy)
            if cell in px.shrink(m, 1):
                c.put(cell, PEPPER[3])
        c.put((int(x - 2), int(y - 2)), PEPPER[0])
        c.put((int(x - 2), int(y - 3)), SHINE)
    return c


def flame():
    c = canvas()
    outer = (drop_mask(C, 31.0, 11.0, 4.0) | drop_mask(14.5, 34.0, 6.5, 14.0)
             | drop_mask(34.0, 33.0, 6.5, 12.5) | px.ellipse(C, 37.0, 14.0, 6.0, size=N))
    outer = outer & px.disc(C, C, SAFE)
    px.draw(c, outer, FLAME[3])
    c.fill(px.edge(outer) & frozenset(p for p in outer if p[1] > 30 or p[0] > 30), FLAME[4])
    mid = px.shift(px.shrink(outer, 3), 0, 1) & outer
    mid = mid | drop_mask(C, 32.0, 8.5, 10.0)
    c.fill(mid & outer, FLAME[2])
    inner = drop_mask(C - 0.5, 34.0, 6.0, 17.0) | drop_mask(17.5, 36.0, 3.0, 27.0) | drop_mask(31.0, 35.5, 3.0, 26.0)
    c.fill(inner & outer, FLAME[1])
    core = drop_mask(C - 1.0, 36.0, 3.3, 26.0)
    c.fill(core, FLAME[0])
    # flying embers
    for (x, y, col) in ((12, 13, FLAME[2]), (35, 11, FLAME[1]), (31, 8, FLAME[3])):
        f = frozenset({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)}) if col != FLAME[3] else frozenset({(x, y)})
        px.draw(c, f, col)
    return c


# ------------------------------------------------------------------ dispatch

def placeholder(colours):
    c = canvas()
    m = px.disc(C, C, 15)
    px.draw(c, m, px.sphere(m, C, C, 15, colours))
    return c


DRAWERS = {
    ("ketchup", "amount"): tomato_slice,
    ("ketchup", "drive"): salt_heap,
    ("ketchup", "warmth"): water_drop,
    ("ketchup", "brightness"): onion,
    ("ketchup", "thickness"): star_anise,
    ("ketchup", "output"): chili,
    ("mustard", "amount"): mustard_seeds,
    ("mustard", "drive"): powder_heap,
    ("mustard", "warmth"): lambda: water_drop(CLEAR),
    ("mustard", "brightness"): honey_dipper,
    ("mustard", "thickness"): lambda: chili(flip=True),
    ("mustard", "output"): lemon_wheel,
    ("mayo", "amount"): fried_egg,
    ("mayo", "drive"): lambda: water_drop(OIL, shape=1),
    ("mayo", "warmth"): lambda: lemon_wheel(cy=17.0, r=18.0, half=True),
    ("mayo", "brightness"): lambda: salt_heap(variant=1),
    ("mayo", "thickness"): speckled_ball,
    ("mayo", "output"): cracked_egg,
    ("bbq", "amount"): charcoal,
    ("bbq", "drive"): honeycomb_drip,
    ("bbq", "warmth"): lambda: flakes_heap(seed=3),
    ("bbq", "brightness"): garlic,
    ("bbq", "thickness"): lambda: water_drop(DARK_SAUCE, shape=1),
    ("bbq", "output"): peppercorns,
    ("hotsauce", "amount"): chili_pair,
    ("hotsauce", "drive"): flame,
    ("hotsauce", "warmth"): lambda: flakes_heap(seed=11),
    ("hotsauce", "brightness"): lambda: chili(colours=DRIED_CHILI, dried=True, flip=True, stem_colours=(GREEN[2], GREEN[3], GREEN[3])),
    ("hotsauce", "thickness"): lambda: garlic(clove=True),
    ("hotsauce", "output"): lambda: peppercorns(layout=1),
}


def draw(sauce, control):
    return DRAWERS[(sauce, control)]()
