#pragma once

#include <juce_core/juce_core.h>

#include "processor/ZestboxAudioProcessor.h"

/** The LV2 bundle's data, written from the processor's parameter layout and the factory preset
    table, so that the ports, their ranges and labels, and the presets cannot drift from the code.
    `binary` is the plug-in's file name inside the bundle. */
namespace bundle_data
{
juce::String manifest (const juce::String& binary);
juce::String plugin (ZestboxAudioProcessor& processor);
juce::String ui();
juce::String presets();
} // namespace bundle_data
