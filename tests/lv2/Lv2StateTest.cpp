// Saving and restoring through the LV2 state interface, with the port values a host restores
// beside the state, in either order (lilv restores the state first, other hosts the ports).
#include "support/Lv2TestHost.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "support/ProcessorFixture.h"

namespace
{
constexpr int kBlock = 256;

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

/** Every parameter away from its default (switches on), from `seed`, in real units. */
std::map<juce::String, float> randomSettings (unsigned seed)
{
    ZestboxAudioProcessor processor;
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> share (0.05f, 0.95f);
    std::map<juce::String, float> settings;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float normalised = dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr ? 1.0f : share (random);
        settings[ranged->paramID] = ranged->convertFrom0to1 (normalised);
    }
    settings["bypass"] = 0.0f; // audible
    return settings;
}

void fill (Lv2TestHost& host)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlock; ++i)
            host.inputs[(size_t) c][(size_t) i] = 0.5f * std::sin (0.013f * (float) (i + 1) * (float) (c + 2));
}

/** The output of a few blocks of the same input. */
std::vector<float> render (Lv2TestHost& host)
{
    std::vector<float> output;
    for (int block = 0; block < 4; ++block)
    {
        fill (host);
        host.plugin->run (kBlock);
        for (int c = 0; c < 2; ++c)
            output.insert (output.end(), host.outputs[(size_t) c].begin(), host.outputs[(size_t) c].begin() + kBlock);
    }
    return output;
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

/** A host's port values, as the host saves them with a state. */
struct SavedSession
{
    std::vector<float> ports;
    Lv2TestHost::Properties properties;
};

SavedSession saveSession (Lv2TestHost& host) { return { host.controls, host.save() }; }

enum class Order
{
    portsFirst,
    stateFirst
};

/** Loads a session into `host` as a host does, then runs it once. */
LV2_State_Status load (Lv2TestHost& host, const SavedSession& session, Order order)
{
    if (order == Order::portsFirst)
        host.controls = session.ports;
    const auto status = host.restore (session.properties);
    if (order == Order::stateFirst)
        host.controls = session.ports;
    host.plugin->run (kBlock);
    return status;
}

/** A host that played `settings` through its ports from the start (a silent block, as a load
    runs, then the test signal). */
std::vector<float> referenceSound (const std::map<juce::String, float>& settings)
{
    Lv2TestHost host;
    for (const auto& [id, value] : settings)
        host.control (id.toStdString()) = value;
    host.plugin->activate();
    host.plugin->run (kBlock);
    return render (host);
}

/** Every parameter moved away from `settings`: the mirror of its normalised value, a switch flipped. */
std::map<juce::String, float> movedFrom (const std::map<juce::String, float>& settings)
{
    ZestboxAudioProcessor processor;
    std::map<juce::String, float> moved;
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.parameters.getParameter (id);
        const float normalised = parameter->convertTo0to1 (value);
        float other = parameter->convertFrom0to1 (1.0f - normalised);
        if (other == value)
            other = parameter->convertFrom0to1 (normalised < 0.5f ? 1.0f : 0.0f);
        moved[id] = other;
    }
    return moved;
}

void expectValues (Lv2TestHost& host, const std::map<juce::String, float>& expected, const std::string& what)
{
    for (const auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (host.parameter (id.toStdString()), value) << what << ": " << id;
}
} // namespace

struct SessionCase
{
    const char* name;
    bool savedBy11;
    Order order;
};

class Lv2SessionTest : public ::testing::TestWithParam<SessionCase>
{
};

