/*
 * Builds the listing in four parts: parameters, latency, presets and circuits. The choices of the
 * "sauce" parameter drive the last two, their position serving as the index for looking up presets
 * and circuit names.
 */
#include "renderer/Listing.h"

#include "renderer/CircuitNames.h"
#include "renderer/ParameterCatalogue.h"

#include "processor/FactoryPresets.h"

juce::String listingText (ZestboxAudioProcessor& processor)
{
    juce::String text = "Parameters (--set ID=VALUE; a number is in the parameter's own unit, a choice takes\n"
                        "one of the values listed, a circuit also its name below, a switch On or Off, 1 or 0):\n";
    text << plainTable (describeParameters (processor));

    // A missing parameter, or one of another type, casts to null and leaves those two parts with
    // headings only.
    auto* sauce = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("sauce"));
    const auto sauces = sauce != nullptr ? sauce->choices : juce::StringArray();

    constexpr double kListedRate = 48000.0;
    // The latency is read after preparing, at the rate the text states; the processor stays
    // prepared that way.
    processor.prepareToPlay (kListedRate, 512);
    text << "\nLatency: " << processor.getLatencySamples() << " samples at " << (int) kListedRate
         << " Hz (the output is lined up with the input unless --raw is given)\n";

    text << "\nPresets (--preset SAUCE/N):\n";
    for (int s = 0; s < sauces.size(); ++s)
    {
        juce::StringArray presets;
        // Presets count from 0 here but from 1 in the text, so index 0 reads as SAUCE/1. Null
        // entries are skipped.
        for (int p = 0; p < kPresetsPerSauce; ++p)
            if (const auto* preset = findFactoryPreset (s, p))
                presets.add (sauces[s] + "/" + juce::String (p + 1) + " " + juce::String::fromUTF8 (preset->caption) + " ("
                             + preset->englishName + ")");
        text << "  " << presets.joinIntoString (", ") << "\n";
    }

    text << "\nCircuits (--set circuit=N or circuit=NAME, the same for bandN_circuit; the names depend\n"
            "on the sauce, whichever of --sauce and --set comes first):\n";
    for (int s = 0; s < sauces.size(); ++s)
        text << "  " << (sauces[s] + ":").paddedRight (' ', 11) << circuits::listFor (s) << "\n";
    return text;
}
