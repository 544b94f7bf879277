#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** Carries the values an LV2 host writes into the control input ports over to the processor's
    parameters, one port per parameter in the processor's parameter order.

    A port's value is taken when it differs from the last value taken from that port (at first,
    the parameter's default, which the bundle data declares as the port's default). So a value
    that reaches a parameter another way (a restored state) stays until the host writes something
    new to that port. Values out of range clamp to it; NaN is ignored and the last good value
    stays.

    Taking values neither allocates nor locks: the parameter object and the raw value the audio
    code reads are set directly, without notifying listeners (the plug-in side has none; the
    LV2 UI hears of values from the host). */
class ControlPortBridge
{
public:
    /** The processor's parameters must be ranged parameters backed by `state`. */
    ControlPortBridge (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state);

    int size() const noexcept { return (int) controls.size(); }

    /** Where the host keeps the value of the control port of parameter `index` (may be null). */
    void connect (int index, const float* port) noexcept;

    /** Takes every changed port value into its parameter. Any thread that does not run at the
        same time as another call: the audio thread in run(), or activation. */
    void takeChangedValues() noexcept;

private:
    struct Control
    {
        juce::RangedAudioParameter* parameter;
        std::atomic<float>* raw;
        const float* port;
        float lastTaken;
    };
    std::vector<Control> controls;
};
