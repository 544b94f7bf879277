/*
 * Counts check results and gives the other checks their audio tools. A typical check prepares an
 * instance, makes a test signal, runs it through process and judges the output with
 * largestDifference and allFinite. The failure count is shared by the whole program and only
 * grows.
 */
#include "HostCheck.h"

#include <cmath>
#include <iostream>

namespace plugin_host
{
namespace
{
// A plain int without a lock, so check belongs on one thread at a time.
int failures = 0;
}

void check (bool ok, const juce::String& what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    failures += ok ? 0 : 1;
}

int failureCount() { return failures; }

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    // An unknown name becomes a failed check instead of a null dereference, and the run goes on.
    if (auto* parameter = findParameter (plugin, name))
        parameter->setValueNotifyingHost (normalised);
    else
        check (false, "parameter \"" + name + "\" exists");
}

juce::AudioBuffer<float> testSignal (int numSamples, double rate)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    // The fixed seed makes the noise repeat exactly, so outputs of separate runs can be compared
    // sample by sample.
    juce::Random noise (1234);
    const auto twoPi = juce::MathConstants<double>::twoPi;
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / rate;
        // One noise value per frame, shared by both channels; the peak stays within 0.4 + 0.025 +
        // 0.2 = 0.625.
        const auto common = 0.4 * std::sin (twoPi * 110.0 * t) + 0.05 * (noise.nextFloat() - 0.5f);
        signal.setSample (0, i, (float) (common + 0.2 * std::sin (twoPi * 2500.0 * t)));
        signal.setSample (1, i, (float) (common + 0.2 * std::sin (twoPi * 7100.0 * t)));
    }
    return signal;
}

juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                  const std::vector<int>& blockSizes)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < output.getNumSamples();)
    {
        // The last block is cut to what remains: 24000 samples in blocks of 512 give 46 full
        // blocks and one of 448. The sizes must be positive and the list not empty, or the loop
        // could not advance.
        const int size = std::min (blockSizes[next++ % blockSizes.size()], output.getNumSamples() - start);
        // Refers to the samples of output without copying, so processBlock writes its result
        // straight into place.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, size);
        plugin.processBlock (block, midi);
        start += size;
    }
    return output;
}

void prepare (juce::AudioPluginInstance& plugin, double rate, int blockSize)
{
    plugin.releaseResources();
    plugin.enableAllBuses();
    plugin.setPlayConfigDetails (2, 2, rate, blockSize);
    plugin.prepareToPlay (rate, blockSize);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int offsetOfB)
{
    float largest = 0.0f;
    // Compares a[i] with b[i + offsetOfB] where both exist: an offset of -64 starts with a[64]
    // against b[0]. No overlap gives 0. A NaN difference leaves largest as it was, so finiteness
    // needs allFinite.
    for (int c = 0; c < std::min (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = std::max (0, -offsetOfB); i < std::min (a.getNumSamples(), b.getNumSamples() - offsetOfB); ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i + offsetOfB)));
    return largest;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace plugin_host
