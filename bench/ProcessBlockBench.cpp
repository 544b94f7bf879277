// Cost of the whole block chain per sauce, single-band and multiband, against the cost of the
// oversamplers alone (upsampling and downsampling with nothing in between).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchSettings.h"
#include "processor/ZestboxAudioProcessor.h"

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

void setParameter (ZestboxAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void countSamples (benchmark::State& state)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * kBenchBlockSize * kBenchChannels);
}

void processBlockBench (benchmark::State& state, bool multiband)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZestboxAudioProcessor processor;
    const auto sauce = (float) state.range (0);
    setParameter (processor, "multiband", multiband ? 1.0f : 0.0f);
    setParameter (processor, "sauce", sauce);
    for (int band = 0; band < 3; ++band)
        setParameter (processor, ZestboxAudioProcessor::bandId (band, "sauce").toRawUTF8(), sauce);
    processor.prepareToPlay (kBenchSampleRate, kBenchBlockSize);

    juce::AudioBuffer<float> source (kBenchChannels, kBenchBlockSize), buffer (kBenchChannels, kBenchBlockSize);
    fillWithMusic (source, 0);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    countSamples (state);
}

void BM_SingleBand (benchmark::State& state) { processBlockBench (state, false); }
void BM_Multiband (benchmark::State& state) { processBlockBench (state, true); }

void BM_OversamplingOnly (benchmark::State& state)
{
    using Oversampling = juce::dsp::Oversampling<float>;
    const auto count = (size_t) state.range (0);
    std::vector<std::unique_ptr<Oversampling>> oversamplers;
    for (size_t i = 0; i < count; ++i)
    {
        oversamplers.push_back (std::make_unique<Oversampling> (2, 4, Oversampling::filterHalfBandPolyphaseIIR, true, false));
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
} // namespace

// Argument: the sauce, 0 Ketchup .. 4 Hot Sauce (default circuit and controls otherwise).
BENCHMARK (BM_SingleBand)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Multiband)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);
// Argument: how many oversamplers, as in the single-band (1) and multiband (3) paths.
BENCHMARK (BM_OversamplingOnly)->Arg (1)->Arg (3)->Unit (benchmark::kMicrosecond);
