#include "processor/ZestboxAudioProcessor.h"

#include <algorithm>

namespace
{
constexpr double kFallbackSampleRate = 48000.0;
}

void ZestboxAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    hostSampleRate = sampleRate;
    // "sampleRate > 0" is false for NaN as well.
    const double workingRate = sampleRate > 0.0 ? sampleRate : kFallbackSampleRate;
    const int blockSize = std::max (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = blockSize;

    singleCore.prepare (workingRate);
    singleOversampler->initProcessing ((size_t) blockSize);
    singleOversampler->reset();

    crossover.prepare (workingRate);

    for (int band = 0; band < kNumBands; ++band)
    {
        bandCores[(size_t) band].prepare (workingRate);
        bandOversamplers[(size_t) band]->initProcessing ((size_t) blockSize);
        bandOversamplers[(size_t) band]->reset();
        bandBuffers[(size_t) band].setSize (2, blockSize, false, false, true);
        for (auto& signal : bandSignals[(size_t) band])
            signal.assign ((size_t) blockSize, 0.0f);
    }

    reportLatency();

    inputRing.clear();
    outputRing.clear();

    for (auto& dry : dryCopies)
        dry.assign ((size_t) blockSize, 0.0f);
    monoIn.assign ((size_t) blockSize, 0.0f);
    monoOut.assign ((size_t) blockSize, 0.0f);
}

void ZestboxAudioProcessor::reportLatency()
{
    const auto latency = (int) singleOversampler->getLatencyInSamples();
    if (latency != lastReportedLatency)
    {
        setLatencySamples (latency);
        lastReportedLatency = latency;
    }
}
