#pragma once

#include "renderer/OutputFormat.h"
#include "renderer/OutputTarget.h"
#include "engine/ShapePasses.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

struct RenderJob
{
    juce::File input;
    juce::File output;   // as the user named it (none for standard output)
    OutputTarget target; // what is written: the end of any symbolic links
    OutputFormat format = OutputFormat::wav;
};

struct RenderSettings
{
    int blockSize = 512;
    bool pcm24 = false;
    bool raw = false;           // keep the latency and cut at the input's length
    bool replaceExisting = false;
    bool salvage = false;       // render what a damaged file holds instead of failing it
    sauce::SimdLevel simd = sauce::bestSimdLevel();
};

struct RenderReport
{
    juce::String error;         // empty when the file was rendered
    double audioSeconds = 0.0;  // length of the input rendered
    double promisedSeconds = 0.0; // the length its header gives: longer when a damaged file was salvaged
    double wallSeconds = 0.0;
    float peakIn = 0.0f;
    float peakOut = 0.0f;
    juce::int64 nonFiniteOut = 0; // output samples (over all channels) that are NaN or infinite
    double meanColour = 0.0;    // the processor's colour level (0 to 1), averaged over the input
    bool clipped = false;       // the output stores integers and went above 0 dBFS
};

/** Renders one file through a new processor that takes every parameter value of `sound`.
    `progress` goes from 0 to 1; `cancel` stops the render (the output is then not written).
    Never throws; every failure is reported in the result. */
RenderReport renderFile (const RenderJob& job, juce::AudioProcessor& sound, const RenderSettings& settings,
                         std::atomic<float>& progress, const std::atomic<bool>& cancel);

/** The summary line of a rendered file. */
juce::String summaryLine (const RenderJob& job, const RenderReport& report);

/** How the output is named in messages: its path, or "standard output". */
juce::String outputName (const RenderJob& job);
