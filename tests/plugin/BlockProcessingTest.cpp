/*
 * Runs the processor block by block and checks what must hold however the host calls it: finite
 * output, exact bypass, results that do not depend on how the signal is split, recovery from bad
 * samples, and a clean return from bypass. The parametrised suite runs its tests once per path,
 * with SetUp choosing the path before the body. Tests set parameters first, and prepare again
 * where a fade from the old values would spoil the comparison. Besides the audio they read what
 * the processor publishes: the two rings and colourLevel.
 */
#include "support/AudioFixture.h"

namespace
{
struct PathCase
{
    const char* name;
    bool multiband;
};

// GoogleTest finds this operator through the type's namespace and prints the path's name in
// failure messages; without it, it would print the raw bytes of the struct.
inline std::ostream& operator<< (std::ostream& out, const PathCase& c) { return out << c.name; }

const PathCase kPaths[] = { { "single", false }, { "multiband", true } };

class BlockProcessingTest : public ::testing::TestWithParam<PathCase>
{
protected:
    void SetUp() override { setRealValue (fixture.processor, "multiband", GetParam().multiband ? 1.0f : 0.0f); }

    AudioFixture fixture;
};

// Becomes the last part of the test name, as in
// Paths/BlockProcessingTest.EmptyBlockChangesNothing/single. GoogleTest requires these names to be
// unique and made of letters, digits and underscores, which also binds the names in kPaths.
std::string pathName (const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; }
} // namespace

TEST_P (BlockProcessingTest, ColoursAudibleButBoundedOutput)
{
    auto input = fixture.sine (4096);
    auto output = fixture.processInBlocks (input, kTestBlockSize);

    ASSERT_TRUE (allFinite (output));
    const float difference = maxDifference (input, output);
    EXPECT_GT (difference, 0.01f);
    EXPECT_LT (output.getMagnitude (0, output.getNumSamples()), 2.0f);
    // Above 0 shows that the block went through the colouring path: a bypassed block sets the
    // level to 0.
    EXPECT_GT (fixture.processor.colourLevel.load(), 0.0f);
}

TEST_P (BlockProcessingTest, BypassPassesTheDelayedInputBitForBitAndFeedsBothRings)
{
    setRealValue (fixture.processor, "bypass", 1.0f);
    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize); // started bypassed: no fade
    // A value other than 0, so that the 0 expected below can only come from the bypassed blocks.
    // It is set after prepareToPlay and before any audio.
    fixture.processor.colourLevel = 0.7f;
    auto input = fixture.sine (1000);
    auto output = fixture.processInBlocks (input, 300);

    EXPECT_EQ (maxDifference (delayedBy (input, ZestboxAudioProcessor::kLatencySamples), output), 0.0f);
    EXPECT_EQ (fixture.processor.colourLevel.load(), 0.0f);
    const auto in = fixture.drain (fixture.processor.inputRing);
    const auto out = fixture.drain (fixture.processor.outputRing);
    ASSERT_EQ (in.size(), 1000u);
    // The output buffer is late by the latency, but the rings are not: both are expected to hold
    // the undelayed average of the two channels, which the check of sample 10 pins down.
    EXPECT_EQ (in, out);
    EXPECT_FLOAT_EQ (in[10], (input.getSample (0, 10) + input.getSample (1, 10)) / 2.0f);
}

