// What keeps the shaper safe in a live chain: no overflow to NaN for any finite input, recovery
// after NaN, and a block path that is the per-sample path exactly.

#include "engine/SauceCore.h"
#include "CoreTestSupport.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

namespace
{

bool stateIsFinite(const sauce::ChannelState& s)
{
    return std::isfinite(s.warmthState) && std::isfinite(s.brightState) && std::isfinite(s.thickState)
           && std::isfinite(s.dcPrevIn) && std::isfinite(s.dcPrevOut) && std::isfinite(s.adaaPrevIn)
           && std::isfinite(s.adaaPrevF) && std::isfinite(s.heldSample);
}

// ---------------------------------------------------------------------------------------------
// Every circuit, at the steepest and gentlest drive: huge finite inputs (float and beyond),
// alternating and nearly equal huge values (the quotient's worst case) and returns to ordinary
// levels never produce NaN, infinity or a value past +-2, and leave the state finite.

class EveryCircuit : public ::testing::TestWithParam<std::tuple<int, int, float>>
{
protected:
    sauce::SauceCore core = makeCore(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
};

TEST_P(EveryCircuit, HugeFiniteInputsGiveFiniteBoundedOutput)
{
    const double huge[] = { FLT_MAX,          -FLT_MAX,         FLT_MAX,         FLT_MAX * 0.9999999,
                            1.0e30,           1.0e30 * (1.0 + 4.0 * DBL_EPSILON), 1.0e200,
                            -1.0e200,         DBL_MAX,          DBL_MAX,         -DBL_MAX,
                            0.5,              -1.0e300,         1.0e-300,        0.0,
                            710.0,            -720.0,           1.0e154,         -1.0e154,
                            3.0e38,           3.0e38 + 1.0e23,  -0.25,           FLT_MAX };
    auto& state = core.channelState(0);
    for (double x : huge)
    {
        const double y = core.shapeSample(x, state);
        EXPECT_TRUE(std::isfinite(y)) << "input " << x;
        EXPECT_LE(std::fabs(y), 2.0) << "input " << x;
        EXPECT_TRUE(stateIsFinite(state)) << "input " << x;
    }

    std::vector<float> block;
    for (int i = 0; i < 256; ++i)
        block.push_back(i % 3 == 0 ? FLT_MAX : (i % 3 == 1 ? -FLT_MAX : FLT_MAX * 0.5f));
    core.shapeBlock(block.data(), int(block.size()), state);
    for (float y : block)
        EXPECT_TRUE(std::isfinite(y) && std::fabs(y) <= 2.0f);
}

TEST_P(EveryCircuit, RecoversAfterNaNOnceTheStateIsReset)
{
    auto& state = core.channelState(0);
    for (int i = 0; i < 20; ++i)
        core.shapeSample(0.6 * std::sin(0.4 * i), state);

    EXPECT_TRUE(std::isnan(core.shapeSample(std::nan(""), state))); // visible to the block chain
    state.resetNonFinite();
    EXPECT_TRUE(stateIsFinite(state));

    // Once reset, the core runs like a new one; only a BBQ hold under way keeps its phase.
    auto fresh = makeCore(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    fresh.channelState(0).holdCounter = state.holdCounter;
    for (int i = 0; i < 64; ++i)
    {
        const double x = 0.8 * std::sin(0.21 * i + 0.3);
        const double y = core.shapeSample(x, state);
        EXPECT_TRUE(std::isfinite(y)) << i;
        EXPECT_EQ(y, fresh.shapeSample(x, fresh.channelState(0))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSaucesAndCircuits, EveryCircuit,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 3),
                                            ::testing::Values(0.0f, 24.0f)));

// ---------------------------------------------------------------------------------------------

TEST(ResetNonFinite, ZeroesOnlyTheFieldsThatTurnedNonFinite)
{
    sauce::ChannelState s;
    s.warmthState = std::numeric_limits<double>::quiet_NaN();
    s.brightState = 0.25;
    s.thickState = std::numeric_limits<double>::infinity();
    s.dcPrevIn = -0.125;
    s.dcPrevOut = -std::numeric_limits<double>::infinity();
    s.adaaPrevIn = 1.5;
    s.adaaPrevF = std::numeric_limits<double>::quiet_NaN();
    s.heldSample = std::numeric_limits<float>::infinity();
    s.holdCounter = 5;

    s.resetNonFinite();
    EXPECT_EQ(s.warmthState, 0.0);
    EXPECT_EQ(s.brightState, 0.25);
    EXPECT_EQ(s.thickState, 0.0);
    EXPECT_EQ(s.dcPrevIn, -0.125);
    EXPECT_EQ(s.dcPrevOut, 0.0);
    EXPECT_EQ(s.adaaPrevIn, 1.5);
    EXPECT_EQ(s.adaaPrevF, 0.0);
    EXPECT_EQ(s.heldSample, 0.0f);
    EXPECT_EQ(s.holdCounter, 5);
}

TEST(ResetNonFinite, ZeroesFiniteStateBeyondAnyRealSignal)
{
    sauce::ChannelState s;
    s.warmthState = 1.0e30;
    s.brightState = -double(FLT_MAX);
    s.thickState = 1.0e6; // a loud but possible signal stays
    s.dcPrevIn = -3.0e38;
    s.adaaPrevIn = 2.0e15;
    s.adaaPrevF = -1.0e9;
    s.heldSample = 3.0e38f;

    s.resetNonFinite();
    EXPECT_EQ(s.warmthState, 0.0);
    EXPECT_EQ(s.brightState, 0.0);
    EXPECT_EQ(s.thickState, 1.0e6);
    EXPECT_EQ(s.dcPrevIn, 0.0);
    EXPECT_EQ(s.adaaPrevIn, 0.0);
    EXPECT_EQ(s.adaaPrevF, -1.0e9);
    EXPECT_EQ(s.heldSample, 0.0f);
}

TEST(ResetNonFinite, FullChainRecoversFromAPoisonedBlock)
{
    auto core = makeCore(0, 0, 12.0f);
    sauce::SauceSettings s = core.getSettings();
    s.warmth = 70.0f;
    s.thickness = 68.0f;
    core.setSettings(s);
    auto& state = core.channelState(1);

    auto runBlock = [&](float poison) {
        bool allFinite = true;
        for (int i = 0; i < 64; ++i)
        {
            const double in = i == 10 ? double(poison) : 0.5 * std::sin(0.1 * i);
            const double y = core.postShape(core.shapeSample(core.preShape(in, state), state), state);
            allFinite = allFinite && std::isfinite(y);
        }
        return allFinite;
    };

    EXPECT_TRUE(runBlock(0.0f));
    EXPECT_FALSE(runBlock(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(runBlock(0.0f)); // NaN sticks in the filter memories...
    state.resetNonFinite();
    EXPECT_TRUE(runBlock(0.0f)); // ...until the reset
}

// ---------------------------------------------------------------------------------------------
// shapeBlock chooses the algorithm once per block; its output and final state must equal
// shapeSample per sample, bit for bit, for every dispatch value including out-of-range ones, in
// every build of the vectorised passes: a sample's value must not depend on where the host's
// block boundaries fall. The amounts give the BBQ hold no length, a few samples, and hundreds
// (longer than most blocks here, so its count runs on across them).

class BlockMatchesSample : public ::testing::TestWithParam<std::tuple<sauce::SimdLevel, int, int, float>>
{
};

TEST_P(BlockMatchesSample, BitExact)
{
    const auto [level, sauceIndex, circuit, amount] = GetParam();
    SKIP_UNLESS_SUPPORTED(level);
    auto blockCore = makeCore(sauceIndex, circuit, 15.0f, amount);
    blockCore.useSimdLevel(level);
    auto sampleCore = blockCore;

    // Large swings, repeated values (direct branch), sub-epsilon steps, zero crossings, huge values.
    std::vector<float> input;
    for (int i = 0; i < 3000; ++i)
    {
        float v = static_cast<float>(2.5 * std::sin(0.013 * i) + 0.3 * std::sin(0.7 * i));
        if ((i / 50) % 4 == 1)
            v = 0.4f; // held
        else if ((i / 50) % 4 == 2)
            v = 0.4f + 2.0e-5f * float(i % 50); // creeping below epsilon
        if (i % 997 == 0)
            v = (i % 2 == 0 ? 1.0f : -1.0f) * FLT_MAX;
        input.push_back(v);
    }

    std::vector<float> blockOut = input;
    // Uneven block sizes, as a host would deliver them.
    for (size_t start = 0, size = 1; start < blockOut.size(); start += size, size = size * 3 % 517 + 1)
    {
        const size_t n = std::min(size, blockOut.size() - start);
        blockCore.shapeBlock(blockOut.data() + start, int(n), blockCore.channelState(0));
    }

    for (size_t i = 0; i < input.size(); ++i)
    {
        const float y = static_cast<float>(sampleCore.shapeSample(double(input[i]), sampleCore.channelState(0)));
        ASSERT_EQ(std::memcmp(&y, &blockOut[i], sizeof y), 0) << "sample " << i << ": " << y << " vs " << blockOut[i];
    }

    const auto& a = blockCore.channelState(0);
    const auto& b = sampleCore.channelState(0);
    EXPECT_EQ(a.adaaPrevIn, b.adaaPrevIn);
    EXPECT_EQ(a.adaaPrevF, b.adaaPrevF);
    EXPECT_EQ(a.heldSample, b.heldSample);
    EXPECT_EQ(a.holdCounter, b.holdCounter);
}

INSTANTIATE_TEST_SUITE_P(EveryBuildAndDispatchValue, BlockMatchesSample,
                         ::testing::Combine(allSimdLevels(), ::testing::Range(-1, 6), ::testing::Range(-1, 4),
                                            ::testing::Values(0.0f, 62.0f, 20000.0f)));

} // namespace
