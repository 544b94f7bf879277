/*
 * Generates test signals, runs them through one prepared processor and compares what comes out.
 * The constructor does all the preparation, so a test can go straight from sine to process, which
 * overwrites the buffer it is given, or to processInBlocks, which leaves its input alone. One
 * processor serves every call on a fixture, so whatever state it keeps carries over from one call
 * to the next. The free functions at the end check and compare the resulting buffers.
 */
#pragma once

#include "support/ProcessorFixture.h"

#include <cmath>
#include <vector>

constexpr double kTestSampleRate = 48000.0;
constexpr int kTestBlockSize = 512;

/** A processor prepared for stereo or mono, with helpers to run signals through it. */
class AudioFixture
{
public:
    explicit AudioFixture (int numChannels = 2, int blockSize = kTestBlockSize)
        : channels (numChannels)
    {
        /* The layout has to be in place before prepareToPlay below. Any count other than 1 leaves
           the processor's default buses as they are. */
        if (numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            processor.setBusesLayout (layout);
        }
        processor.prepareToPlay (kTestSampleRate, blockSize);
    }

    /** A sine of the given frequency and peak, the same on every channel but for a phase offset. */
    juce::AudioBuffer<float> sine (int numSamples, double hz = 220.0, float peak = 0.5f, int offset = 0) const
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        /* Channel c runs 13 samples ahead per channel index, so sample 0 of channel 1 equals
           sample 13 of channel 0, and swapped or mixed channels show up. An offset of n continues
           a signal whose first n samples were made with offset 0. */
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz
                                                                 * (i + offset + 13 * c) / kTestSampleRate));
        return buffer;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** Processes the signal in consecutive blocks of the given size and returns the joined output. */
    juce::AudioBuffer<float> processInBlocks (const juce::AudioBuffer<float>& input, int blockSize)
    {
        juce::AudioBuffer<float> output (input);
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const int n = std::min (blockSize, output.getNumSamples() - start);
            /* The block refers to the memory of output, so processing it writes the result in
               place. The last block may be shorter: 1000 samples in blocks of 512 give 512 and
               488. The block size must be positive, or start would never reach the end. */
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), channels, start, n);
            process (block);
        }
        return output;
    }

    std::vector<float> drain (ZestboxAudioProcessor::WaveRing& ring)
    {
        /* Room for a full ring comes first, then the vector shrinks to the number of samples pop
           returned. */
        std::vector<float> samples ((size_t) ZestboxAudioProcessor::WaveRing::capacity);
        samples.resize ((size_t) ring.pop (samples.data(), (int) samples.size()));
        return samples;
    }

    int channels;
    ZestboxAudioProcessor processor;
};

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

/** The signal delayed by whole samples, silence first: what a path with that latency passes. */
inline juce::AudioBuffer<float> delayedBy (const juce::AudioBuffer<float>& input, int samples)
{
    juce::AudioBuffer<float> out (input.getNumChannels(), input.getNumSamples());
    out.clear();
    /* A delay as long as the buffer or longer leaves pure silence. */
    for (int c = 0; c < input.getNumChannels(); ++c)
        if (input.getNumSamples() > samples)
            out.copyFrom (c, samples, input, c, 0, input.getNumSamples() - samples);
    return out;
}

/* Buffer b needs at least the channels and samples of a. A NaN difference does not raise the
   result, because std::max keeps its first argument then; allFinite is the check for that. */
inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}
