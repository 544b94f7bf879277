// The buttons write parameters; the view follows at the next tick. Band tabs and the multiband
// switch re-bind the knobs and the circuit box.
#include "EditorTestSupport.h"

#include "look/Captions.h"

using namespace editortest;

namespace
{
// Drives the editor through its probe and compares the processor's parameters with what the
// controls show. A test sets the mode, clicks or moves a control, checks the parameter at once,
// and then calls tick() where the view is expected to catch up. Snapshots of the parameter values,
// taken after the set-up and again after the action, expose writes to parameters that should have
// stayed put. The set-up order matters: the multiband button copies settings into the bands, so
// mode and band are chosen before a snapshot is taken.
const char* const knobBases[] = { "amount", "drive", "warmth", "brightness", "thickness", "output" };
// The face expected of an unlit button: sauce buttons that are not shown, band tabs that are not
// selected, and the bypass button while the effect is bypassed.
const juce::Colour kIdleFace { 0xffffe8b0 };

/** Sauce clicks in single mode (band -1) and on each band in multiband mode. */
struct SauceClickCase
{
    int band;
    // Must differ from the sauce shown after the set-up, which the test asserts before it clicks.
    int clicked;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It names the case in reports: { -1, 4 } reads "single, sauce 4" and { 2, 4 } reads "band
// 2, sauce 4".
void PrintTo (const SauceClickCase& c, std::ostream* os)
{
    *os << (c.band < 0 ? std::string ("single") : "band " + std::to_string (c.band)) << ", sauce " << c.clicked;
}

class SauceClick : public EditorTest, public ::testing::WithParamInterface<SauceClickCase>
{
};

TEST_P (SauceClick, WritesTheShownSauceAndTheViewFollowsAtTheNextTick)
{
    const auto [band, clicked] = GetParam();
    const bool multiband = band >= 0;
    const juce::String target = multiband ? ZestboxAudioProcessor::bandId (band, "sauce") : juce::String ("sauce");

    // The helper clicks the button only when the mode differs, so a single-mode case sends no
    // click here and no settings are copied.
    switchMultiband (multiband);
    if (multiband)
        EditorProbe::click (probe->bandTab (band));
    const int before = probe->displayedSauce();
    // With the shown sauce clicked again, nothing would change, and the later check for an idle
    // face on the clicked button would contradict the one for a lit face on the old button.
    ASSERT_NE (before, clicked);
    // Taken after the mode switch and the tab click. An earlier snapshot would report the settings
    // copied into the bands as writes of the sauce button.
    const auto untouched = snapshotValues (processor);

    EditorProbe::click (probe->sauceButton (clicked));

    // The parameter, and only it, changes at once.
    EXPECT_EQ (realValue (processor, target), (float) clicked);
    for (const auto& [id, value] : snapshotValues (processor))
    {
        if (id == target)
            continue;
        EXPECT_EQ (value, untouched.at (id)) << id;
    }

    // The view still shows the old sauce until the timer ticks.
    EXPECT_EQ (buttonFace (probe->sauceButton (clicked)), kIdleFace);
    EXPECT_EQ (buttonFace (probe->sauceButton (before)), ZestboxAudioProcessorEditor::themeForSauce (before));
    EXPECT_EQ (probe->presetButton (0).getButtonText(), ZestboxAudioProcessor::presetName (before, 0));
    EXPECT_EQ (probe->lookAndFeel().currentSauce.load(), before);

    tick();

    const auto accent = ZestboxAudioProcessorEditor::themeForSauce (clicked);
    EXPECT_EQ (probe->displayedSauce(), clicked);
    // Exactly one of the five may be lit, so the old button has to fall back to the idle face in
    // the same tick that lights the new one.
    for (int sauce = 0; sauce < 5; ++sauce)
        EXPECT_EQ (buttonFace (probe->sauceButton (sauce)), sauce == clicked ? accent : kIdleFace) << sauce;
    for (int preset = 0; preset < 3; ++preset)
        EXPECT_EQ (probe->presetButton (preset).getButtonText(), ZestboxAudioProcessor::presetName (clicked, preset));
    // The circuit names depend on the sauce, so the box has to be refilled, not just reselected.
    // Comparing whole lists also catches leftover or doubled items.
    juce::StringArray circuits;
    for (int circuit = 0; circuit < 3; ++circuit)
        circuits.add (ZestboxAudioProcessor::circuitName (clicked, circuit));
    EXPECT_EQ (circuitItems (probe->circuitBox()), circuits);
    EXPECT_EQ (probe->lookAndFeel().currentSauce.load(), clicked); // the knob pictures
    EXPECT_EQ (probe->lookAndFeel().accentColour, accent);
    EXPECT_EQ (probe->waveView().accentColour, accent);
    if (multiband)
    {
        EXPECT_EQ (buttonFace (probe->bandTab (band)), accent);
    }
}

// Band defaults after switching on: every band takes the single sauce, Ketchup.
INSTANTIATE_TEST_SUITE_P (Modes, SauceClick,
                          ::testing::Values (SauceClickCase { -1, 1 }, SauceClickCase { -1, 4 },
                                             SauceClickCase { 0, 2 }, SauceClickCase { 1, 3 },
                                             SauceClickCase { 2, 4 }));

TEST_F (EditorTest, EverySauceButtonShowsItsNameAndTheFirstIsLitAtOpening)
{
    for (int sauce = 0; sauce < 5; ++sauce)
        EXPECT_EQ (probe->sauceButton (sauce).getButtonText(), utf8 (captions::sauceButtons[sauce]));
    EXPECT_EQ (buttonFace (probe->sauceButton (0)), ZestboxAudioProcessorEditor::themeForSauce (0));
    EXPECT_EQ (probe->knob (2).getName(), "2"); // the look-and-feel picks pictures by this name
    EXPECT_EQ (probe->knobLabel (2).getText(), utf8 (captions::knobs[2]));
}

class BandTab : public EditorTest, public ::testing::WithParamInterface<int>
{
};

// Works without a single tick: the tab click alone has to rebind the controls and refresh the
// view, unlike a sauce click, which waits for the timer.
TEST_P (BandTab, RebindsTheSixKnobsAndTheCircuitBoxToThatBand)
{
    const int band = GetParam();
    switchMultiband (true);
    // Set before the tab is clicked, so that the click meets a sauce other than the one on show
    // and the accent checked at the end can be told from the opening one.
    setRealValue (processor, ZestboxAudioProcessor::bandId (band, "sauce"), 3.0f);
    EditorProbe::click (probe->bandTab (band));
    const auto before = snapshotValues (processor);

    // Each knob, moved to a value of its own, writes only its band's parameter.
    const double targets[] = { 12.0, 3.5, 44.0, 91.0, 27.0, -6.5 };
    // The six targets all differ, so a knob bound to a neighbour's parameter leaves a wrong number
    // there instead of passing by chance.
    for (int k = 0; k < 6; ++k)
        moveTo (probe->knob (k), targets[k]);
    probe->circuitBox().setSelectedItemIndex (2, juce::sendNotificationSync);

    const auto after = snapshotValues (processor);
    for (const auto& [id, value] : after)
    {
        // Seven ids may change: the band's circuit and the six knob parameters. All others,
        // including the same names in the other bands and in single mode, must equal the snapshot
        // exactly.
        bool moved = id == ZestboxAudioProcessor::bandId (band, "circuit");
        for (int k = 0; k < 6; ++k)
            moved = moved || id == ZestboxAudioProcessor::bandId (band, knobBases[k]);
        if (! moved)
        {
            EXPECT_EQ (value, before.at (id)) << id;
        }
    }
    // The order of knobBases has to match the knob indices, since entry k names the parameter
    // expected behind knob k. The tolerance leaves room for float rounding on the way from the
    // slider to the parameter.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR (after.at (ZestboxAudioProcessor::bandId (band, knobBases[k])), targets[k], 1e-4) << knobBases[k];
    EXPECT_EQ (after.at (ZestboxAudioProcessor::bandId (band, "circuit")), 2.0f);

    // The tab is lit in the accent of its band's sauce, the others idle.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ (buttonFace (probe->bandTab (tab)), tab == band ? ZestboxAudioProcessorEditor::themeForSauce (3) : kIdleFace);
    EXPECT_EQ (probe->displayedSauce(), 3);
}

INSTANTIATE_TEST_SUITE_P (Bands, BandTab, ::testing::Values (0, 1, 2));

// Both controls are bound to the same parameter in single mode, so moving one has to carry the
// other along through it. No tick runs in between, which shows that this path does not depend on
// the timer.
TEST_F (EditorTest, InSingleModeTheSixthKnobAndTheOutputSliderMoveTogether)
{
    moveTo (probe->knob (5), 4.0);
    EXPECT_FLOAT_EQ (realValue (processor, "output"), 4.0f);
    EXPECT_DOUBLE_EQ (probe->outputSlider().getValue(), 4.0);

    moveTo (probe->outputSlider(), -3.0);
    EXPECT_FLOAT_EQ (realValue (processor, "output"), -3.0f);
    EXPECT_DOUBLE_EQ (probe->knob (5).getValue(), -3.0);

    // In multiband mode the knob follows the band; the slider stays on the global output.
    switchMultiband (true);
    // Knob 5 now stands for band1_output. Its 7.0 must reach neither the global output nor the
    // slider, which both keep the -3.0 set above.
    EditorProbe::click (probe->bandTab (1));
    moveTo (probe->knob (5), 7.0);
    EXPECT_FLOAT_EQ (realValue (processor, "band1_output"), 7.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "output"), -3.0f);
    EXPECT_DOUBLE_EQ (probe->outputSlider().getValue(), -3.0);
}

TEST_F (EditorTest, SingleModeDisablesTheBandTabsAndCrossoversButKeepsThemBound)
{
    for (int tab = 0; tab < 3; ++tab)
    {
        EXPECT_FALSE (probe->bandTab (tab).isEnabled());
        EXPECT_EQ (buttonFace (probe->bandTab (tab)), kIdleFace);
    }
    EXPECT_FALSE (probe->xoverLoSlider().isEnabled());
    EXPECT_FALSE (probe->xoverHiSlider().isEnabled());
    EXPECT_EQ (probe->multibandButton().getButtonText(), utf8 (captions::multibandOff));
    EXPECT_EQ (probe->hintLabel().getText(), utf8 (captions::hintSingle));

    // A disabled slider still listens to its parameter, so a host change made in single mode is
    // already in place when multiband is switched on.
    setRealValue (processor, "xover_lo", 400.0f);
    EXPECT_DOUBLE_EQ (probe->xoverLoSlider().getValue(), 400.0);

    switchMultiband (true);
    EXPECT_TRUE (probe->bandTab (0).isEnabled());
    EXPECT_TRUE (probe->xoverHiSlider().isEnabled());
    EXPECT_EQ (probe->multibandButton().getButtonText(), utf8 (captions::multibandOn));
    EXPECT_EQ (probe->hintLabel().getText(), utf8 (captions::hintMultiband));
}

TEST_F (EditorTest, MultibandOnCopiesTheSingleSettingsIntoAllBandsAndOffCopiesNothingBack)
{
    setRealValue (processor, "sauce", 2.0f);
    setRealValue (processor, "circuit", 1.0f);
    setRealValue (processor, "amount", 40.0f);
    // Gives one band a value of its own first. Finding 40 there afterwards proves that the switch
    // overwrites bands and does not merely fill in those still at their defaults.
    setRealValue (processor, "band1_amount", 90.0f);

    switchMultiband (true);
    ASSERT_TRUE (isOn());
    for (int band = 0; band < 3; ++band)
    {
        EXPECT_FLOAT_EQ (realValue (processor, ZestboxAudioProcessor::bandId (band, "amount")), 40.0f) << band;
        EXPECT_EQ (realValue (processor, ZestboxAudioProcessor::bandId (band, "sauce")), 2.0f) << band;
        EXPECT_EQ (realValue (processor, ZestboxAudioProcessor::bandId (band, "circuit")), 1.0f) << band;
    }

    // Turning off leaves both sides as they are, even after a band was changed.
    setRealValue (processor, "band0_amount", 15.0f);
    // Checked against 40 for the single amount and 15 for band 0: a copy in either direction would
    // make the two equal.
    switchMultiband (false);
    EXPECT_FALSE (isOn());
    EXPECT_FLOAT_EQ (realValue (processor, "amount"), 40.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "band0_amount"), 15.0f);

