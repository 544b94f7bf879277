#include "tools/render/Listing.h"

#include "tools/render/ParameterCatalogue.h"

namespace
{
constexpr int kPresetsPerSauce = 3;
constexpr int kCircuitsPerSauce = 3;

// English readings of the preset and circuit names, in the order of the processor's tables.
const char* const kPresetGlosses[] = {
    "classic", "thick", "slightly sweet",   "pungent", "fresh", "honey mustard",
    "plain", "light", "garlic",             "smoky", "sweet and spicy", "charcoal-grilled",
    "mild", "medium hot", "extra hot",
};
const char* const kCircuitGlosses[] = {
    "tube", "tape", "transistor",  "FET", "transformer", "tube",  "soft clip", "optical", "tube",
    "tape", "lo-fi", "bit crush",  "hard clip", "fuzz", "tube",
};
} // namespace

juce::String listingText (ZestboxAudioProcessor& processor)
{
    juce::String text = "Parameters (--set ID=VALUE; a number is in the parameter's own unit, a choice takes\n"
                        "its 0-based index or its name, a switch 0 or 1):\n";
    text << plainTable (describeParameters (processor));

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
        for (int p = 0; p < kPresetsPerSauce; ++p)
            presets.add (sauces[s] + "/" + juce::String (p + 1) + " " + ZestboxAudioProcessor::presetName (s, p) + " ("
                         + kPresetGlosses[s * kPresetsPerSauce + p] + ")");
        text << "  " << presets.joinIntoString (", ") << "\n";
    }

    text << "\nCircuits (--set circuit=N or bandB_circuit=N; the names depend on the sauce):\n";
    for (int s = 0; s < sauces.size(); ++s)
    {
        juce::StringArray circuits;
        for (int c = 0; c < kCircuitsPerSauce; ++c)
        {
            const auto name = ZestboxAudioProcessor::circuitName (s, c);
            const juce::String gloss = kCircuitGlosses[s * kCircuitsPerSauce + c];
            circuits.add (juce::String (c) + " " + name + (gloss.equalsIgnoreCase (name) ? "" : " (" + gloss + ")"));
        }
        text << "  " << (sauces[s] + ":").paddedRight (' ', 11) << circuits.joinIntoString (", ") << "\n";
    }
    return text;
}
