// Our two-channel vector oversampler against the framework's polyphase IIR oversampler that it
// replaces: the same coefficients and the same float operations must give the same numbers.

#include "engine/PolyphaseOversampler.h"
#include "processor/HalfBandDesign.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
constexpr int kMaxBlock = 512;
constexpr int kStages = 4;
constexpr float kMaxDifference = 1.0e-6f;

struct ChannelCase
{
    const char* name;
    int channels;
};

std::ostream& operator<< (std::ostream& out, const ChannelCase& c) { return out << c.name; }

class PolyphaseOversamplerTest : public ::testing::TestWithParam<ChannelCase>
{
protected:
    void SetUp() override
    {
        ours.prepare (designHalfBandStages (kStages), kMaxBlock);
        theirs.initProcessing (kMaxBlock);
    }

    /** Music-like input with loud and near-silent stretches (the filters' snap to zero). */
    void fill (juce::AudioBuffer<float>& buffer, int start)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const double t = start + i;
                const double level = ((start + i) / 3000) % 3 == 2 ? 1.0e-9 : 0.8;
                buffer.setSample (c, i, (float) (level * (std::sin (0.031 * t + c) + 0.3 * std::sin (0.9 * t))));
            }
    }

    sauce::PolyphaseOversampler ours;
    juce::dsp::Oversampling<float> theirs { 2, kStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                            true, false };
};

TEST_P (PolyphaseOversamplerTest, MatchesTheFrameworkUpAndRoundTrip)
{
    const int channels = GetParam().channels;
    float largestUp = 0.0f, largestDown = 0.0f;
    int start = 0;
    // Uneven block sizes, a reset half-way, and a nonlinearity between up and down.
    for (int block = 0, size = 1; block < 200; ++block, size = size * 7 % kMaxBlock + 1)
    {
        if (block == 100)
        {
            ours.reset();
            theirs.reset();
        }
        juce::AudioBuffer<float> a (channels, size), b (channels, size);
        fill (a, start);
        b.makeCopyOf (a);
        start += size;

        juce::dsp::AudioBlock<float> theirBlock (b);
        auto theirUp = theirs.processSamplesUp (theirBlock);
        auto* const* ourUp = ours.processUp (a.getArrayOfReadPointers(), channels, size);
        const int upLength = size * ours.getFactor();
        ASSERT_EQ ((size_t) upLength, theirUp.getNumSamples());
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < upLength; ++i)
            {
                largestUp = std::max (largestUp, std::fabs (ourUp[c][i] - theirUp.getSample (c, i)));
                ourUp[c][i] = std::tanh (3.0f * ourUp[c][i]);
                theirUp.setSample (c, i, std::tanh (3.0f * theirUp.getSample (c, i)));
            }

        ours.processDown (a.getArrayOfWritePointers(), channels, size);
        theirs.processSamplesDown (theirBlock);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < size; ++i)
                largestDown = std::max (largestDown, std::fabs (a.getSample (c, i) - b.getSample (c, i)));
    }
    EXPECT_LE (largestUp, kMaxDifference);
    EXPECT_LE (largestDown, kMaxDifference);
}

TEST_P (PolyphaseOversamplerTest, FallsToExactZeroSoonAfterSilence)
{
    // The filters' states snap to zero once they are within 1e-8, so a few blocks after the
    // input stops, both rates are exact silence. Without the snap, and without the processor's
    // flush-to-zero mode (not set here), the decay would ring on in denormals for good.
    constexpr int silentBlocks = 6; // 3072 samples; the output is zero from the fourth silent block on
    const int channels = GetParam().channels;
    juce::AudioBuffer<float> block (channels, kMaxBlock);
    float upPeak = 0.0f;
    const auto roundTrip = [&]
    {
        auto* const* up = ours.processUp (block.getArrayOfReadPointers(), channels, kMaxBlock);
        upPeak = 0.0f;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < kMaxBlock * ours.getFactor(); ++i)
                upPeak = std::max (upPeak, std::fabs (up[c][i]));
        ours.processDown (block.getArrayOfWritePointers(), channels, kMaxBlock);
    };

    for (int b = 0; b < 4; ++b)
    {
        fill (block, b * kMaxBlock);
        roundTrip();
    }
    for (int b = 0; b <= silentBlocks; ++b)
    {
        block.clear();
        roundTrip();
    }
    EXPECT_EQ (upPeak, 0.0f);
    EXPECT_EQ (block.getMagnitude (0, kMaxBlock), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Channels, PolyphaseOversamplerTest,
                          ::testing::Values (ChannelCase { "stereo", 2 }, ChannelCase { "mono", 1 }),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
} // namespace
