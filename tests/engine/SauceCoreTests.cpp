// Shaping curves, anti-aliasing branches, BBQ hold and the base-rate filters against values worked
// out independently (shape_reference.py, high precision).

#include "engine/SauceCore.h"
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
// The core runs in double; the reference is exact. Quotients of antiderivatives lose a few ulps.
constexpr double referenceTolerance = 1.0e-12;

// ---------------------------------------------------------------------------------------------
// Every sauce and circuit from rest: input a (quotient from 0, or f(a) when a crosses zero in an
// asymmetric circuit), a again (direct branch: f(a)), then b (quotient from a using the
// antiderivative stored by the direct branch). Out-of-range indices must dispatch like their
// target row.

struct CircuitCase
{
    int sauce;
    int circuit;
    float drive;
    float amount;
    double a;
    double b;
    double expected[3];
};

// GoogleTest prints a failing parameter through this operator, so the message names the circuit
// instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const CircuitCase& c)
{
    return os << "sauce " << c.sauce << " circuit " << c.circuit;
}

class CircuitReference : public ::testing::TestWithParam<CircuitCase>
{
};

// The three calls share one state, so their order is part of the test. For sauce 4, circuit 0 at 6
// dB the gain is 1.9953: a = 0.3 becomes u = 0.5986 with antiderivative 0.1792. The first output
// is 0.85 * 0.1792 / 0.5986 = 0.2544, the second 0.85 * 0.5986 = 0.5088. Then b = 0.7 becomes
// 1.3967 with antiderivative 0.8967, giving 0.85 * (0.8967 - 0.1792) / 0.7981 = 0.7642.
TEST_P(CircuitReference, MatchesReferenceFromRest)
{
    const CircuitCase& c = GetParam();
    auto core = makeCore(c.sauce, c.circuit, c.drive, c.amount);
    auto& state = core.channelState(0);
    const double inputs[3] = { c.a, c.a, c.b };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(core.shapeSample(inputs[i], state), c.expected[i], referenceTolerance) << "sample " << i;
}

// Where an asymmetric circuit starts with a negative a, the first two expected values are equal:
// the state at rest counts as positive, so the first call is already a zero crossing and returns
// f(a). The out-of-range rows repeat the numbers of 4/1, 4/2, 2/0 and 3/0, so a change to one of
// those rows must be made in its twin too.
INSTANTIATE_TEST_SUITE_P(
    EverySauceAndCircuit, CircuitReference,
    ::testing::Values(
        CircuitCase { 0, 0, 12, 62, 0.5, 0.8, { 0.35551330754215362, 0.59296039097226461, 0.6424014714608483 } },
        CircuitCase { 0, 1, 12, 62, -0.6, -0.3, { -0.39011815798982952, -0.6779539571807194, -0.56235314051249086 } },
        CircuitCase { 0, 2, 12, 62, -0.4, -0.9, { -0.49039304412179999, -0.49039304412179999, -0.61197022869694586 } },
        CircuitCase { 1, 0, 12, 62, -0.5, -0.2, { -0.48957139339619466, -0.48957139339619466, -0.36305604104528027 } },
        CircuitCase { 1, 1, 12, 62, 0.7, -0.45, { 0.45326733002775434, 0.78969616336603579, 0.14157236611336669 } },
        CircuitCase { 1, 2, 12, 62, 0.9, 0.4, { 0.49987966536940949, 0.7401970453048837, 0.66531916748706738 } },
        CircuitCase { 2, 0, 12, 62, 0.75, 1.2, { 0.45444095857941797, 0.71109992924133889, 0.74566218026635213 } },
        CircuitCase { 2, 1, 12, 62, -1.5, -0.9, { -0.67333867893133717, -0.95086184248270829, -0.91190749855284357 } },
        CircuitCase { 2, 2, 12, 62, -0.3, -0.65, { -0.3749938966457111, -0.3749938966457111, -0.52577930511737023 } },
        CircuitCase { 3, 0, 12, 62, 0.45, 0.7, { 0.32554912352490115, 0.41849693128323641, 0.44319113108035778 } },
        CircuitCase { 3, 1, 12, 62, -0.55, -0.25, { -0.37547761741586934, -0.47142817397250029, -0.43143171872992195 } },
        CircuitCase { 3, 2, 12, 62, 0.33, 0.05, { 0.25452094489306326, 0.33624471080257004, 0.26891744703314032 } },
        CircuitCase { 4, 0, 6, 62, 0.3, 0.7, { 0.25439594515853214, 0.50879189031706428, 0.76419160540212407 } },
        CircuitCase { 4, 1, 6, 62, -0.8, -0.2, { -0.99391079422071976, -1.0296712881627946, -1.0196136501450911 } },
        CircuitCase { 4, 2, 6, 62, 0.6, 0.25, { 0.37153564995484185, 0.50439633537738048, 0.47292181390090692 } },
        // Out-of-range dispatch: unknown sauce -> Hot Sauce, unknown circuit -> circuit 0.
        CircuitCase { 9, 1, 6, 62, -0.8, -0.2, { -0.99391079422071976, -1.0296712881627946, -1.0196136501450911 } },
        CircuitCase { -1, 2, 6, 62, 0.6, 0.25, { 0.37153564995484185, 0.50439633537738048, 0.47292181390090692 } },
        CircuitCase { 2, 7, 12, 62, 0.75, 1.2, { 0.45444095857941797, 0.71109992924133889, 0.74566218026635213 } },
        CircuitCase { 3, -1, 12, 62, 0.45, 0.7, { 0.32554912352490115, 0.41849693128323641, 0.44319113108035778 } },
        // The negative side of the asymmetric tubes.
        CircuitCase { 0, 0, 12, 62, -0.5, -0.8, { -0.46746945437067343, -0.46746945437067343, -0.55519752506274581 } },
        CircuitCase { 1, 2, 12, 62, -0.9, -0.4, { -0.71770727334779706, -0.71770727334779706, -0.58530901895477777 } },
        CircuitCase { 4, 2, 6, 62, -0.6, -0.25, { -0.44772858488309885, -0.44772858488309885, -0.36657530544732434 } }));

