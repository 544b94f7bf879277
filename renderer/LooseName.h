#pragma once

#include <juce_core/juce_core.h>

/** A name as users type it, for comparing: "Hot Sauce", "hot-sauce" and "HOTSAUCE" all read as
    "hotsauce". */
inline juce::String looseName (const juce::String& text)
{
    return text.toLowerCase().removeCharacters (" -_");
}
