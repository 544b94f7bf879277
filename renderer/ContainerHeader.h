#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What the chunk headers of a WAV (RIFF, RF64) or AIFF (FORM AIFF, AIFC) file promise, read
    without trusting any size they state. The audio reader alone sees a file cut inside its
    header, or one with no audio chunk, as a whole file of no frames; these headers tell the two
    apart, and name the chunks the reader must not be shown as they are. */
struct ContainerHeader
{
    bool recognised = false;         // the file starts as a WAV or AIFF file does
    juce::String damage;             // what is wrong before the audio starts, as one phrase; empty when nothing
    juce::int64 promisedFrames = -1; // the frames the headers promise, when they say; else -1
    bool audioOutsideItsChunk = false; // the headers place the samples outside their chunk: none can be trusted

    /** Where the chunks start that the framework's reader would not finish safely (any but the
        audio chunk running past the file's end, an AIFF list of markers or comments counting
        more than its chunk holds, a WAV iXML or axml chunk that is no UTF-8 text); the reader
        is shown them as chunks to skip. */
    std::vector<juce::int64> chunksToHide;
    juce::int64 audioStart = -1; // where the reader finds the samples (in the last audio chunk); -1 without one
};

ContainerHeader readContainerHeader (juce::InputStream& in);
