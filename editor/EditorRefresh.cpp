// Which sauce and band the editor shows, the accent that goes with the sauce, and the re-binding
// of the six knobs and the circuit box to the single-band or the selected band's parameters.
#include "editor/ZestboxAudioProcessorEditor.h"

#include "editor/ChoiceValue.h"
#include "engine/Sauce.h"
#include "look/Captions.h"
#include "look/Palette.h"

namespace
{
// Position matters: entry k is bound to knobs[k], so this order must match the knob captions and
// colours, and there must be an entry for every knob.
const char* const knobBaseNames[] = { "amount", "drive", "warmth", "brightness", "thickness", "output" };
} // namespace

// An id without a parameter reads as 0, which callers take as off or as the first choice.
float ZestboxAudioProcessorEditor::rawValue (const juce::String& id) const
{
    const auto* value = audioProcessor.parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

bool ZestboxAudioProcessorEditor::isMultiband() const
{
    return isOn (rawValue ("multiband"));
}

// Follows the selected band in multiband mode and the single-band parameter otherwise. The result
// can be -1 when the raw value is not a number, so users of it must cope with an index out of
// range.
int ZestboxAudioProcessorEditor::effectiveSauce() const
{
    if (isMultiband())
    {
        if (selectedBand < 0 || selectedBand >= ZestboxAudioProcessor::kNumBands)
            return 0;
        return choiceIndex (rawValue (ZestboxAudioProcessor::bandId (selectedBand, "sauce")));
    }
    return choiceIndex (rawValue ("sauce"));
}

juce::Colour ZestboxAudioProcessorEditor::themeForSauce (int sauce)
{
    return sauceAccent (sauce);
}

// Run this after the sauce, mode or band changes. It records what it shows, and tick() compares
// those records with the current state to decide whether to call it again.
void ZestboxAudioProcessorEditor::refreshBandUI()
{
    const int sauce = effectiveSauce();
    const bool multiband = isMultiband();

    displayedSauce = sauce;
    displayedMultiband = multiband;
    displayedBand = selectedBand;

    const auto accent = themeForSauce (sauce);
    lookAndFeel.currentSauce.exchange (sauce);
    lookAndFeel.accentColour = accent;
    waveView.accentColour = accent;

    for (int i = 0; i < (int) sauceButtons.size(); ++i)
        sauceButtons[(size_t) i].setColour (juce::TextButton::buttonColourId, i == sauce ? accent : kIdleFace);

    // Cleared silently because the old circuit binding is still attached and would take a
    // notification for a user's choice. The new items must be in place before the new binding is
    // made, as it selects one of them at once.
    circuitBox.clear (juce::dontSendNotification);
    // Both names are empty for a sauce out of range: no preset texts, no circuits.
    for (int i = 0; i < (int) presetButtons.size(); ++i)
        presetButtons[(size_t) i].setButtonText (ZestboxAudioProcessor::presetName (sauce, i));
    for (int circuit = 0; circuit < sauce::kCircuitsPerSauce; ++circuit)
        if (const auto name = ZestboxAudioProcessor::circuitName (sauce, circuit); name.isNotEmpty())
            circuitBox.addItem (name, circuit + 1); // item ids count from 1

    // Single-band ids are the bare names, so an empty prefix selects them.
    const auto prefix = multiband ? ZestboxAudioProcessor::bandId (selectedBand, "") : juce::String();
    auto& state = audioProcessor.parameters;

    // The old binding goes first, so a knob never listens to two parameters.
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        // Assigning alone would build the new attachment before destroying the old one.
        knobAttachments[k].reset();
        knobAttachments[k] = std::make_unique<SliderAttachment> (state, prefix + knobBaseNames[k], knobs[k]);
    }
    circuitAttachment.reset();
    circuitAttachment = std::make_unique<ComboBoxAttachment> (state, prefix + "circuit", circuitBox);
    // Circuit 0 selects id 1; a value that is not a number becomes -1 + 1 = 0, which is no
    // selection.
    circuitBox.setSelectedId (choiceIndex (rawValue (prefix + "circuit")) + 1, juce::dontSendNotification);

    for (int i = 0; i < (int) bandButtons.size(); ++i)
    {
        auto& tab = bandButtons[(size_t) i];
        tab.setEnabled (multiband);
        tab.setColour (juce::TextButton::buttonColourId, multiband && i == selectedBand ? accent : kIdleFace);
    }
    multibandButton.setButtonText (juce::String::fromUTF8 (multiband ? captions::multibandOn : captions::multibandOff));
    multibandButton.setColour (juce::TextButton::buttonColourId, multiband ? accent : kIdleFace);

    xoverLoSlider.setEnabled (multiband);
    xoverHiSlider.setEnabled (multiband);

    hintLabel.setText (juce::String::fromUTF8 (multiband ? captions::hintMultiband : captions::hintSingle),
                       juce::dontSendNotification);
    repaint();
}
