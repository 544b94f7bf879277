// Gain glides and the bypass crossfade, sample by sample: each starts at the first sample of the
// block that brings the change and runs in a straight line for 10 ms, whatever the sample rate
// and however the blocks fall.
#include "support/AudioFixture.h"

namespace
{
constexpr float kDc = 0.5f;
constexpr double kRampSeconds = 0.01;

float gainOf (float decibels) { return std::pow (10.0f, decibels / 20.0f); }
} // namespace

TEST (GlideTimingTest, GlidesAndBypassFadeStartAtTheBlockAndLastTenMilliseconds)
{
    // With mix 0 the output is the delayed input times the output gain, and bypass fades it to
    // the delayed input: their ratio follows the glide exactly.
    struct Case
    {
        const char* what;
        const char* id;
        float before, after;
        float ratioBefore, ratioAfter; // output over delayed input
        double rate;
        int blockSize;
    };
    const Case cases[] = {
        { "output +6 to -6 dB, 48 kHz, blocks of 64", "output", 6.0f, -6.0f, gainOf (6.0f), gainOf (-6.0f), 48000.0, 64 },
        { "output -6 to +12 dB, 44.1 kHz, blocks of 100", "output", -6.0f, 12.0f, gainOf (-6.0f), gainOf (12.0f), 44100.0, 100 },
        { "output +6 to -6 dB, 96 kHz, blocks of 512", "output", 6.0f, -6.0f, gainOf (6.0f), gainOf (-6.0f), 96000.0, 512 },
        { "bypass on at +6 dB, 48 kHz, blocks of 64", "bypass", 0.0f, 1.0f, gainOf (6.0f), 1.0f, 48000.0, 64 },
        { "bypass off at +6 dB, 44.1 kHz, blocks of 128", "bypass", 1.0f, 0.0f, 1.0f, gainOf (6.0f), 44100.0, 128 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioFixture fixture;
        auto& p = fixture.processor;
        setRealValue (p, "mix", 0.0f);
        setRealValue (p, "output", 6.0f);
        setRealValue (p, c.id, c.before);
        p.prepareToPlay (c.rate, c.blockSize);

        const int switchAt = 8 * c.blockSize;
        const int rampLength = (int) (kRampSeconds * c.rate);
        const int length = switchAt + rampLength + 4 * c.blockSize;
        juce::AudioBuffer<float> output (2, length);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (output.getWritePointer (ch), kDc, length);
        for (int start = 0; start < length; start += c.blockSize)
        {
            if (start == switchAt)
                setRealValue (p, c.id, c.after);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, std::min (c.blockSize, length - start));
            fixture.process (block);
        }

        // The first sample of the change's block has taken the first step of the glide.
        float worst = 0.0f;
        int worstAt = 0;
        for (int i = switchAt - c.blockSize; i < length; ++i)
        {
            const float progress = juce::jlimit (0.0f, 1.0f, (float) (i - switchAt + 1) / (float) rampLength);
            const float expected = c.ratioBefore + (c.ratioAfter - c.ratioBefore) * progress;
            for (int ch = 0; ch < 2; ++ch)
            {
                const float error = std::abs (output.getSample (ch, i) / kDc - expected);
                if (error > worst)
                    worst = error, worstAt = i;
            }
        }
        // A glide one sample late is off by a whole step, at least 1e-3 here.
        EXPECT_LT (worst, 1.0e-4f) << "at sample " << worstAt - switchAt << " of the glide";
    }
}

// A host may set parameters between preparing the processor and its first block (the VST3 and
// Standalone wrappers pass values on when the first block comes): they count from the first
// sample, as values set before preparation do, with no glide from what preparation saw.
TEST (GlideTimingTest, ValuesSetBeforeTheFirstBlockCountFromItsFirstSample)
{
    for (const float bypass : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bypass != 0.0f ? "bypassed" : "running");
        const std::map<juce::String, float> settings { { "sauce", 3.0f }, { "drive", 14.0f }, { "mix", 60.0f },
                                                       { "output", -2.0f }, { "multiband", 1.0f }, { "bypass", bypass } };
        AudioFixture before, after;
        for (const auto& [id, value] : settings)
            setRealValue (before.processor, id, value);
        before.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
        after.processor.prepareToPlay (kTestSampleRate, kTestBlockSize);
        for (const auto& [id, value] : settings)
            setRealValue (after.processor, id, value);

        const auto input = before.sine (2048);
        EXPECT_EQ (maxDifference (before.processInBlocks (input, kTestBlockSize), after.processInBlocks (input, kTestBlockSize)), 0.0f);
    }
}
