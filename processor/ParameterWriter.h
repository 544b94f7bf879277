#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets a parameter from code (presets, band sync, editor buttons) the way a host would:
    looked up by identifier and skipped silently when absent; the real value is clamped into
    the parameter's range and host and listeners are notified, without a change gesture. */
void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float realValue);
