// What LV2 plug-ins cost on the audio thread when this host runs them the same way: ours beside
// any other installed ones, for the benchmark's comparison with peers.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace plugin_host
{
/** Prints each plug-in's CPU time per sample and channel at its default settings; the plug-ins
    are found by URI among the default LV2 locations and the folder holding `ourBundle`. */
void reportCost (const juce::File& ourBundle, const juce::StringArray& uris);
} // namespace plugin_host
