/*
 * Turns factory preset and circuit rows into captions, and writes preset rows into the plug-in's
 * parameters. The two caption lookups return an empty string when there is no row. A preset is
 * written field by field under an id prefix, so one routine serves both the global set and a
 * single band. writeFactoryPreset runs that routine with a listener attached to learn which
 * parameters were touched.
 */
#include "processor/CircuitNames.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterWriter.h"
#include "processor/ZestboxAudioProcessor.h"

juce::String ZestboxAudioProcessor::presetName (int sauce, int preset)
{
    const auto* row = findFactoryPreset (sauce, preset);
    return row != nullptr ? juce::String::fromUTF8 (row->caption) : juce::String();
}

juce::String ZestboxAudioProcessor::circuitName (int sauce, int circuit)
{
    const auto* names = findCircuitName (sauce, circuit);
    return names != nullptr ? juce::String::fromUTF8 (names->caption) : juce::String();
}

void ZestboxAudioProcessor::applyPresetWithPrefix (int sauce, int preset, const juce::String& prefix)
{
    const auto* row = findFactoryPreset (sauce, preset);
    // With no such row nothing is written, not even a default.
    if (row == nullptr)
        return;

    writeParameter (parameters, prefix + "amount", row->amount);
    writeParameter (parameters, prefix + "drive", row->drive);
    writeParameter (parameters, prefix + "warmth", row->warmth);
    writeParameter (parameters, prefix + "brightness", row->brightness);
    writeParameter (parameters, prefix + "thickness", row->thickness);
    writeParameter (parameters, prefix + "output", row->output);
    // A band's prefix leaves the row's mix unused, so a preset applied to "band1_" does not change
    // the blend of the whole signal.
    if (prefix.isEmpty())
        writeParameter (parameters, kMix, row->mix);
    writeParameter (parameters, prefix + "circuit", (float) row->circuit);
}

std::vector<std::pair<juce::RangedAudioParameter*, float>> ZestboxAudioProcessor::writeFactoryPreset (int sauce, int preset)
{
    struct Recorder : juce::AudioProcessorListener
    {
        juce::Array<int> written;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { written.addIfNotAlreadyThere (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } recorder;

    // The listener must be in place before the sauce is set, or the sauce would be missing from
    // the result. It lives on this stack frame, so it has to be removed before returning.
    addListener (&recorder);
    if (auto* sauceParameter = parameters.getParameter ("sauce"))
        sauceParameter->setValueNotifyingHost (sauceParameter->convertTo0to1 ((float) sauce));
    applyPresetWithPrefix (sauce, preset, {});
    removeListener (&recorder);

    // Notifications arrive in write order, sauce first; sorting the indices gives parameter order.
    recorder.written.sort();
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;
    // Values are read back from the parameters, not from the row, so they are what the parameters
    // now hold.
    for (const int index : recorder.written)
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[index]))
            values.emplace_back (parameter, parameter->convertFrom0to1 (parameter->getValue()));
    return values;
}
