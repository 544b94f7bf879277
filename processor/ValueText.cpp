/*
 * Formats numbers with std::to_chars or integer conversion, neither of which follows the locale,
 * and appends the unit.
 */
#include "processor/ValueText.h"

#include <charconv>
#include <cmath>

namespace
{
// to_chars writes no terminating zero, so the length must come from the two pointers.
juce::String withUnit (const char* begin, const char* end, const char* unit)
{
    return juce::String (begin, (size_t) (end - begin)) + unit;
}
} // namespace

namespace valuetext
{
juce::String percent (float value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::general, 6);
    return withUnit (text, result.ptr, " %");
}

juce::String decibels (float value)
{
    // The largest float has 39 digits before the point; sign, point and decimal make 42
    // characters, so 64 are enough.
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::fixed, 1);
    return withUnit (text, result.ptr, " dB");
}

juce::String hertz (float value)
{
    return juce::String ((juce::int64) std::llround ((double) value)) + " Hz";
}
} // namespace valuetext
