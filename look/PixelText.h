#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws one line of text like Graphics::drawText (same layout, same ellipsis), in the current
    font and colour, then shifts the line by less than half a pixel so its glyphs start on whole
    pixels. Centring a line of odd width would otherwise smear every glyph of the pixel font
    across two pixel columns. */
void drawPixelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification justification, bool useEllipsesIfTooBig);
