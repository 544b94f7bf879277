#pragma once

constexpr double kBenchSampleRate = 48000.0;
constexpr int kBenchBlockSize = 512;
constexpr int kBenchChannels = 2;
