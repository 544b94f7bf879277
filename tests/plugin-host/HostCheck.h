// Shared pieces of the plug-in host checks: the result lines, the test signal, and running a
// signal through a loaded plug-in in blocks of any size.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace plugin_host
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

/** Prints "ok   what" or "FAIL what" and counts the failures (the exit code). */
void check (bool ok, const juce::String& what);
int failureCount();

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised);

/** A stereo test signal that makes every stage work: two sines per channel and some noise,
    the same for the same length and rate. */
juce::AudioBuffer<float> testSignal (int numSamples, double rate);

/** Runs `input` through the plug-in in consecutive blocks whose sizes cycle through
    `blockSizes`; returns the output. */
juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                  const std::vector<int>& blockSizes);

/** Prepares for stereo at `rate` and `blockSize`, then lets the message thread deliver what a
    VST3 plug-in reports through it (latency). */
void prepare (juce::AudioPluginInstance& plugin, double rate, int blockSize);

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int offsetOfB = 0);
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace plugin_host
