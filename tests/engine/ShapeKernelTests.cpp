// Every build of the vectorised shaping that this processor can run, against the plain double
// formulas: f and F of each curve, the anti-aliased output of every circuit, and the whole chain
// against the shaping as it was before vectorisation (ReferenceShaper.h).

#include "engine/SauceCore.h"
#include "engine/ShapeCurves.h"
#include "CoreTestSupport.h"
#include "ReferenceShaper.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>
#include <vector>

namespace
{
// A 1-ulp error in F becomes ~2e-12 in the quotient, so f and F must stay this close.
constexpr double maxCurveUlps = 8.0;
// F is a difference of two values of order |k x| near zero; there its error is absolute.
constexpr double antiderivativeFloor = 2.0e-15;
constexpr double maxAdaaError = 5.0e-11;
constexpr double maxChainError = 1.0e-6;
constexpr double inputRange = 4.0;

double ulp(double v)
{
    const double a = std::fabs(v);
    return std::nextafter(a, INFINITY) - a;
}

struct CurveOutputs
{
    std::vector<double> value;
    std::vector<double> antiderivative;
};

/** f and F of the arguments through one build, padded and aligned as the passes need. */
CurveOutputs runCurve(sauce::SimdLevel level, const sauce::ShapeSetup& setup, const std::vector<double>& arguments)
{
    const size_t padded = (arguments.size() + sauce::kShapeLanes - 1) / sauce::kShapeLanes * sauce::kShapeLanes;
    struct alignas(64) Lanes
    {
        double v[sauce::kShapeLanes] = {};
    };
    std::vector<Lanes> x(padded / sauce::kShapeLanes), numerator(x.size()), denominator(x.size()),
        antiderivative(x.size()), out(x.size()), quantised(x.size());
    std::copy(arguments.begin(), arguments.end(), x.front().v);
    const sauce::ShapeBuffers buffers { x.front().v, numerator.front().v, denominator.front().v,
                                        antiderivative.front().v, out.front().v, quantised.front().v };
    sauce::shapePasses(level).curve(setup, buffers, int(padded));

    CurveOutputs result;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        result.value.push_back(buffers.valueNumerator[i] / buffers.valueDenominator[i]);
        result.antiderivative.push_back(buffers.antiderivative[i]);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// f and F of each curve family, both sides of zero, against the plain formulas.

struct CurveCase
{
    const char* name;
    sauce::ShapeSetup setup;
    double (*plainValue)(double k, double x);
    double (*plainAntiderivative)(double k, double x);
};

std::ostream& operator<<(std::ostream& os, const CurveCase& c) { return os << c.name; }

double tanhValue(double k, double x) { return reference::TanhCurve { k }.value(x); }
double tanhIntegral(double k, double x) { return reference::TanhCurve { k }.antiderivative(x); }
double atanValue(double k, double x) { return reference::AtanCurve { k }.value(x); }
double atanIntegral(double k, double x) { return reference::AtanCurve { k }.antiderivative(x); }
double clipValue(double, double x) { return reference::limit(x, 1.0); }
double clipIntegral(double, double x) { return std::fabs(x) <= 1.0 ? x * x / 2.0 : std::fabs(x) - 0.5; }

const CurveCase curveCases[] = {
    // The gentlest (Mustard at drive 0, times 0.7) to the steepest (Hot Sauce tube at 24 dB).
    { "tanh gentle", sauce::tanhShape(0.6 * 0.7, 0.6 * 0.7, sauce::Finish::plain), tanhValue, tanhIntegral },
    { "tanh Ketchup tube", sauce::tanhShape(2.5, 0.55 * 2.5, sauce::Finish::plain), tanhValue, tanhIntegral },
    { "tanh steepest", sauce::tanhShape(1.0 + 1.6 * std::pow(10.0, 24.0 / 20.0), 0.5 * (1.0 + 1.6 * std::pow(10.0, 1.2)),
                                        sauce::Finish::plain),
      tanhValue, tanhIntegral },
    { "atan gentle", sauce::asymmetricAtanShape(0.6), atanValue, atanIntegral },
    { "atan steepest", sauce::asymmetricAtanShape(3.6), atanValue, atanIntegral },
    { "hard clip", sauce::hardClipShape(1.0, sauce::Finish::hardClip), clipValue, clipIntegral },
};

class CurveAccuracy : public ::testing::TestWithParam<std::tuple<sauce::SimdLevel, CurveCase>>
{
};

TEST_P(CurveAccuracy, ValueAndAntiderivativeMatchPlainFormulas)
{
    const auto& [level, c] = GetParam();
    SKIP_UNLESS_SUPPORTED(level);

    std::vector<double> x;
    for (int i = -40000; i <= 40000; ++i)
        x.push_back(inputRange * i / 40000.0);
    for (double tiny : { 1.0e-300, 1.0e-12, 3.0e-8, 1.0e-5 })
    {
        x.push_back(tiny);
        x.push_back(-tiny);
    }
    x.push_back(-0.0);

    const CurveOutputs out = runCurve(level, c.setup, x);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const int side = x[i] >= 0.0 ? 0 : 1;
        const double k = c.setup.k[side];
        const double f = c.plainValue(k, x[i]);
        const double F = c.plainAntiderivative(k, x[i]);
        ASSERT_LE(std::fabs(out.value[i] - f), maxCurveUlps * ulp(f)) << "f at " << x[i];
        ASSERT_LE(std::fabs(out.antiderivative[i] - F), std::max(maxCurveUlps * ulp(F), antiderivativeFloor))
            << "F at " << x[i];
    }
}

TEST_P(CurveAccuracy, HugeArgumentsStayFinite)
{
    const auto& [level, c] = GetParam();
    SKIP_UNLESS_SUPPORTED(level);

    // The core limits arguments to 1e30; beyond the textbook forms' range the curves are flat.
    const std::vector<double> x { 710.0, -720.0, 1.0e6, -1.0e6, 1.0e30, -1.0e30 };
    const CurveOutputs out = runCurve(level, c.setup, x);
    for (size_t i = 0; i < x.size(); ++i)
    {
        EXPECT_TRUE(std::isfinite(out.value[i])) << x[i];
        EXPECT_TRUE(std::isfinite(out.antiderivative[i])) << x[i];
        EXPECT_GT(out.antiderivative[i], 0.0) << x[i];
        const double F = c.plainAntiderivative(c.setup.k[x[i] >= 0.0 ? 0 : 1], x[i]);
        EXPECT_LE(std::fabs(out.antiderivative[i] - F), maxCurveUlps * ulp(F)) << x[i];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, CurveAccuracy, ::testing::Combine(allSimdLevels(), ::testing::ValuesIn(curveCases)));

// ---------------------------------------------------------------------------------------------
// The anti-aliased output of every circuit over a long music-like signal within +-4.

/** Oversampled-rate test signal: a few partials under a slow swell, held stretches (direct
    branch), tiny creeping steps (below epsilon), silence and steps across zero. */
std::vector<double> musicLikeSignal(int length)
{
    std::vector<double> x;
    for (int i = 0; i < length; ++i)
    {
        const double swell = 0.5 + 0.5 * std::sin(2.0e-4 * i);
        double v = inputRange * swell
                   * (0.55 * std::sin(0.0023 * i) + 0.3 * std::sin(0.0171 * i + 1.0) + 0.15 * std::sin(0.093 * i));
        const int phase = (i / 700) % 9;
        if (phase == 3)
            v = 0.37; // held
        else if (phase == 5)
            v = -0.2 + 3.0e-5 * (i % 700); // creeping
        else if (phase == 7)
            v = (i % 700) < 200 ? 0.0 : ((i % 2) ? 1.3 : -1.1); // silence, then hard steps across zero
        x.push_back(v);
    }
    return x;
}

class AdaaAccuracy : public ::testing::TestWithParam<std::tuple<sauce::SimdLevel, int, int, float>>
{
};

TEST_P(AdaaAccuracy, EveryOutputMatchesThePlainFormulas)
{
    const auto& [level, sauceIndex, circuit, drive] = GetParam();
    SKIP_UNLESS_SUPPORTED(level);

    auto core = makeCore(sauceIndex, circuit, drive, 80.0f);
    core.useSimdLevel(level);
    sauce::ChannelState referenceState;
    const auto signal = musicLikeSignal(30000);
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double expected = reference::shapeSample(core.getSettings(), signal[i], referenceState);
        ASSERT_NEAR(core.shapeSample(signal[i], core.channelState(0)), expected, maxAdaaError) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuildSauceCircuitAndDrive, AdaaAccuracy,
                         ::testing::Combine(allSimdLevels(), ::testing::Range(0, 5), ::testing::Range(0, 3),
                                            ::testing::Values(0.0f, 8.5f, 24.0f)));

// ---------------------------------------------------------------------------------------------
// The whole chain (pre-shape, 16 times oversampled shaping, post-shape, 32-bit floats between
// stages, as the block chain runs it) stays inaudibly close to the chain before vectorisation.

class ChainMatchesPreviousVersion : public ::testing::TestWithParam<std::tuple<sauce::SimdLevel, int, int>>
{
};

TEST_P(ChainMatchesPreviousVersion, WithinOneMillionth)
{
    const auto& [level, sauceIndex, circuit] = GetParam();
    SKIP_UNLESS_SUPPORTED(level);

    constexpr int factor = 16;
    constexpr int blockSize = 512;
    auto core = makeCore(sauceIndex, circuit, 15.0f, 70.0f);
    core.useSimdLevel(level);
    auto referenceCore = core; // filters of the old chain; only its shaping is replaced
    const auto music = musicLikeSignal(12 * blockSize);

    std::vector<float> current(blockSize * factor), previous(blockSize * factor);
    double largest = 0.0;
    for (size_t start = 0; start < music.size(); start += blockSize)
    {
        // Zero-order hold stands in for the oversampler: the same for both chains.
        for (int i = 0; i < blockSize; ++i)
        {
            const double in = 0.5 * music[start + size_t(i)];
            const auto a = float(core.preShape(in, core.channelState(0)));
            const auto b = float(referenceCore.preShape(in, referenceCore.channelState(0)));
            std::fill_n(current.begin() + i * factor, factor, a);
            std::fill_n(previous.begin() + i * factor, factor, b);
        }
        core.shapeBlock(current.data(), int(current.size()), core.channelState(0));
        for (float& v : previous)
            v = float(reference::shapeSample(referenceCore.getSettings(), v, referenceCore.channelState(0)));
        for (int i = 0; i < blockSize; ++i)
        {
            const auto a = float(core.postShape(current[size_t(i * factor)], core.channelState(0)));
            const auto b = float(referenceCore.postShape(previous[size_t(i * factor)], referenceCore.channelState(0)));
            largest = std::max(largest, std::fabs(double(a) - double(b)));
        }
    }
    EXPECT_LE(largest, maxChainError);
}

INSTANTIATE_TEST_SUITE_P(EveryBuildSauceAndCircuit, ChainMatchesPreviousVersion,
                         ::testing::Combine(allSimdLevels(), ::testing::Range(0, 5), ::testing::Range(0, 3)));

// ---------------------------------------------------------------------------------------------

TEST(SimdDispatch, BestLevelIsSupportedAndUnsupportedLevelsFallBack)
{
    EXPECT_TRUE(sauce::isSimdLevelSupported(sauce::SimdLevel::baseline));
    EXPECT_TRUE(sauce::isSimdLevelSupported(sauce::bestSimdLevel()));
    for (auto level : { sauce::SimdLevel::avx2, sauce::SimdLevel::avx512 })
    {
        if (!sauce::isSimdLevelSupported(level))
        {
            EXPECT_EQ(&sauce::shapePasses(level), &sauce::passes::baseline) << level;
        }
    }
}

} // namespace
