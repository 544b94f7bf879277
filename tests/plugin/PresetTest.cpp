/*
 * Checks the built-in presets: their names, the values they write and the order in which listeners
 * hear of the writes. Presets are addressed by sauce and index, and a prefix selects the target,
 * with an empty one meaning the global parameters and "band1_" a single band. Several tests take a
 * snapshot of all values, apply a preset, edit the expected entries in the copy and compare the
 * complete maps, so an extra write fails as surely as a missing one.
 */
#include "support/ProcessorFixture.h"

namespace
{
class PresetTest : public ::testing::Test
{
protected:
    ZestboxAudioProcessor processor;
};

/** Records which parameters notify listeners, in order. */
struct ChangeRecorder : juce::AudioProcessorListener
{
    juce::StringArray changed;
    // The callback only delivers an index, so the identifier is looked up to make the recorded
    // order readable. The value is ignored: only the fact and order of the notification count.
    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        changed.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index])->paramID);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST_F (PresetTest, NamesFollowSauceAndIndex)
{
    struct Case
    {
        int sauce, index;
        const char* preset;
        const char* circuit;
    };
    // The circuit belongs to the sauce as well as the index: at index 2, sauce 0 and sauce 3 name
    // different circuits.
    const Case cases[] = {
        { 0, 0, "经典", "电子管" },  { 0, 2, "微甜", "晶体管" },   { 1, 0, "呛鼻", "FET" },
        { 1, 2, "蜂蜜芥末", "电子管" }, { 2, 1, "轻盈", "光学" }, { 3, 1, "甜辣", "Lo-Fi" },
        { 3, 2, "炭烤", "比特破碎" }, { 4, 1, "中辣", "Fuzz" },    { 4, 2, "特辣", "电子管" },
    };
    for (const auto& c : cases)
    {
        // The expected names hold characters beyond ASCII, so they must be decoded as UTF-8
        // explicitly.
        EXPECT_EQ (ZestboxAudioProcessor::presetName (c.sauce, c.index), juce::String::fromUTF8 (c.preset));
        EXPECT_EQ (ZestboxAudioProcessor::circuitName (c.sauce, c.index), juce::String::fromUTF8 (c.circuit));
    }
    // Out-of-range indices never read outside the tables.
    EXPECT_TRUE (ZestboxAudioProcessor::presetName (5, 0).isEmpty());
    // Valid sauces are 0 to 4 and valid indices 0 to 2, so 5, 3 and -1 each lie just outside.
    EXPECT_TRUE (ZestboxAudioProcessor::circuitName (0, 3).isEmpty());
    EXPECT_TRUE (ZestboxAudioProcessor::circuitName (-1, 0).isEmpty());
}

TEST_F (PresetTest, FirstKetchupPresetIsTheDefaultState)
{
    // Taken before the changes below, which move three parameters away so that a preset that
    // writes nothing cannot pass.
    const auto defaults = snapshotValues (processor);
    setRealValue (processor, "amount", 1.0f);
    setRealValue (processor, "circuit", 2.0f);
    setRealValue (processor, "mix", 5.0f);

    processor.applyPresetWithPrefix (0, 0, {});
    EXPECT_EQ (snapshotValues (processor), defaults);
}

TEST_F (PresetTest, SinglePresetWritesGlobalsOnly)
{
    // A preset does not write the sauce. Input gain and crossover are moved off their defaults
    // too, so a preset that reset them would show.
    setRealValue (processor, "sauce", 4.0f);
    setRealValue (processor, "input_gain", 3.0f);
    setRealValue (processor, "xover_lo", 300.0f);
    auto expected = snapshotValues (processor);

    processor.applyPresetWithPrefix (4, 2, {});

    expected["amount"] = 90.0f;
    expected["drive"] = 20.0f;
    expected["warmth"] = 40.0f;
    expected["brightness"] = 55.0f;
    expected["thickness"] = 70.0f;
    expected["output"] = -3.0f;
    expected["circuit"] = 1.0f;
    expected["mix"] = 95.0f;
    EXPECT_EQ (snapshotValues (processor), expected);
}

