#pragma once

#include "renderer/OutputFormat.h"
#include "renderer/OutputTarget.h"

#include <juce_audio_formats/juce_audio_formats.h>

class DescriptorOutputStream;

/** One output as it is written. A file is written under a hidden temporary name beside it and
    renamed onto it only when complete: until commit() succeeds the target is never touched,
    and the temporary file is removed when this object goes. A pipe or character device (or
    standard output) is written to directly, as WAV. */
class OutputFile
{
public:
    OutputFile (const OutputTarget& target, OutputFormat format, double sampleRate, int numChannels, bool pcm24);
    ~OutputFile();

    /** Empty when the output is open for writing, otherwise why not. */
    juce::String openError() const { return error; }

    bool write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** Finishes the output. A file is renamed onto its target: without replaceExisting only if
        nothing has appeared there meanwhile; with it, only over a regular file. */
    bool commit (bool replaceExisting);

    /** Why the last step failed, as the system says it ("No space left on device"). */
    juce::String lastError() const { return error; }

private:
    void openFile (OutputFormat format, double sampleRate, int numChannels, int bits);
    void openStream (double sampleRate, int numChannels, int bits);
    bool finishWriting();
    bool renameOntoTarget (bool replaceExisting);

    OutputTarget target;
    juce::File temporary;
    juce::FileOutputStream* fileStream = nullptr;     // owned by the writer once it exists
    DescriptorOutputStream* pipe = nullptr;           // likewise
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::String error;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