TEST_P (BlockProcessingTest, DryOnlySettingsGiveTheAlignedDryTimesOutputGain)
{
    setRealValue (fixture.processor, "output", 6.0f);
    setRealValue (fixture.processor, "mix", 0.0f);
    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
    auto input = fixture.sine (1024);
    auto output = fixture.processInBlocks (input, kTestBlockSize);

    // Single-band, the dry is the input delayed by the latency; multiband, it is the input as
    // the crossover passes it, which is what every band at amount 0 gives at full mix.
    auto expected = delayedBy (input, ZestboxAudioProcessor::kLatencySamples);
    if (GetParam().multiband)
    {
        // The reference keeps the default output gain. The 6 dB, a factor of about 1.995, is
        // applied to it afterwards, just as it is to the delayed input in the single-band case.
        AudioFixture bandsDry;
        setRealValue (bandsDry.processor, "multiband", 1.0f);
        setRealValue (bandsDry.processor, "mix", 100.0f);
        for (int band = 0; band < 3; ++band)
            setRealValue (bandsDry.processor, ZestboxAudioProcessor::bandId (band, "amount"), 0.0f);
        bandsDry.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
        expected = bandsDry.processInBlocks (input, kTestBlockSize);
    }
    expected.applyGain (std::pow (10.0f, 6.0f / 20.0f));
    EXPECT_LT (maxDifference (expected, output), 1.0e-6f);
}

TEST_P (BlockProcessingTest, SplittingABlockDoesNotChangeTheResult)
{
    // A second processor, because the first carries filter and delay state from its own run. The
    // 1280 samples make 10 blocks of 128 or 20 of 64, and any state tied to block boundaries would
    // break the exact equality.
    AudioFixture other;
    setRealValue (other.processor, "multiband", GetParam().multiband ? 1.0f : 0.0f);
    auto input = fixture.sine (1280, 440.0, 0.9f);

    const auto whole = fixture.processInBlocks (input, 128);
    const auto halves = other.processInBlocks (input, 64);
    EXPECT_EQ (maxDifference (whole, halves), 0.0f);
}

TEST_P (BlockProcessingTest, LongerBlocksThanPreparedAreProcessedInPreparedChunks)
{
    // Both are prepared for blocks of 64. The single call with 1000 samples has to be split inside
    // the processor into 15 chunks of 64 and one of 40, just as the reference receives them.
    AudioFixture small (2, 64);
    AudioFixture reference (2, 64);
    for (auto* f : { &small, &reference })
        setRealValue (f->processor, "multiband", GetParam().multiband ? 1.0f : 0.0f);
    auto input = small.sine (1000);

    const auto oneBlock = small.processInBlocks (input, 1000);
    const auto chunks = reference.processInBlocks (input, 64);
    EXPECT_EQ (maxDifference (oneBlock, chunks), 0.0f);
    // A count of 1000 shows that the chunks together fed the ring once per sample, with none lost
    // or repeated.
    EXPECT_EQ (small.drain (small.processor.outputRing).size(), 1000u);
}

TEST_P (BlockProcessingTest, RecoversFromNonFiniteInputByTheNextBlock)
{
    // Bad samples in the middle, and in the last samples, which the dry delay carries over.
    const auto poison = [this]
    {
        auto poisoned = fixture.sine (kTestBlockSize);
        poisoned.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
        poisoned.setSample (1, 200, std::numeric_limits<float>::infinity());
        // This sample and the one set below lie within the last six of the block, the length of
        // the dry delay, so they would come out at the start of the next block if they were stored
        // as they are.
        poisoned.setSample (0, kTestBlockSize - 1, -std::numeric_limits<float>::infinity());
        poisoned.setSample (1, kTestBlockSize - 3, std::numeric_limits<float>::quiet_NaN());
        fixture.process (poisoned);
    };
    poison();

    // The last argument is the sample the sine starts from, so its phase carries on from the
    // poisoned block.
    auto next = fixture.sine (4 * kTestBlockSize, 220.0, 0.5f, kTestBlockSize);
    auto output = fixture.processInBlocks (next, kTestBlockSize);
    EXPECT_TRUE (allFinite (output));
    // A NaN level fails this comparison as well, so it also shows that the bad block left nothing
    // behind in the level.
    EXPECT_LT (fixture.processor.colourLevel.load(), 1.0f);

    // Huge but finite input stays finite too.
    auto loud = fixture.sine (kTestBlockSize, 220.0, 3.0e38f);
    fixture.process (loud);
    // 3.0e38 is close to the largest float, about 3.4e38, so a gain above roughly 1.13 already
    // overflows to infinity. The ordinary block that follows must not inherit that through filters
    // or delay.
    auto after = fixture.processInBlocks (fixture.sine (kTestBlockSize), kTestBlockSize);
    EXPECT_TRUE (allFinite (after));

    // Bypassed, the input passes through the same delay.
    setRealValue (fixture.processor, "bypass", 1.0f);
    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize); // started bypassed: no fade
    poison();
    EXPECT_TRUE (allFinite (fixture.processInBlocks (fixture.sine (kTestBlockSize), kTestBlockSize)));
}

