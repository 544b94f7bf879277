#include "processor/ParameterHandles.h"
#include "processor/ZestboxAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
float decibelsToGain (float decibels) noexcept
{
    return std::pow (10.0f, decibels / 20.0f);
}

bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed) > 0.5f;
}

bool allFinite (const float* samples, int numSamples) noexcept
{
    // Summing propagates any NaN or infinity; the multiply keeps huge finite values finite.
    float probe = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        probe += samples[i] * 0.0f;
    return probe == 0.0f;
}
} // namespace

void ZestboxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || preparedBlockSize <= 0)
        return;

    // Blocks longer than prepared are processed in prepared-size chunks: nothing grows here.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processChunk (buffer, start, std::min (preparedBlockSize, numSamples - start));
}

void ZestboxAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const auto& p = *handles;
    singleCore.setSettings (p.single.read());

    const float inGain = decibelsToGain (p.inputGain->load (std::memory_order_relaxed));
    const float outGain = decibelsToGain (p.single.output->load (std::memory_order_relaxed));
    const float mixFrac = juce::jlimit (0.0f, 1.0f, p.mix->load (std::memory_order_relaxed) / 100.0f);
    const float amountFrac = juce::jlimit (0.0f, 1.0f, p.single.amount->load (std::memory_order_relaxed) / 100.0f);

    auto* inputBus = getBus (true, 0);
    const int numChannels = std::min ({ inputBus != nullptr ? inputBus->getNumberOfChannels() : 0, 2,
                                        buffer.getNumChannels() });

    float* channels[2] = {};
    std::fill_n (monoIn.begin(), numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        channels[c] = buffer.getWritePointer (c, startSample);
        std::copy_n (channels[c], numSamples, dryCopies[(size_t) c].begin());
        for (int i = 0; i < numSamples; ++i)
            monoIn[(size_t) i] += channels[c][i] / (float) numChannels;
    }
    inputRing.push (monoIn.data(), numSamples);

    if (isOn (p.bypass))
    {
        outputRing.push (monoIn.data(), numSamples);
        colourLevel.store (0.0f);
        return;
    }

    reportLatency();

    double squaredDifference = 0.0;
    if (isOn (p.multiband))
        processMultiband (channels, numChannels, numSamples, inGain, mixFrac, outGain, squaredDifference);
    else
        processSingleBand (channels, numChannels, numSamples, inGain, mixFrac, amountFrac, outGain, squaredDifference);

    for (int c = numChannels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, startSample, numSamples);

    outputRing.push (monoOut.data(), numSamples);

    const double level = numChannels > 0 ? 2.0 * std::sqrt (squaredDifference / (numChannels * numSamples)) : 0.0;
    colourLevel.store (std::isfinite (level) ? (float) juce::jlimit (0.0, 1.0, level) : 1.0f);
}

void ZestboxAudioProcessor::shapeOversampled (Oversampler& oversampler, sauce::SauceCore& core,
                                              float* const* channels, int numChannels, int numSamples)
{
    juce::dsp::AudioBlock<float> block (channels, (size_t) numChannels, (size_t) numSamples);
    auto upsampled = oversampler.processSamplesUp (block);
    const auto upsampledLength = (int) upsampled.getNumSamples();
    for (int c = 0; c < numChannels; ++c)
        core.shapeBlock (upsampled.getChannelPointer ((size_t) c), upsampledLength, core.channelState (c));
    oversampler.processSamplesDown (block);

    // A NaN or infinity that reached the oversampler would stay in its filters for good.
    for (int c = 0; c < numChannels; ++c)
    {
        if (! allFinite (channels[c], numSamples))
        {
            oversampler.reset();
            break;
        }
    }
    for (auto& state : core.channels)
        state.resetNonFinite();
}

