#pragma once

#include "engine/ShapePasses.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

struct RenderJob
{
    juce::File input;
    juce::File output;
};

struct RenderSettings
{
    int blockSize = 512;
    bool pcm24 = false;
    bool raw = false;           // keep the latency and cut at the input's length
    bool replaceExisting = false;
    sauce::SimdLevel simd = sauce::bestSimdLevel();
};

struct RenderReport
{
    juce::String error;         // empty when the file was rendered
    double audioSeconds = 0.0;  // length of the input
    double wallSeconds = 0.0;
    float peakIn = 0.0f;
    float peakOut = 0.0f;
    double meanColour = 0.0;    // the processor's colour level, averaged over the input
    bool clipped = false;       // 24-bit PCM was asked for and the output went above 0 dBFS
};

/** Renders one file through a new processor that takes every parameter value of `sound`.
    `progress` goes from 0 to 1; `cancel` stops the render (the output is then not written).
    Never throws; every failure is reported in the result. */
RenderReport renderFile (const RenderJob& job, juce::AudioProcessor& sound, const RenderSettings& settings,
                         std::atomic<float>& progress, const std::atomic<bool>& cancel);

/** The summary line of a rendered file. */
juce::String summaryLine (const RenderJob& job, const RenderReport& report);