TEST_P (BlockProcessingTest, EmptyBlockChangesNothing)
{
    // An average over no samples would be 0 / 0, so the level must be left as it was, not
    // recomputed; 0.25 makes any write visible.
    fixture.processor.colourLevel = 0.25f;
    juce::AudioBuffer<float> empty (2, 0);
    fixture.process (empty);
    EXPECT_EQ (fixture.processor.colourLevel.load(), 0.25f);
    EXPECT_EQ (fixture.processor.inputRing.pending(), 0);
    EXPECT_EQ (fixture.processor.outputRing.pending(), 0);
}

// Coming back from a full bypass, nothing the paths held from before it is heard: the return
// steps no more than the signal itself does.
TEST_P (BlockProcessingTest, ReturnFromAFullBypassHasNoStep)
{
    // Covers all channels. The first step measured is the one from sample from to from + 1, so
    // from itself is never compared with an earlier sample.
    const auto largestStep = [] (const juce::AudioBuffer<float>& buffer, int from)
    {
        float largest = 0.0f;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = from + 1; i < buffer.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (buffer.getSample (c, i) - buffer.getSample (c, i - 1)));
        return largest;
    };
    setRealValue (fixture.processor, "drive", 18.0f);
    // The reference gets only the quiet audio, with the same path and drive, so its steps are
    // those of the signal alone, with no trace of the loud part or of a bypass.
    AudioFixture neverBypassed;
    setRealValue (neverBypassed.processor, "multiband", GetParam().multiband ? 1.0f : 0.0f);
    setRealValue (neverBypassed.processor, "drive", 18.0f);

    // Loud high audio before the bypass, quiet low audio from it on.
    fixture.processInBlocks (fixture.sine (4096, 3000.0, 0.9f), kTestBlockSize);
    setRealValue (fixture.processor, "bypass", 1.0f);
    const auto quiet = fixture.sine (48000, 100.0, 0.3f);
    juce::AudioBuffer<float> during (2, 4096), after (2, 48000 - 4096);
    for (int c = 0; c < 2; ++c)
    {
        during.copyFrom (c, 0, quiet, c, 0, 4096);
        after.copyFrom (c, 0, quiet, c, 4096, after.getNumSamples());
    }
    // 4096 samples are far longer than the fade of a hundredth of a second, so the bypass is
    // complete before it is switched off again.
    fixture.processInBlocks (during, kTestBlockSize);
    setRealValue (fixture.processor, "bypass", 0.0f);
    const auto returned = fixture.processInBlocks (after, kTestBlockSize);

    neverBypassed.processInBlocks (during, kTestBlockSize);
    const auto steady = neverBypassed.processInBlocks (after, kTestBlockSize);
    // The reference is measured from sample 2048, once it is steady, while the returned signal is
    // measured from its first sample, where the fade back happens. The factor 1.1 allows for the
    // small change of slope a fade adds.
    const float own = largestStep (steady, 2048);
    EXPECT_LE (largestStep (returned, 0), 1.1f * own) << "the signal's own largest step is " << own;
}

