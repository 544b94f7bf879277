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
    colourLevelLabel.setText (rounded (colourMeterLevel * 100.0f, captions::percent), juce::dontSendNotification);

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

void ZestboxAudioProcessorEditor::updateReadouts()
{
    xoverLoValue.setText (rounded (xoverLoSlider.getValue(), captions::hertz), juce::dontSendNotification);
    xoverHiValue.setText (rounded (xoverHiSlider.getValue(), captions::hertz), juce::dontSendNotification);
    mixValue.setText (rounded (mixSlider.getValue(), captions::percent), juce::dontSendNotification);
    inputValue.setText (decibels (inputSlider.getValue()), juce::dontSendNotification);
    outputValue.setText (decibels (outputSlider.getValue()), juce::dontSendNotification);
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
