// What the buttons do. Each writes parameters (or the band shown) and nothing else: the view
// follows at the next tick, or at once where a handler refreshes it.
#include "editor/ZestboxAudioProcessorEditor.h"

#include "editor/ChoiceValue.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterWriter.h"

void ZestboxAudioProcessorEditor::sauceClicked (int sauce)
{
    const auto id = isMultiband() ? ZestboxAudioProcessor::bandId (selectedBand, "sauce") : juce::String ("sauce");
    writeParameter (audioProcessor.parameters, id, (float) sauce);
}

void ZestboxAudioProcessorEditor::presetClicked (int preset)
{
    juce::String prefix;
    juce::String sauceId ("sauce");

    if (isMultiband())
    {
        if (selectedBand < 0 || selectedBand >= ZestboxAudioProcessor::kNumBands)
            return;
        prefix = ZestboxAudioProcessor::bandId (selectedBand, "");
        sauceId = ZestboxAudioProcessor::bandId (selectedBand, "sauce");
    }

    const int sauce = choiceIndex (rawValue (sauceId));
    if (findFactoryPreset (sauce, preset) != nullptr)
        audioProcessor.applyPresetWithPrefix (sauce, preset, prefix);
}

void ZestboxAudioProcessorEditor::bandTabClicked (int band)
{
    selectedBand = band;
    refreshBandUI();
}

void ZestboxAudioProcessorEditor::multibandClicked()
{
    const bool turningOn = ! isMultiband();

    // The bands start from the current single-band sound; turning off copies nothing back.
    if (turningOn)
        audioProcessor.syncBandsFromSingle();

    writeParameter (audioProcessor.parameters, "multiband", turningOn ? 1.0f : 0.0f);
    refreshBandUI();
}

void ZestboxAudioProcessorEditor::bypassClicked()
{
    if (auto* bypass = audioProcessor.parameters.getParameter ("bypass"))
        bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
}
