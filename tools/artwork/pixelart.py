"""A tiny pixel-art toolkit: masks, light from the top left, outlines, sprites.

Pictures are drawn on a small grid (48 x 48 for knobs, 64 x 64 for logos)
and scaled up 2x with nearest-neighbour sampling by the generator.

A mask is a frozenset of (x, y) grid cells. Shapes are tested at cell
centres (x + 0.5, y + 0.5). Colours are (r, g, b, a) tuples from palette.py.
"""

import math

from palette import INK, SHINE

# Light from the top left, a little in front of the picture.
LIGHT = (-0.55, -0.68, 0.48)


# ---------------------------------------------------------------- masks

def _box(size):
    return range(size)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = {}

    def put(self, cell, colour):
        x, y = cell
        if 0 <= x < self.size and 0 <= y < self.size and colour is not None:
            self.px[cell] = colour

    def get(self, cell):
        return self.px.get(cell)

    def opaque(self):
        return frozenset(self.px)

    def fill(self, mask, colour):
        for cell in mask:
            self.put(cell, colour)

    def paint(self, colours):
        """colours: dict cell -> colour."""
        for cell, colour in colours.items():
            self.put(cell, colour)

    def erase(self, mask):
        for cell in mask:
            self.px.pop(cell, None)


def disc(cx, cy, r, size=64):
    return frozenset((x, y) for y in _box(size) for x in _box(size)
                     if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r)