// ---------------------------------------------------------------------------------------------
// Which branch the anti-aliasing takes for one step prev -> x.

struct BranchCase
{
    // Also becomes the test's name, so it must stay unique after the characters other than letters
    // and digits are replaced.
    const char* name;
    int sauce;
    int circuit;
    float drive;
    // Input of the preparatory call, which is itself a step from rest.
    double prev;
    double x;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const BranchCase& c) { return os << c.name; }

class AdaaBranch : public ::testing::TestWithParam<BranchCase>
{
};

TEST_P(AdaaBranch, StepTakesTheRightBranch)
{
    const BranchCase& c = GetParam();
    auto core = makeCore(c.sauce, c.circuit, c.drive);
    // Channel 1 here, where the test above uses channel 0, so both states get exercised.
    auto& state = core.channelState(1);
    // Only the state this call leaves behind matters: it stores prev and its antiderivative for
    // the step under test.
    core.shapeSample(c.prev, state);
    EXPECT_NEAR(core.shapeSample(c.x, state), c.expected, referenceTolerance);
}

// The clip across zero goes from u = 0.7981 to u = -1.1972, with antiderivatives 0.3185 and
// 0.6972: 0.85 * 0.3787 / -1.9953 = -0.1613. In the tiny clip step u moves by about 4e-5, below
// the 1e-4 limit. The quotient would give the value at the middle of the step, about 1.7e-5 away
// from c(u), so the tolerance tells the two branches apart.
INSTANTIATE_TEST_SUITE_P(
    Steps, AdaaBranch,
    ::testing::Values(
        // Ketchup tube (asymmetric tanh): quotient on one side, f(x) of the new side across zero,
        // f(x) for a step below epsilon.
        BranchCase { "asymmetric same side quotient", 0, 0, 12, 0.5, 0.8, 0.6424014714608483 },
        BranchCase { "asymmetric across zero gives f", 0, 0, 12, 0.5, -0.3, -0.30616792653373737 },
        BranchCase { "asymmetric tiny step gives f", 0, 0, 12, 0.5, 0.50005, 0.59298489004174168 },
        // Ketchup tape (symmetric): no sign test, the quotient spans zero.
        BranchCase { "symmetric across zero quotient", 0, 1, 12, 0.5, -0.3, 0.13017714572118475 },
        // Mustard FET: the positive side uses k, the negative 0.7 k.
        BranchCase { "atan across zero gives f with k", 1, 0, 12, -0.2, 0.5, 0.54054705113254958 },
        BranchCase { "atan steady negative uses 0.7 k", 1, 0, 12, -0.5, -0.5, -0.48957139339619466 },
        // Hot Sauce hard clip: no sign test either.
        BranchCase { "clip across zero quotient", 4, 0, 6, 0.4, -0.6, -0.16131758829052543 },
        BranchCase { "clip tiny step gives c(u)", 4, 0, 6, 0.4, 0.40002, 0.67842310654877351 }),
    [](const auto& paramInfo) {
        std::string name = paramInfo.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "0.7 k" ends as
        // "0_7_k". The cast is needed because isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The antiderivative belongs to u, not to the raw input, so the stored input must be u as well;
// otherwise the next quotient would divide by a step in the wrong units. Here 0.3 is stored as
// about 0.5986, still inside the clip, hence u * u / 2.
TEST(AdaaMemory, HardClipStoresTheGainedArgument)
{
    auto core = makeCore(4, 0, 6);
    auto& state = core.channelState(0);
    core.shapeSample(0.3, state);
    const double u = std::pow(10.0, 6.0 / 20.0) * 0.3;
    EXPECT_DOUBLE_EQ(state.adaaPrevIn, u);
    EXPECT_DOUBLE_EQ(state.adaaPrevF, u * u / 2.0);
}

// ---------------------------------------------------------------------------------------------
// Steady inputs settle on the direct branch; values that must come out exactly.

struct SteadyCase
{
    const char* name;
    int sauce;
    int circuit;
    float drive;
    double input;
    double expected;
};

std::ostream& operator<<(std::ostream& os, const SteadyCase& c) { return os << c.name; }

class SteadyInput : public ::testing::TestWithParam<SteadyCase>
{
};

// The first call is a step from rest and may return a quotient. From the second on the step is
// zero, so the result is the curve itself and no longer depends on the start.
TEST_P(SteadyInput, SettlesOnExpectedValue)
{
    const SteadyCase& c = GetParam();
    auto core = makeCore(c.sauce, c.circuit, c.drive);
    auto& state = core.channelState(0);
    double y = 0.0;
    for (int i = 0; i < 4; ++i)
        y = core.shapeSample(c.input, state);
    // Tighter than the reference tolerance, since no quotient of differences is involved: about
    // four ulps at 1.0.
    EXPECT_NEAR(y, c.expected, 1.0e-15);
}

// At drive 0 the tube has k = 1, so both its curve at 1 and its normalisation are 1. The clip case
// reaches u = 7.92 and the driven Fuzz u = -3.17, both fully clipped. Without the final limit the
// two Mustard cases would come out near -3.82 and 2.96; they differ because the negative side uses
// 0.7 k.
INSTANTIATE_TEST_SUITE_P(
    Values, SteadyInput,
    ::testing::Values(SteadyCase { "Ketchup tube unity at drive 0", 0, 0, 0, 1.0, 1.0 },
                      SteadyCase { "Hot Sauce clip at 24 dB", 4, 0, 24, 0.5, 0.85 },
                      SteadyCase { "Hot Sauce Fuzz below -1", 4, 1, 0, -1.5, -1.0296712881627945 },
                      SteadyCase { "Hot Sauce Fuzz driven below -1", 4, 1, 24, -0.2, -1.0296712881627945 },
                      SteadyCase { "Mustard FET -10 limited to -2", 1, 0, 0, -10.0, -2.0 },
                      SteadyCase { "Mustard FET +10 limited to +2", 1, 0, 0, 10.0, 2.0 }));

// ---------------------------------------------------------------------------------------------
// BBQ sample-and-hold: each captured value lasts 1 + round(H * amount / 100) samples.

struct HoldCase
{
    const char* name;
    int circuit;
    float amount;
    // Samples per captured value, counting the capture itself.
    int expectedRun;
};

std::ostream& operator<<(std::ostream& os, const HoldCase& c) { return os << c.name; }

class BbqHold : public ::testing::TestWithParam<HoldCase>
{
};

// Reads the held value from the state rather than the output, because the output also mixes in the
// unheld signal whenever the amount is below 100.
TEST_P(BbqHold, CapturedValueLastsTheHoldLength)
{
    const HoldCase& c = GetParam();
    auto core = makeCore(3, c.circuit, 0.0f, c.amount);
    auto& state = core.channelState(0);

    // A ramp steep enough that every new capture quantises to a new level.
    std::vector<float> held;
    // The longest expected run is 8, so 48 samples give 6 runs, and 5 remain once the last is
    // dropped.
    for (int i = 0; i < 48; ++i)
    {
        core.shapeSample(-0.3 + 0.02 * i, state);
        held.push_back(state.heldSample);
    }

    // The first sample always opens a run, as the hold counter is zero after preparation.
    std::vector<int> runs { 1 };
    for (size_t i = 1; i < held.size(); ++i)
    {
        // Exact comparison is right here: during a hold the stored float is not touched.
        if (held[i] == held[i - 1])
            ++runs.back();
        else
            runs.push_back(1);
    }
    runs.pop_back(); // the last run may be cut short
    // Keeps the loop below from passing on too few runs, as it would if the held value never
    // changed.
    ASSERT_GE(runs.size(), 4u);
    for (int run : runs)
        EXPECT_EQ(run, c.expectedRun);
}

// H is 3, 7 and 3 for circuits 0, 1 and 2. Halves round away from zero, so 3.5 becomes 4 and the
// run 5; LoFi at amount 10 gives round(0.7) = 1 and a run of 2.
INSTANTIATE_TEST_SUITE_P(Lengths, BbqHold,
                         ::testing::Values(HoldCase { "tape amount 100", 0, 100.0f, 4 },
                                           HoldCase { "LoFi amount 100", 1, 100.0f, 8 },
                                           HoldCase { "LoFi amount 50 rounds 3.5 up", 1, 50.0f, 5 },
                                           HoldCase { "crusher amount 50 rounds 1.5 up", 2, 50.0f, 3 },
                                           HoldCase { "LoFi amount 10", 1, 10.0f, 2 },
                                           HoldCase { "tape amount 0 captures every sample", 0, 0.0f, 1 }));

// At full amount the mix yt + p * (held - yt) reduces to the held value except for the rounding of
// the subtraction and addition, hence a tolerance instead of equality. The second check is looser
// because heldSample is a float, which can be off by about 3e-8 just below 1.
TEST(BbqHold, FullAmountOutputsTheHeldValue)
{
    auto core = makeCore(3, 1, 12.0f, 100.0f);
    auto& state = core.channelState(0);
    for (int i = 0; i < 32; ++i)
    {
        const double y = core.shapeSample(0.4 * std::sin(0.3 * i), state);
        EXPECT_NEAR(y, double(state.heldSample), 1.0e-15);
        // Lo-Fi crushes to 1023 levels per unit.
        EXPECT_NEAR(std::round(state.heldSample * 1023.0) / 1023.0, double(state.heldSample), 1.0e-7);
    }
}

TEST(BbqHold, ZeroAmountIsThePlainTanhStage)
{
    // At drive 0 the BBQ and Mayo soft-clip curves are both tanh(x) / tanh(1).
    auto plain = makeCore(2, 0, 0.0f);
    // The circuits differ only in quantiser levels and hold length, and both drop out when p is 0,
    // so all three must equal the plain stage bit for bit.
    for (int circuit = 0; circuit < 3; ++circuit)
    {
        auto bbq = makeCore(3, circuit, 0.0f, 0.0f);
        // Clears the history the previous circuit's run left in the shared core; otherwise the
        // first step would start from the old last input while bbq starts from rest. The settings
        // must survive this call.
        plain.prepare(testSampleRate);
        for (int i = 0; i < 200; ++i)
        {
            const double x = 1.3 * std::sin(0.05 * i);
            EXPECT_EQ(bbq.shapeSample(x, bbq.channelState(0)), plain.shapeSample(x, plain.channelState(0)))
                << "circuit " << circuit << " sample " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Base-rate filters.

sauce::SauceCore makeToneCore(float warmth, float brightness, float thickness)
{
    // The fields not set here keep their defaults; the tests built on this helper call only
    // preShape and postShape.
    sauce::SauceCore core;
    core.prepare(testSampleRate);
    sauce::SauceSettings s;
    s.warmth = warmth;
    s.brightness = brightness;
    s.thickness = thickness;
    core.setSettings(s);
    return core;
}

// Both filters get the raw inputs instead of being chained, so the expected columns are
// independent of each other. The first sample meets empty memories; the next two also check what
// the filters remember.
TEST(ToneFilters, MatchReferenceValues)
{
    auto core = makeToneCore(70.0f, 55.0f, 68.0f);
    const double inputs[3] = { 1.0, 0.5, -0.25 };
    const double expectedPre[3] = { 0.77877034070034457, 0.52434246755612111, -0.063903007932142169 };
    const double expectedPost[3] = { 1.0120410259898367, 0.51634998313171627, -0.23790474667396837 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(core.preShape(inputs[i], core.channelState(0)), expectedPre[i], referenceTolerance);
        EXPECT_NEAR(core.postShape(inputs[i], core.channelState(0)), expectedPost[i], referenceTolerance);
    }
}

// Equality is exact, so filters turned down to zero must add nothing at all, not even rounding.
// The 0.5 jump on every seventh sample brings in fast changes besides the slow sine.
TEST(ToneFilters, PreShapeIsIdentityWithoutWarmthAndBrightness)
{
    auto core = makeToneCore(0.0f, 0.0f, 68.0f);
    for (int i = 0; i < 500; ++i)
    {
        const double s = 0.9 * std::sin(0.37 * i) + (i % 7 == 0 ? 0.5 : 0.0);
        EXPECT_EQ(core.preShape(s, core.channelState(0)), s);
    }
}

TEST(ToneFilters, PostShapeWithoutThicknessIsTheTenHertzDcBlocker)
{
    // Impulse response of y[n] = x[n] - x[n-1] + R y[n-1]: 1, then -(1 - R) R^(n-1).
    auto core = makeToneCore(70.0f, 55.0f, 0.0f);
    // The pole of a 10 Hz one-pole filter; at 48 kHz it would be about 0.99869.
    const double r = std::exp(-2.0 * pi * 10.0 / testSampleRate);
    // The impulse itself, n = 0. The loop then feeds zeros into the same state, so each call
    // continues the decay and none may be skipped.
    EXPECT_DOUBLE_EQ(core.postShape(1.0, core.channelState(0)), 1.0);
    for (int n = 1; n < 2000; ++n)
        EXPECT_NEAR(core.postShape(0.0, core.channelState(0)), -(1.0 - r) * std::pow(r, n - 1), 1.0e-14) << n;
}

TEST(ToneFilters, CoefficientsFollowThePreparedRate)
{
    // The same settings at two rates must filter differently: coefficients are rate-derived.
    auto at48 = makeToneCore(70.0f, 55.0f, 68.0f);
    auto at96 = makeToneCore(70.0f, 55.0f, 68.0f);
    // Preparing again without another setSettings: the coefficients must be worked out anew from
    // the settings already stored.
    at96.prepare(96000.0);
    // Both cores answer their first sample from empty memories, so a difference can come only from
    // the coefficients.
    EXPECT_NE(at48.preShape(1.0, at48.channelState(0)), at96.preShape(1.0, at96.channelState(0)));
    EXPECT_NE(at48.postShape(1.0, at48.channelState(0)), at96.postShape(1.0, at96.channelState(0)));
}

// NaN needs its own case because it compares false with everything: a plain test for rate <= 0
// would let it through.
TEST(SauceCorePrepare, InvalidRateFallsBackTo48k)
{
    for (double rate : { 0.0, -44100.0, std::nan("") })
    {
        // A new core for each rate, so the 48000 cannot be left over from the previous one.
        sauce::SauceCore core;
        core.prepare(rate);
        EXPECT_EQ(core.getSampleRate(), 48000.0) << rate;
    }
}

TEST(SauceCorePrepare, ZeroesBothChannelStates)
{
    // A BBQ circuit, because the held sample and its counter are used only there; other sauces
    // would leave them at zero and prove nothing.
    auto core = makeCore(3, 1, 12.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 10; ++i)
        {
            // All three stages run on both channels with inputs that grow away from zero, so the
            // filter, anti-aliasing and hold fields have been written before the second prepare.
            core.preShape(0.3 * i, core.channelState(ch));
            core.shapeSample(0.1 * i, core.channelState(ch));
            core.postShape(0.2 * i, core.channelState(ch));
        }
    core.prepare(44100.0);
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& s = core.channels[ch];
        EXPECT_EQ(s.warmthState, 0.0);
        EXPECT_EQ(s.brightState, 0.0);
        EXPECT_EQ(s.thickState, 0.0);
        EXPECT_EQ(s.dcPrevIn, 0.0);
        EXPECT_EQ(s.dcPrevOut, 0.0);
        EXPECT_EQ(s.adaaPrevIn, 0.0);
        EXPECT_EQ(s.adaaPrevF, 0.0);
        EXPECT_EQ(s.heldSample, 0.0f);
        EXPECT_EQ(s.holdCounter, 0);
    }
}

} // namespace
