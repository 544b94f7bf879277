/*
 * Drives a plug-in instance through the test host as an LV2 host would: it connects ports, writes
 * control values, restores state and runs blocks, then checks parameters, audio and saved
 * properties. The host object owns the port values and audio buffers, so a changed value or input
 * reaches the plug-in through a later run(). Audio is judged against a known signal: the input
 * delayed by the latency, a second host differing in one respect, or a processor called directly
 * with the same settings. Most of those comparisons are exact, so both sides must see the same
 * blocks in the same order.
 */
#include "support/Lv2TestHost.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lv2/LegacyState.h"
#include "support/ProcessorFixture.h"

namespace
{
// Must stay larger than kLatency: the bypass comparisons start at sample kLatency, and with a
// shorter block they would compare nothing and find a difference of 0.
constexpr int kBlock = 256;
constexpr int kLatency = ZestboxAudioProcessor::kLatencySamples;

/** A state blob as the framework's LV2 wrapper stored it: base-64 text of the processor state. */
std::string legacyStateWith (const std::map<juce::String, float>& values)
{
    // A new processor, so a parameter not named in `values` is stored at its default.
    ZestboxAudioProcessor source;
    for (const auto& [id, value] : values)
        setRealValue (source, id, value);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    // JUCE's own text form, not plain base-64: the byte count in decimal, a dot, then the digits.
    return blob.toBase64Encoding().toStdString();
}

// The channels get different tones, 0.03 and 0.04 radians a sample, so swapped channels cannot
// pass for each other. The phase restarts at every call, which makes successive blocks identical
// rather than continuous. `numSamples` must fit the host's input buffers, as nothing checks it
// here.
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
    // The raw number put in the port; `expected` is what the parameter must then hold, in real
    // units.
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
    // An empty block must still take over the port values. The NaN row depends on it: drive
    // becomes 10 here, and the NaN written next has to leave that 10 in place.
    host.plugin->run (0);
    host.control (c.id) = c.written;
    host.plugin->run (16);
    EXPECT_FLOAT_EQ (host.parameter (c.id), c.expected);
    // getValue() is normalised to 0 ... 1, so it is converted back before it is compared with real
    // units.
    auto* parameter = host.plugin->getProcessor().parameters.getParameter (c.id);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), c.expected) << "the parameter object follows";
}

// The clamping rows pin one end of a range each: drive stops at 24 and xover_lo at 80. A choice
// goes to the nearest index, so 1.4 selects 1.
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
    // LV2 hosts may run an empty block just to learn the latency, so the port has to be filled
    // even when there is no audio.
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
    // The drive port still says 3 in this run. Only a port that changed since the plug-in last
    // looked may move its parameter; copying every port on each run would put 3 over the restored
    // 20.
    host.plugin->run (kBlock);
    EXPECT_FLOAT_EQ (host.parameter ("drive"), 20.0f);
    EXPECT_FLOAT_EQ (host.parameter ("mix"), 40.0f);
}

TEST (Lv2State, PortsAfterStateWinForThePortsTheyChange)
{
    Lv2TestHost host;
    host.plugin->activate();
    ASSERT_EQ (host.restoreLegacy (legacyStateWith ({ { "drive", 20.0f }, { "mix", 40.0f } })), LV2_STATE_SUCCESS);
    // No block has run yet, so this change has to be recognised without an earlier run to compare
    // with. The mix port keeps its starting value and must not replace the restored 40.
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
    // Restored before activate(), so the values must survive both the activation and a first run
    // in which the ports still hold defaults. Taking those ports at face value would turn sauce
    // from 3 back to 0.
    ASSERT_EQ (host.restoreLegacy (legacyStateWith (saved)), LV2_STATE_SUCCESS);
    host.plugin->activate(); // the host's ports still hold the defaults
    host.plugin->run (kBlock);
    for (const auto& [id, value] : saved)
        EXPECT_FLOAT_EQ (host.parameter (id.toStdString()), value) << id;
}

