// Cost of the whole block chain for every sauce and circuit, single-band and multiband, against
// the cost of the framework's oversamplers alone (upsampling and downsampling, nothing between).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/BenchSettings.h"
#include "bench/BenchSupport.h"
#include "bench/SimdChoice.h"
#include "engine/PolyphaseOversampler.h"
#include "processor/HalfBandDesign.h"

namespace
{
void fillWithMusic (juce::AudioBuffer<float>& buffer, int offset)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = (i + offset) / kBenchSampleRate;
            buffer.setSample (c, i, (float) (0.4 * std::sin (2.0 * M_PI * 110.0 * t + c) + 0.2 * std::sin (2.0 * M_PI * 1760.0 * t)));
        }
}

void countSamples (benchmark::State& state, int blockSize = kBenchBlockSize)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize * kBenchChannels);
}

/** What moves from block to block in a row: nothing, or drive and warmth as automation does. */
enum class Movement
{
    steady,
    driveAndWarmth
};

void processBlockBench (benchmark::State& state, bool multiband, int sauce, int circuit, int blockSize, Movement movement)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZestboxAudioProcessor processor;
    processor.useSimdLevel (benchSimdLevel());
    selectSauce (processor, multiband, sauce, circuit);
    processor.prepareToPlay (kBenchSampleRate, blockSize);

    juce::AudioBuffer<float> source (kBenchChannels, blockSize), buffer (kBenchChannels, blockSize);
    fillWithMusic (source, 0);
    juce::MidiBuffer midi;
    bool up = false;
    for (auto _ : state)
    {
        if (movement == Movement::driveAndWarmth)
        {
            // A new target every block, so the glides never arrive: every block pays for them.
            up = ! up;
            for (const char* id : { "drive", "band0_drive", "band1_drive", "band2_drive" })
                setParameter (processor, id, up ? 9.0f : 8.0f);
            for (const char* id : { "warmth", "band0_warmth", "band1_warmth", "band2_warmth" })
                setParameter (processor, id, up ? 60.0f : 70.0f);
        }
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    countSamples (state, blockSize);
}

void oversamplersOnlyBench (benchmark::State& state, int count)
{
    using Oversampling = juce::dsp::Oversampling<float>;
    std::vector<std::unique_ptr<Oversampling>> oversamplers;
    for (int i = 0; i < count; ++i)
    {
        oversamplers.push_back (std::make_unique<Oversampling> (2, ZestboxAudioProcessor::kOversamplingStages, Oversampling::filterHalfBandPolyphaseIIR, true, false));
        oversamplers.back()->initProcessing (kBenchBlockSize);
    }

    juce::AudioBuffer<float> buffer (kBenchChannels, kBenchBlockSize);
    fillWithMusic (buffer, 0);
    for (auto _ : state)
    {
        for (auto& oversampler : oversamplers)
        {
            juce::dsp::AudioBlock<float> block (buffer);
            auto up = oversampler->processSamplesUp (block);
            benchmark::DoNotOptimize (up.getChannelPointer (0));
            oversampler->processSamplesDown (block);
        }
        benchmark::ClobberMemory();
    }
    countSamples (state);
}

/** The same work with our vector oversampler (both channels in one register). */
void ownOversamplersOnlyBench (benchmark::State& state, int count)
{
    std::vector<sauce::PolyphaseOversampler> oversamplers ((size_t) count);
    for (auto& oversampler : oversamplers)
    {
        oversampler.useSimdLevel (benchSimdLevel());
        oversampler.prepare (designHalfBandStages (ZestboxAudioProcessor::kOversamplingStages), kBenchBlockSize);
    }

    juce::AudioBuffer<float> buffer (kBenchChannels, kBenchBlockSize);
    fillWithMusic (buffer, 0);
    for (auto _ : state)
    {
        for (auto& oversampler : oversamplers)
        {
            auto* const* up = oversampler.processUp (buffer.getArrayOfReadPointers(), kBenchChannels, kBenchBlockSize);
            benchmark::DoNotOptimize (up[0]);
            oversampler.processDown (buffer.getArrayOfWritePointers(), kBenchChannels, kBenchBlockSize);
        }
        benchmark::ClobberMemory();
    }
    countSamples (state);
}

/** One half of our oversampler alone: upsampling, or downsampling what one upsampling left. */
void ownOversamplerHalfBench (benchmark::State& state, bool up)
{
    sauce::PolyphaseOversampler oversampler;
    oversampler.useSimdLevel (benchSimdLevel());
    oversampler.prepare (designHalfBandStages (ZestboxAudioProcessor::kOversamplingStages), kBenchBlockSize);
    juce::AudioBuffer<float> buffer (kBenchChannels, kBenchBlockSize);
    fillWithMusic (buffer, 0);
    oversampler.processUp (buffer.getArrayOfReadPointers(), kBenchChannels, kBenchBlockSize);
    for (auto _ : state)
    {
        if (up)
            benchmark::DoNotOptimize (oversampler.processUp (buffer.getArrayOfReadPointers(), kBenchChannels, kBenchBlockSize)[0]);
        else
            oversampler.processDown (buffer.getArrayOfWritePointers(), kBenchChannels, kBenchBlockSize);
        benchmark::ClobberMemory();
    }
    countSamples (state);
}

// Rows: SingleBand/<sauce>/<circuit>, Multiband/<sauce>/<circuit> (all three bands alike), the
// same with drive and warmth moving every block (DriveMoving/, DriveMovingMultiband/), the
// single band in 64-sample blocks, the oversamplers alone as the single-band (1) and multiband
// (3) paths use them (the framework's and our own), and our oversampler's two halves.
bool registerChainBenchmarks()
{
    struct Chain
    {
        std::string prefix;
        bool multiband;
        int blockSize;
    };
    const Chain chains[] = { { "SingleBand/", false, kBenchBlockSize },
                             { "Multiband/", true, kBenchBlockSize },
                             { kSmallBlockPrefix, false, kSmallBlockSize } };
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (int circuit = 0; circuit < sauce::kCircuitsPerSauce; ++circuit)
            for (const auto& chain : chains)
                benchmark::RegisterBenchmark ((chain.prefix + sauceCircuitName (sauce, circuit)).c_str(), processBlockBench,
                                              chain.multiband, sauce, circuit, chain.blockSize, Movement::steady)
                    ->Unit (benchmark::kMicrosecond);
    // Automation that moves every block: the cost of the glides, one circuit of each sauce.
    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (const bool multiband : { false, true })
            benchmark::RegisterBenchmark ((std::string (multiband ? kMovingMultibandPrefix : kMovingPrefix) + sauceCircuitName (sauce, 0)).c_str(),
                                          processBlockBench, multiband, sauce, 0, kBenchBlockSize, Movement::driveAndWarmth)
                ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (kOversamplersSingleBand, oversamplersOnlyBench, 1)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (kOversamplersMultiband, oversamplersOnlyBench, 3)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Oversamplers/own-x1", ownOversamplersOnlyBench, 1)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Oversamplers/own-x3", ownOversamplersOnlyBench, 3)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (kUpRow, ownOversamplerHalfBench, true)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (kDownRow, ownOversamplerHalfBench, false)->Unit (benchmark::kMicrosecond);
    return true;
}

const bool registered = registerChainBenchmarks();
} // namespace
