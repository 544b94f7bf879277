#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

/** The processor's state blob as LV2 state text: juce::MemoryBlock's base-64 form
    ("<size>.<digits>"), the form the framework's LV2 wrapper (up to Zestbox 1.1) stored under
    "<plug-in URI>:StateString" and this build stores under its own key. */
juce::String encodeStateText (juce::AudioProcessor& processor);

/** Decodes state text as encodeStateText writes it (plain base 64 is read as well). Returns
    false, with `blob` undefined, for text that holds no whole blob: a size prefix that is not a
    plain number or that the digits cannot hold, a cut body, characters outside the alphabet.
    Such a prefix is damage, never a request for memory. */
bool decodeStateText (const char* text, std::size_t size, juce::MemoryBlock& blob);

/** Whether `blob` is a processor state (the framework's XML-in-binary form with the
    processor's root tag). */
bool isProcessorState (const juce::AudioProcessorValueTreeState& parameters, const juce::MemoryBlock& blob);

/** Restores a state saved by Zestbox 1.1's LV2 build. That build copied the host's enable port
    into "Effect Bypass" at every block, so the stored bypass is the host's switch, not the
    user's: it is dropped and "Effect Bypass" keeps its value. Returns false, changing nothing,
    when the text holds no state. */
bool restoreLegacyState (juce::AudioProcessor& processor, const juce::AudioProcessorValueTreeState& parameters,
                         const char* text, std::size_t size);
