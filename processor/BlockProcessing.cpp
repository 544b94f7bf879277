#include "processor/BlockValues.h"
#include "processor/ParameterHandles.h"
#include "processor/ZestboxAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
bool allFinite (const float* samples, int numSamples) noexcept
{
    // Summing propagates any NaN or infinity; the multiply keeps huge finite values finite.
    float probe = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        probe += samples[i] * 0.0f;
    return probe == 0.0f;
}

/** Values near the float maximum would overflow the filters and gains to infinity, and the
    oversampler would then hold NaN: the input stops at +-kLargestInput (+120 dBFS), which no
    real signal reaches. NaN passes unchanged: every path already recovers from it. */
void limitHugeInput (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::clamp (samples[i], -sauce::kLargestInput, sauce::kLargestInput);
}

/** Calls perSample (channel, index) for every sample. A stereo block takes both channels at each
    index, so that their sequential filters, each waiting on its own last result, overlap. */
template <typename PerSample>
void acrossChannels (int numChannels, int numSamples, PerSample&& perSample)
{
    if (numChannels == 2)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            perSample (0, i);
            perSample (1, i);
        }
        return;
    }
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            perSample (c, i);
}

/** Runs a core's base-rate filter stage, stage (channel, index, filters), over every sample: the
    coefficients of each sample only while they glide, the steady ones otherwise. */
template <typename Stage>
void acrossChannelsFiltered (const sauce::SauceCore& core, int numChannels, int numSamples, Stage&& stage)
{
    if (! core.isFilterGliding())
    {
        const auto& filters = core.steadyFilters();
        acrossChannels (numChannels, numSamples, [&] (int c, int i) { stage (c, i, filters); });
        return;
    }
    acrossChannels (numChannels, numSamples, [&] (int c, int i) { stage (c, i, core.filtersAt (i)); });
}
} // namespace

void ZestboxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || preparedBlockSize <= 0)
        return;
    if (std::exchange (startsFromCurrentValues, false))
        startFromCurrentValues();

    // Blocks longer than prepared are processed in prepared-size chunks: nothing grows here.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processChunk (buffer, start, std::min (preparedBlockSize, numSamples - start));
}

void ZestboxAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const auto& p = *handles;
    const auto global = GlobalValues::read (p);

    auto* inputBus = getBus (true, 0);
    const int numChannels = std::min ({ inputBus != nullptr ? inputBus->getNumberOfChannels() : 0, 2,
                                        buffer.getNumChannels() });
    if (numChannels == 0)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.clear (c, startSample, numSamples);
        return;
    }

    float* channels[2] = {};
    std::fill_n (monoIn.begin(), numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        channels[c] = buffer.getWritePointer (c, startSample);
        limitHugeInput (channels[c], numSamples);
        std::copy_n (channels[c], numSamples, dryCopies[(size_t) c].begin());
        dryDelays[(size_t) c].process (channels[c], alignedDry[(size_t) c].data(), numSamples);
        dryDelays[(size_t) c].clearNonFinite();
        for (int i = 0; i < numSamples; ++i)
            monoIn[(size_t) i] += channels[c][i] / (float) numChannels;
    }
    inputRing.push (monoIn.data(), numSamples);

    const float bypassTarget = global.bypassed ? 1.0f : 0.0f;
    const float modeTarget = global.multiband ? 1.0f : 0.0f;
    if (global.bypassed && bypassFade.isSteadyAt (bypassTarget))
    {
        // Fully bypassed: the input, delayed by the latency the host compensates for. The gains
        // and the mode take their values at once, so they resume without a glide; the crossover
        // and the band dry delays keep running, so multiband resumes with current audio, and
        // the shaping paths count as idle, so they resume from rest.
        for (int c = 0; c < numChannels; ++c)
            std::copy_n (alignedDry[(size_t) c].begin(), numSamples, channels[c]);
        splitIntoBands (numChannels, numSamples);
        jumpIdleRamps (global, { false, false });
        modeFade.jumpTo (modeTarget);
        lastRunning = { false, false };
        publishBypassed (numSamples);
        return;
    }

    // Switching mode crossfades: both paths run until the fade is over. The ramp is linear, so
    // its ends tell whether any sample of the block takes a path.
    const float* multibandShare = modeFade.advance (modeTarget, numSamples);
    const RunningPaths running { multibandShare[0] < 1.0f || multibandShare[numSamples - 1] < 1.0f,
                                 multibandShare[0] > 0.0f || multibandShare[numSamples - 1] > 0.0f };
    jumpIdleRamps (global, running);
    restartReturningPaths (running);

    BlockRamps ramps { inGainRamp.advance (global.inGain, numSamples),
                       outGainRamp.advance (global.outGain, numSamples),
                       mixRamp.advance (global.mixFrac, numSamples),
                       nullptr };

    // The crossover and the band dry delays run in either mode and in bypass, so multiband
    // starts with them current, never from rest or with samples held since it last ran.
    splitIntoBands (numChannels, numSamples);

    if (running.multiband)
    {
        float* multibandOut[2] = { multibandScratch[0].data(), multibandScratch[1].data() };
        processMultiband (running.single ? multibandOut : channels, numChannels, numSamples, ramps);
    }
    if (running.single)
    {
        singleCore.glideTo (p.single.read(), numSamples);
        ramps.amount = amountRamp.advance (global.amountFrac, numSamples);
        processSingleBand (channels, numChannels, numSamples, ramps);
    }
    if (running.single && running.multiband)
        crossfadeModes (channels, numChannels, numSamples, multibandShare);

    for (int c = numChannels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, startSample, numSamples);

    // Crossfade towards the aligned input while bypass fades in or out.
    const float* fade = bypassFade.advance (bypassTarget, numSamples);
    if (fade[0] != 0.0f || fade[numSamples - 1] != 0.0f)
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i) // exact at either end of the fade
                channels[c][i] = channels[c][i] * (1.0f - fade[i]) + alignedDry[(size_t) c][(size_t) i] * fade[i];

    double squaredDifference = 0.0;
    std::fill_n (monoOut.begin(), numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        // The level compares the output with the dry its mix blends against.
        const auto& dryOfBlock = ! running.multiband ? alignedDry : ! running.single ? bandSumDry : crossfadedDry;
        const float* dry = dryOfBlock[(size_t) c].data();
        for (int i = 0; i < numSamples; ++i)
        {
            const float out = channels[c][i];
            monoOut[(size_t) i] += out / (float) numChannels;
            squaredDifference += (double) (out - dry[i]) * (double) (out - dry[i]);
        }
    }

    if (global.bypassed)
    {
        publishBypassed (numSamples);
        return;
    }
    outputRing.push (monoOut.data(), numSamples);
    const double level = 2.0 * std::sqrt (squaredDifference / (numChannels * numSamples));
    colourLevel.store (std::isfinite (level) ? (float) juce::jlimit (0.0, 1.0, level) : 1.0f);
}

void ZestboxAudioProcessor::crossfadeModes (float* const* channels, int numChannels, int numSamples,
                                            const float* multibandShare) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        // The single-band output is in the channel, which takes the blend in place.
        float* out = channels[c];
        const float* multiband = multibandScratch[(size_t) c].data();
        const float* singleDry = alignedDry[(size_t) c].data();
        const float* multibandDry = bandSumDry[(size_t) c].data();
        float* dry = crossfadedDry[(size_t) c].data();
        for (int i = 0; i < numSamples; ++i)
        {
            const float share = multibandShare[i];
            out[i] = out[i] * (1.0f - share) + multiband[i] * share;
            dry[i] = singleDry[i] * (1.0f - share) + multibandDry[i] * share;
        }
    }
}

void ZestboxAudioProcessor::restartReturningPaths (RunningPaths running) noexcept
{
    // A path that sat idle holds filter and oversampler state from whenever it last ran: it
    // starts from rest instead, heard only as the crossfade brings it in.
    if (running.single && ! lastRunning.single)
    {
        singleOversampler->reset();
        singleCore.channels[0] = {};
        singleCore.channels[1] = {};
    }
    if (running.multiband && ! lastRunning.multiband)
    {
        for (int band = 0; band < kNumBands; ++band)
        {
            bandOversamplers[(size_t) band]->reset();
            bandCores[(size_t) band].channels[0] = {};
            bandCores[(size_t) band].channels[1] = {};
        }
    }
    lastRunning = running;
}

