#pragma once

#include <juce_graphics/juce_graphics.h>

/** An editor font. It keeps the framework's default sans-serif placeholder as its typeface
    name, which SauceLookAndFeel maps to the embedded pixel typeface; at height 12 one font pixel
    is one screen pixel. */
inline juce::Font uiFont (float height = 12.0f, int styleFlags = juce::Font::plain)
{
    return juce::Font (height, styleFlags);
}
