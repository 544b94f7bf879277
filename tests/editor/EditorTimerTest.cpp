// The 33 ms tick: change detection, the colour level, the read-outs and the scope feed.
#include "EditorTestSupport.h"

#include <vector>

using namespace editortest;

namespace
{
// Exercises what the editor does on a tick, with the ticks called by hand so that each check knows
// how many have run. Tests change the processor directly, through its parameters, its level, its
// sample rings or a loaded state, and then read labels, scope and bindings through the probe.
// Sample counts are followed on both sides: what the scope has gained must be missing from the
// rings. The last test covers a tick that has to hold back, because a knob is being dragged while
// the mode changes.
std::vector<float> ramp (int count, float first)
{
    std::vector<float> samples ((size_t) count);
    for (int i = 0; i < count; ++i)
        samples[(size_t) i] = first + 0.0001f * (float) i;
    return samples;
}

TEST_F (EditorTest, ColourLevelJumpingToOneReadsThirtyFiftyOneSixtySixPercent)
{
    tick();
    EXPECT_EQ (probe->colourLevelLabel().getText(), "0 %");

    processor.colourLevel = 1.0f;
    // Each tick closes 30 % of the remaining gap to 1: 0.3, then 0.3 + 0.3 * 0.7 = 0.51, then
    // 0.657 and 0.7599, shown as rounded percentages.
    const char* expected[] = { "30 %", "51 %", "66 %", "76 %" };
    for (const char* text : expected)
    {
        tick();
        EXPECT_EQ (probe->colourLevelLabel().getText(), text);
    }
    // After four ticks the level is 1 - 0.7^4 = 0.7599. The meter has to hold the unrounded value,
    // not the 76 % of the label.
    EXPECT_NEAR (probe->colourMeterLevel(), 0.7599f, 1e-4f);
}

TEST_F (EditorTest, ATickTakesTheSameCountFromBothRingsAndTheRestWaits)
{
    // The audio thread pushes the input of a block before its output: a tick that comes in
    // between sees one more block of input. Pairing only what both hold keeps the traces in step.
    const auto input = ramp (1000, 0.1f);
    const auto output = ramp (900, -0.1f);
    processor.inputRing.push (input.data(), 1000);
    processor.outputRing.push (output.data(), 900);

    tick();
    // The smaller of 1000 and 900 is taken from each ring, so 100 input samples stay behind for
    // the next tick.
    EXPECT_EQ (probe->waveView().getFilledCount(), 900);
    EXPECT_EQ (processor.inputRing.pending(), 100);
    EXPECT_EQ (processor.outputRing.pending(), 0);

    // The block's output arrives: the waiting input pairs with it, sample for sample.
    processor.outputRing.push (output.data(), 100);
    tick();
    EXPECT_EQ (probe->waveView().getFilledCount(), 1000);
    EXPECT_EQ (processor.inputRing.pending(), 0);
    EXPECT_EQ (processor.outputRing.pending(), 0);
}

// The cap bounds the work of one tick when a backlog has built up. What exceeds it is kept for
// later ticks, not dropped.
TEST_F (EditorTest, ATickTakesAtMostFortyEightHundredSamplesFromEachRing)
{
    const auto samples = ramp (10000, 0.0f);
    processor.inputRing.push (samples.data(), 10000);
    processor.outputRing.push (samples.data(), 10000);

    tick();
    EXPECT_EQ (probe->waveView().getFilledCount(), 4800);
    EXPECT_EQ (processor.inputRing.pending(), 5200);
    // The second tick brings the total to 9600 and the third takes the last 400, which empties the
    // rings.
    tick();
    tick();
    EXPECT_EQ (probe->waveView().getFilledCount(), 10000);
    EXPECT_EQ (processor.outputRing.pending(), 0);
}

TEST_F (EditorTest, ReadOutsShowTheSliderValuesInTheirUnits)
{
    setRealValue (processor, "xover_lo", 312.0f);
    setRealValue (processor, "mix", 62.5f); // halves round away from zero
    setRealValue (processor, "input_gain", -12.0f);
    setRealValue (processor, "output", 3.5f);
    tick();

    EXPECT_EQ (probe->xoverLoValue().getText(), "312 Hz");
    // Not set by this test, so this is the default, which shows that a read-out is right without
    // its slider having moved.
    EXPECT_EQ (probe->xoverHiValue().getText(), "4000 Hz");
    EXPECT_EQ (probe->mixValue().getText(), "63 %");
    EXPECT_EQ (probe->inputValue().getText(), "-12.0 dB");
    EXPECT_EQ (probe->outputValue().getText(), "3.5 dB");
}

TEST_F (EditorTest, TheScopeTakesTheHostSampleRate)
{
    // Only prepares the processor and runs no block: the tick has to fetch the new rate itself.
    processor.prepareToPlay (96000.0, 256);
    tick();
    EXPECT_EQ (probe->waveView().sampleRate, 96000.0);
}

TEST_F (EditorTest, HostAutomationOfASauceIsPickedUpByTheNextTick)
{
    setRealValue (processor, "sauce", 3.0f);
    EXPECT_EQ (probe->displayedSauce(), 0);
    tick();
    EXPECT_EQ (probe->displayedSauce(), 3);
    EXPECT_EQ (probe->presetButton (1).getButtonText(), ZestboxAudioProcessor::presetName (3, 1));

    // In multiband mode only the shown band's sauce matters.
    switchMultiband (true);
    // The switch copied sauce 3 into all bands, so band 2 starts with 3. That makes a wrong
    // reaction to band 0's change visible as a 1.
    EditorProbe::click (probe->bandTab (2));
    setRealValue (processor, "band0_sauce", 1.0f);
    tick();
    EXPECT_EQ (probe->displayedSauce(), 3);
    setRealValue (processor, "band2_sauce", 4.0f);
    tick();
    EXPECT_EQ (probe->displayedSauce(), 4);
    EXPECT_EQ (probe->lookAndFeel().currentSauce.load(), 4);
}

TEST_F (EditorTest, AStateLoadedIntoTheProcessorIsPickedUpByTheNextTick)
{
    ZestboxAudioProcessor source;
    // The mode arrives with the state and not through the button, so nothing is copied over the
    // band values set below.
    setRealValue (source, "multiband", 1.0f);
    setRealValue (source, "band0_sauce", 2.0f);
    setRealValue (source, "band0_circuit", 1.0f);
    setRealValue (source, "band0_drive", 17.5f);
    setRealValue (source, "bypass", 1.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    tick();

    EXPECT_EQ (probe->displayedSauce(), 2);
    EXPECT_EQ (probe->multibandButton().getButtonText(), utf8 ("分段：开"));
    EXPECT_DOUBLE_EQ (probe->knob (1).getValue(), 17.5); // bound to band0_drive now
    // The names in the box depend on the sauce, so the same tick has to refill it for sauce 2 and
    // select entry 1.
    EXPECT_EQ (probe->circuitBox().getText(), ZestboxAudioProcessor::circuitName (2, 1));
    EXPECT_FALSE (probe->bypassButton().getToggleState());
}

TEST_F (EditorTest, AKnobDragEndsItsGestureOnTheParameterItBeganOnThoughTheModeChangesMeanwhile)
{
    // Host automation switches multiband off in the middle of a drag on band 0's drive knob.
    struct GestureLog : juce::AudioProcessorParameter::Listener
    {
        // Parameter index, and true for the beginning of a gesture or false for its end, in the
        // order of arrival.
        std::vector<std::pair<int, bool>> events;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int index, bool starting) override { events.emplace_back (index, starting); }
    } log;
    // Listens to all parameters, since an end reported on the wrong one, such as the single-mode
    // drive, has to show up in the log as well.
    for (auto* parameter : processor.getParameters())
        parameter->addListener (&log);

    switchMultiband (true);
    tick();
    auto& knob = probe->knob (1);
    const int band0Drive = processor.parameters.getParameter ("band0_drive")->getParameterIndex();

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (mouse, centre, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &knob, &knob, now, centre, now, 1, false);
    // Starts the gesture on band0_drive, to which the knob is bound at this moment. Rebinding the
    // knob before the release would send the end of the gesture to another parameter.
    knob.mouseDown (press);
    setRealValue (processor, "multiband", 0.0f);
    tick();
    EXPECT_TRUE (probe->multibandButton().getButtonText() == utf8 ("分段：开")) << "the view waits for the drag";
    // Released where it was pressed. With the drag over, the next tick is free to take up the mode
    // change it had put off.
    knob.mouseUp (press.withNewPosition (centre));
    tick();
    EXPECT_EQ (probe->multibandButton().getButtonText(), utf8 ("分段：关"));

    // The log is a local object while the processor belongs to the fixture and outlives it, so a
    // listener left registered would dangle.
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (&log);
    // The whole log is compared, so a missing end, a second begin or a gesture on another
    // parameter fails the test.
    const std::vector<std::pair<int, bool>> expected { { band0Drive, true }, { band0Drive, false } };
    EXPECT_EQ (log.events, expected);
}
} // namespace
