// Cost of the three-band split alone (both channels), which runs in either mode so that
// multiband always starts with it current.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchSettings.h"
#include "engine/ThreeBandCrossover.h"

namespace
{
// Times one split of a stereo block per iteration, with buffers and filter setup kept outside the
// timed loop.
void crossoverBench (benchmark::State& state)
{
    ThreeBandCrossover crossover;
    crossover.prepare (kBenchSampleRate);
    crossover.setFrequencies (250.0, 4000.0);

    std::vector<float> input[kBenchChannels], bands[3][kBenchChannels];
    const float* in[kBenchChannels];
    float* out[3][kBenchChannels];
    for (int c = 0; c < kBenchChannels; ++c)
    {
        input[c].resize ((size_t) kBenchBlockSize);
        // Adding the channel number shifts the right channel by one radian, so the two inputs
        // differ.
        for (size_t i = 0; i < input[c].size(); ++i)
            input[c][i] = (float) (0.4 * std::sin (2.0 * M_PI * 110.0 * (double) i / kBenchSampleRate + c));
        // Pointers are taken after the resize, which may move the storage.
        in[c] = input[c].data();
        for (int band = 0; band < 3; ++band)
        {
            bands[band][c].resize ((size_t) kBenchBlockSize);
            out[band][c] = bands[band][c].data();
        }
    }

    for (auto _ : state)
    {
        crossover.splitBlock (in, kBenchChannels, kBenchBlockSize, out[0], out[1], out[2]);
        benchmark::DoNotOptimize (out[0][0]);
        // Makes the compiler treat the band buffers as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    // 512 samples on 2 channels count as 1024 items per iteration.
    state.SetItemsProcessed ((int64_t) state.iterations() * kBenchBlockSize * kBenchChannels);
}

// Initialising this constant registers the row before main runs.
const bool registered = benchmark::RegisterBenchmark (kCrossoverRow, crossoverBench)->Unit (benchmark::kMicrosecond) != nullptr;
} // namespace
