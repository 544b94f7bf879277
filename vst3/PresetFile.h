#pragma once

#include <juce_core/juce_core.h>

/** A VST3 preset file (.vstpreset): the header ("VST3", format version 1, the processor's class
    ID as 32 hex digits, where the chunk list starts), the component state a host hands to the
    plug-in's setState, and the chunk list naming it. Hosts read the preset's name from the file
    name. */
namespace vst3_preset
{
juce::MemoryBlock file (const juce::String& classId, const juce::MemoryBlock& componentState);

/** The file name hosts show for a factory preset: its label, with " - " for ": " since the VST3
    rules keep ':' out of preset folder and file names (and some hosts split preset IDs at it). */
juce::String fileName (int sauce, int preset);
} // namespace vst3_preset