    // The shown band survives the round trip.
    switchMultiband (true);
    EditorProbe::click (probe->bandTab (2));
    switchMultiband (false);
    switchMultiband (true);
    EXPECT_EQ (probe->selectedBand(), 2);
}

// The counterpart to the button test: copying belongs to the click, not to the parameter. A host
// that sets the parameter, for instance while replaying automation, must not have its band
// settings overwritten.
TEST_F (EditorTest, HostSwitchingMultibandOnCopiesNothing)
{
    setRealValue (processor, "amount", 40.0f);
    // Written straight to the parameter, past the button. The tick then brings the caption into
    // line.
    setRealValue (processor, "multiband", 1.0f);
    tick();
    EXPECT_EQ (probe->multibandButton().getButtonText(), utf8 (captions::multibandOn));
    EXPECT_FLOAT_EQ (realValue (processor, "band0_amount"), 62.0f); // still the default
}

struct PresetCase
{
    int band; // -1: single mode
    int preset;
};

// Single mode has no word of its own here: { -1, 2 } reads "band -1, preset 2".
void PrintTo (const PresetCase& c, std::ostream* os) { *os << "band " << c.band << ", preset " << c.preset; }

class PresetClick : public EditorTest, public ::testing::WithParamInterface<PresetCase>
{
};

