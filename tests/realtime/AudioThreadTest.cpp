/*
 * Runs processBlock() 40 times per path case and fails if the calling thread allocates or locks
 * inside any of those calls. The bus layout, starting parameters and prepareToPlay() come first.
 * Each round then fills a block with noise, sets parameters and only after that opens a
 * ScopedRealtimeWatch, so the work of setting up is not counted. The counts are summed over the
 * rounds and checked once at the end.
 */
#include "realtime/RealtimeWatch.h"
#include "support/ProcessorFixture.h"

#include <random>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kPreparedBlockSize = 256;

struct PathCase
{
    const char* name;
    bool multiband;
    bool bypass;
    int channels;
    bool automate = false; // bypass, gains, mix, drive and tone change every block, so fades and glides run
};

// gtest prints the parameter through this, so a failing case shows its name instead of raw bytes.
inline std::ostream& operator<< (std::ostream& out, const PathCase& c) { return out << c.name; }

class AudioThreadTest : public ::testing::TestWithParam<PathCase>
{
};
} // namespace

TEST_P (AudioThreadTest, ProcessBlockNeitherAllocatesNorLocks)
{
    const auto& path = GetParam();
    ZestboxAudioProcessor processor;
    const auto set = path.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (processor.setBusesLayout (layout));

    setRealValue (processor, "multiband", path.multiband ? 1.0f : 0.0f);
    setRealValue (processor, "bypass", path.bypass ? 1.0f : 0.0f);
    processor.prepareToPlay (kSampleRate, kPreparedBlockSize);

    // Blocks of varying size up to the prepared maximum and beyond it.
    const int sizes[] = { 1, 17, 64, kPreparedBlockSize - 1, kPreparedBlockSize, kPreparedBlockSize + 1, 3 * kPreparedBlockSize + 5 };
    // Room for 4 * 256 = 1024 samples, enough for the longest block of 3 * 256 + 5 = 773.
    juce::AudioBuffer<float> buffer (path.channels, 4 * kPreparedBlockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    long allocations = 0, locks = 0;
    for (int round = 0; round < 40; ++round)
    {
        const int n = sizes[(size_t) round % std::size (sizes)];
        // Refers to the first n samples of buffer without copying them, so each round overwrites
        // the same memory.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), path.channels, n);
        for (int c = 0; c < path.channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, noise (random));

        // Every sauce and circuit runs at least once, in both paths.
        setRealValue (processor, "sauce", (float) (round % 5));
        setRealValue (processor, "circuit", (float) (round % 3));
        // The shift by 2 keeps this value different from "sauce" in every round: round 4 gives 4
        // there and 1 here.
        setRealValue (processor, "band1_sauce", (float) ((round + 2) % 5));
        if (path.automate)
        {
            // Periods of 3 and 5 rounds bring up all four on/off pairs: rounds 0, 3, 5 and 6 give
            // bypass/multiband 0/0, 1/0, 1/1 and 0/1.
            setRealValue (processor, "bypass", (float) ((round / 3) % 2));
            setRealValue (processor, "multiband", (float) ((round / 5) % 2));
            for (const char* id : { "output", "input_gain", "band2_output" })
                setRealValue (processor, id, (float) (round % 7) - 3.0f);
            for (const char* id : { "mix", "amount", "band0_amount", "warmth", "band1_thickness" })
                setRealValue (processor, id, (float) (round % 4) * 30.0f);
            for (const char* id : { "drive", "band2_drive" })
                setRealValue (processor, id, (float) (round % 5) * 6.0f);
        }

        // Must come after the block and parameters are ready, and the counts must be read before
        // the next round's watch zeroes them.
        ScopedRealtimeWatch watch;
        processor.processBlock (block, midi);
        allocations += watch.allocations();
        locks += watch.locks();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

INSTANTIATE_TEST_SUITE_P (Paths, AudioThreadTest,
                          ::testing::Values (PathCase { "single_stereo", false, false, 2 },
                                             PathCase { "multiband_stereo", true, false, 2 },
                                             PathCase { "bypass_stereo", false, true, 2 },
                                             PathCase { "single_mono", false, false, 1 },
                                             PathCase { "multiband_mono", true, false, 1 },
                                             PathCase { "automated_stereo", false, false, 2, true }),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
