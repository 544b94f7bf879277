#pragma once

#include "renderer/FileRenderer.h"

#include <variant>
#include <vector>

/** A file to render, or the reason it must not be rendered. */
struct PlannedJob
{
    RenderJob job;
    juce::String error;
};

struct JobPlan
{
    std::vector<PlannedJob> jobs;
    juce::Array<juce::File> missingFolders; // to be made before rendering, outermost first
};

/** Expands folders among the inputs into their WAV, AIFF and FLAC files and names each output:
    OUT itself for one input file ("-" for standard output), OUT/NAME.wav otherwise. Outputs go
    through symbolic links to what they point at. A job whose output would replace any input,
    or replace a file without `force`, or repeat another job's output, carries an error.
    Problems with OUT as a whole give a message instead of a plan. */
std::variant<JobPlan, juce::String> planJobs (const juce::StringArray& inputs, const juce::String& output, bool force);
