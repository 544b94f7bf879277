/*
 * Builds the help listing from a live processor: the parameter table, the latency at one fixed
 * rate, then the presets and circuits by sauce. The sauce names come from the processor's own
 * "sauce" parameter, and their index also keys the preset and circuit lookups. Reading the latency
 * means preparing the processor, so the caller gets it back prepared at that rate.
 */
#include "tools/render/Listing.h"

#include "tools/render/ParameterCatalogue.h"

#include "processor/CircuitNames.h"
#include "processor/FactoryPresets.h"

juce::String listingText (ZestboxAudioProcessor& processor)
{
    juce::String text = "Parameters (--set ID=VALUE; a number is in the parameter's own unit, a choice takes\n"
                        "its 0-based index or its name, a switch 0 or 1):\n";
    text << plainTable (describeParameters (processor));

    // Null when the parameter is missing or is not a choice; the sauce list is then empty and the
    // last two sections are bare headings.
    auto* sauce = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("sauce"));
    const auto sauces = sauce != nullptr ? sauce->choices : juce::StringArray();

    constexpr double kListedRate = 48000.0;
    processor.prepareToPlay (kListedRate, 512);
    text << "\nLatency: " << processor.getLatencySamples() << " samples at " << (int) kListedRate
         << " Hz (the output is lined up with the input unless --raw is given)\n";

    text << "\nPresets (--preset SAUCE/N):\n";
    for (int s = 0; s < sauces.size(); ++s)
    {
        juce::StringArray presets;
        // The listed number counts from 1, the lookup from 0: p = 0 appears as "/1". A slot
        // without a preset is left out.
        for (int p = 0; p < kPresetsPerSauce; ++p)
            if (const auto* preset = findFactoryPreset (s, p))
                presets.add (sauces[s] + "/" + juce::String (p + 1) + " " + juce::String::fromUTF8 (preset->caption) + " ("
                             + preset->englishName + ")");
        text << "  " << presets.joinIntoString (", ") << "\n";
    }

    text << "\nCircuits (--set circuit=N or bandB_circuit=N; the names depend on the sauce):\n";
    for (int s = 0; s < sauces.size(); ++s)
    {
        juce::StringArray circuits;
        for (int c = 0; c < sauce::kCircuitsPerSauce; ++c)
        {
            const auto* names = findCircuitName (s, c);
            // Skipped without renumbering, since c itself is the value to set: with slot 1 unnamed
            // the list runs 0, 2.
            if (names == nullptr)
                continue;
            const auto name = juce::String::fromUTF8 (names->caption);
            const juce::String english = names->englishName;
            circuits.add (juce::String (c) + " " + name + (english.equalsIgnoreCase (name) ? "" : " (" + english + ")"));
        }
        text << "  " << (sauces[s] + ":").paddedRight (' ', 11) << circuits.joinIntoString (", ") << "\n";
    }
    return text;
}
