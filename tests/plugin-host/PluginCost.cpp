/*
 * Measures the processing cost of LV2 plug-ins one after the other on the calling thread and
 * prints a line for each. reportCost scans the plug-in folders, creates each URI's instance,
 * prepares it and times repeated passes over the same signal. A plug-in that can't be created gets
 * its error printed, and the rest still run.
 */
#include "PluginCost.h"

#include "HostCheck.h"

#include <algorithm>
#include <ctime>
#include <iostream>

namespace plugin_host
{
namespace
{
constexpr int kSecondsPerRun = 10;
constexpr int kRuns = 5;

double threadSeconds()
{
    timespec now {};
    // Counts only CPU time spent by the calling thread, so waiting and other processes' work stay
    // out, as does work a plug-in hands to its own threads.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

std::unique_ptr<juce::AudioPluginInstance> createByUri (juce::LV2PluginFormat& format, const juce::String& uri,
                                                        juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;
    // The URI stands in for a file path here; it is found only after reportCost has scanned the
    // folders with this same format object.
    format.findAllTypesForFile (found, uri);
    if (found.isEmpty())
    {
        error = "not installed";
        return nullptr;
    }
    return format.createInstanceFromDescription (*found.getFirst(), kRate, kBlock, error);
}

/** The thread's CPU time per sample and channel over one run of the test signal, in ns. */
double nanosecondsPerSample (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal)
{
    juce::AudioBuffer<float> block (2, kBlock);
    juce::MidiBuffer midi;
    const auto start = threadSeconds();
    for (int position = 0; position + kBlock <= signal.getNumSamples(); position += kBlock)
    {
        // Refilled for every block because processBlock overwrites its input; this small copy is
        // part of the measured time.
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, position, kBlock);
        plugin.processBlock (block, midi);
    }
    // Two channels of 480000 samples make 960000, so 0.096 s of CPU time comes out as 100 ns.
    return 1.0e9 * (threadSeconds() - start) / (2.0 * signal.getNumSamples());
}
} // namespace

void reportCost (const juce::File& ourBundle, const juce::StringArray& uris)
{
    juce::LV2PluginFormat format;
    juce::FileSearchPath paths = format.getDefaultLocationsToSearch();
    // The search wants the folder that contains bundles, not the bundle itself, hence the parent.
    paths.addIfNotAlreadyThere (ourBundle.getParentDirectory());
    format.searchPathsForPlugins (paths, false, false);

    const auto signal = testSignal (kSecondsPerRun * (int) kRate, kRate);
    std::cout << "LV2 plug-ins at their defaults, stereo, " << kRate / 1000 << " kHz, " << kBlock
              << "-sample blocks; the thread's CPU time per sample and channel over " << kSecondsPerRun
              << " s of audio, best and median of " << kRuns << " runs" << std::endl;
    for (const auto& uri : uris)
    {
        juce::String error;
        auto plugin = createByUri (format, uri, error);
        if (plugin == nullptr)
        {
            std::cout << uri << ": " << error << std::endl;
            continue;
        }
        prepare (*plugin, kRate, kBlock);
        nanosecondsPerSample (*plugin, signal); // warms caches and settles any ramps
        std::vector<double> runs;
        // All runs use one instance, so its state carries on from the warm-up pass.
        for (int run = 0; run < kRuns; ++run)
            runs.push_back (nanosecondsPerSample (*plugin, signal));
        // Once sorted, the front is the fastest run and index 5 / 2 = 2 the middle one; an even
        // kRuns would give the upper of the two middle runs.
        std::sort (runs.begin(), runs.end());
        std::cout << plugin->getName() << " (" << uri << "): " << juce::String (runs.front(), 1) << " ns, median "
                  << juce::String (runs[runs.size() / 2], 1) << " ns" << std::endl;
    }
}
} // namespace plugin_host