void ZestboxAudioProcessor::startFromCurrentValues() noexcept
{
    // Values a host sets between preparation and the first block count from the first sample:
    // every ramp and fade takes them at once, as preparation took the values it saw.
    const auto global = GlobalValues::read (*handles);
    jumpIdleRamps (global, { false, false });
    bypassFade.jumpTo (global.bypassed ? 1.0f : 0.0f);
    modeFade.jumpTo (global.multiband ? 1.0f : 0.0f);
    lastRunning = { ! global.multiband, global.multiband };
}

void ZestboxAudioProcessor::publishBypassed (int numSamples) noexcept
{
    // While bypass is on, the scope shows the input on both traces and the meter reads nothing.
    outputRing.push (monoIn.data(), numSamples);
    colourLevel.store (0.0f);
}

void ZestboxAudioProcessor::jumpIdleRamps (const GlobalValues& global, RunningPaths running)
{
    if (! running.single && ! running.multiband)
    {
        inGainRamp.jumpTo (global.inGain);
        outGainRamp.jumpTo (global.outGain);
        mixRamp.jumpTo (global.mixFrac);
    }
    // The global amount acts only on the single-band path, the band amounts and gains only on
    // the multiband one. A path's shaping settings glide only while it runs.
    if (! running.single)
    {
        amountRamp.jumpTo (global.amountFrac);
        singleCore.setSettings (handles->single.read());
    }
    if (! running.multiband)
    {
        for (int band = 0; band < kNumBands; ++band)
        {
            const auto settings = handles->bands[(size_t) band].read();
            const auto values = BandValues::read (settings);
            bandAmountRamps[(size_t) band].jumpTo (values.amountFrac);
            bandGainRamps[(size_t) band].jumpTo (values.gain);
            bandCores[(size_t) band].setSettings (settings);
        }
    }
}

void ZestboxAudioProcessor::shapeOversampled (Oversampler& oversampler, sauce::SauceCore& core,
                                              float* const* channels, int numChannels, int numSamples)
{
    auto* const* upsampled = oversampler.processUp (channels, numChannels, numSamples);
    core.shapeChannels (upsampled, numChannels, numSamples * oversampler.getFactor());
    oversampler.processDown (channels, numChannels, numSamples);

    // A NaN or infinity that reached the oversampler would stay in its filters for good.
    for (int c = 0; c < numChannels; ++c)
    {
        if (! allFinite (channels[c], numSamples))
        {
            oversampler.reset();
            break;
        }
    }
    core.resetNonFiniteState();
}

void ZestboxAudioProcessor::processSingleBand (float* const* channels, int numChannels, int numSamples,
                                               const BlockRamps& ramps)
{
    sauce::ChannelState* states[2] = { &singleCore.channelState (0), &singleCore.channelState (1) };
    acrossChannelsFiltered (singleCore, numChannels, numSamples, [&] (int c, int i, const sauce::FilterSetup& filters) {
        channels[c][i] = (float) sauce::SauceCore::preShape (channels[c][i] * ramps.inGain[i], *states[c], filters);
    });

    shapeOversampled (*singleOversampler, singleCore, channels, numChannels, numSamples);

    const float* dry[2] = { alignedDry[0].data(), alignedDry[1].data() };
    acrossChannelsFiltered (singleCore, numChannels, numSamples, [&] (int c, int i, const sauce::FilterSetup& filters) {
        const double wetShare = (double) ramps.mix[i] * (double) ramps.amount[i];
        const double y = sauce::SauceCore::postShape (channels[c][i], *states[c], filters);
        channels[c][i] = (float) ((dry[c][i] + wetShare * (y - dry[c][i])) * ramps.outGain[i]);
    });
}

