// Three-band split: band-sum response, corner limits, DC behaviour, rate fallback and NaN recovery.

#include "engine/ThreeBandCrossover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
constexpr double testSampleRate = 48000.0;
constexpr double pi = 3.14159265358979323846;
constexpr int impulseLength = 16384; // long enough for a 20 Hz LR4 tail to die away

enum class Band
{
    sum,
    low,
    mid,
    high
};

// Feeds a one followed by zeros and records the chosen output. It starts from whatever state x
// holds and leaves x advanced, so a second measurement on the same crossover needs prepare()
// first.
std::vector<double> impulseResponse(ThreeBandCrossover& x, Band band, int channel = 0)
{
    std::vector<double> h(impulseLength);
    for (int n = 0; n < impulseLength; ++n)
    {
        const BandSplit b = x.splitSample(n == 0 ? 1.0f : 0.0f, channel);
        switch (band)
        {
            case Band::sum: h[n] = double(b.low) + double(b.mid) + double(b.high); break;
            case Band::low: h[n] = b.low; break;
            case Band::mid: h[n] = b.mid; break;
            case Band::high: h[n] = b.high; break;
        }
    }
    return h;
}

// Evaluates the Fourier sum of h at the single frequency hz. The rate must be the one the
// crossover was prepared with, since it turns hz into radians per sample. A gain of 1 reads 0 dB,
// 0.5 reads -6.02 dB and 0.25 reads -12.04 dB.
double magnitudeDb(const std::vector<double>& h, double hz, double rate = testSampleRate)
{
    std::complex<double> acc = 0.0;
    const double w = 2.0 * pi * hz / rate;
    for (size_t n = 0; n < h.size(); ++n)
        acc += h[n] * std::polar(1.0, -w * double(n));
    return 20.0 * std::log10(std::abs(acc));
}

// Sets the corners before prepare(), so it relies on prepare() designing the filters for corners
// already stored. CornerLimits makes the two calls the other way round.
ThreeBandCrossover makeCrossover(double lowHz, double highHz, double rate = testSampleRate)
{
    ThreeBandCrossover x;
    x.setFrequencies(lowHz, highHz);
    x.prepare(rate);
    return x;
}

TEST(CrossoverResponse, BandSumIsFlatWithCornersFarApart)
{
    auto x = makeCrossover(250.0, 4000.0);
    const auto h = impulseResponse(x, Band::sum);
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.03)
        EXPECT_NEAR(magnitudeDb(h, hz), 0.0, 0.05) << hz << " Hz";
}

// Pins down how the bands cancel when the corners are close. At -28 dB about 4 % of the amplitude
// is left, and the lowest point lies near the geometric mean of the corners, sqrt(1000 * 1500) =
// 1225 Hz.
TEST(CrossoverResponse, CloseCornersOpenADipBetweenThem)
{
    auto x = makeCrossover(1000.0, 1500.0);
    const auto h = impulseResponse(x, Band::sum);
    double deepest = 0.0, deepestHz = 0.0;
    for (double hz = 1000.0; hz <= 1500.0; hz += 1.0)
    {
        const double db = magnitudeDb(h, hz);
        if (db < deepest)
        {
            deepest = db;
            deepestHz = hz;
        }
    }
    EXPECT_NEAR(deepest, -28.0, 1.5);
    EXPECT_NEAR(deepestHz, 1220.0, 20.0);
}

// A fourth-order Linkwitz-Riley filter is two equal Butterworth sections in series, each 3.01 dB
// down at the corner, which makes 6.02 dB together.
TEST(CrossoverResponse, EachLinkwitzRileyFilterIsSixDbDownAtItsCorner)
{
    auto x = makeCrossover(250.0, 4000.0);
    EXPECT_NEAR(magnitudeDb(impulseResponse(x, Band::low), 250.0), -6.02, 0.02);
    // Clears what the low-band measurement left in the filters; the corners stay.
    x.prepare(testSampleRate);
    EXPECT_NEAR(magnitudeDb(impulseResponse(x, Band::high), 4000.0), -6.02, 0.02);
}

TEST(CrossoverResponse, EqualCornersLeaveAMidPeakAtMinusTwelveDb)
{
    auto x = makeCrossover(5000.0, 1000.0);
    const auto h = impulseResponse(x, Band::mid);
    EXPECT_NEAR(magnitudeDb(h, 5000.0), -12.04, 0.05);
    EXPECT_LT(magnitudeDb(h, 2500.0), -12.04);
    EXPECT_LT(magnitudeDb(h, 10000.0), -12.04);
}

// ---------------------------------------------------------------------------------------------

