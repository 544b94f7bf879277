#include "engine/ThreeBandCrossover.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double minFrequency = 20.0;
constexpr double maxFrequency = 20000.0;

// Section indices within one channel.
constexpr int lowPassLow = 0;
constexpr int highPassLow = 2;
constexpr int lowPassHigh = 4;
constexpr int highPassHigh = 6;

double limitFrequency(double hz, double fallback) noexcept
{
    if (std::isnan(hz))
        return fallback;
    return hz < minFrequency ? minFrequency : (hz > maxFrequency ? maxFrequency : hz);
}

/** Second-order Butterworth (Q = 1/sqrt 2) low-pass or high-pass, audio-EQ cookbook form. */
void designSection(Biquad& b, double hz, double rate, bool highPass) noexcept
{
    // A corner at or above Nyquist folds the cookbook design into an unstable filter (sin w < 0);
    // only rates below ~40.8 kHz can reach this, and there the corner sits just under Nyquist.
    const double corner = std::fmin(hz, 0.49 * rate);
    const double w = 2.0 * pi * corner / rate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1.0 + alpha;
    if (highPass)
    {
        b.b0 = (1.0 + c) / 2.0 / a0;
        b.b1 = -(1.0 + c) / a0;
        b.b2 = (1.0 + c) / 2.0 / a0;
    }
    else
    {
        b.b0 = (1.0 - c) / 2.0 / a0;
        b.b1 = (1.0 - c) / a0;
        b.b2 = (1.0 - c) / 2.0 / a0;
    }
    b.a1 = -2.0 * c / a0;
    b.a2 = (1.0 - alpha) / a0;
}

void copyCoefficients(Biquad& to, const Biquad& from) noexcept
{
    to.b0 = from.b0;
    to.b1 = from.b1;
    to.b2 = from.b2;
    to.a1 = from.a1;
    to.a2 = from.a2;
}
} // namespace

void ThreeBandCrossover::prepare(double newSampleRate) noexcept
{
    sampleRate = (newSampleRate > 0.0 && std::isfinite(newSampleRate)) ? newSampleRate : 48000.0;
    design();
    for (auto& channel : sections)
        for (auto& section : channel)
            section.z1 = section.z2 = 0.0;
}

void ThreeBandCrossover::setFrequencies(double lowHz, double highHz) noexcept
{
    const double low = limitFrequency(lowHz, lowFrequency);
    double high = limitFrequency(highHz, highFrequency);
    if (low > high)
        high = low;

    // Called every block: the design is deterministic, so unchanged corners keep their coefficients.
    if (designed && low == lowFrequency && high == highFrequency)
        return;

    lowFrequency = low;
    highFrequency = high;
    design();
}

void ThreeBandCrossover::design() noexcept
{
    Biquad lpLow, hpLow, lpHigh, hpHigh;
    designSection(lpLow, lowFrequency, sampleRate, false);
    designSection(hpLow, lowFrequency, sampleRate, true);
    designSection(lpHigh, highFrequency, sampleRate, false);
    designSection(hpHigh, highFrequency, sampleRate, true);

    for (auto& channel : sections)
    {
        // Two identical Butterworth sections make each fourth-order Linkwitz-Riley filter.
        for (int i = 0; i < 2; ++i)
        {
            copyCoefficients(channel[lowPassLow + i], lpLow);
            copyCoefficients(channel[highPassLow + i], hpLow);
            copyCoefficients(channel[lowPassHigh + i], lpHigh);
            copyCoefficients(channel[highPassHigh + i], hpHigh);
        }
    }
    designed = true;
}

BandSplit ThreeBandCrossover::splitSample(float x, int channel) noexcept
{
    Biquad* s = sections[channel == 0 ? 0 : 1];
    const double in = x;

    const double low = s[lowPassLow + 1].process(s[lowPassLow].process(in));
    const double m = s[highPassLow + 1].process(s[highPassLow].process(in));
    const double mid = s[lowPassHigh + 1].process(s[lowPassHigh].process(m));
    // The high band comes from the input itself, not from the low split's high-pass.
    const double high = s[highPassHigh + 1].process(s[highPassHigh].process(in));

    return { static_cast<float>(low), static_cast<float>(mid), static_cast<float>(high) };
}

namespace
{
// Two doubles, one per channel; plain SSE2 on x86-64, and the generic vector extension elsewhere.
using ChannelPair = double __attribute__((vector_size(16)));

/** One section for both channels: the operations of Biquad::process, in the same order. */
struct PairSection
{
    double b0, b1, b2, a1, a2;
    ChannelPair z1, z2;

    ChannelPair process(ChannelPair x) noexcept
    {
        const ChannelPair y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace

void ThreeBandCrossover::splitBlock(const float* const* in, int numChannels, int numSamples, float* const* low,
                                    float* const* mid, float* const* high) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;
    const bool stereo = numChannels > 1;

    PairSection pairs[8];
    for (int k = 0; k < 8; ++k)
    {
        const Biquad& left = sections[0][k];
        const Biquad& right = sections[1][k];
        pairs[k] = { left.b0, left.b1, left.b2, left.a1, left.a2, ChannelPair { left.z1, right.z1 },
                     ChannelPair { left.z2, right.z2 } };
    }

    const float* right = in[stereo ? 1 : 0];
    for (int i = 0; i < numSamples; ++i)
    {
        const ChannelPair x { double(in[0][i]), double(right[i]) };
        const ChannelPair l = pairs[lowPassLow + 1].process(pairs[lowPassLow].process(x));
        const ChannelPair m = pairs[highPassLow + 1].process(pairs[highPassLow].process(x));
        const ChannelPair md = pairs[lowPassHigh + 1].process(pairs[lowPassHigh].process(m));
        const ChannelPair h = pairs[highPassHigh + 1].process(pairs[highPassHigh].process(x));
        for (int c = 0; c < (stereo ? 2 : 1); ++c)
        {
            low[c][i] = static_cast<float>(l[c]);
            mid[c][i] = static_cast<float>(md[c]);
            high[c][i] = static_cast<float>(h[c]);
        }
    }

    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < (stereo ? 2 : 1); ++c)
        {
            sections[c][k].z1 = pairs[k].z1[c];
            sections[c][k].z2 = pairs[k].z2[c];
        }
}

void ThreeBandCrossover::resetNonFiniteState() noexcept
{
    // A section's two memories form one state; a finite section (and channel) is left alone.
    for (auto& channel : sections)
        for (auto& section : channel)
            if (!std::isfinite(section.z1) || !std::isfinite(section.z2))
                section.z1 = section.z2 = 0.0;
}
