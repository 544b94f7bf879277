#pragma once

#include "processor/ZestboxAudioProcessor.h"

constexpr double kBenchSampleRate = 48000.0;
constexpr int kBenchBlockSize = 512;
constexpr int kBenchChannels = 2;
constexpr int kBenchOversampling = ZestboxAudioProcessor::kOversamplingFactor;

// Names of the oversampler-only rows that the chain rows are compared against.
constexpr const char* kOversamplersSingleBand = "Oversamplers/x1";
constexpr const char* kOversamplersMultiband = "Oversamplers/x3";

// The three-band split alone, per sample and channel.
constexpr const char* kCrossoverRow = "Stages/crossover";

// Rows of the shaping alone, per oversampled sample of one channel.
constexpr const char* kShapingPrefix = "Shaping/";
