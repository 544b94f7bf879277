/*
 * Covers the processor's dealings with a host outside audio: fixed answers, bus layouts, the
 * single program, and how the multiband switch and the band sync treat parameters. Tests that
 * expect something to stay put first move values off their defaults and then compare against a
 * snapshot or known numbers. The band sync is an explicit call; turning on multiband through the
 * parameter alone does not copy anything.
 */
#include "support/ProcessorFixture.h"

namespace
{
class ProcessorShellTest : public ::testing::Test
{
protected:
    ZestboxAudioProcessor processor;
};

// Builds a layout with exactly one input and one output bus, the shape the accepted cases share.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST_F (ProcessorShellTest, AnswersTheHostsFixedQueries)
{
    EXPECT_EQ (processor.getName(), "Zestbox");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    // This type name is also the root tag of the saved XML, so changing it changes the state
    // format.
    EXPECT_EQ (processor.parameters.state.getType().toString(), "ZestboxParams");
    // Hosts use "Effect Bypass" as their bypass button rather than adding a 39th parameter.
    EXPECT_EQ (processor.getParameters().size(), 38);
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBypassParameter()->getName (100), "Effect Bypass");
}

TEST_F (ProcessorShellTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* what;
        Set input, output;
        bool accepted;
    };
    // Matching sides are not enough, as 5.1 on both is refused, and neither is a supported set on
    // one side only.
    const Case cases[] = {
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "disabled both", Set::disabled(), Set::disabled(), false },
        { "5.1 both", Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted) << c.what;

    // Here the bus lists themselves are empty, unlike "disabled both", which has one bus on each
    // side without channels.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noBuses));
}

TEST_F (ProcessorShellTest, OffersOneUnnamedProgramThatChangesNothing)
{
    // Off its default of 8.5, so a program call that reset the parameters would show in the
    // snapshot.
    setRealValue (processor, "drive", 3.0f);
    const auto before = snapshotValues (processor);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    // Only program 0 exists, so 7 here and 2 below are out of range; they must give an empty name
    // and change nothing.
    EXPECT_TRUE (processor.getProgramName (7).isEmpty());
    processor.setCurrentProgram (2);
    processor.changeProgramName (0, "mine");

    EXPECT_EQ (snapshotValues (processor), before);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
}

TEST_F (ProcessorShellTest, BandSyncCopiesTheSingleSettingsIntoEveryBand)
{
    setRealValue (processor, "sauce", 3.0f);
    setRealValue (processor, "circuit", 2.0f);
    setRealValue (processor, "amount", 40.0f);
    setRealValue (processor, "drive", 13.3f);
    setRealValue (processor, "output", -4.5f);
    // Away from the defaults, which the bands share: a sync that skips one of them shows.
    setRealValue (processor, "warmth", 12.0f);
    setRealValue (processor, "brightness", 91.0f);
    setRealValue (processor, "thickness", 33.0f);
    // One band starts out different from the single setting, so the sync has to overwrite 90 with
    // 40.
    setRealValue (processor, "band1_amount", 90.0f);
    setRealValue (processor, "mix", 20.0f);

    processor.syncBandsFromSingle();

    // The eight shaping parameters, the ones that exist once globally and once for each band. Mix
    // is not among them.
    const char* copied[] = { "sauce", "circuit", "amount", "drive", "warmth", "brightness", "thickness", "output" };
    for (int band = 0; band < 3; ++band)
        for (const char* id : copied)
            EXPECT_FLOAT_EQ (realValue (processor, ZestboxAudioProcessor::bandId (band, id)), realValue (processor, id))
                << band << " " << id;

    // Nothing flows back, and the globals without band counterparts stay put.
    setRealValue (processor, "band0_amount", 10.0f);
    // Amount is still 40 after band 0 went to 10, so the copy is a one-time transfer and not a
    // link. Multiband still at 0 shows that syncing does not switch the mode.
    EXPECT_FLOAT_EQ (realValue (processor, "amount"), 40.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "mix"), 20.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "multiband"), 0.0f);
}

TEST_F (ProcessorShellTest, MultibandFromAutomationLeavesBandsAlone)
{
    setRealValue (processor, "amount", 40.0f);
    const auto before = snapshotValues (processor);
    setRealValue (processor, "multiband", 1.0f);

    auto after = snapshotValues (processor);
    // Undoes the one expected difference in the copy, so comparing the maps exposes every other
    // one.
    after["multiband"] = 0.0f;
    EXPECT_EQ (after, before);
    // The single sauce is 0 and band 1 starts at 1, so a sync triggered by the switch would have
    // turned this into 0.
    EXPECT_FLOAT_EQ (realValue (processor, "band1_sauce"), 1.0f);
}