struct CornerCase
{
    double lowIn, highIn, lowOut, highOut;
};

std::ostream& operator<<(std::ostream& os, const CornerCase& c)
{
    return os << c.lowIn << "/" << c.highIn << " Hz";
}

class CornerLimits : public ::testing::TestWithParam<CornerCase>
{
};

TEST_P(CornerLimits, LimitedAndOrdered)
{
    const CornerCase& c = GetParam();
    ThreeBandCrossover x;
    x.prepare(testSampleRate);
    x.setFrequencies(c.lowIn, c.highIn);
    EXPECT_EQ(x.getLowFrequency(), c.lowOut);
    EXPECT_EQ(x.getHighFrequency(), c.highOut);
}

// The expected values hold both corners within 20 to 20000 Hz and lift the high corner to the low
// one when they cross. In the third row 30000 becomes 20000, and the high corner, asked for at 10,
// is raised to meet it.
INSTANTIATE_TEST_SUITE_P(Corners, CornerLimits,
                         ::testing::Values(CornerCase { 10.0, 30000.0, 20.0, 20000.0 },
                                           CornerCase { 5000.0, 1000.0, 5000.0, 5000.0 },
                                           CornerCase { 30000.0, 10.0, 20000.0, 20000.0 },
                                           CornerCase { 250.0, 4000.0, 250.0, 4000.0 }));

TEST(CrossoverDesign, FirstSetFrequenciesDesignsEvenWithTheDefaultCorners)
{
    // The stored corners start at 250/4000, but the sections are the identity until designed.
    ThreeBandCrossover x;
    // If this call returned early because the values equal the stored ones, the low band would
    // pass the impulse unfiltered and the comparison would fail. x is not prepared, so the match
    // also needs its initial rate to be 48 kHz.
    x.setFrequencies(250.0, 4000.0);
    auto prepared = makeCrossover(250.0, 4000.0);
    EXPECT_EQ(impulseResponse(x, Band::low), impulseResponse(prepared, Band::low));
}

TEST(CrossoverDesign, CornersAboveNyquistStayStableAtLowRates)
{
    auto x = makeCrossover(250.0, 20000.0, 22050.0);
    for (int n = 0; n < 20000; ++n)
    {
        // An impulse every 37 samples keeps exciting the filters, so a response that builds up
        // would run past the bound of 4.
        const BandSplit b = x.splitSample(n % 37 == 0 ? 1.0f : 0.0f, 0);
        ASSERT_TRUE(std::isfinite(b.low) && std::isfinite(b.mid) && std::isfinite(b.high)) << n;
        ASSERT_LT(std::fabs(b.high), 4.0f) << n;
    }

    // The corner is held at 0.49 of the rate: the high band is 6 dB down exactly there.
    auto fresh = makeCrossover(250.0, 20000.0, 22050.0);
    // This is 10804.5 Hz, just under the Nyquist frequency of 11025 Hz. magnitudeDb needs the
    // 22050 Hz rate too, as its 48 kHz default would probe another frequency.
    const double heldCorner = 0.49 * 22050.0;
    EXPECT_NEAR(magnitudeDb(impulseResponse(fresh, Band::high), heldCorner, 22050.0), -6.02, 0.05);
}

TEST(CrossoverSignal, DcSettlesInTheLowBand)
{
    auto x = makeCrossover(250.0, 4000.0);
    BandSplit b;
    // One second at 48 kHz lets the transient of the step die away before the bands are read.
    for (int n = 0; n < 48000; ++n)
        b = x.splitSample(0.75f, 1);
    EXPECT_NEAR(b.low, 0.75f, 1.0e-6);
    EXPECT_NEAR(b.mid, 0.0f, 1.0e-6);
    EXPECT_NEAR(b.high, 0.0f, 1.0e-6);
}

TEST(CrossoverPrepare, InvalidRateFallsBackTo48k)
{
    auto prepared = makeCrossover(250.0, 4000.0);
    const auto reference = impulseResponse(prepared, Band::sum);
    // NaN compares false with everything, so a plain check for rate <= 0 would let it through.
    // Comparing whole responses shows that the filters are designed for 48 kHz too, not only that
    // the getter reports it.
    for (double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        auto x = makeCrossover(250.0, 4000.0, rate);
        EXPECT_EQ(x.getSampleRate(), 48000.0) << rate;
        EXPECT_EQ(impulseResponse(x, Band::sum), reference) << rate;
    }
}

