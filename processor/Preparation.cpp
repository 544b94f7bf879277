/*
 * Gets the processor ready for playback: it sizes the buffers, prepares both the single and the
 * multiband path, clears the rings and sets the ramps. Both paths are prepared whichever mode is
 * selected, so switching mode during playback needs no allocation for them here. The ramps come
 * last and take their starting points from the parameters as they are at that moment.
 */
#include "processor/ParameterHandles.h"
#include "processor/ZestboxAudioProcessor.h"

#include "processor/BlockValues.h"

#include <algorithm>

namespace
{
// Stands in when the host passes a rate that is zero, negative or NaN.
constexpr double kFallbackSampleRate = 48000.0;
// Gains and blends glide over this time when they change; bypass crossfades over it.
constexpr double kRampSeconds = 0.01;
} // namespace

void ZestboxAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Keeps the rate exactly as the host gave it; the processing below uses workingRate instead.
    hostSampleRate = sampleRate;
    // "sampleRate > 0" is false for NaN as well.
    const double workingRate = sampleRate > 0.0 ? sampleRate : kFallbackSampleRate;
    // Zero or a negative size becomes 1, so no buffer ends up empty.
    const int blockSize = std::max (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = blockSize;

    singleCore.prepare (workingRate);
    singleOversampler->prepare (oversamplerDesign, blockSize);

    crossover.prepare (workingRate);

    for (int band = 0; band < kNumBands; ++band)
    {
        bandCores[(size_t) band].prepare (workingRate);
        bandOversamplers[(size_t) band]->prepare (oversamplerDesign, blockSize);
        // The last argument lets the buffer keep its memory when it is already large enough.
        bandBuffers[(size_t) band].setSize (2, blockSize, false, false, true);
        for (int c = 0; c < 2; ++c)
        {
            bandSignals[(size_t) band][(size_t) c].assign ((size_t) blockSize, 0.0f);
            alignedBandDry[(size_t) band][(size_t) c].assign ((size_t) blockSize, 0.0f);
            // The band delays and the full-signal delays below get the same length, which keeps
            // the dry copies in step with each other.
            bandDryDelays[(size_t) band][(size_t) c].prepare (kLatencySamples);
        }
    }

    // Drops samples left from an earlier run, which would otherwise be heard at the new start.
    inputRing.clear();
    outputRing.clear();

    for (int c = 0; c < 2; ++c)
    {
        dryCopies[(size_t) c].assign ((size_t) blockSize, 0.0f);
        alignedDry[(size_t) c].assign ((size_t) blockSize, 0.0f);
        bandSumDry[(size_t) c].assign ((size_t) blockSize, 0.0f);
        multibandScratch[(size_t) c].assign ((size_t) blockSize, 0.0f);
        crossfadedDry[(size_t) c].assign ((size_t) blockSize, 0.0f);
        dryDelays[(size_t) c].prepare (kLatencySamples);
    }
    monoIn.assign ((size_t) blockSize, 0.0f);
    monoOut.assign ((size_t) blockSize, 0.0f);

    // Takes workingRate, as a ramp's length is counted in samples: 0.01 s at 48000 Hz is 480
    // samples.
    resetRamps (workingRate, blockSize);
    startsFromCurrentValues = true;
}

void ZestboxAudioProcessor::resetRamps (double sampleRate, int blockSize)
{
    // Start from the current settings: playback begins without a glide or a fade.
    const auto& p = *handles;
    const auto global = GlobalValues::read (p);
    inGainRamp.prepare (sampleRate, kRampSeconds, blockSize, global.inGain);
    outGainRamp.prepare (sampleRate, kRampSeconds, blockSize, global.outGain);
    mixRamp.prepare (sampleRate, kRampSeconds, blockSize, global.mixFrac);
    amountRamp.prepare (sampleRate, kRampSeconds, blockSize, global.amountFrac);
    // A fade of 1 means fully bypassed, and in the next line fully multiband.
    bypassFade.prepare (sampleRate, kRampSeconds, blockSize, global.bypassed ? 1.0f : 0.0f);
    modeFade.prepare (sampleRate, kRampSeconds, blockSize, global.multiband ? 1.0f : 0.0f);
    // Holds the single path's flag first, then the multiband path's; exactly one is set here.
    lastRunning = { ! global.multiband, global.multiband };
    for (int band = 0; band < kNumBands; ++band)
    {
        const auto values = BandValues::read (p.bands[(size_t) band]);
        bandAmountRamps[(size_t) band].prepare (sampleRate, kRampSeconds, blockSize, values.amountFrac);
        bandGainRamps[(size_t) band].prepare (sampleRate, kRampSeconds, blockSize, values.gain);
    }
}
