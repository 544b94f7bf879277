#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fills a solid disc of radius r (>= 0) around (cx, cy) in the context's current colour, as
    one-pixel-high integer spans: 2r + 1 rows, the widest 2r + 1 pixels, no anti-aliased edge. */
void pixelCircle (juce::Graphics& g, int cx, int cy, int r);
