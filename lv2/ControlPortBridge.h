#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** Carries the values an LV2 host writes into the control input ports over to the processor's
    parameters, one port per parameter in the processor's parameter order.

    The ports are the parameters' source: a port value is taken whenever it would give its
    parameter a value other than the one it has, so a preset or a reset that writes a port's
    current value (a default, say) still sets the parameter. The one exception is a parameter
    that a restored state set directly while its port says otherwise (a state saved by an
    earlier build keeps its values only there): it is "held" and keeps the state's value until
    the host writes a new value to its port, or a state that restores through the ports alone
    (a preset) releases it. Values out of range clamp to it; NaN is ignored and the last good
    value stays. A switch (an LV2 toggle) is on for any value above zero.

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

    /** Takes every port value that differs from its parameter, held parameters excepted. Any
        thread that does not run at the same time as another call: the audio thread in run(),
        or activation. */
    void takeChangedValues() noexcept;

    /** After a state set the parameters: `portValues` (one per parameter) are the values the
        host restores into the ports with it, before or after; NaN stands for "the state's own
        value". A parameter whose port value differs from the state's is held. */
    void holdAgainst (const std::vector<float>& portValues) noexcept;
    /** As holdAgainst, for a state that comes without port values: the ports keep what they
        hold now. */
    void holdAgainstCurrentPorts() noexcept;
    /** Every parameter follows its port again. */
    void releaseAll() noexcept;

    /** Any thread: whether parameter `index` is held, and how many holds were set so far (a
        count that only grows, for a reader that acts once per restore). */
    bool isHeld (int index) const noexcept;
    std::uint32_t holdCount() const noexcept { return holds.load(); }
    /** The value the port of parameter `index` holds for the host (the last one seen when it
        is not connected). */
    float portValue (int index) const noexcept;

private:
    struct Control
    {
        juce::RangedAudioParameter* parameter;
        std::atomic<float>* raw;
        const float* port;
        float lastSeen;
        bool toggle;
    };

    /** The parameter value a port value gives: clamped and snapped to the parameter's step. */
    static float valueFromPort (const Control& control, float portValue) noexcept;
    void hold (int index, float portValue) noexcept;

    std::vector<Control> controls;
    // Read by the UI thread while the audio thread updates them.
    std::unique_ptr<std::atomic<bool>[]> held;
    std::atomic<std::uint32_t> holds { 0 };
};
