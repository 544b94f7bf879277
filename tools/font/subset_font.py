#!/usr/bin/env python3
"""Builds the editor's pixel font from the upstream Fusion Pixel 12px file.

Reads the upstream font (WOFF2, WOFF, OTF or TTF with CFF outlines), keeps
printable ASCII plus every character of interface-texts.txt, converts the
cubic CFF outlines to TrueType quadratic outlines (exact here: a pixel font is
made of straight lines only), renames the family (the licence reserves the
upstream name for unmodified versions) and writes a plain TrueType file.

Vertical metrics are set to ascender 1000 / descender -200 (a 12-pixel line
on the 1200-unit em). The framework sizes a font by ascender minus descender,
so a font height of 12 then gives exactly 100 units per pixel and every glyph
edge lands on a whole pixel; height 24 gives clean 2x2 pixels.

Usage: subset_font.py SOURCE TEXTS OUTPUT
The output is deterministic: head.created and head.modified are fixed.
"""

import datetime
import os
import sys

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

FAMILY = "Zestbox Pixel 12"
POSTSCRIPT = "ZestboxPixel12-Regular"
UNITS_PER_EM = 1200
PIXEL = 100
ASCENDER = 1000
DESCENDER = -200
# 2024-05-12 00:00 UTC, the upstream release this subset is made from.
DEFAULT_EPOCH = 1715472000
MAC_EPOCH = datetime.datetime(1904, 1, 1, tzinfo=datetime.timezone.utc)


def fail(message):
    sys.stderr.write("subset_font: error: " + message + "\n")
    sys.exit(1)


def read_texts(path):
    """Returns the interface texts: one per line, '#' lines and blank lines skipped."""
    texts = []
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            texts.append(line)
    return texts


def wanted_codepoints(texts):
    codes = set(range(0x20, 0x7F))
    for text in texts:
        codes.update(ord(ch) for ch in text)
    return sorted(codes)


def mac_timestamp():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", DEFAULT_EPOCH))
    unix_start = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
    return epoch + int((unix_start - MAC_EPOCH).total_seconds())


def cff_to_glyf(font):
    """Replaces the CFF table by glyf/loca with quadratic outlines."""
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(None)
        # CFF draws outer contours anticlockwise, TrueType clockwise.
        glyph_set[name].draw(Cu2QuPen(ReverseContourPen(pen), max_err=1.0, reverse_direction=False))
        glyphs[name] = pen.glyph()

    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = glyphs
    font["glyf"] = glyf
    font["loca"] = newTable("loca")

    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    maxp.maxPoints = maxp.maxContours = 0
    maxp.maxCompositePoints = maxp.maxCompositeContours = maxp.maxComponentElements = 0
    maxp.maxComponentDepth = 0

    head = font["head"]
    head.glyphDataFormat = 0
    head.indexToLocFormat = 0

    post = font["post"]
    post.formatType = 3.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = None
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font):
    name = font["name"]
    copyright_line = name.getDebugName(0)
    version = name.getDebugName(5) or "1.0"
    upstream = name.getDebugName(1) or "Fusion Pixel"
    name.names = []
    records = {
        0: copyright_line,
        1: FAMILY,
        2: "Regular",
        3: FAMILY + ";" + version,
        4: FAMILY,
        5: "Version " + version,
        6: POSTSCRIPT,
        10: "Subset of " + upstream + " made for the Zestbox editor.",
        13: "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        14: "https://openfontlicense.org",
        16: FAMILY,
        17: "Regular",
    }
    for name_id, text in records.items():
        if text:
            name.setName(text, name_id, 3, 1, 0x409)
            name.setName(text, name_id, 1, 0, 0)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [POSTSCRIPT]


def set_vertical_metrics(font):
    hhea = font["hhea"]
    hhea.ascent = ASCENDER
    hhea.descent = DESCENDER
    hhea.lineGap = 0
    os2 = font["OS/2"]
    os2.sTypoAscender = ASCENDER
    os2.sTypoDescender = DESCENDER
    os2.sTypoLineGap = 0
    os2.usWinAscent = ASCENDER
    os2.usWinDescent = -DESCENDER
    if os2.version < 4:
        os2.version = 4
    os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS


def verify(font, codes):
    problems = []
    cmap = font.getBestCmap()
    missing = [c for c in codes if c not in cmap]
    if missing:
        problems.append("no glyph for " + " ".join("U+%04X" % c for c in missing))
    if font["head"].unitsPerEm != UNITS_PER_EM:
        problems.append("unitsPerEm is %d" % font["head"].unitsPerEm)
    if "glyf" not in font or "CFF " in font:
        problems.append("outlines are not TrueType")
    glyph_set = font.getGlyphSet()
    for glyph_name in font.getGlyphOrder():
        advance, _ = font["hmtx"][glyph_name]
        if advance % PIXEL:
            problems.append("advance of %s is %d" % (glyph_name, advance))
        glyph = font["glyf"][glyph_name]
        if glyph.numberOfContours:
            coords = glyph.getCoordinates(font["glyf"])[0]
            if any(x % PIXEL or y % PIXEL for x, y in coords):
                problems.append("off-grid point in " + glyph_name)
            if any(not flag & 1 for flag in glyph.flags):
                problems.append("curve point in " + glyph_name)
            pen = BoundsPen(glyph_set)
            glyph_set[glyph_name].draw(pen)
            if glyph_name != ".notdef" and pen.bounds and (pen.bounds[1] < DESCENDER or pen.bounds[3] > ASCENDER):
                problems.append("%s reaches outside the line %s" % (glyph_name, pen.bounds))
    if problems:
        fail("; ".join(problems))


def main(argv):
    if len(argv) != 4:
        fail("usage: subset_font.py SOURCE TEXTS OUTPUT")
    source, texts_path, output = argv[1:]
    codes = wanted_codepoints(read_texts(texts_path))

    font = TTFont(source, recalcTimestamp=False)
    font.flavor = None
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.glyph_names = False
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["vhea", "vmtx", "VORG", "DSIG"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)

    rename(font)
    set_vertical_metrics(font)
    cff_to_glyf(font)

    stamp = mac_timestamp()
    font["head"].created = stamp
    font["head"].modified = stamp

    font.save(output, reorderTables=True)

    # Read back what was written and check it.
    verify(TTFont(output), codes)
    written = TTFont(output)
    print("%s: %d glyphs, %d characters, %d bytes"
          % (output, len(written.getGlyphOrder()), len(written.getBestCmap()), os.path.getsize(output)))


if __name__ == "__main__":
    main(sys.argv)
