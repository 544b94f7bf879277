#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A file's bytes as they are, except that the chunks starting at the given positions read as
    JUNK chunks, which the framework's WAV and AIFF readers step over: chunks they would not
    finish safely are hidden from them, and the audio around them still read. */
class ChunkHidingStream : public juce::InputStream
{
public:
    ChunkHidingStream (std::unique_ptr<juce::InputStream> source, std::vector<juce::int64> chunkStarts);

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }
    int read (void* destination, int maxBytes) override;

private:
    std::unique_ptr<juce::InputStream> source;
    std::vector<juce::int64> hidden;
};
