/*
 * Describes one input and one output by fixed lists and remembers what it was opened with, without
 * touching any hardware. DeviceType names the devices and creates a Device on request; open then
 * stores the channels, rate and block size that the getters report back. No audio ever flows,
 * because start and stop only switch a flag.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// A stereo-in, stereo-out device type that opens without hardware, so the framework's device
// settings show every row a real sound card gives them (device boxes, rates, buffer sizes,
// channel lists), on any machine and without a display.
namespace fakeaudio
{
class Device : public juce::AudioIODevice
{
public:
    // The device takes the output's name and falls back to the input's when no output is chosen.
    // Its type name must equal the one DeviceType gives, so that the two can be matched.
    Device (const juce::String& outputName, const juce::String& inputName)
        : juce::AudioIODevice (outputName.isNotEmpty() ? outputName : inputName, "Fake")
    {
    }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return { "Left", "Right" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate,
                       int bufferSize) override
    {
        activeInputs = inputs;
        activeOutputs = outputs;
        // A rate or buffer size of zero or less means no preference: open (..., 0, 0) gives 48000
        // Hz and 512 samples, both of which are in the lists above.
        sampleRate = rate > 0 ? rate : 48000.0;
        blockSize = bufferSize > 0 ? bufferSize : 512;
        opened = true;
        // An empty string is how JUCE reports success.
        return {};
    }

    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    // The callback is neither stored nor called, so a client gets no notice and no audio blocks.
    void start (juce::AudioIODeviceCallback*) override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger activeInputs, activeOutputs;
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool opened = false, playing = false;
};

class DeviceType : public juce::AudioIODeviceType
{
public:
    DeviceType() : juce::AudioIODeviceType ("Fake") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return { wantInputNames ? "Fake input" : "Fake output" };
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    // One device serves both directions.
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    // Makes the settings offer an input box and an output box instead of a single device box.
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        // The caller takes ownership, as JUCE expects of createDevice.
        return new Device (outputName, inputName);
    }
};
} // namespace fakeaudio
