/*
 * Declares the plugin's parameters: identifiers, names, ranges, defaults and value text. Tables of
 * float specs feed small add functions, and createParameterLayout calls these first for the global
 * controls and then for each band. The shaping table serves both, so a global control and its band
 * versions share range and default. The identifiers made here are the ones other code looks up by
 * string.
 */
#include "processor/ZestboxAudioProcessor.h"
#include "processor/ValueText.h"

#include "engine/Sauce.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using TextFormat = juce::String (*) (float);

// Passed with each ParameterID as JUCE's version hint, which its Audio Unit wrapper uses when
// ordering parameters.
constexpr int kParameterVersion = 1;

/** One shaping float: range, default, unit and text, shared by the global and band parameters. */
struct FloatSpec
{
    // Used as it stands for the global parameter and after the band prefix for a band's.
    const char* id;
    const char* name;
    float start, end, step, defaultValue;
    const char* label;
    TextFormat format;
};

// Row order counts as parameter order, once for the global set and again in each band. A row added
// here, even at the end, shifts the index of the parameters created after it.
const FloatSpec kShapingFloats[] = {
    { "amount", "Amount", 0.0f, 100.0f, 0.1f, 62.0f, "%", valuetext::percent },
    { "drive", "Drive", 0.0f, 24.0f, 0.1f, 8.5f, "dB", valuetext::decibels },
    { "warmth", "Warmth", 0.0f, 100.0f, 0.1f, 70.0f, "%", valuetext::percent },
    { "brightness", "Brightness", 0.0f, 100.0f, 0.1f, 55.0f, "%", valuetext::percent },
    { "thickness", "Thickness", 0.0f, 100.0f, 0.1f, 68.0f, "%", valuetext::percent },
    { "output", "Output", -12.0f, 12.0f, 0.1f, 0.0f, "dB", valuetext::decibels },
};

const FloatSpec kMixAndInput[] = {
    { "mix", "Mix", 0.0f, 100.0f, 0.1f, 75.0f, "%", valuetext::percent },
    { "input_gain", "Input Gain", -12.0f, 12.0f, 0.1f, 0.0f, "dB", valuetext::decibels },
};

// The ranges don't overlap: the lower crossover stops at 800 Hz and the upper starts at 1000 Hz,
// so the two can't cross whatever the host sets.
const FloatSpec kCrossovers[] = {
    { "xover_lo", "Crossover Low/Mid", 80.0f, 800.0f, 1.0f, 250.0f, "Hz", valuetext::hertz },
    { "xover_hi", "Crossover Mid/High", 1000.0f, 10000.0f, 1.0f, 4000.0f, "Hz", valuetext::hertz },
};

const juce::StringArray& sauceChoices()
{
    // Built on the first call and then shared. Choices follow the sauce index, so a stored choice
    // value is the sauce number itself.
    static const juce::StringArray choices = []
    {
        juce::StringArray names;
        for (int s = 0; s < sauce::kNumSauces; ++s)
            names.add (sauce::sauceName (static_cast<sauce::Sauce> (s)));
        return names;
    }();
    return choices;
}

const juce::StringArray& circuitChoices()
{
    static const juce::StringArray choices { "1", "2", "3" };
    return choices;
}

// The id and name come separately from the spec because a band passes prefixed ones with the same
// spec.
void addFloat (Layout& layout, const juce::String& id, const juce::String& name, const FloatSpec& spec)
{
    // Copying the function pointer lets the lambda outlive the reference to spec. The lambda
    // ignores the maximum length the framework passes as its second argument.
    const auto format = spec.format;
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, kParameterVersion }, name,
        juce::NormalisableRange<float> (spec.start, spec.end, spec.step),
        spec.defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel (spec.label)
            .withStringFromValueFunction ([format] (float value, int) { return format (value); })));
}

void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { id, kParameterVersion }, name, choices, defaultIndex));
}

/** A switch that reads back as what it plays and saves: 0 or 1. The framework's switch keeps
    whatever a host sets (0.16, say) and reports it, while its state and sound say "off", so a
    host that compares the value before and after restoring a state sees it move. */
class Switch : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    // The framework's get() turns the stored value into a bool at the halfway point, so a stored
    // 0.16 is reported as 0.
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};

void addBool (Layout& layout, const juce::String& id, const juce::String& name)
{
    layout.add (std::make_unique<Switch> (juce::ParameterID { id, kParameterVersion }, name, false));
}
} // namespace

// These strings must equal the identifiers in the tables above, since the lookups go by text.
const char* const ZestboxAudioProcessor::kMix = "mix";
const char* const ZestboxAudioProcessor::kInputGain = "input_gain";
const char* const ZestboxAudioProcessor::kOutput = "output";
const char* const ZestboxAudioProcessor::kXoverLo = "xover_lo";
const char* const ZestboxAudioProcessor::kXoverHi = "xover_hi";

// Band 1 with "drive" gives "band1_drive". Bands count from 0 here and in the displayed names.
juce::String ZestboxAudioProcessor::bandId (int band, const char* name)
{
    return "band" + juce::String (band) + "_" + name;
}

juce::AudioProcessorValueTreeState::ParameterLayout ZestboxAudioProcessor::createParameterLayout()
{
    using sauce::Sauce;
    static constexpr Sauce bandDefaultSauce[kNumBands] = { Sauce::ketchup, Sauce::mustard, Sauce::hotSauce };

    // Creation order is the host's parameter index order: never reorder, only append.
    Layout layout;
    addChoice (layout, "sauce", "Sauce", sauceChoices(), sauce::sauceIndex (sauce::Sauce::ketchup));
    addChoice (layout, "circuit", "Circuit", circuitChoices(), 0);
    // The six shaping floats take indices 2 to 7, after sauce at 0 and circuit at 1.
    for (const auto& spec : kShapingFloats)
        addFloat (layout, spec.id, spec.name, spec);
    for (const auto& spec : kMixAndInput)
        addFloat (layout, spec.id, spec.name, spec);
    addBool (layout, "bypass", "Effect Bypass");
    addBool (layout, "multiband", "Multiband");
    for (const auto& spec : kCrossovers)
        addFloat (layout, spec.id, spec.name, spec);

    // Fourteen global parameters come first, and each band adds eight, so band b starts at index
    // 14 + 8 * b. Band 1 starts at 22, and its drive, after sauce, circuit and amount, is index
    // 25.
    for (int band = 0; band < kNumBands; ++band)
    {
        const auto prefix = "Band " + juce::String (band) + " ";
        // The bands start with different sauces, while their circuits and shaping values start out
        // equal.
        addChoice (layout, bandId (band, "sauce"), prefix + "Sauce", sauceChoices(), sauce::sauceIndex (bandDefaultSauce[band]));
        addChoice (layout, bandId (band, "circuit"), prefix + "Circuit", circuitChoices(), 0);
        for (const auto& spec : kShapingFloats)
            addFloat (layout, bandId (band, spec.id), prefix + spec.name, spec);
    }
    return layout;
}