// A parameter held at an old session's value is released once the host writes that value to
// its port: the port and the plug-in agree again, so the next save needs no held-port record.
TEST (Lv2State, WritingTheStatesOwnValueReleasesTheHold)
{
    // In numbers: the port says 8.5, the state sets 20 and the parameter is held there. Writing 20
    // to the port changes the port but not the parameter, so the release shows only in isHeld()
    // and in the saved properties.
    Lv2TestHost host;
    host.plugin->activate();
    host.plugin->run (kBlock);
    ASSERT_EQ (host.restoreLegacy (legacyStateWith ({ { "drive", 20.0f } })), LV2_STATE_SUCCESS);
    host.plugin->run (kBlock);
    // isHeld() takes the position among the controls, which is the position in `ids`, not the LV2
    // port number.
    const int drive = (int) (std::find (host.ids.begin(), host.ids.end(), "drive") - host.ids.begin());
    ASSERT_TRUE (host.plugin->getControls().isHeld (drive)) << "the port still says 8.5";
    // The record goes into the save because the port value alone, 8.5, would not tell a later load
    // that the plug-in plays 20.
    ASSERT_EQ (host.save().count (zestbox_lv2::kHeldPortsKey), 1u);

    host.control ("drive") = 20.0f;
    host.plugin->run (kBlock);
    EXPECT_FALSE (host.plugin->getControls().isHeld (drive));
    EXPECT_FLOAT_EQ (host.parameter ("drive"), 20.0f);
    EXPECT_EQ (host.save().count (zestbox_lv2::kHeldPortsKey), 0u);
}

TEST (Lv2State, DamagedOrMissingLegacyStateChangesNothing)
{
    for (const std::string text : { "", "12.notbase64", "AAAA" })
    {
        Lv2TestHost host;
        host.plugin->activate();
        // A key that is present but unreadable is an error, unlike the restore without any
        // property further down. In both cases drive has to stay at its default, 8.5.
        EXPECT_NE (host.restoreLegacy (text), LV2_STATE_SUCCESS) << "damage is reported";
        EXPECT_FLOAT_EQ (host.parameter ("drive"), 8.5f) << text;
    }
    Lv2TestHost host;
    host.plugin->activate();
    EXPECT_EQ (host.restore ({}), LV2_STATE_SUCCESS) << "a state of port values only is whole";
    EXPECT_FLOAT_EQ (host.parameter ("drive"), 8.5f);
}

struct BypassCase
{
    const char* name;
    // Runs opposite to `effectBypass`: 1 lets the effect play, 0 bypasses it.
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
    // Both switches are set before activation so that the bypass holds from the first sample.
    // Switched during playback it would crossfade, and the exact comparison below would fail.
    host.enabled = c.enabled;
    host.control ("bypass") = c.effectBypass;
    host.plugin->activate();
    fillInput (host, kBlock);
    const auto input = host.inputs;
    host.plugin->run (kBlock);

    float difference = 0.0f;
    // Output sample kLatency belongs to input sample 0; the samples before it come from ahead of
    // the block and have no input to compare with.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = kLatency; i < kBlock; ++i)
            difference = std::max (difference, std::abs (host.outputs[(size_t) ch][(size_t) i] - input[(size_t) ch][(size_t) (i - kLatency)]));
    // A bypass must be exact to the bit. The 0.01 in the other branch asks for a clearly audible
    // change, more than rounding could cause.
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
    // Two hosts with the same history: `running` keeps playing the effect and shows what
    // `switched` would have put out had its switch stayed on.
    Lv2TestHost running, switched;
    for (auto* host : { &running, &switched })
    {
        host->plugin->activate();
        fillInput (*host, kBlock);
    }
    // The inputs are not filled again, so each later run gets this same block and one copy serves
    // for the last comparison.
    const auto input = running.inputs;
    running.plugin->run (kBlock);
    switched.plugin->run (kBlock);

