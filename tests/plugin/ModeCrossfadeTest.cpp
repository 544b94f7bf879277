// Switching Multiband crossfades between the two paths. A path coming back must start from rest,
// and what the colour meter compares the output with must follow the same crossfade.
#include "support/AudioFixture.h"

namespace
{
constexpr int kFadeSamples = (int) (0.01 * kTestSampleRate);

juce::AudioBuffer<float> silence (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    return buffer;
}
} // namespace

TEST (ModeCrossfadeTest, SingleBandComesBackFromRestWithNoOldAudio)
{
    AudioFixture fixture;
    auto& p = fixture.processor;

    // Loud through the switch to multiband, so the single-band path stops with its filters full,
    // then silence until multiband has rung out.
    fixture.processInBlocks (fixture.sine (4 * kTestBlockSize, 220.0, 0.9f), kTestBlockSize);
    setRealValue (p, "multiband", 1.0f);
    fixture.processInBlocks (fixture.sine (2 * kTestBlockSize, 220.0, 0.9f, 4 * kTestBlockSize), kTestBlockSize);
    const auto settled = fixture.processInBlocks (silence (96000), kTestBlockSize);
    ASSERT_EQ (settled.getMagnitude (settled.getNumSamples() - kTestBlockSize, kTestBlockSize), 0.0f)
        << "multiband rings out to exact silence";

    // Silence in, so whatever the returning path gives is left over from before.
    setRealValue (p, "multiband", 0.0f);
    const auto back = fixture.processInBlocks (silence (kFadeSamples + kTestBlockSize), kTestBlockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < back.getNumSamples(); ++i)
            ASSERT_EQ (back.getSample (c, i), 0.0f) << "channel " << c << ", sample " << i << " of the fade";
}

TEST (ModeCrossfadeTest, ColourMeterStaysAtRestWithMixZeroThroughTheSwitch)
{
    // With mix 0 the output is the dry signal of whichever path runs, blended as the paths are:
    // nothing was coloured, whatever the shares.
    constexpr int blockSize = 64; // several readings inside the fade
    for (const bool toMultiband : { true, false })
    {
        SCOPED_TRACE (toMultiband ? "multiband on" : "multiband off");
        AudioFixture fixture (2, blockSize);
        auto& p = fixture.processor;
        setRealValue (p, "mix", 0.0f);
        setRealValue (p, "multiband", toMultiband ? 0.0f : 1.0f);
        fixture.processor.prepareToPlay (kTestSampleRate, blockSize);

        const int switchAt = 8 * blockSize;
        static_assert (10 * blockSize > kFadeSamples);
        auto audio = fixture.sine (switchAt + 10 * blockSize, 220.0, 0.5f); // past the fade
        float highest = 0.0f;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            if (start == switchAt)
                setRealValue (p, "multiband", toMultiband ? 1.0f : 0.0f);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, blockSize);
            fixture.process (block);
            highest = std::max (highest, p.colourLevel.load());
        }
        EXPECT_LT (highest, 1.0e-4f);
    }
}
