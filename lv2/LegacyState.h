#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

/** Sessions saved with the framework's LV2 wrapper (up to Zestbox 1.1) keep the processor's
    state blob as text under "<plug-in URI>:StateString", written by juce::MemoryBlock's
    base-64 form ("<size>.<digits>"). Plain base 64 is read as well.

    Returns false, changing nothing, when the text holds no blob. The processor itself rejects a
    damaged blob. */
bool restoreLegacyState (juce::AudioProcessor& processor, const char* text, std::size_t size);
