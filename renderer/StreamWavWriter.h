#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** An output stream onto an open file descriptor: a pipe, a character device or standard
    output. Positions count from where the descriptor stood when this was made; it seeks only
    within what it wrote, and only in a regular file that is not opened for appending (a
    redirected standard output), so it never writes over anything that was there before. */
class DescriptorOutputStream : public juce::OutputStream
{
public:
    /** With ownsDescriptor false (standard output) the descriptor stays open when this goes. */
    DescriptorOutputStream (int descriptor, bool ownsDescriptor);
    ~DescriptorOutputStream() override;

    void flush() override {}
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

    /** Empty while every write succeeded, otherwise the system's words for the failure. */
    juce::String error() const { return failure; }

private:
    int descriptor;
    bool owns;
    bool canSeek = false;
    juce::int64 start = 0;    // where the descriptor stood at first, in its own terms
    juce::int64 position = 0; // bytes from there
    juce::int64 furthest = 0; // the end of what was written
    juce::String failure;
};

/** WAV for a reader that cannot wait for the end: the header goes out first and gives the
    sizes as unknown (0xFFFFFFFF), as streaming players expect; where the stream can seek (a
    redirected standard output), the real sizes are written over them when done. 32 bits are
    float, 24 bits integer PCM, as in the files the renderer writes. */
class StreamWavWriter : public juce::AudioFormatWriter
{
public:
    StreamWavWriter (juce::OutputStream* destination, double sampleRate, int numChannels, int bitsPerSample);

    bool write (const int** samples, int numSamples) override;
    bool flush() override;

private:
    void writeHeader (juce::uint32 riffSize, juce::uint32 dataSize);

    juce::int64 headerPosition = 0;
    juce::HeapBlock<char> interleaved;
    size_t interleavedCapacity = 0;
    juce::uint64 dataBytes = 0;
};
