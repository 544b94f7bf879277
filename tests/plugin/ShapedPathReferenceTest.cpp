// The fully wet path (mix 100 %, amount 100 %) against values recorded from an earlier build: the
// blend, bypass and ramp machinery around it must not change a sample of what it produces.
// Set ZESTBOX_PRINT_REFERENCE=1 to print fresh values when a change of sound is intended.
#include "support/AudioFixture.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>

namespace
{
constexpr int kSignalLength = 3000;
constexpr int kProbeStride = 97;
constexpr float kTolerance = 1.0e-6f;

struct ReferenceCase
{
    const char* name;
    bool multiband;
    int sauce;
    int circuit;
    std::vector<float> expected; // channel 0 then channel 1, every kProbeStride-th sample
};

/** Two tones and a little deterministic noise, different on each channel. */
juce::AudioBuffer<float> referenceSignal()
{
    juce::AudioBuffer<float> buffer (2, kSignalLength);
    std::uint32_t seed = 12345;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kSignalLength; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const double noise = ((double) (seed >> 8) / 16777216.0 - 0.5) * 0.05;
            const double t = i / kTestSampleRate;
            buffer.setSample (c, i, (float) (0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * (180.0 + 40 * c) * t)
                                             + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t) + noise));
        }
    return buffer;
}

std::vector<float> render (const ReferenceCase& c)
{
    AudioFixture fixture;
    auto& p = fixture.processor;
    setRealValue (p, "mix", 100.0f);
    setRealValue (p, "amount", 100.0f);
    setRealValue (p, "sauce", (float) c.sauce);
    setRealValue (p, "circuit", (float) c.circuit);
    setRealValue (p, "multiband", c.multiband ? 1.0f : 0.0f);
    for (int band = 0; band < 3; ++band)
        setRealValue (p, ZestboxAudioProcessor::bandId (band, "amount"), 100.0f);
    p.prepareToPlay (kTestSampleRate, kTestBlockSize); // start from these settings, without a glide

    const auto output = fixture.processInBlocks (referenceSignal(), 400);
    std::vector<float> probes;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kSignalLength; i += kProbeStride)
            probes.push_back (output.getSample (ch, i));
    return probes;
}
} // namespace

TEST (ShapedPathReferenceTest, FullyWetOutputMatchesTheRecordedValues)
{
    const std::vector<ReferenceCase> cases = {
#include "plugin/ShapedPathReference.inc"
    };

    const bool print = std::getenv ("ZESTBOX_PRINT_REFERENCE") != nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto actual = render (c);
        if (print)
        {
            std::cout << "{ \"" << c.name << "\", " << (c.multiband ? "true" : "false") << ", " << c.sauce << ", "
                      << c.circuit << ", {";
            for (size_t i = 0; i < actual.size(); ++i)
                std::cout << (i % 8 == 0 ? "\n    " : " ") << std::showpoint << std::setprecision (9) << actual[i] << "f,";
            std::cout << " } },\n";
            continue;
        }
        ASSERT_EQ (actual.size(), c.expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_NEAR (actual[i], c.expected[i], kTolerance) << "probe " << i;
    }
}
