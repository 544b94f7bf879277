#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** A WAV file written under a hidden temporary name beside its target and renamed onto the
    target only when complete. Until commit() succeeds the target is never touched, and the
    temporary file is removed when this object goes. */
class OutputFile
{
public:
    /** Bits per sample: 32 (float) or 24 (PCM). */
    OutputFile (const juce::File& target, double sampleRate, int numChannels, int bitsPerSample);
    ~OutputFile();

    /** Empty when the file is open for writing, otherwise why not. */
    juce::String openError() const { return error; }

    bool write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    /** Finishes the file and renames it onto the target; replaceExisting false refuses to
        replace a target that appeared meanwhile. */
    bool commit (bool replaceExisting);

    /** Why the last step failed, as the system says it ("No space left on device"). */
    juce::String lastError() const { return error; }

private:
    juce::String streamError (const juce::String& fallback) const;

    juce::File target;
    juce::File temporary;
    juce::FileOutputStream* stream = nullptr; // owned by the writer once it exists
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::String error;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