void ZestboxAudioProcessor::splitIntoBands (int numChannels, int numSamples) noexcept
{
    const auto& p = *handles;
    crossover.setFrequencies (p.xoverLo->load (std::memory_order_relaxed), p.xoverHi->load (std::memory_order_relaxed));
    const float* in[2] = { dryCopies[0].data(), dryCopies[1].data() };
    float* bands[kNumBands][2];
    for (int band = 0; band < kNumBands; ++band)
        for (int c = 0; c < 2; ++c)
            bands[band][c] = bandSignals[(size_t) band][(size_t) c].data();
    crossover.splitBlock (in, numChannels, numSamples, bands[0], bands[1], bands[2]);
    crossover.resetNonFiniteState();
    if (numChannels == 1)
        for (auto& signals : bandSignals)
            std::copy_n (signals[0].begin(), numSamples, signals[1].begin());

    for (int band = 0; band < kNumBands; ++band)
    {
        for (int c = 0; c < 2; ++c)
        {
            auto& delay = bandDryDelays[(size_t) band][(size_t) c];
            delay.process (bandSignals[(size_t) band][(size_t) c].data(), alignedBandDry[(size_t) band][(size_t) c].data(), numSamples);
            delay.clearNonFinite();
        }
    }
}

void ZestboxAudioProcessor::processMultiband (float* const* output, int numChannels, int numSamples,
                                              const BlockRamps& ramps)
{
    const auto& p = *handles;
    for (int band = 0; band < kNumBands; ++band)
        bandCores[(size_t) band].glideTo (p.bands[(size_t) band].read(), numSamples);

    for (int band = 0; band < kNumBands; ++band)
    {
        auto& core = bandCores[(size_t) band];
        auto& bandBuffer = bandBuffers[(size_t) band];
        auto& signals = bandSignals[(size_t) band];
        auto& alignedSignals = alignedBandDry[(size_t) band];
        const auto values = BandValues::read (core.getSettings());
        const double* bandAmount = bandAmountRamps[(size_t) band].advance (values.amountFrac, numSamples);
        const double* bandGain = bandGainRamps[(size_t) band].advance (values.gain, numSamples);

        float* bandChannels[2] = { bandBuffer.getWritePointer (0), bandBuffer.getWritePointer (1) };
        sauce::ChannelState* states[2] = { &core.channelState (0), &core.channelState (1) };
        const float* bandInput[2] = { signals[0].data(), signals[1].data() };
        acrossChannelsFiltered (core, 2, numSamples, [&] (int c, int i, const sauce::FilterSetup& filters) {
            bandChannels[c][i] = (float) sauce::SauceCore::preShape (bandInput[c][i] * ramps.inGain[i], *states[c], filters);
        });

        shapeOversampled (*bandOversamplers[(size_t) band], core, bandChannels, 2, numSamples);

        const float* bandDry[2] = { alignedSignals[0].data(), alignedSignals[1].data() };
        acrossChannelsFiltered (core, 2, numSamples, [&] (int c, int i, const sauce::FilterSetup& filters) {
            const double y = sauce::SauceCore::postShape (bandChannels[c][i], *states[c], filters);
            bandChannels[c][i] = (float) ((bandDry[c][i] + bandAmount[i] * (y - bandDry[c][i])) * bandGain[i]);
        });
    }

    // The mix blends against the input as the crossover passes it (the sum of the aligned band
    // inputs), so that it shares the bands' phase and nothing cancels near the corners.
    for (int c = 0; c < numChannels; ++c)
    {
        float* dry = bandSumDry[(size_t) c].data();
        const float* low = bandBuffers[0].getReadPointer (c);
        const float* mid = bandBuffers[1].getReadPointer (c);
        const float* high = bandBuffers[2].getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            dry[i] = (float) ((double) alignedBandDry[0][(size_t) c][(size_t) i] + (double) alignedBandDry[1][(size_t) c][(size_t) i]
                              + (double) alignedBandDry[2][(size_t) c][(size_t) i]);
            const double sum = (double) low[i] + (double) mid[i] + (double) high[i];
            output[c][i] = (float) ((dry[i] + ramps.mix[i] * (sum - dry[i])) * ramps.outGain[i]);
        }
    }
}