def ellipse(cx, cy, rx, ry, angle=0.0, size=64):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    cells = set()
    for y in _box(size):
        for x in _box(size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                cells.add((x, y))
    return frozenset(cells)


def polygon(points, size=64):
    """Cells whose centres lie inside the polygon (even-odd rule)."""
    cells = set()
    n = len(points)
    for y in _box(size):
        py = y + 0.5
        for x in _box(size):
            px = x + 0.5
            inside = False
            for i in range(n):
                x0, y0 = points[i]
                x1, y1 = points[(i + 1) % n]
                if (y0 > py) != (y1 > py):
                    xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
                    if px < xc:
                        inside = not inside
            if inside:
                cells.add((x, y))
    return frozenset(cells)


def rect(x, y, w, h):
    return frozenset((i, j) for j in range(y, y + h) for i in range(x, x + w))


def bezier(points, steps=64):
    """Points along a quadratic or cubic Bezier curve."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        pts = list(points)
        while len(pts) > 1:
            pts = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(pts, pts[1:])]
        out.append(pts[0])
    return out


def tube(path, radius, size=64):
    """Cells within radius(t) of a polyline; radius is a number or a function of t in [0, 1]."""
    rfun = radius if callable(radius) else (lambda t: radius)
    cells = set()
    n = len(path)
    for i, (px, py) in enumerate(path):
        r = rfun(i / max(n - 1, 1))
        if r <= 0:
            continue
        for y in range(int(py - r - 1), int(py + r + 2)):
            for x in range(int(px - r - 1), int(px + r + 2)):
                if (x + 0.5 - px) ** 2 + (y + 0.5 - py) ** 2 <= r * r and 0 <= x < size and 0 <= y < size:
                    cells.add((x, y))
    return frozenset(cells)


def sprite(x0, y0, rows, legend):
    """Hand-placed pixels. rows: list of strings; legend: char -> colour (or None = skip).

    Returns dict cell -> colour. '.' and ' ' are always transparent."""
    out = {}
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in ". ":
                continue
            colour = legend[ch]
            if colour is not None:
                out[(x0 + i, y0 + j)] = colour
    return out


def sprite_mask(x0, y0, rows, chars="#"):
    return frozenset((x0 + i, y0 + j) for j, row in enumerate(rows)
                     for i, ch in enumerate(row) if ch in chars)


def shift(mask, dx, dy):
    return frozenset((x + dx, y + dy) for x, y in mask)


def mirror_x(mask, size):
    return frozenset((size - 1 - x, y) for x, y in mask)


def grow(mask, n=1):
    cells = set(mask)
    for _ in range(n):
        cells |= {(x + dx, y + dy) for x, y in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    return frozenset(cells)


def shrink(mask, n=1):
    cells = set(mask)
    for _ in range(n):
        cells = {(x, y) for x, y in cells
                 if all((x + dx, y + dy) in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    return frozenset(cells)


def ring(mask, diagonal=False):
    """Cells just outside the mask (4-neighbours, or 8 with diagonal=True)."""
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        steps += [(1, 1), (-1, -1), (1, -1), (-1, 1)]
    return frozenset((x + dx, y + dy) for x, y in mask for dx, dy in steps) - mask


def edge(mask):
    """Cells of the mask that touch the outside."""
    return frozenset(c for c in mask if any((c[0] + dx, c[1] + dy) not in mask
                                            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))))


# ---------------------------------------------------------------- shading

def _distance(mask):
    """Chamfer distance of every cell to the outside of the mask."""
    big = 1e9
    dist = {c: big for c in mask}
    d1, d2 = 1.0, 1.4142
    fwd = [(-1, 0, d1), (0, -1, d1), (-1, -1, d2), (1, -1, d2)]
    bwd = [(1, 0, d1), (0, 1, d1), (1, 1, d2), (-1, 1, d2)]
    cells = sorted(mask, key=lambda c: (c[1], c[0]))
    for steps, order in ((fwd, cells), (bwd, list(reversed(cells)))):
        for x, y in order:
            best = dist[(x, y)]
            for dx, dy, w in steps:
                n = (x + dx, y + dy)
                v = dist.get(n, 0.0) + w if n in dist else 0.5 + w - 1.0
                if v < best:
                    best = v
            dist[(x, y)] = best
    return dist


def _levels(value, thresholds):
    for i, t in enumerate(thresholds):
        if value >= t:
            return i
    return len(thresholds)


def _despeckle(levels, mask):
    """Drops lone shading cells that differ from all four neighbours."""
    out = dict(levels)
    for (x, y), lv in levels.items():
        nbrs = [levels.get((x + dx, y + dy)) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        nbrs = [n for n in nbrs if n is not None]
        if len(nbrs) >= 3 and all(n != lv for n in nbrs):
            out[(x, y)] = max(set(nbrs), key=nbrs.count)
    return out


def shade(mask, colours, roundness=None, thresholds=(0.82, 0.42, 0.08), light=LIGHT, flat=0.0):
    """Lights a mask as a rounded, pillow-like body lit from the top left.

    colours: ramp light -> dark (3 or 4 entries used in order of the thresholds).
    roundness: the distance from the edge over which the body rises (default:
    half its thickness). flat mixes in a flat front-facing share (0..1).
    Returns dict cell -> colour."""
    if not mask:
        return {}
    dist = _distance(mask)
    r = roundness or max(1.5, max(dist.values()))
    height = {}
    for c, d in dist.items():
        t = min(d / r, 1.0)
        height[c] = r * math.sqrt(max(0.0, 1.0 - (1.0 - t) ** 2))
    lx, ly, lz = light
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / norm, ly / norm, lz / norm
    levels = {}
    for (x, y), h in height.items():
        def hh(cx, cy):
            return height.get((cx, cy), -0.6)
        gx = (hh(x + 1, y) - hh(x - 1, y)) / 2.0
        gy = (hh(x, y + 1) - hh(x, y - 1)) / 2.0
        nx, ny, nz = -gx, -gy, 1.0
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        lam = (nx * lx + ny * ly + nz * lz) / n
        lam = lam * (1.0 - flat) + flat * 0.6
        levels[(x, y)] = _levels(lam, thresholds)
    levels = _despeckle(levels, mask)
    count = len(colours)
    return {c: colours[min(lv, count - 1)] for c, lv in levels.items()}


def sphere(mask, cx, cy, r, colours, thresholds=(0.80, 0.45, 0.12), light=LIGHT):
    """Lights a mask as a ball of radius r centred at (cx, cy)."""
    lx, ly, lz = light
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / norm, ly / norm, lz / norm
    levels = {}
    for x, y in mask:
        dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
        dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
        lam = dx * lx + dy * ly + dz * lz
        levels[(x, y)] = _levels(lam, thresholds)
    levels = _despeckle(levels, mask)
    count = len(colours)
    return {c: colours[min(lv, count - 1)] for c, lv in levels.items()}


def bevel(mask, light, mid, dark, depth_dark=1, depth_light=1):
    """Flat face with a light upper-left rim and a dark lower-right rim."""
    out = {}
    for x, y in mask:
        colour = mid
        if any((x + k, y) not in mask or (x, y + k) not in mask for k in range(1, depth_dark + 1)):
            colour = dark
        elif any((x - k, y) not in mask or (x, y - k) not in mask for k in range(1, depth_light + 1)):
            colour = light
        out[(x, y)] = colour
    return out


# ---------------------------------------------------------------- drawing

def draw(canvas, mask, colours, outline=INK):
    """Draws an object: its 1-cell outline first, then its face.

    colours: a single colour or a dict cell -> colour (cells of the mask)."""
    if outline is not None:
        canvas.fill(ring(mask), outline)
    if isinstance(colours, dict):
        for cell in mask:
            canvas.put(cell, colours.get(cell))
    else:
        canvas.fill(mask, colours)


def shine(canvas, cells, colour=SHINE):
    for cell in cells:
        canvas.put(cell, colour)


def outline_all(canvas, colour=INK):
    """Closes the silhouette with a 1-cell outline where it is still open."""
    canvas.fill(ring(canvas.opaque()), colour)


def to_rows(canvas, scale=2):
    """Canvas -> list of rows of RGBA tuples, scaled up by an integer factor."""
    size = canvas.size
    transparent = (0, 0, 0, 0)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            row.extend([canvas.px.get((x, y), transparent)] * scale)
        for _ in range(scale):
            rows.append(list(row))
    return rows
