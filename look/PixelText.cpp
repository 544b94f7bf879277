#include "look/PixelText.h"

#include <cmath>

void drawPixelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (text.isEmpty())
        return;

    juce::GlyphArrangement line;
    line.addCurtailedLineOfText (g.getCurrentFont(), text, 0.0f, 0.0f, area.getWidth(), useEllipsesIfTooBig);
    line.justifyGlyphs (0, line.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                        justification);

    if (line.getNumGlyphs() == 0)
        return;

    // The pixel font's advances are whole pixels at its size, so aligning the first glyph
    // aligns the line.
    const auto& first = line.getGlyph (0);
    line.moveRangeOfGlyphs (0, -1, std::round (first.getLeft()) - first.getLeft(),
                            std::round (first.getBaselineY()) - first.getBaselineY());
    line.draw (g);
}