TEST_F (PresetTest, BandPresetWritesThatBandOnlyAndNeverMix)
{
    setRealValue (processor, "band1_sauce", 3.0f);
    auto expected = snapshotValues (processor);

    // The row for sauce 3, preset 2 also holds a mix of 90, but mix has no band counterpart. It is
    // absent from the expected edits below, so the global mix must stay as it was.
    processor.applyPresetWithPrefix (3, 2, ZestboxAudioProcessor::bandId (1, ""));

    expected["band1_amount"] = 85.0f;
    expected["band1_drive"] = 16.0f;
    expected["band1_warmth"] = 85.0f;
    expected["band1_brightness"] = 30.0f;
    expected["band1_thickness"] = 90.0f;
    expected["band1_output"] = -2.0f;
    expected["band1_circuit"] = 1.0f;
    EXPECT_EQ (snapshotValues (processor), expected);
}

TEST_F (PresetTest, OutOfRangeIndicesOrUnknownPrefixChangeNothing)
{
    const auto before = snapshotValues (processor);
    processor.applyPresetWithPrefix (5, 0, {});
    processor.applyPresetWithPrefix (0, 3, {});
    // These two prefixes are valid, so the index alone must cause the refusal.
    processor.applyPresetWithPrefix (-1, 0, "band0_");
    processor.applyPresetWithPrefix (0, -1, "band2_");
    EXPECT_EQ (snapshotValues (processor), before);

    // Unknown identifiers are skipped silently; only "mix" exists without the prefix.
    processor.applyPresetWithPrefix (1, 0, "band9_");
    EXPECT_EQ (snapshotValues (processor), before);
}

TEST_F (PresetTest, ListenersSeeTheWritesInOrder)
{
    ChangeRecorder recorder;
    processor.addListener (&recorder);
    processor.applyPresetWithPrefix (2, 2, {});
    processor.applyPresetWithPrefix (2, 2, "band0_");
    // The recorder is a local while the processor belongs to the fixture and outlives it, so it
    // has to be detached before the test ends.
    processor.removeListener (&recorder);

    // Eight writes for the globals, then seven for the band, which has no mix. Unchanged values
    // are announced too: this preset's output 0 and mix 75 equal the defaults, yet both are
    // listed.
    const juce::StringArray expected { "amount", "drive", "warmth", "brightness", "thickness", "output", "mix", "circuit",
                                       "band0_amount", "band0_drive", "band0_warmth", "band0_brightness",
                                       "band0_thickness", "band0_output", "band0_circuit" };
    EXPECT_EQ (recorder.changed, expected);
}

TEST_F (PresetTest, EveryRowWritesItsValues)
{
    struct Row
    {
        int sauce, preset;
        // The order of these fields is the column order of the table below, where circuit stands
        // before mix. Circuit is a choice index kept as a float, so it can be compared like the
        // others.
        float amount, drive, warmth, brightness, thickness, output, circuit, mix;
    };
    const Row rows[] = {
        { 0, 0, 62, 8.5f, 70, 55, 68, 0, 0, 75 },  { 0, 1, 80, 12, 80, 40, 85, 0, 0, 85 },
        { 0, 2, 45, 5, 65, 70, 50, 0, 1, 70 },     { 1, 0, 70, 14, 30, 85, 40, 1, 0, 80 },
        { 1, 1, 50, 8, 40, 80, 45, 0, 0, 75 },     { 1, 2, 60, 10, 55, 65, 60, 1, 1, 80 },
        { 2, 0, 48, 5, 65, 45, 72, 0, 0, 70 },     { 2, 1, 35, 3, 60, 55, 55, 0, 0, 60 },
        { 2, 2, 60, 8, 55, 50, 75, 0, 2, 75 },     { 3, 0, 70, 12, 78, 35, 80, -1, 0, 85 },
        { 3, 1, 65, 10, 70, 45, 70, 0, 0, 80 },    { 3, 2, 85, 16, 85, 30, 90, -2, 1, 90 },
        { 4, 0, 60, 8, 40, 60, 50, -1, 0, 80 },    { 4, 1, 75, 14.5f, 50, 60, 65, -2, 0, 90 },
        { 4, 2, 90, 20, 40, 55, 70, -3, 1, 95 },
    };
    // All 15 rows run on the same processor, so each preset must overwrite what the one before it
    // left behind.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.sauce) + "/" + juce::String (row.preset));
        processor.applyPresetWithPrefix (row.sauce, row.preset, {});
        const std::pair<const char*, float> expected[] = {
            { "amount", row.amount },       { "drive", row.drive },         { "warmth", row.warmth },
            { "brightness", row.brightness }, { "thickness", row.thickness }, { "output", row.output },
            { "circuit", row.circuit },     { "mix", row.mix },
        };
        for (const auto& [id, value] : expected)
            EXPECT_FLOAT_EQ (realValue (processor, id), value) << id;
    }
}
