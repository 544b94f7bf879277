#include "support/Lv2TestHost.h"

#include <cmath>

#include "lv2/LegacyState.h"
#include "support/ProcessorFixture.h"

namespace
{
constexpr int kBlock = 256;
constexpr int kLatency = ZestboxAudioProcessor::kLatencySamples;

/** A state blob as the framework's LV2 wrapper stored it: base-64 text of the processor state. */
std::string legacyStateWith (const std::map<juce::String, float>& values)
{
    ZestboxAudioProcessor source;
    for (const auto& [id, value] : values)
        setRealValue (source, id, value);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    return blob.toBase64Encoding().toStdString();
}

void fillInput (Lv2TestHost& host, int numSamples)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            host.inputs[(size_t) c][(size_t) i] = 0.5f * std::sin (0.01f * (float) (i + 1) * (float) (c + 3));
}
} // namespace

struct PortCase
{
    const char* name;
    const char* id;
    float written;
    float expected;
};

class ControlPortTest : public ::testing::TestWithParam<PortCase>
{
};

TEST_P (ControlPortTest, PortValueReachesItsParameter)
{
    const auto& c = GetParam();
    Lv2TestHost host;
    host.plugin->activate();
    host.control ("drive") = 10.0f; // a good value first, for the NaN row to keep
    host.plugin->run (0);
    host.control (c.id) = c.written;
    host.plugin->run (16);
    EXPECT_FLOAT_EQ (host.parameter (c.id), c.expected);
    auto* parameter = host.plugin->getProcessor().parameters.getParameter (c.id);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), c.expected) << "the parameter object follows";
}

INSTANTIATE_TEST_SUITE_P (Values, ControlPortTest,
                          ::testing::Values (PortCase { "in_range", "drive", 14.0f, 14.0f },
                                             PortCase { "above_clamps", "drive", 99.0f, 24.0f },
                                             PortCase { "below_clamps", "xover_lo", 3.0f, 80.0f },
                                             PortCase { "nan_ignored", "drive", NAN, 10.0f },
                                             PortCase { "choice_rounds", "band2_sauce", 1.4f, 1.0f },
                                             PortCase { "switch", "multiband", 1.0f, 1.0f }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Lv2Instance, ReportsLatencyAndRunsEmptyBlocks)
{
    Lv2TestHost host;
    host.plugin->activate();
    host.plugin->run (0);
    EXPECT_EQ (host.latency, (float) kLatency);
}

// A restored state and the port values the host restores must not fight: whatever arrives last
// wins, and a port the host leaves as it was does not undo a state.
TEST (Lv2State, StateAfterPortsWins)
{
    Lv2TestHost host;
    host.plugin->activate();
    host.control ("drive") = 3.0f;
    host.plugin->run (kBlock);
    ASSERT_EQ (host.restoreLegacy (legacyStateWith ({ { "drive", 20.0f }, { "mix", 40.0f } })), LV2_STATE_SUCCESS);
    host.plugin->run (kBlock);
    EXPECT_FLOAT_EQ (host.parameter ("drive"), 20.0f);
    EXPECT_FLOAT_EQ (host.parameter ("mix"), 40.0f);
}

TEST (Lv2State, PortsAfterStateWinForThePortsTheyChange)
{
    Lv2TestHost host;
    host.plugin->activate();
    ASSERT_EQ (host.restoreLegacy (legacyStateWith ({ { "drive", 20.0f }, { "mix", 40.0f } })), LV2_STATE_SUCCESS);
    host.control ("drive") = 5.0f;
    host.plugin->run (kBlock);
    EXPECT_FLOAT_EQ (host.parameter ("drive"), 5.0f);
    EXPECT_FLOAT_EQ (host.parameter ("mix"), 40.0f) << "a port left at its value keeps the state's";
    EXPECT_FLOAT_EQ (host.parameter ("sauce"), 0.0f);
}

TEST (Lv2State, OldSessionIntoFreshInstanceKeepsEverySetting)
{
    const std::map<juce::String, float> saved { { "sauce", 3.0f }, { "multiband", 1.0f }, { "band1_drive", 17.5f }, { "xover_hi", 6000.0f } };
    Lv2TestHost host;
    ASSERT_EQ (host.restoreLegacy (legacyStateWith (saved)), LV2_STATE_SUCCESS);
    host.plugin->activate(); // the host's ports still hold the defaults
    host.plugin->run (kBlock);
    for (const auto& [id, value] : saved)
        EXPECT_FLOAT_EQ (host.parameter (id.toStdString()), value) << id;
}

TEST (Lv2State, DamagedOrMissingLegacyStateChangesNothing)
{
    for (const std::string text : { "", "12.notbase64", "AAAA" })
    {
        Lv2TestHost host;
        host.plugin->activate();
        EXPECT_EQ (host.restoreLegacy (text), LV2_STATE_SUCCESS);
        EXPECT_FLOAT_EQ (host.parameter ("drive"), 8.5f) << text;
    }
}

struct BypassCase
{
    const char* name;
    float enabled;
    float effectBypass;
    bool bypassed;
};

class Lv2BypassTest : public ::testing::TestWithParam<BypassCase>
{
};

// The host's enable port and "Effect Bypass" each bypass on their own: the output is then the
// input delayed by the latency.
TEST_P (Lv2BypassTest, EitherSwitchBypasses)
{
    const auto& c = GetParam();
    Lv2TestHost host;
    host.enabled = c.enabled;
    host.control ("bypass") = c.effectBypass;
    host.plugin->activate();
    fillInput (host, kBlock);
    const auto input = host.inputs;
    host.plugin->run (kBlock);

    float difference = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = kLatency; i < kBlock; ++i)
            difference = std::max (difference, std::abs (host.outputs[(size_t) ch][(size_t) i] - input[(size_t) ch][(size_t) (i - kLatency)]));
    if (c.bypassed)
        EXPECT_EQ (difference, 0.0f);
    else
        EXPECT_GT (difference, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Switches, Lv2BypassTest,
                          ::testing::Values (BypassCase { "neither", 1.0f, 0.0f, false },
                                             BypassCase { "host_enable_off", 0.0f, 0.0f, true },
                                             BypassCase { "effect_bypass_on", 1.0f, 1.0f, true },
                                             BypassCase { "both", 0.0f, 1.0f, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Turning the host's switch off while running crossfades into the bypass instead of jumping:
// the fade starts where the effect was and ends on the delayed input.
TEST (Lv2Bypass, HostSwitchCrossfades)
{
    Lv2TestHost running, switched;
    for (auto* host : { &running, &switched })
    {
        host->plugin->activate();
        fillInput (*host, kBlock);
    }
    const auto input = running.inputs;
    running.plugin->run (kBlock);
    switched.plugin->run (kBlock);

    switched.enabled = 0.0f;
    running.plugin->run (kBlock);
    switched.plugin->run (kBlock);
    EXPECT_NEAR (switched.outputs[0][0], running.outputs[0][0], 1.0e-3f) << "the fade starts from the effect";
    EXPECT_GT (std::abs (switched.outputs[0][kBlock / 2] - running.outputs[0][kBlock / 2]), 1.0e-4f) << "and moves";

    for (int block = 0; block < 3; ++block) // 10 ms is less than three blocks of 256 at 48 kHz
        switched.plugin->run (kBlock);
    float difference = 0.0f;
    for (int i = kLatency; i < kBlock; ++i)
        difference = std::max (difference, std::abs (switched.outputs[0][(size_t) i] - input[0][(size_t) (i - kLatency)]));
    EXPECT_EQ (difference, 0.0f) << "then passes the input";
}
