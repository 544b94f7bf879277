// The 33 ms tick: notices changes made anywhere (clicks, host automation, a loaded state),
// smooths the colour level, updates the read-outs and the bypass face, moves the captured
// audio into the scope, and repaints only what of that changed: the controls and labels repaint
// themselves when their value, text or colour changes, the meter when it lights another segment,
// the scope when its picture moved. A new sauce, mode or band repaints everything.
#include "editor/ZestboxAudioProcessorEditor.h"

#include <algorithm>
#include <cmath>

#include "editor/ChoiceValue.h"
#include "look/Captions.h"
#include "look/EditorPainting.h"
#include "look/Palette.h"
#include "look/PixelBlockCache.h"

namespace
{
/** Samples taken from each ring per tick, about 145 000 a second; the rest waits in the ring. */
constexpr int kDrainBlock = 4800;
constexpr float kMeterKeep = 0.7f, kMeterTake = 0.3f;

juce::String rounded (double value, const char* unit)
{
    return juce::String (std::lround (value)) + juce::String::fromUTF8 (unit);
}

juce::String decibels (double value)
{
    return juce::String (value, 1) + juce::String::fromUTF8 (captions::decibels);
}
} // namespace

void ZestboxAudioProcessorEditor::tick()
{
    const bool viewChanged = effectiveSauce() != displayedSauce || isMultiband() != displayedMultiband
                             || selectedBand != displayedBand;
    if (viewChanged && knobDragsInProgress == 0)
        refreshBandUI();

    colourMeterLevel = kMeterKeep * colourMeterLevel + kMeterTake * audioProcessor.colourLevel.load();
    if (const int lit = meterLitSegments (colourMeterLevel); lit != meterSegmentsShown)
    {
        meterSegmentsShown = lit;
        repaint (meterArea());
    }
    showReadout (colourLevelLabel, std::lround (colourMeterLevel * 100.0f), [this] { return rounded (colourMeterLevel * 100.0f, captions::percent); });

    updateReadouts();

    const bool bypassed = isOn (rawValue ("bypass"));
    bypassButton.setButtonText (juce::String::fromUTF8 (bypassed ? captions::effectBypassed : captions::effectActive));
    bypassButton.setToggleState (! bypassed, juce::dontSendNotification);
    bypassButton.setColour (juce::TextButton::buttonColourId, bypassed ? kIdleFace : kBypassActiveFace);

    if (const double rate = audioProcessor.hostSampleRate; rate != waveView.sampleRate)
    {
        waveView.sampleRate = rate;
        waveView.repaint();
    }
    drainRingsIntoScope();
}

bool ZestboxAudioProcessorEditor::hasChangesToShow() const
{
    if (auto* cache = dynamic_cast<PixelBlockCache*> (getCachedComponentImage()))
        return ! cache->staleArea().isEmpty();
    return true;
}

void ZestboxAudioProcessorEditor::updateReadouts()
{
    const auto hertz = [] (const juce::Slider& slider) { return [&slider] { return rounded (slider.getValue(), captions::hertz); }; };
    showReadout (xoverLoValue, std::lround (xoverLoSlider.getValue()), hertz (xoverLoSlider));
    showReadout (xoverHiValue, std::lround (xoverHiSlider.getValue()), hertz (xoverHiSlider));
    showReadout (mixValue, std::lround (mixSlider.getValue()), [this] { return rounded (mixSlider.getValue(), captions::percent); });
    showReadout (inputValue, std::lround (inputSlider.getValue() * 10.0), [this] { return decibels (inputSlider.getValue()); });
    showReadout (outputValue, std::lround (outputSlider.getValue() * 10.0), [this] { return decibels (outputSlider.getValue()); });
}

void ZestboxAudioProcessorEditor::showReadout (juce::Label& label, long shownValue, const std::function<juce::String()>& text)
{
    // Written only when the number it shows changes: a tick formats no text while nothing moves.
    static const juce::Identifier key ("zestboxShown");
    auto& properties = label.getProperties();
    if (properties.contains (key) && (juce::int64) properties[key] == (juce::int64) shownValue)
        return;
    properties.set (key, (juce::int64) shownValue);
    label.setText (text(), juce::dontSendNotification);
}

void ZestboxAudioProcessorEditor::drainRingsIntoScope()
{
    // Fixed blocks on the stack: moving audio into the view allocates nothing.
    float input[kDrainBlock];
    float output[kDrainBlock];

    // The audio thread may push a block between the two pops: take the same count from each
    // ring, counted before either pop, so the traces stay in step and the rest waits.
    auto& inputRing = audioProcessor.inputRing;
    auto& outputRing = audioProcessor.outputRing;
    const int pairs = std::min ({ kDrainBlock, inputRing.pending(), outputRing.pending() });
    const int inputCount = inputRing.pop (input, pairs);
    const int outputCount = outputRing.pop (output, pairs);
    if (waveView.pushSamples (input, output, std::min (inputCount, outputCount)))
        waveView.repaint();
}