    switched.enabled = 0.0f;
    running.plugin->run (kBlock);
    switched.plugin->run (kBlock);
    EXPECT_NEAR (switched.outputs[0][0], running.outputs[0][0], 1.0e-3f) << "the fade starts from the effect";
    EXPECT_GT (std::abs (switched.outputs[0][kBlock / 2] - running.outputs[0][kBlock / 2]), 1.0e-4f) << "and moves";

    // A fade of 10 ms is 480 samples, so it outlasts the block that began it, and sample 128
    // checked above lies about a quarter of the way in. These blocks add 768 samples, which leaves
    // the last one wholly past the fade.
    for (int block = 0; block < 3; ++block) // 10 ms is less than three blocks of 256 at 48 kHz
        switched.plugin->run (kBlock);
    float difference = 0.0f;
    for (int i = kLatency; i < kBlock; ++i)
        difference = std::max (difference, std::abs (switched.outputs[0][(size_t) i] - input[0][(size_t) (i - kLatency)]));
    EXPECT_EQ (difference, 0.0f) << "then passes the input";
}

struct ToggleCase
{
    const char* name;
    float value;
    bool on;
};

class Lv2ToggleTest : public ::testing::TestWithParam<ToggleCase>
{
};

// LV2 toggles, the host's enable port among them: any value above zero is on.
TEST_P (Lv2ToggleTest, AboveZeroIsOn)
{
    // The 0.3 row tells the rule apart from rounding: rounding to the nearest would give off,
    // above zero gives on. The negative row shows that the sign counts, not merely being different
    // from zero.
    const auto& c = GetParam();
    for (const auto* id : { "bypass", "multiband" })
    {
        Lv2TestHost host;
        host.control (id) = c.value;
        host.plugin->activate();
        host.plugin->run (kBlock);
        EXPECT_EQ (host.parameter (id), c.on ? 1.0f : 0.0f) << id;
    }

    // The enable port is judged by its sound: the odd value must give exactly the output of a host
    // that wrote a plain 0 or 1.
    Lv2TestHost enabled, reference;
    enabled.enabled = c.value;
    reference.enabled = c.on ? 1.0f : 0.0f;
    for (auto* host : { &enabled, &reference })
    {
        host->plugin->activate();
        fillInput (*host, kBlock);
        host->plugin->run (kBlock);
    }
    EXPECT_EQ (enabled.outputs, reference.outputs) << "enabled = " << c.value;
}

