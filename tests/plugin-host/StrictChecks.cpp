#include "Checks.h"
#include "HostCheck.h"
#include "Settings.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plugin_host
{
namespace
{
// Cutting the audio differently may change the order of floating-point sums inside the
// framework's filters; anything above this is a real difference.
constexpr float kRoundingTolerance = 1.0e-6f;

void checkRatesAndBlockSizes (PluginLoader& loader)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return;
    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const auto input = testSignal ((int) (rate / 10), rate);
        juce::StringArray results;
        bool good = true;
        for (const int blockSize : { 1, 64, 512, 4096 })
        {
            prepare (*plugin, rate, blockSize);
            const auto output = process (*plugin, input, { blockSize });
            const auto change = largestDifference (input, output);
            const bool finite = allFinite (output);
            good = good && finite && change > 0.01f && plugin->getLatencySamples() > 0;
            results.add (juce::String (blockSize) + ": latency " + juce::String (plugin->getLatencySamples())
                         + (finite ? "" : ", NOT FINITE") + ", change " + juce::String (change, 3));
        }
        check (good, "at " + juce::String (rate / 1000.0, 1) + " kHz, blocks " + results.joinIntoString ("; "));
    }
}

/** The output must not depend on how the host cuts the audio into blocks. A VST3 host may not
    exceed the block size it prepared (the framework's VST3 wrapper copies into buffers of that
    size); an LV2 host gets blocks longer than prepared as well. */
void checkUnevenBlocks (PluginLoader& loader)
{
    const bool longerAllowed = loader.identity().format == "LV2";
    struct Case
    {
        const char* name;
        std::vector<int> blockSizes;
        bool needsLongerBlocks;
    };
    for (const auto& unevenCase : { Case { "shorter than", { 1, 100, 511, kBlock, 37 }, false },
                                    Case { "longer than", { kBlock + 1, 3 * kBlock + 7, 4096 }, true } })
    {
        if (unevenCase.needsLongerBlocks && ! longerAllowed)
            continue;
        auto plugin = loader.create();
        if (plugin == nullptr)
            return;
        const auto input = testSignal ((int) kRate / 4, kRate);
        const auto even = process (*plugin, input, { kBlock });
        prepare (*plugin, kRate, kBlock);
        const auto output = process (*plugin, input, unevenCase.blockSizes);
        const auto difference = largestDifference (even, output);
        check (allFinite (output) && difference <= kRoundingTolerance,
               "blocks " + juce::String (unevenCase.name) + " the prepared " + juce::String (kBlock)
                   + " give the same output (max difference " + juce::String (difference) + ")");
    }
}

void checkParameterChangesWhileRunning (PluginLoader& loader)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return;
    auto parameters = ownParameters (*plugin);
    std::atomic<bool> running { true };
    std::atomic<int> changes { 0 };
    std::thread changer ([&] {
        juce::Random random (99);
        while (running)
        {
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (random.nextFloat());
            changes += parameters.size();
            // A short sleep, not a yield: on a loaded machine a yield hands the core to other
            // processes for a whole time slice.
            std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
    });
    const auto input = testSignal ((int) kRate / 10, kRate);
    bool finite = true;
    int blocks = 0;
    for (int pass = 0; pass < 400 && (pass < 10 || changes < 20000); ++pass)
    {
        const auto output = process (*plugin, input, { 64 });
        finite = finite && allFinite (output);
        blocks += input.getNumSamples() / 64;
    }
    running = false;
    changer.join();
    check (finite, "stays finite while another thread sets random parameter values (" + juce::String (changes.load())
                       + " changes over " + juce::String (blocks) + " blocks)");
}

/** State from one instance restores every parameter in a second, which then sounds the same. */
void checkStateIntoSecondInstance (PluginLoader& loader)
{
    auto first = loader.create();
    if (first == nullptr)
        return;
    applySettings (*first, randomSettings (*first, 7));
    const auto input = testSignal ((int) kRate / 4, kRate);
    process (*first, input, { kBlock }); // an LV2 plug-in takes new values when it next runs
    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = loader.create();
    if (second == nullptr)
        return;
    second->setStateInformation (state.getData(), (int) state.getSize());
    process (*second, input, { kBlock }); // and hands restored values back to its host while running

    juce::StringArray differing;
    for (auto* parameter : ownParameters (*first))
    {
        auto* restored = findParameter (*second, parameter->getName (100));
        if (restored == nullptr || std::abs (restored->getValue() - parameter->getValue()) > 1.0e-5f)
            differing.add (parameter->getName (100) + " " + juce::String (parameter->getValue()) + " -> "
                           + (restored != nullptr ? juce::String (restored->getValue()) : juce::String ("missing")));
    }
    check (differing.isEmpty(), "a second instance restores every parameter from the saved state"
                                    + (differing.isEmpty() ? juce::String() : ": " + differing.joinIntoString (", ")));

    prepare (*first, kRate, kBlock);
    prepare (*second, kRate, kBlock);
    const auto difference = largestDifference (process (*first, input, { kBlock }), process (*second, input, { kBlock }));
    check (difference == 0.0f, "and sounds the same sample for sample (max difference " + juce::String (difference) + ")");
}

/** What validators do: save, move every parameter, restore, and read every parameter back
    through the host. The host must hear the restored values, not keep the moved ones. */
void checkRestoreOverMovedValues (PluginLoader& loader)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return;
    const auto input = testSignal ((int) kRate / 10, kRate);
    const auto saved = randomSettings (*plugin, 7);
    applySettings (*plugin, saved);
    process (*plugin, input, { kBlock });
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    const auto moved = randomSettings (*plugin, 8);
    applySettings (*plugin, moved);
    process (*plugin, input, { kBlock });
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    process (*plugin, input, { kBlock });

    juce::StringArray differing;
    int movedCount = 0;
    for (size_t i = 0; i < saved.size(); ++i)
    {
        const auto& [name, value] = saved[i];
        movedCount += std::abs (moved[i].second - value) > 1.0e-5f ? 1 : 0;
        auto* parameter = findParameter (*plugin, name);
        if (parameter == nullptr || std::abs (parameter->getValue() - value) > 1.0e-5f)
            differing.add (name + " " + (parameter != nullptr ? juce::String (parameter->getValue()) : juce::String ("missing"))
                           + " (saved " + juce::String (value) + ")");
    }
    check (movedCount >= 30 && differing.isEmpty(),
           "after save, moving " + juce::String (movedCount) + " parameters and restoring, the host reads every saved value back"
               + (differing.isEmpty() ? juce::String() : ": " + differing.joinIntoString (", ")));
}

void checkInstantDestruction (PluginLoader& loader)
{
    for (int i = 0; i < 3; ++i)
        loader.createUnprepared().reset();
    loader.create().reset();
    check (true, "instances destroyed right after creation, prepared or not");
}
} // namespace

void checkStrictly (PluginLoader& loader)
{
    checkRatesAndBlockSizes (loader);
    checkUnevenBlocks (loader);
    checkParameterChangesWhileRunning (loader);
    checkStateIntoSecondInstance (loader);
    checkRestoreOverMovedValues (loader);
    checkInstantDestruction (loader);
}
} // namespace plugin_host
