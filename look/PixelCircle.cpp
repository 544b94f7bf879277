/*
 * Fills a disc row by row, taking each row's half-width from the circle equation.
 */
#include "look/PixelCircle.h"

#include <cmath>

void pixelCircle (juce::Graphics& g, int cx, int cy, int r)
{
    for (int dy = -r; dy <= r; ++dy)
    {
        // The root is cut to a whole number: r 4 at dy 3 gives 2, so 5 pixels.
        const auto halfWidth = (int) std::sqrt ((double) (r * r - dy * dy));
        g.fillRect (cx - halfWidth, cy + dy, 2 * halfWidth + 1, 1);
    }
}