// Silence after a full bypass stays silence when the bypass ends: the paths start from rest,
// not from the filters and oversampler they held when the bypass began (the fade alone would
// let that old audio through at up to -30 dBFS).
TEST_P (BlockProcessingTest, ReturnFromAFullBypassInSilenceIsExactlySilent)
{
    auto& p = fixture.processor;
    const auto silence = [] (int numSamples) {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        return buffer;
    };
    // A hundredth of a second, the length of the bypass fade. It has to follow the processor's own
    // fade, since it decides how much of the return is checked below.
    constexpr int kFadeSamples = (int) (0.01 * kTestSampleRate);

    // Loud through the bypass fade, so the paths stop with their filters full, then silence
    // until whatever keeps running in bypass has rung out.
    fixture.processInBlocks (fixture.sine (4 * kTestBlockSize, 220.0, 0.9f), kTestBlockSize);
    setRealValue (p, "bypass", 1.0f);
    // Starts at sample 4 * kTestBlockSize, so the sine runs on without a jump and the paths are
    // still fed loud audio while they fade out.
    fixture.processInBlocks (fixture.sine (2 * kTestBlockSize, 220.0, 0.9f, 4 * kTestBlockSize), kTestBlockSize);
    const auto settled = fixture.processInBlocks (silence (96000), kTestBlockSize);
    // A precondition, hence ASSERT: if the last block before the return were not exactly zero, a
    // sound found afterwards could be leftover ringing and would say nothing about the paths'
    // state.
    ASSERT_EQ (settled.getMagnitude (settled.getNumSamples() - kTestBlockSize, kTestBlockSize), 0.0f);

    setRealValue (p, "bypass", 0.0f);
    const auto back = fixture.processInBlocks (silence (kFadeSamples + kTestBlockSize), kTestBlockSize);
    // The stretch covers the whole fade and one more block. ASSERT stops at the first sample that
    // is not zero, which tells where the old state came through.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < back.getNumSamples(); ++i)
            ASSERT_EQ (back.getSample (c, i), 0.0f) << "channel " << c << ", sample " << i << " after the bypass";
}

INSTANTIATE_TEST_SUITE_P (Paths, BlockProcessingTest, ::testing::ValuesIn (kPaths), pathName);

TEST (SingleBandTest, FullMixWithZeroAmountIsDry)
{
    AudioFixture fixture;
    setRealValue (fixture.processor, "mix", 100.0f);
    // Mix and amount multiply, so 1.0 * 0 leaves no shaped signal even at full mix, and the output
    // is the delayed input times 10^(-3 / 20), about 0.708.
    setRealValue (fixture.processor, "amount", 0.0f);
    setRealValue (fixture.processor, "output", -3.0f);
    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
    auto input = fixture.sine (1024);
    auto output = fixture.processInBlocks (input, kTestBlockSize);
    auto expected = delayedBy (input, ZestboxAudioProcessor::kLatencySamples);
    expected.applyGain (std::pow (10.0f, -3.0f / 20.0f));
    EXPECT_LT (maxDifference (expected, output), 1.0e-6f);
}

TEST (MultibandTest, BandAmountsReplaceTheGlobalAmount)
{
    AudioFixture fixture;
    setRealValue (fixture.processor, "multiband", 1.0f);
    setRealValue (fixture.processor, "mix", 100.0f);
    // Set to full on purpose: if the multiband path used the global amount, the output would be
    // fully shaped in spite of the zeros given to the bands.
    setRealValue (fixture.processor, "amount", 100.0f);
    for (int band = 0; band < 3; ++band)
        setRealValue (fixture.processor, ZestboxAudioProcessor::bandId (band, "amount"), 0.0f);

    // With no wet share the output is the band sum, which is flat for well-spaced corners.
    auto input = fixture.sine (8192, 1000.0, 0.5f);
    auto output = fixture.processInBlocks (input, kTestBlockSize);
    // The level is compared, not the samples, because the crossover shifts the phase. The first
    // 4096 samples are left for the filters to settle, and 0.01 on an RMS of about 0.354 is
    // roughly a quarter of a dB.
    EXPECT_NEAR (output.getRMSLevel (0, 4096, 4096), input.getRMSLevel (0, 4096, 4096), 0.01f);
}

