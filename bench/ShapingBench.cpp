// Cost of the oversampled shaping alone (one channel, one block's worth of oversampled samples)
// for every sauce and circuit, in the build chosen with --simd.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchSettings.h"
#include "bench/BenchSupport.h"
#include "bench/SimdChoice.h"
#include "engine/SauceCore.h"

namespace
{
constexpr int kOversampledBlock = kBenchBlockSize * kBenchOversampling;

void shapingBench (benchmark::State& state, int sauce, int circuit)
{
    sauce::SauceCore core;
    core.useSimdLevel (benchSimdLevel());
    core.prepare (kBenchSampleRate);
    sauce::SauceSettings settings;
    settings.sauce = sauce;
    settings.circuit = circuit;
    core.setSettings (settings);

    // Music-like input at the oversampled rate: a low tone with a quieter high one.
    std::vector<float> source ((size_t) kOversampledBlock), samples (source.size());
    const double oversampledRate = kBenchSampleRate * kBenchOversampling;
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (float) (0.4 * std::sin (2.0 * M_PI * 110.0 * (double) i / oversampledRate)
                             + 0.2 * std::sin (2.0 * M_PI * 1760.0 * (double) i / oversampledRate));

    for (auto _ : state)
    {
        samples = source;
        core.shapeBlock (samples.data(), kOversampledBlock, core.channelState (0));
        benchmark::DoNotOptimize (samples.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * kOversampledBlock);
}

bool registerShapingBenchmarks()
{
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (int circuit = 0; circuit < sauce::kCircuitsPerSauce; ++circuit)
        {
            const std::string name = kShapingPrefix + sauceCircuitName (sauce, circuit);
            benchmark::RegisterBenchmark (name.c_str(), shapingBench, sauce, circuit)->Unit (benchmark::kMicrosecond);
        }
    return true;
}

const bool registered = registerShapingBenchmarks();
} // namespace
