#pragma once

#include "engine/ShapePasses.h"

#include <juce_core/juce_core.h>

#include <vector>

/** One parameter step of the command line, applied in the order given. */
struct ParameterStep
{
    enum class Kind { sauce, preset, set };
    Kind kind;
    juce::String text; // the argument as typed: "Mayo", "Mustard/2", "drive=12"
};

/** Everything the command line asks for. */
struct RenderOptions
{
    juce::StringArray inputs;
    juce::String output;
    juce::String stateFile;
    std::vector<ParameterStep> steps;
    int blockSize = 512;
    int jobs = 0; // 0: one per core
    bool pcm24 = false;
    bool raw = false;
    bool force = false;
    bool salvage = false;
    bool quiet = false;
    sauce::SimdLevel simd = sauce::bestSimdLevel(); // the shaping build (--simd, for checks)
};
