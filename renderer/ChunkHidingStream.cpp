/*
 * Passes reads through to the source and overwrites the ids of the hidden chunks in the result.
 */
#include "renderer/ChunkHidingStream.h"

ChunkHidingStream::ChunkHidingStream (std::unique_ptr<juce::InputStream> s, std::vector<juce::int64> chunkStarts)
    : source (std::move (s)), hidden (std::move (chunkStarts))
{
}

int ChunkHidingStream::read (void* destination, int maxBytes)
{
    // Taken before the read, which moves the position.
    const auto start = source->getPosition();
    const auto got = source->read (destination, maxBytes);
    auto* bytes = static_cast<char*> (destination);
    // A read may begin inside an id: with a chunk at 100 and a start of 102, only 'N' and 'K' are
    // written, at indexes 0 and 1.
    for (const auto chunk : hidden)
        for (int i = 0; i < 4; ++i)
            if (chunk + i >= start && chunk + i < start + got)
                bytes[chunk + i - start] = "JUNK"[i];
    return got;
}