TEST_P (PresetClick, WritesThePresetOfTheShownSauceIntoTheShownBandOnly)
{
    const auto [band, preset] = GetParam();
    const bool multiband = band >= 0;
    // Joined with a plain name such as "sauce", this gives the id in the shown band, or the
    // single-mode id when no band is involved.
    const juce::String prefix = multiband ? ZestboxAudioProcessor::bandId (band, "") : juce::String();

    switchMultiband (multiband);
    if (multiband)
        EditorProbe::click (probe->bandTab (band));
    // Moves away from the sauce shown at opening, so that a button still tied to that sauce would
    // write the wrong preset. The tick is needed because the preset buttons follow the displayed
    // sauce, and the assertion confirms that they did.
    setRealValue (processor, prefix + "sauce", 1.0f); // Mustard
    tick();
    ASSERT_EQ (probe->presetButton (preset).getButtonText(), ZestboxAudioProcessor::presetName (1, preset));
    const auto before = snapshotValues (processor);

    EditorProbe::click (probe->presetButton (preset));

    // The expected result: the same state in a second processor, with the preset applied directly.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ZestboxAudioProcessor reference;
    reference.setStateInformation (state.getData(), (int) state.getSize());
    reference.applyPresetWithPrefix (1, preset, prefix);
    const auto expected = snapshotValues (reference);

    int changed = 0;
    for (const auto& [id, value] : snapshotValues (processor))
    {
        EXPECT_EQ (value, expected.at (id)) << id;
        if (value != before.at (id))
        {
            ++changed;
            // Single-mode ids do not start with "band", so in multiband mode a changed id needs
            // the prefix of the shown band, and in single mode it must not belong to a band at
            // all.
            EXPECT_TRUE (multiband ? id.startsWith (prefix) : ! id.startsWith ("band")) << id << " is outside the shown band";
        }
    }
    // Rules out a preset that equals the settings already there, with which the comparisons above
    // would hold even for a click that did nothing.
    EXPECT_GT (changed, 0);
}

