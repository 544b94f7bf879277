/*
 * Pairs the processor's circuit names with English readings, for printing and for finding a
 * circuit by either name. The readings form one flat list indexed by sauce * kPerSauce + circuit,
 * so their order matters.
 */
#include "tools/render/CircuitNames.h"

#include "processor/ZestboxAudioProcessor.h"

namespace
{
// English readings of the circuit names, in the order of the processor's table.
const char* const kGlosses[] = {
    "tube", "tape", "transistor",  "FET", "transformer", "tube",  "soft clip", "optical", "tube",
    "tape", "lo-fi", "bit crush",  "hard clip", "fuzz", "tube",
};
// Derived from the list, whose length must stay a multiple of kPerSauce.
constexpr int kSauces = (int) (sizeof (kGlosses) / sizeof (kGlosses[0])) / circuits::kPerSauce;

bool known (int sauce, int circuit)
{
    return sauce >= 0 && sauce < kSauces && circuit >= 0 && circuit < circuits::kPerSauce;
}

// "Lo-Fi", "lo fi" and "LO_FI" all become "lofi".
juce::String looseName (const juce::String& text)
{
    return text.toLowerCase().removeCharacters (" -_");
}
} // namespace

namespace circuits
{
juce::String gloss (int sauce, int circuit)
{
    return known (sauce, circuit) ? juce::String (kGlosses[sauce * kPerSauce + circuit]) : juce::String();
}

// Counts from 1 for the reader, and leaves out a reading that only repeats the name.
juce::String describe (int sauce, int circuit)
{
    const auto name = ZestboxAudioProcessor::circuitName (sauce, circuit);
    const auto reading = gloss (sauce, circuit);
    return juce::String (circuit + 1) + " " + name + (reading.equalsIgnoreCase (name) ? "" : " (" + reading + ")");
}

juce::String listFor (int sauce)
{
    juce::StringArray entries;
    for (int c = 0; c < kPerSauce; ++c)
        entries.add (describe (sauce, c));
    return entries.joinIntoString (", ");
}

// Returns the first match, counted from 0. An unknown sauce ends the loop at once and gives
// nullopt.
std::optional<int> byName (int sauce, const juce::String& name)
{
    for (int c = 0; c < kPerSauce && known (sauce, c); ++c)
        if (looseName (name) == looseName (gloss (sauce, c)) || looseName (name) == looseName (ZestboxAudioProcessor::circuitName (sauce, c)))
            return c;
    return std::nullopt;
}
} // namespace circuits
