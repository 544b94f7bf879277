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

// Our oversampler's two halves alone, stereo, per sample and channel.
constexpr const char* kUpRow = "Stages/oversampler-up";
constexpr const char* kDownRow = "Stages/oversampler-down";

// The single-band chain in small blocks, where per-block work weighs more.
constexpr int kSmallBlockSize = 64;
constexpr const char* kSmallBlockPrefix = "SmallBlocks/";

// The chain with drive and warmth automated every block, so their glides run in every block.
constexpr const char* kMovingPrefix = "DriveMoving/";
constexpr const char* kMovingMultibandPrefix = "DriveMovingMultiband/";

// Rows of the shaping alone, per oversampled sample of one channel.
constexpr const char* kShapingPrefix = "Shaping/";
