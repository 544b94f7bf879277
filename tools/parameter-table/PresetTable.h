#pragma once

#include <juce_core/juce_core.h>

/** The README's table of factory presets: per sauce, each preset's caption, English name,
    circuit and values, read from the preset table the processor applies. */
juce::String presetMarkdownTable();
