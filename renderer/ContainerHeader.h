#pragma once

#include <juce_core/juce_core.h>

/** What the chunk headers of a WAV (RIFF, RF64) or AIFF (FORM AIFF, AIFC) file promise, read
    up to the start of its audio chunk without trusting any size it states. The audio reader
    alone sees a file cut inside its header, or one with no audio chunk, as a whole file of
    no frames; these headers tell the two apart. */
struct ContainerHeader
{
    bool recognised = false;         // the file starts as a WAV or AIFF file does
    juce::String damage;             // what is wrong before the audio starts, as one phrase; empty when nothing
    juce::int64 promisedFrames = -1; // the frames the headers promise, when they say; else -1
    bool audioOutsideItsChunk = false; // the headers place the samples outside their chunk: none can be trusted

    /** Where the first chunk starts that the framework's reader would not finish safely (one
        but the audio chunk running past the file's end, an AIFF list of markers or comments
        counting more than its chunk holds); -1 when there is none. The reader is shown the
        file up to there. */
    juce::int64 readerTrapAt = -1;
    bool readerTrapAfterAudio = false; // that chunk comes after the whole audio chunk
};

ContainerHeader readContainerHeader (juce::InputStream& in);