INSTANTIATE_TEST_SUITE_P (Presets, PresetClick,
                          ::testing::Values (PresetCase { -1, 0 }, PresetCase { -1, 2 }, PresetCase { 0, 1 },
                                             PresetCase { 2, 2 }));

TEST_F (EditorTest, BypassTogglesAndItsFaceFollowsAtTheNextTick)
{
    const juce::Colour activeFace { 0xffd8f0c0 };
    tick();
    EXPECT_EQ (probe->bypassButton().getButtonText(), utf8 (captions::effectActive));
    // The toggle state is the reverse of the parameter: on means the effect is active, so bypass 0
    // gives a lit button and bypass 1 an idle one.
    EXPECT_TRUE (probe->bypassButton().getToggleState());

    EditorProbe::click (probe->bypassButton());
    EXPECT_EQ (realValue (processor, "bypass"), 1.0f);
    EXPECT_EQ (probe->bypassButton().getButtonText(), utf8 (captions::effectActive)); // not yet
    EXPECT_EQ (buttonFace (probe->bypassButton()), activeFace);

    tick();
    EXPECT_EQ (probe->bypassButton().getButtonText(), utf8 (captions::effectBypassed));
    EXPECT_FALSE (probe->bypassButton().getToggleState());
    EXPECT_EQ (buttonFace (probe->bypassButton()), kIdleFace);

    // The second click goes the other way, which shows that the button toggles the parameter
    // rather than just setting it.
    EditorProbe::click (probe->bypassButton());
    EXPECT_EQ (realValue (processor, "bypass"), 0.0f);
    tick();
    EXPECT_EQ (probe->bypassButton().getButtonText(), utf8 (captions::effectActive));
    EXPECT_TRUE (probe->bypassButton().getToggleState());
    EXPECT_EQ (buttonFace (probe->bypassButton()), activeFace);
}
} // namespace
