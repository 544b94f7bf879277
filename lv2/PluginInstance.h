#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>

#include "lv2/ControlPortBridge.h"
#include "lv2/PortLayout.h"
#include "processor/ZestboxAudioProcessor.h"

namespace zestbox_lv2
{
/** One LV2 instance of Zestbox: the processor, fed from the ports the host connects.

    Threading as LV2 defines it: construction, activate, deactivate and the state functions never
    run at the same time as run(), which is the audio thread's only call and neither allocates,
    locks nor logs. */
class PluginInstance
{
public:
    PluginInstance (double sampleRate, const LV2_Feature* const* features);

    void connect (std::uint32_t port, void* data) noexcept;
    void activate();
    void run (std::uint32_t numSamples) noexcept;
    void deactivate();

    /** The values live in the control ports, which the host saves itself: nothing to add. */
    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    /** Reads a state saved by the framework's wrapper; see ControlPortBridge for how it and
        the port values agree. */
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    ZestboxAudioProcessor& getProcessor() noexcept { return processor; }

    /** Tells our UI that an instance-access handle really is one of these. */
    static bool isInstance (const void* handle) noexcept;

private:
    /** The parameter values and the host's enable switch, from the control ports. */
    void takeControlPorts() noexcept;

    static constexpr std::uint32_t kTag = 0x5a4c5632; // "ZLV2"
    const std::uint32_t tag = kTag;

    /** The framework, started for this instance and told it runs as LV2 before the processor
        is made (the processor reads the wrapper type at construction). */
    struct Framework
    {
        Framework();
        juce::ScopedJuceInitialiser_GUI initialiser;
    };
    Framework framework;
    ZestboxAudioProcessor processor;
    ControlPortBridge controls;
    const PortLayout layout;
    const double sampleRate;
    int maxBlockSize;
    LV2_URID_Map* map = nullptr;

    std::array<const float*, kNumChannels> inputs {};
    std::array<float*, kNumChannels> outputs {};
    float* latencyPort = nullptr;
    const float* enabledPort = nullptr;
    juce::MidiBuffer noMidi;
    bool active = false;
};
} // namespace zestbox_lv2
