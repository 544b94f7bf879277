/*
 * Converts between circuit indices and the names users see or type. Every function goes through
 * the processor's circuit table, so text and lookup agree.
 */
#include "renderer/CircuitNames.h"

#include "processor/CircuitNames.h"
#include "renderer/LooseName.h"

using sauce::kCircuitsPerSauce;

namespace circuits
{
juce::String gloss (int sauce, int circuit)
{
    const auto* names = findCircuitName (sauce, circuit);
    return names != nullptr ? juce::String (names->englishName) : juce::String();
}

juce::String describe (int sauce, int circuit)
{
    const auto* names = findCircuitName (sauce, circuit);
    if (names == nullptr)
        return {};
    // Captions can hold characters outside ASCII, so they are decoded as UTF-8.
    const auto caption = juce::String::fromUTF8 (names->caption);
    const juce::String reading (names->englishName);
    // Index 1 is shown as 2. The reading is left out when it differs from the caption only in
    // case.
    return juce::String (circuit + 1) + " " + caption + (reading.equalsIgnoreCase (caption) ? "" : " (" + reading + ")");
}

juce::String listFor (int sauce)
{
    juce::StringArray entries;
    for (int c = 0; c < kCircuitsPerSauce; ++c)
        entries.add (describe (sauce, c));
    return entries.joinIntoString (", ");
}

std::optional<int> byName (int sauce, const juce::String& name)
{
    // Both sides pass through looseName before comparing; if two circuits match, the lower index
    // wins.
    for (int c = 0; c < kCircuitsPerSauce; ++c)
        if (const auto* names = findCircuitName (sauce, c))
            if (looseName (name) == looseName (names->englishName) || looseName (name) == looseName (juce::String::fromUTF8 (names->caption)))
                return c;
    return std::nullopt;
}
} // namespace circuits
