// Our two-channel vector oversampler against the framework's polyphase IIR oversampler that it
// replaces: the same coefficients and the same float operations must give the same numbers, in
// every instruction-set build of the fused four-stage passes and on the stage-by-stage path that
// other designs take.

#include "engine/PolyphaseOversampler.h"
#include "processor/HalfBandDesign.h"
#include "engine/SimdLevels.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

namespace
{
constexpr int kMaxBlock = 512;
// The same coefficients and float operations in the same order give the same floats.
constexpr float kMaxDifference = 0.0f;

struct OversamplerCase
{
    const char* name;
    int channels;
    int stages; // 4: the fused passes; fewer: stage by stage
    sauce::SimdLevel level;
};

std::ostream& operator<< (std::ostream& out, const OversamplerCase& c) { return out << c.name; }

/** Music-like input with loud and near-silent stretches (the filters' snap to zero). */
void fillWithMusic (juce::AudioBuffer<float>& buffer, int start)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = start + i;
            const double level = ((start + i) / 3000) % 3 == 2 ? 1.0e-9 : 0.8;
            buffer.setSample (c, i, (float) (level * (std::sin (0.031 * t + c) + 0.3 * std::sin (0.9 * t))));
        }
}

class PolyphaseOversamplerTest : public ::testing::TestWithParam<OversamplerCase>
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_SUPPORTED (GetParam().level);
        ours.useSimdLevel (GetParam().level);
        ours.prepare (designHalfBandStages (GetParam().stages), kMaxBlock);
        ASSERT_EQ (ours.usesFusedPasses(), GetParam().stages == 4);
        theirs = std::make_unique<juce::dsp::Oversampling<float>> (
            2, GetParam().stages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        theirs->initProcessing (kMaxBlock);
    }

    sauce::PolyphaseOversampler ours;
    std::unique_ptr<juce::dsp::Oversampling<float>> theirs;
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
            theirs->reset();
        }
        juce::AudioBuffer<float> a (channels, size), b (channels, size);
        fillWithMusic (a, start);
        b.makeCopyOf (a);
        start += size;

        juce::dsp::AudioBlock<float> theirBlock (b);
        auto theirUp = theirs->processSamplesUp (theirBlock);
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
        theirs->processSamplesDown (theirBlock);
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
        fillWithMusic (block, b * kMaxBlock);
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

using sauce::SimdLevel;
INSTANTIATE_TEST_SUITE_P (Designs, PolyphaseOversamplerTest,
                          ::testing::Values (OversamplerCase { "stereo_baseline", 2, 4, SimdLevel::baseline },
                                             OversamplerCase { "stereo_avx2", 2, 4, SimdLevel::avx2 },
                                             OversamplerCase { "stereo_avx512", 2, 4, SimdLevel::avx512 },
                                             OversamplerCase { "mono_baseline", 1, 4, SimdLevel::baseline },
                                             OversamplerCase { "mono_avx512", 1, 4, SimdLevel::avx512 },
                                             OversamplerCase { "stereo_3_stages_by_stage", 2, 3, SimdLevel::baseline },
                                             OversamplerCase { "mono_2_stages_by_stage", 1, 2, SimdLevel::baseline }),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (PolyphaseOversamplerBuilds, EveryBuildGivesTheBaselinesBits)
{
    // Each block length exercises a different split of the fused passes' work.
    sauce::PolyphaseOversampler baseline;
    baseline.useSimdLevel (SimdLevel::baseline);
    baseline.prepare (designHalfBandStages (4), kMaxBlock);
    ASSERT_TRUE (baseline.usesFusedPasses());
    for (const auto level : { SimdLevel::avx2, SimdLevel::avx512 })
    {
        if (! sauce::isSimdLevelSupported (level))
            continue;
        sauce::PolyphaseOversampler other;
        other.useSimdLevel (level);
        other.prepare (designHalfBandStages (4), kMaxBlock);
        baseline.reset();
        ASSERT_STRNE (other.kernelsName(), baseline.kernelsName());
        int start = 0;
        for (int block = 0, size = 3; block < 60; ++block, size = size * 5 % kMaxBlock + 1)
        {
            juce::AudioBuffer<float> a (2, size), b (2, size);
            fillWithMusic (a, start);
            b.makeCopyOf (a);
            start += size;
            auto* const* upA = baseline.processUp (a.getArrayOfReadPointers(), 2, size);
            auto* const* upB = other.processUp (b.getArrayOfReadPointers(), 2, size);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size * 16; ++i)
                {
                    ASSERT_EQ (upA[c][i], upB[c][i]) << other.kernelsName() << " up, channel " << c << " sample " << i;
                    upA[c][i] = upB[c][i] = std::tanh (3.0f * upA[c][i]);
                }
            baseline.processDown (a.getArrayOfWritePointers(), 2, size);
            other.processDown (b.getArrayOfWritePointers(), 2, size);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << other.kernelsName() << " down, sample " << i;
        }
    }
}
} // namespace
