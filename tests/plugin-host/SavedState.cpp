/*
 * Stores the plug-in's state under settings drawn from a fixed seed, and checks that such a file
 * still produces the same sound. The file does not list the settings, so the check draws them
 * again from kFixtureSeed. Changing the seed, the parameter names or the way values are drawn
 * therefore makes stored files fail.
 */
#include "Checks.h"
#include "HostCheck.h"
#include "Settings.h"

#include <iostream>

namespace plugin_host
{
bool saveFixtureState (PluginLoader& loader, const juce::File& destination)
{
    auto plugin = loader.create();
    if (plugin == nullptr)
        return false;
    applySettings (*plugin, randomSettings (*plugin, kFixtureSeed));
    process (*plugin, testSignal ((int) kRate / 4, kRate), { kBlock }); // an LV2 plug-in takes values when it runs
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return destination.replaceWithData (state.getData(), state.getSize());
}

void checkSavedState (PluginLoader& loader, const juce::File& saved)
{
    juce::MemoryBlock state;
    if (! saved.loadFileAsData (state) || state.isEmpty())
    {
        check (false, "reads the saved state " + saved.getFullPathName());
        return;
    }
    // One instance gets its values from the file, the other directly by name; both start fresh, so
    // no earlier audio colours the comparison.
    auto restored = loader.create();
    auto reference = loader.create();
    if (restored == nullptr || reference == nullptr)
        return;
    restored->setStateInformation (state.getData(), (int) state.getSize());
    applySettings (*reference, randomSettings (*reference, kFixtureSeed));

    const auto input = testSignal ((int) kRate / 2, kRate);
    const auto restoredOutput = process (*restored, input, { kBlock });
    const auto referenceOutput = process (*reference, input, { kBlock });
    const auto difference = largestDifference (restoredOutput, referenceOutput);
    // A third instance stays at its defaults. If the settings hardly changed the sound, a match
    // with the reference would prove nothing, hence the 0.01 minimum.
    const auto fromDefaults = largestDifference (restoredOutput, process (*loader.create(), input, { kBlock }));
    check (allFinite (restoredOutput) && difference == 0.0f && fromDefaults > 0.01f,
           "a state saved by an earlier build (" + saved.getFileName() + ") sounds as the settings it was saved with "
               + "(max difference " + juce::String (difference) + "; " + juce::String (fromDefaults, 3) + " from the defaults)");
}
} // namespace plugin_host