INSTANTIATE_TEST_SUITE_P (Values, Lv2ToggleTest,
                          ::testing::Values (ToggleCase { "zero", 0.0f, false },
                                             ToggleCase { "negative", -0.5f, false },
                                             ToggleCase { "point_three", 0.3f, true },
                                             ToggleCase { "half", 0.5f, true },
                                             ToggleCase { "one", 1.0f, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct AliasCase
{
    const char* name;
    // Indexed by input channel. { 1, -1 } puts the left input in the right output's buffer and
    // leaves the right input in its own.
    int outputOfInput[2]; // the output buffer each input shares, or -1
};

class Lv2AliasingTest : public ::testing::TestWithParam<AliasCase>
{
};

// LV2 lets a host pass any input buffer as any output buffer: every mapping gives what
// separate buffers give.
TEST_P (Lv2AliasingTest, SharedBuffersGiveTheSameOutput)
{
    const auto& c = GetParam();
    Lv2TestHost separate, shared;
    for (auto* host : { &separate, &shared })
    {
        host->control ("drive") = 18.0f;
        host->control ("multiband") = 1.0f;
        host->plugin->activate();
    }
    // Only shared inputs are reconnected; one marked -1 keeps the buffer the host gave it.
    for (std::uint32_t in = 0; in < 2; ++in)
        if (c.outputOfInput[in] >= 0)
            shared.plugin->connect (zestbox_lv2::kFirstAudioIn + in, shared.outputs[(size_t) c.outputOfInput[in]].data());

    for (int block = 0; block < 3; ++block)
    {
        fillInput (separate, kBlock);
        for (std::uint32_t in = 0; in < 2; ++in)
        {
            // Filled again for every block, since the previous run left its output in the shared
            // buffers.
            auto& target = c.outputOfInput[in] >= 0 ? shared.outputs[(size_t) c.outputOfInput[in]] : shared.inputs[in];
            std::copy_n (separate.inputs[in].begin(), kBlock, target.begin());
        }
        separate.plugin->run (kBlock);
        shared.plugin->run (kBlock);
        for (size_t ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ (shared.outputs[ch][(size_t) i], separate.outputs[ch][(size_t) i]) << "channel " << ch << ", sample " << i;
    }
}

// The crossed row is the strictest: the right input lies in the left output's buffer and the left
// input in the right one's. Whichever output is written first destroys the other channel's input
// unless that was read beforehand.
INSTANTIATE_TEST_SUITE_P (Mappings, Lv2AliasingTest,
                          ::testing::Values (AliasCase { "in_place", { 0, 1 } },
                                             AliasCase { "crossed", { 1, 0 } },
                                             AliasCase { "left_only_in_place", { 0, -1 } },
                                             AliasCase { "right_only_in_place", { -1, 1 } },
                                             AliasCase { "left_into_right", { 1, -1 } },
                                             AliasCase { "right_into_left", { -1, 0 } }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct BlockOptionCase
{
    const char* name;
    const char* type; // atom type URI
    // Wide enough for both atom types; for an Int row it is narrowed to 32 bits before it is
    // offered.
    std::int64_t value;
    int prepared;     // the block size the processor is prepared for
};

class Lv2BlockOptionTest : public ::testing::TestWithParam<BlockOptionCase>
{
};

// Any block-size option the host gives: the instance is prepared for the host's bound (within
// 1 ... 8192; 4096 where the host names none), it works, and activation takes bounded memory.
TEST_P (Lv2BlockOptionTest, ClampsAndRuns)
{
    const auto& c = GetParam();
    const std::int32_t asInt = (std::int32_t) c.value;
    const bool isLong = std::string (c.type) == LV2_ATOM__Long;
    // The second entry stays zeroed and ends the list, as LV2 option arrays have no count.
    std::array<LV2_Options_Option, 2> options {};
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
    // Called with the host's map, because the option's key and type are numbers only that map can
    // give. It fills `options`, to which the feature already points, so these locals must outlive
    // the host's construction.
    const auto offerOptions = [&] (LV2_URID_Map& map) {
        // Size, type and pointer have to agree: 8 bytes from `c.value` for a Long, 4 bytes from
        // `asInt` for an Int.
        options[0] = { LV2_OPTIONS_INSTANCE, 0, map.map (map.handle, LV2_BUF_SIZE__maxBlockLength),
                       isLong ? (std::uint32_t) sizeof (std::int64_t) : (std::uint32_t) sizeof (std::int32_t),
                       map.map (map.handle, c.type), isLong ? (const void*) &c.value : (const void*) &asInt };
        return std::vector<const LV2_Feature*> { &optionsFeature };
    };

    // Read before the host exists, so that the difference includes instantiation as well as
    // activation.
    const auto before = mallinfo2().uordblks;
    Lv2TestHost host (48000.0, 4096, offerOptions);
    host.plugin->activate();
    const auto taken = mallinfo2().uordblks - before;
    EXPECT_EQ (host.plugin->getProcessor().getBlockSize(), c.prepared);
    // A prepared block of 8192 samples takes about 14 MB.
    EXPECT_LT (taken, (size_t) 32 << 20) << "bytes taken by instantiation and activation";
    std::printf ("[          ] %s: %.1f MB for instantiation and activation\n", c.name, (double) taken / (1 << 20));

    fillInput (host, 4096);
    // Always 4096 samples, whatever was prepared: the rows prepared for 1 and 512 get a block far
    // beyond their bound and must still produce sound.
    host.plugin->run (4096);
    float loudest = 0.0f;
    for (const auto& channel : host.outputs)
        for (int i = 0; i < 4096; ++i)
            loudest = std::max (loudest, std::abs (channel[(size_t) i]));
    EXPECT_GT (loudest, 0.1f);
    EXPECT_TRUE (std::isfinite (loudest));
}

// Zero and negative values count as no bound and give 4096, while 1 is a real bound and is kept.
// Anything above 8192 is cut to it, whichever integer type carries it.
INSTANTIATE_TEST_SUITE_P (Options, Lv2BlockOptionTest,
                          ::testing::Values (BlockOptionCase { "int_zero", LV2_ATOM__Int, 0, 4096 },
                                             BlockOptionCase { "int_one", LV2_ATOM__Int, 1, 1 },
                                             BlockOptionCase { "int_negative", LV2_ATOM__Int, -5, 4096 },
                                             BlockOptionCase { "int_512", LV2_ATOM__Int, 512, 512 },
                                             BlockOptionCase { "int_max", LV2_ATOM__Int, INT32_MAX, 8192 },
                                             BlockOptionCase { "long_65536", LV2_ATOM__Long, 65536, 8192 },
                                             BlockOptionCase { "long_huge", LV2_ATOM__Long, INT64_MAX, 8192 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct FirstValuesCase
{
    const char* name;
    bool beforeActivate;   // written before activate(), else after it
    bool connectAtFirstRun; // the control ports are connected only just before the first run
};

class Lv2FirstValuesTest : public ::testing::TestWithParam<FirstValuesCase>
{
};

// The values a host gives before the first run counts from the first sample, whenever it
// writes them: the output equals the processor's own with those settings from the start.
TEST_P (Lv2FirstValuesTest, CountFromTheFirstSample)
{
    const auto& c = GetParam();
    const std::map<std::string, float> settings { { "sauce", 3.0f }, { "drive", 14.0f }, { "mix", 60.0f }, { "output", -2.0f } };
    ZestboxAudioProcessor reference;
    // Set before prepareToPlay(), so the reference starts at these values instead of moving
    // towards them from the defaults.
    for (const auto& [id, value] : settings)
        setRealValue (reference, id, value);
    reference.setPlayConfigDetails (2, 2, 48000.0, 512);
    reference.prepareToPlay (48000.0, 512);

    Lv2TestHost host;
    // Takes away the connections the host made, so activate() has to cope with control ports that
    // point nowhere.
    if (c.connectAtFirstRun)
        for (std::uint32_t i = 0; i < host.layout.numControls; ++i)
            host.plugin->connect (zestbox_lv2::kFirstControl + i, nullptr);
    // Writes to the host's own array, which the plug-in sees only while its ports are connected to
    // it.
    const auto write = [&] {
        for (const auto& [id, value] : settings)
            host.control (id) = value;
    };
    if (c.beforeActivate)
        write();
    host.plugin->activate();
    if (! c.beforeActivate)
        write();
    // LV2 requires the ports to be connected by the time of run(), so this is the last moment a
    // host may do it.
    if (c.connectAtFirstRun)
        for (std::uint32_t i = 0; i < host.layout.numControls; ++i)
            host.plugin->connect (zestbox_lv2::kFirstControl + i, &host.controls[i]);

    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        fillInput (host, kBlock);
        // processBlock() works in place, so the reference gets its own copy of the input.
        juce::AudioBuffer<float> expected (2, kBlock);
        for (int ch = 0; ch < 2; ++ch)
            expected.copyFrom (ch, 0, host.inputs[(size_t) ch].data(), kBlock);
        reference.processBlock (expected, midi);
        host.plugin->run (kBlock);
        // Both sides delay by the same latency, so the samples line up without an offset. Being
        // exact from block 0 rules out even a short glide from the default values.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ (host.outputs[(size_t) ch][(size_t) i], expected.getSample (ch, i)) << "block " << block << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, Lv2FirstValuesTest,
                          ::testing::Values (FirstValuesCase { "before_activate", true, false },
                                             FirstValuesCase { "after_activate", false, false },
                                             FirstValuesCase { "only_at_the_first_run", false, true }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