TEST (MonoBusTest, MonoInputFeedsRingsAndBothBandStatesAlike)
{
    AudioFixture mono (1);
    setRealValue (mono.processor, "multiband", 1.0f);
    auto input = mono.sine (2048);
    auto output = mono.processInBlocks (input, kTestBlockSize);
    EXPECT_TRUE (allFinite (output));

    const auto in = mono.drain (mono.processor.inputRing);
    ASSERT_EQ (in.size(), 2048u);
    // With one channel the ring holds the samples themselves; halving them as in the stereo
    // average would fail here.
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (in[(size_t) i], input.getSample (0, i));

    // The same signal reached both channels of the stereo band engine: a stereo run of the same
    // mono signal on both channels gives the same first channel.
    AudioFixture stereo;
    setRealValue (stereo.processor, "multiband", 1.0f);
    juce::AudioBuffer<float> dual (2, 2048);
    dual.copyFrom (0, 0, input, 0, 0, 2048);
    dual.copyFrom (1, 0, input, 0, 0, 2048);
    auto dualOutput = stereo.processInBlocks (dual, kTestBlockSize);
    // Wraps only the first channel of dualOutput, without copying, so that both sides of the
    // comparison have one channel.
    EXPECT_EQ (maxDifference (output, juce::AudioBuffer<float> (dualOutput.getArrayOfWritePointers(), 1, 2048)), 0.0f);
}

TEST (ColourLevelTest, SaturatesAtOne)
{
    AudioFixture fixture;
    setRealValue (fixture.processor, "mix", 0.0f);
    setRealValue (fixture.processor, "output", 12.0f); // out - dry = 2.98 x dry
    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
    // The sine has an RMS of about 0.354, so twice the RMS of the change would be 2 * 2.98 *
    // 0.354, about 2.1, well above the limit of 1.
    auto input = fixture.sine (kTestBlockSize, 220.0, 0.5f);
    fixture.process (input);
    EXPECT_EQ (fixture.processor.colourLevel.load(), 1.0f);
}

TEST (ColourLevelTest, IsTwiceTheRmsOfWhatTheSauceChanged)
{
    // With mix 0 the output is the delayed input times the output gain g, so out - dry is
    // (g - 1) times the input: steady levels make the RMS exact.
    struct Case
    {
        const char* what;
        int channels;
        float left, right, outputDb;
    };
    // Expected levels are about 0.199, 0.223 and 0.165, all below the limit of 1. In the second
    // case the signs differ: averaging the channels before squaring would give 0.1 instead of the
    // true RMS of 0.224.
    const Case cases[] = {
        { "stereo, +6 dB", 2, 0.1f, 0.1f, 6.0f },
        { "stereo, channels apart, -6 dB", 2, 0.1f, -0.3f, -6.0f },
        { "mono, +3 dB", 1, 0.2f, 0.0f, 3.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioFixture fixture (c.channels);
        setRealValue (fixture.processor, "mix", 0.0f);
        setRealValue (fixture.processor, "output", c.outputDb);
        fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);

        juce::AudioBuffer<float> steady (c.channels, kTestBlockSize);
        for (int block = 0; block < 2; ++block) // the second block is past the latency's silence
        {
            // Filled again for each block, because process overwrites the buffer with its output.
            for (int ch = 0; ch < c.channels; ++ch)
                juce::FloatVectorOperations::fill (steady.getWritePointer (ch), ch == 0 ? c.left : c.right, kTestBlockSize);
            fixture.process (steady);
        }

        const double g = std::pow (10.0, c.outputDb / 20.0);
        // The squares are averaged over the channels in use, so a mono signal is not halved by a
        // silent second channel.
        const double meanSquare = c.channels == 2 ? (c.left * c.left + c.right * c.right) / 2.0 : c.left * c.left;
        EXPECT_NEAR (fixture.processor.colourLevel.load(), 2.0 * std::abs (g - 1.0) * std::sqrt (meanSquare), 1.0e-5);
    }
}

