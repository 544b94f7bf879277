#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** How one parameter reads to a user: taken from the processor's own layout and value texts. */
struct ParameterRow
{
    juce::String id;
    juce::String name;
    juce::String range;        // "0 % to 100 %", "Ketchup, Mustard, ...", "Off (0), On (1)"
    juce::String step;         // "0.1", empty for choices and switches
    juce::String defaultText;  // "62 %", "Ketchup"
};

std::vector<ParameterRow> describeParameters (juce::AudioProcessor& processor);

/** Rows that differ only in their band number ("band0_drive", "band1_drive", ...) folded into one
    "bandN_drive" row; defaults that differ between the bands are joined with " / ". */
std::vector<ParameterRow> foldBands (const std::vector<ParameterRow>& rows);

/** A Markdown table with the columns ID, Name, Range, Step, Default. */
juce::String markdownTable (const std::vector<ParameterRow>& rows);

/** Aligned plain-text columns for a terminal. */
juce::String plainTable (const std::vector<ParameterRow>& rows);
