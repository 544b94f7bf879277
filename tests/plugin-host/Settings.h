// Parameter settings by name, so the same settings reach a VST3 and an LV2 instance (whose host
// lists the parameters in another order).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace plugin_host
{
using Settings = std::vector<std::pair<juce::String, float>>;

/** The parameter names the plug-in declares, in its order. */
juce::StringArray expectedParameterNames();

/** Random normalised values for every parameter but the bypass: choices and switches on one of
    their steps, continuous values on a grid that lies on every range's steps, so both formats
    land on the same real value and a host's view of the value matches the plug-in's. The
    values depend on the seed alone, not on the order in which a host lists the parameters. */
Settings randomSettings (juce::AudioPluginInstance& plugin, int seed);

void applySettings (juce::AudioPluginInstance& plugin, const Settings& settings);

/** The plug-in's own parameters by name: the host's added bypass (an LV2 enable port) left out. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin);
} // namespace plugin_host
