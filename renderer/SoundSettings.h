#pragma once

#include "processor/ZestboxAudioProcessor.h"
#include "renderer/RenderOptions.h"

/** Loads the --state file into the processor, then applies the --sauce, --preset and --set steps
    in order. Returns an empty string on success, otherwise a one-line message naming the bad
    argument; the processor may then be partly changed. */
juce::String applySoundOptions (ZestboxAudioProcessor& processor, const juce::String& stateFile,
                                const std::vector<ParameterStep>& steps);

/** Gives every parameter of `to` the value of the same parameter of `from` (same layout). */
void copyParameterValues (juce::AudioProcessor& from, juce::AudioProcessor& to);
