#pragma once

#include <juce_core/juce_core.h>

// Locale-independent value texts of the float parameters. Hosts may ask for a maximum length;
// the full text is always returned.
namespace valuetext
{
/** General notation, at most six significant digits, no trailing zeros: "62 %", "62.5 %". */
juce::String percent (float value);
/** Fixed notation with one decimal: "8.5 dB", "-12.0 dB". */
juce::String decibels (float value);
/** Nearest integer, halves away from zero: "250 Hz". */
juce::String hertz (float value);
} // namespace valuetext