void ZestboxAudioProcessor::processSingleBand (float* const* channels, int numChannels, int numSamples,
                                               float inGain, float mixFrac, float amountFrac, float outGain,
                                               double& squaredDifference)
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = singleCore.channelState (c);
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = (float) singleCore.preShape (channels[c][i] * inGain, state);
    }

    shapeOversampled (*singleOversampler, singleCore, channels, numChannels, numSamples);

    const double wetShare = (double) mixFrac * (double) amountFrac;
    std::fill_n (monoOut.begin(), numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = singleCore.channelState (c);
        const float* dry = dryCopies[(size_t) c].data();
        for (int i = 0; i < numSamples; ++i)
        {
            const double y = singleCore.postShape (channels[c][i], state);
            const auto out = (float) ((dry[i] + wetShare * (y - dry[i])) * outGain);
            channels[c][i] = out;
            monoOut[(size_t) i] += out / (float) numChannels;
            squaredDifference += (double) (out - dry[i]) * (double) (out - dry[i]);
        }
    }
}

void ZestboxAudioProcessor::processMultiband (float* const* channels, int numChannels, int numSamples,
                                              float inGain, float mixFrac, float outGain, double& squaredDifference)
{
    const auto& p = *handles;
    for (int band = 0; band < kNumBands; ++band)
        bandCores[(size_t) band].setSettings (p.bands[(size_t) band].read());

    crossover.setFrequencies (p.xoverLo->load (std::memory_order_relaxed), p.xoverHi->load (std::memory_order_relaxed));
    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto split = crossover.splitSample (dryCopies[(size_t) c][(size_t) i], c);
            bandSignals[0][(size_t) c][(size_t) i] = split.low;
            bandSignals[1][(size_t) c][(size_t) i] = split.mid;
            bandSignals[2][(size_t) c][(size_t) i] = split.high;
        }
    }
    crossover.resetNonFiniteState();
    if (numChannels == 1)
        for (auto& signals : bandSignals)
            std::copy_n (signals[0].begin(), numSamples, signals[1].begin());

    for (int band = 0; band < kNumBands; ++band)
    {
        auto& core = bandCores[(size_t) band];
        auto& bandBuffer = bandBuffers[(size_t) band];
        auto& signals = bandSignals[(size_t) band];
        const auto settings = core.getSettings();
        const double bandAmount = juce::jlimit (0.0, 1.0, settings.amount / 100.0);
        const double bandGain = std::pow (10.0, settings.output / 20.0);

        float* bandChannels[2] = { bandBuffer.getWritePointer (0), bandBuffer.getWritePointer (1) };
        for (int c = 0; c < 2; ++c)
        {
            auto& state = core.channelState (c);
            for (int i = 0; i < numSamples; ++i)
                bandChannels[c][i] = (float) core.preShape (signals[(size_t) c][(size_t) i] * inGain, state);
        }

        shapeOversampled (*bandOversamplers[(size_t) band], core, bandChannels, 2, numSamples);

        for (int c = 0; c < 2; ++c)
        {
            auto& state = core.channelState (c);
            const float* bandDry = signals[(size_t) c].data();
            for (int i = 0; i < numSamples; ++i)
            {
                const double y = core.postShape (bandChannels[c][i], state);
                bandChannels[c][i] = (float) ((bandDry[i] + bandAmount * (y - bandDry[i])) * bandGain);
            }
        }
    }

    std::fill_n (monoOut.begin(), numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        const float* dry = dryCopies[(size_t) c].data();
        const float* low = bandBuffers[0].getReadPointer (c);
        const float* mid = bandBuffers[1].getReadPointer (c);
        const float* high = bandBuffers[2].getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            const double sum = (double) low[i] + (double) mid[i] + (double) high[i];
            const auto out = (float) ((dry[i] + mixFrac * (sum - dry[i])) * outGain);
            channels[c][i] = out;
            monoOut[(size_t) i] += out / (float) numChannels;
            squaredDifference += (double) (out - dry[i]) * (double) (out - dry[i]);
        }
    }
}