TEST(CrossoverPrepare, ZeroesStatesAndKeepsCorners)
{
    auto x = makeCrossover(300.0, 3000.0);
    const auto fresh = impulseResponse(x, Band::mid);
    // Loads channel 0, the one impulseResponse measures, with a state that would add its own tail
    // to the second response if prepare() kept it.
    for (int n = 0; n < 100; ++n)
        x.splitSample(0.9f, 0);
    x.prepare(testSampleRate);
    EXPECT_EQ(x.getLowFrequency(), 300.0);
    EXPECT_EQ(impulseResponse(x, Band::mid), fresh);
}

TEST(CrossoverRecovery, NaNInOneChannelIsClearedWithoutTouchingTheOther)
{
    auto x = makeCrossover(250.0, 4000.0);
    auto clean = makeCrossover(250.0, 4000.0);
    for (int n = 0; n < 500; ++n)
    {
        const float v = static_cast<float>(std::sin(0.05 * n));
        x.splitSample(n == 250 ? std::numeric_limits<float>::quiet_NaN() : v, 0);
        x.splitSample(v, 1);
        clean.splitSample(v, 1);
    }
    // The filters' feedback holds on to the NaN, so channel 0 still gives it after 249 finite
    // samples. This call advances channel 0 only, which keeps channel 1 in step with clean.
    EXPECT_TRUE(std::isnan(x.splitSample(0.0f, 0).low));

    x.resetNonFiniteState();
    for (int n = 0; n < 48000; ++n)
    {
        const BandSplit b0 = x.splitSample(0.5f, 0);
        const BandSplit b1 = x.splitSample(0.25f, 1);
        // Channel 1 must match a crossover that was never reset, bit for bit, so a reset that
        // zeroed both channels would fail here.
        const BandSplit ref = clean.splitSample(0.25f, 1);
        ASSERT_TRUE(std::isfinite(b0.low) && std::isfinite(b0.mid) && std::isfinite(b0.high)) << n;
        ASSERT_EQ(b1.low, ref.low) << n;
        ASSERT_EQ(b1.mid, ref.mid) << n;
        ASSERT_EQ(b1.high, ref.high) << n;
    }
    EXPECT_NEAR(x.splitSample(0.5f, 0).low, 0.5f, 1.0e-6);
}

// The block split runs both channels in the lanes of one vector; it must give exactly what the
// per-sample split gives, keep each channel's state apart, and leave channel 1 alone for mono.
TEST(CrossoverBlock, MatchesTheSampleSplitExactlyInStereoAndMono)
{
    for (int numChannels : { 2, 1 })
    {
        SCOPED_TRACE(numChannels);
        auto block = makeCrossover(180.0, 3500.0);
        auto sample = makeCrossover(180.0, 3500.0);
        // Channel 1 starts from another state, which a mono split must leave as it is.
        for (int n = 0; n < 300; ++n)
        {
            block.splitSample(0.3f, 1);
            sample.splitSample(0.3f, 1);
        }

        // 61 is prime, so a loop that takes samples in groups has a remainder to handle in each
        // block.
        constexpr int blockSize = 61;
        std::vector<float> input[2], bands[3][2];
        for (int c = 0; c < 2; ++c)
        {
            input[c].resize(blockSize);
            for (auto& band : bands)
                band[c].resize(blockSize);
        }
        for (int start = 0; start < 40 * blockSize; start += blockSize)
        {
            // Channel 1 gets twice the main frequency of channel 0, so swapped or mixed lanes show
            // up as wrong samples.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    input[c][i] = static_cast<float>(std::sin(0.013 * (start + i) * (c + 1)) + 0.3 * std::sin(0.71 * (start + i)));
            const float* in[2] = { input[0].data(), input[1].data() };
            float* out[3][2];
            for (int band = 0; band < 3; ++band)
                for (int c = 0; c < 2; ++c)
                    out[band][c] = bands[band][c].data();
            block.splitBlock(in, numChannels, blockSize, out[0], out[1], out[2]);

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const BandSplit expected = sample.splitSample(input[c][i], c);
                    ASSERT_EQ(bands[0][c][i], expected.low) << start + i;
                    ASSERT_EQ(bands[1][c][i], expected.mid) << start + i;
                    ASSERT_EQ(bands[2][c][i], expected.high) << start + i;
                }
        }
        // The states carry on alike, channel 1 included.
        for (int c = 0; c < 2; ++c)
        {
            // In the mono pass channel 1 was last advanced by the 300 samples at the start, in
            // both crossovers, so a difference here means splitBlock changed its state.
            const BandSplit a = block.splitSample(0.7f, c);
            const BandSplit b = sample.splitSample(0.7f, c);
            EXPECT_EQ(a.low, b.low) << c;
            EXPECT_EQ(a.mid, b.mid) << c;
            EXPECT_EQ(a.high, b.high) << c;
        }
    }
}

} // namespace