TEST (PreparationTest, LatencyIsKnownBeforePreparationAndNeverChanges)
{
    // Counts only notifications that flag a latency change, since the same callback also reports
    // other kinds of change.
    struct LatencyCounter : juce::AudioProcessorListener
    {
        int reports = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            reports += details.latencyChanged ? 1 : 0;
        }
    } counter;

    // Six samples at any rate: the oversampler's delay measured across the audio band. Some
    // hosts ask at insert, before preparing, to set up their delay compensation.
    ZestboxAudioProcessor processor;
    EXPECT_EQ (processor.getLatencySamples(), 6);

    processor.addListener (&counter);
    // Two rates and two block sizes, then a processed block: none of these steps may report a new
    // latency to the host.
    processor.prepareToPlay (kTestSampleRate, 256);
    processor.prepareToPlay (96000.0, 512);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.removeListener (&counter);

    EXPECT_EQ (processor.getLatencySamples(), 6);
    EXPECT_EQ (counter.reports, 0);
}

TEST (PreparationTest, ABufferWithoutChannelsIsLeftAlone)
{
    for (const bool multiband : { false, true })
    {
        AudioFixture fixture;
        setRealValue (fixture.processor, "multiband", multiband ? 1.0f : 0.0f);
        // Has a length of 256 but no channel to read, so an average over the channels would divide
        // by zero. Nothing may reach the rings.
        juce::AudioBuffer<float> noChannels (0, 256);
        fixture.process (noChannels);
        EXPECT_EQ (fixture.processor.inputRing.pending(), 0);

        // The next ordinary block is processed as usual.
        auto input = fixture.sine (256);
        fixture.process (input);
        EXPECT_TRUE (allFinite (input));
        // Exactly 256 shows that the output ring holds the ordinary block and nothing from the one
        // before it.
        EXPECT_EQ (fixture.processor.outputRing.pending(), 256);
    }
}

TEST (PreparationTest, BadRatesAndSizesFallBackSafely)
{
    struct Case
    {
        const char* what;
        double rate;
        int blockSize;
    };
    const Case cases[] = {
        { "rate 0", 0.0, 256 },
        { "rate NaN", std::numeric_limits<double>::quiet_NaN(), 256 },
        { "negative rate", -44100.0, 256 },
        { "block 0", 48000.0, 0 },
        { "block -5", 48000.0, -5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ZestboxAudioProcessor processor;
        processor.prepareToPlay (c.rate, c.blockSize);
        // The rate is kept as the host gave it, even when it is unusable, so fallback values must
        // live elsewhere. NaN is not equal to itself, hence the separate check.
        EXPECT_TRUE (processor.hostSampleRate == c.rate || (std::isnan (c.rate) && std::isnan (processor.hostSampleRate)));

        // 300 samples are more than any of the prepared sizes, including 0 and -5, so the block
        // also has to be split using a usable chunk size.
        juce::AudioBuffer<float> buffer (2, 300);
        for (int i = 0; i < 300; ++i)
            buffer.setSample (0, i, std::sin ((float) i * 0.05f)), buffer.setSample (1, i, 0.3f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (allFinite (buffer));
    }
}

TEST (PreparationTest, EmptiesTheRingsButKeepsTheColourLevel)
{
    AudioFixture fixture;
    auto input = fixture.sine (1024);
    fixture.process (input);
    const float level = fixture.processor.colourLevel.load();
    // Makes sure there is something to empty; with rings already empty the checks after
    // preparation would prove nothing.
    ASSERT_GT (fixture.processor.inputRing.pending(), 0);

    fixture.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
    EXPECT_EQ (fixture.processor.inputRing.pending(), 0);
    EXPECT_EQ (fixture.processor.outputRing.pending(), 0);
    EXPECT_EQ (fixture.processor.colourLevel.load(), level);
}
