#include "Checks.h"
#include "HostCheck.h"
#include "Settings.h"

#include <cmath>

namespace plugin_host
{
namespace
{
constexpr int kSignalLength = (int) kRate / 2;

/** Largest change the plug-in makes to the test signal, and whether the output stayed finite. */
std::pair<float, bool> colouring (juce::AudioPluginInstance& plugin)
{
    const auto input = testSignal (kSignalLength, kRate);
    const auto output = process (plugin, input, { kBlock });
    return { largestDifference (input, output), allFinite (output) };
}

void checkParameters (juce::AudioPluginInstance& plugin, const juce::String& format)
{
    juce::StringArray names;
    for (auto* parameter : ownParameters (plugin))
        names.add (parameter->getName (100));
    auto expected = expectedParameterNames();
    // The framework's LV2 host lists parameters by URI, not in the plug-in's order.
    if (format == "LV2")
    {
        names.sort (false);
        expected.sort (false);
    }
    check (names == expected, "has exactly its 38 parameters" + juce::String (format == "LV2" ? "" : " in order") + " ("
                                  + juce::String (names.size()) + ": " + names.joinIntoString (", ") + ")");
}
} // namespace

void checkBasics (PluginLoader& loader)
{
    auto plugin = loader.create();
    const auto binary = mappedBinaryInside (loader.bundleFile());
    juce::StringArray elsewhere;
    if (binary.isEmpty())
        for (const auto& path : mappedSharedObjects())
            if (path.containsIgnoreCase (loader.identity().name))
                elsewhere.add (path);
    check (plugin != nullptr && binary.isNotEmpty(),
           "loads " + loader.describe() + " from "
               + (binary.isNotEmpty() ? binary
                                      : "somewhere outside " + loader.bundleFile().getFullPathName() + " ("
                                            + (elsewhere.isEmpty() ? juce::String ("not found") : elsewhere.joinIntoString (", ")) + ")"));
    if (plugin == nullptr)
        return;

    check (plugin->getName() == loader.identity().name, "name is " + loader.identity().name);
    checkParameters (*plugin, loader.identity().format);

    // An LV2 host offers the bundle's presets as programs; loading one sets its port values.
    if (loader.identity().format == "LV2")
    {
        int mustardFresh = -1;
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            if (plugin->getProgramName (i) == juce::String::fromUTF8 ("Mustard: 清爽 (Fresh)"))
                mustardFresh = i;
        if (mustardFresh >= 0)
            plugin->setCurrentProgram (mustardFresh);
        auto* sauce = findParameter (*plugin, "Sauce");
        auto* drive = findParameter (*plugin, "Drive");
        const bool applied = sauce != nullptr && drive != nullptr && std::abs (sauce->getValue() - 0.25f) < 1.0e-5f
                             && std::abs (drive->getValue() - 8.0f / 24.0f) < 1.0e-5f;
        check (plugin->getNumPrograms() == 15 && applied,
               "the host lists " + juce::String (plugin->getNumPrograms()) + " presets; "
                   + juce::String::fromUTF8 ("\"Mustard: 清爽\" sets Sauce Mustard and Drive 8 dB"));
        prepare (*plugin, kRate, kBlock);
        for (auto* parameter : ownParameters (*plugin))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    const auto [singleDifference, singleFinite] = colouring (*plugin);
    // An LV2 plug-in reports latency through an output port, which it writes while running.
    const int latency = plugin->getLatencySamples();
    check (latency > 0, "reports latency (" + juce::String (latency) + " samples)");
    check (singleFinite && singleDifference > 0.01f, "colours audio single-band (max change " + juce::String (singleDifference) + ")");

    setParameter (*plugin, "Multiband", 1.0f);
    const auto [multiDifference, multiFinite] = colouring (*plugin);
    check (multiFinite && multiDifference > 0.01f, "colours audio multiband (max change " + juce::String (multiDifference) + ")");

    // Bypassed the way a host does it, through the bypass parameter the plug-in gives it: the
    // input comes out delayed by the reported latency, so it lines up with other tracks.
    auto* bypass = plugin->getBypassParameter();
    check (bypass != nullptr, "gives the host a bypass parameter (" + (bypass != nullptr ? bypass->getName (100) : "none") + ")");
    if (bypass != nullptr)
    {
        prepare (*plugin, kRate, kBlock);
        bypass->setValueNotifyingHost (1.0f);
        // An LV2 plug-in hears of the bypass when it next runs, then crossfades into it.
        process (*plugin, testSignal (kSignalLength / 5, kRate), { kBlock });
        const auto input = testSignal (kSignalLength, kRate);
        const auto output = process (*plugin, input, { kBlock });
        const auto difference = largestDifference (output, input, -latency);
        check (difference == 0.0f, "bypassed, passes the input delayed by its latency (max difference " + juce::String (difference) + ")");
        bypass->setValueNotifyingHost (0.0f);
    }
}
} // namespace plugin_host