// A session keeps its sound and values through load, save and load again: the second save
// stores what the plug-in plays, even where the host's ports never learnt it.
TEST_P (Lv2SessionTest, LoadSaveLoadKeepsSoundAndValues)
{
    const auto& c = GetParam();
    const auto settings = randomSettings (17);
    SavedSession session;
    if (c.savedBy11)
    {
        Lv2TestHost defaults; // 1.1 kept its settings in the state string only
        session = { defaults.controls, { { zestbox_lv2::kLegacyStateKey, legacyStateWith (settings) } } };
    }
    else
    {
        Lv2TestHost original;
        for (const auto& [id, value] : settings)
            original.control (id.toStdString()) = value;
        original.plugin->activate();
        original.plugin->run (kBlock);
        session = saveSession (original);
    }
    const auto reference = referenceSound (settings);

    Lv2TestHost first;
    first.plugin->activate();
    ASSERT_EQ (load (first, session, c.order), LV2_STATE_SUCCESS);
    expectValues (first, settings, "first load");
    const auto resaved = saveSession (first);

    for (const auto order : { Order::portsFirst, Order::stateFirst })
    {
        Lv2TestHost second;
        second.plugin->activate();
        ASSERT_EQ (load (second, resaved, order), LV2_STATE_SUCCESS);
        expectValues (second, settings, "second load");
        EXPECT_EQ (largestDifference (render (second), reference), 0.0f);

        // The host's own controls move parameters as before.
        second.control ("drive") = 3.0f;
        second.plugin->run (kBlock);
        EXPECT_FLOAT_EQ (second.parameter ("drive"), 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Sessions, Lv2SessionTest,
                          ::testing::Values (SessionCase { "saved_by_1_1_ports_first", true, Order::portsFirst },
                                             SessionCase { "saved_by_1_1_state_first", true, Order::stateFirst },
                                             SessionCase { "saved_now_ports_first", false, Order::portsFirst },
                                             SessionCase { "saved_now_state_first", false, Order::stateFirst }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// 1.1 stored the host's enable switch as "Effect Bypass": a session saved while the host had
// the plug-in switched off plays coloured once the host switches it on.
TEST (Lv2LegacyState, StoredBypassIsTheHostsSwitchAndIsDropped)
{
    auto settings = randomSettings (5);
    settings["bypass"] = 1.0f;
    Lv2TestHost host;
    host.plugin->activate();
    ASSERT_EQ (host.restoreLegacy (legacyStateWith (settings)), LV2_STATE_SUCCESS);
    host.plugin->run (kBlock);
    EXPECT_EQ (host.parameter ("bypass"), 0.0f);
    EXPECT_FLOAT_EQ (host.parameter ("drive"), settings["drive"]) << "everything else is restored";

    settings["bypass"] = 0.0f;
    EXPECT_EQ (largestDifference (render (host), referenceSound (settings)), 0.0f);
}

// A preset loaded after an old session sets what it sets on a fresh instance, also where it
// writes a port's current value (a default).
TEST (Lv2LegacyState, PresetsAfterAnOldSessionGiveWhatTheyGiveOnAFreshInstance)
{
    const auto session = legacyStateWith (randomSettings (23));
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
    {
        for (int preset = 0; preset < 3; ++preset)
        {
            ZestboxAudioProcessor written;
            setRealValue (written, "sauce", (float) sauce);
            written.applyPresetWithPrefix (sauce, preset, {});
            std::map<juce::String, float> values;
            for (const auto* id : { "sauce", "circuit", "amount", "drive", "warmth", "brightness", "thickness", "output", "mix" })
                values[id] = realValue (written, id);

            Lv2TestHost fresh, afterSession;
            fresh.plugin->activate();
            afterSession.plugin->activate();
            ASSERT_EQ (afterSession.restoreLegacy (session), LV2_STATE_SUCCESS);
            afterSession.plugin->run (kBlock);
            for (auto* host : { &fresh, &afterSession })
            {
                ASSERT_EQ (host->restore ({}), LV2_STATE_SUCCESS); // a preset holds port values only
                for (const auto& [id, value] : values)
                    host->control (id.toStdString()) = value;
                host->plugin->run (kBlock);
            }
            expectValues (fresh, values, "fresh, preset " + std::to_string (sauce) + "-" + std::to_string (preset));
            expectValues (afterSession, values, "after the session, preset " + std::to_string (sauce) + "-" + std::to_string (preset));
        }
    }

    // A preset of every default resets everything.
    Lv2TestHost defaults, afterSession;
    afterSession.plugin->activate();
    ASSERT_EQ (afterSession.restoreLegacy (session), LV2_STATE_SUCCESS);
    afterSession.plugin->run (kBlock);
    ASSERT_EQ (afterSession.restore ({}), LV2_STATE_SUCCESS);
    afterSession.controls = defaults.controls;
    afterSession.plugin->run (kBlock);
    expectValues (afterSession, snapshotValues (defaults.plugin->getProcessor()), "defaults preset");
}

// Save, move every parameter in a random order, restore: every one comes back.
TEST (Lv2State, EveryParameterComesBackAfterMovesInRandomOrder)
{
    for (const unsigned seed : { 1u, 2u, 3u, 4u })
    {
        const auto settings = randomSettings (seed);
        Lv2TestHost host;
        for (const auto& [id, value] : settings)
            host.control (id.toStdString()) = value;
        host.plugin->activate();
        host.plugin->run (kBlock);
        const auto session = saveSession (host);

        std::vector<size_t> order (host.ids.size());
        std::iota (order.begin(), order.end(), 0u);
        std::mt19937 random (seed);
        std::shuffle (order.begin(), order.end(), random);
        const auto moved = movedFrom (settings);
        for (const auto index : order)
        {
            host.controls[index] = moved.at (host.ids[index]);
            host.plugin->run (16);
        }
        ASSERT_NE (moved.at ("sauce"), settings.at ("sauce"));
        expectValues (host, moved, "moved");

        ASSERT_EQ (load (host, session, seed % 2 == 0 ? Order::portsFirst : Order::stateFirst), LV2_STATE_SUCCESS);
        expectValues (host, settings, "seed " + std::to_string (seed));
    }
}

struct DamageCase
{
    const char* name;
    const char* key;
    std::string (*damage) (const std::string& whole); // from a whole state string
};

class Lv2DamagedStateTest : public ::testing::TestWithParam<DamageCase>
{
};

// A damaged state changes nothing and reports an error; nothing escapes or asks for memory.
TEST_P (Lv2DamagedStateTest, ChangesNothingAndFails)
{
    const auto& c = GetParam();
    const auto text = c.damage (legacyStateWith ({ { "drive", 20.0f } }));
    Lv2TestHost host;
    host.control ("drive") = 12.0f;
    host.plugin->activate();
    host.plugin->run (kBlock);
    const auto before = snapshotValues (host.plugin->getProcessor());
    EXPECT_NE (host.restore ({ { c.key, text } }), LV2_STATE_SUCCESS) << text.substr (0, 40);
    host.plugin->run (kBlock);
    EXPECT_EQ (snapshotValues (host.plugin->getProcessor()), before);
}

std::string digitsOf (const std::string& whole) { return whole.substr (whole.find ('.') + 1); }

INSTANTIATE_TEST_SUITE_P (
    Texts, Lv2DamagedStateTest,
    ::testing::Values (
        DamageCase { "negative_size", zestbox_lv2::kLegacyStateKey, [] (const std::string& w) { return "-1." + digitsOf (w); } },
        DamageCase { "huge_size", zestbox_lv2::kLegacyStateKey, [] (const std::string& w) { return "3000000000." + digitsOf (w); } },
        DamageCase { "size_beyond_the_digits", zestbox_lv2::kLegacyStateKey, [] (const std::string& w) { return "900000." + digitsOf (w); } },
        DamageCase { "cut_body", zestbox_lv2::kLegacyStateKey, [] (const std::string& w) { return w.substr (0, w.size() / 2); } },
        DamageCase { "not_base64", zestbox_lv2::kLegacyStateKey, [] (const std::string&) { return std::string ("12.notbase64!"); } },
        DamageCase { "plain_base64_of_no_state", zestbox_lv2::kLegacyStateKey, [] (const std::string&) { return std::string ("AAAA"); } },
        DamageCase { "empty", zestbox_lv2::kLegacyStateKey, [] (const std::string&) { return std::string(); } },
        DamageCase { "this_builds_key_cut", zestbox_lv2::kStateKey, [] (const std::string& w) { return w.substr (0, w.size() - 40); } },
        DamageCase { "this_builds_key_negative", zestbox_lv2::kStateKey, [] (const std::string&) { return std::string ("-1.AAAA"); } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
