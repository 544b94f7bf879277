#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>

#include "lv2/ControlPortBridge.h"
#include "lv2/MessageLoop.h"
#include "lv2/PortLayout.h"
#include "processor/ZestboxAudioProcessor.h"

namespace zestbox_lv2
{
/** One LV2 instance of Zestbox: the processor, fed from the ports the host connects.

    Threading as LV2 defines it: construction, activate, deactivate and restore never run at the
    same time as run(), which is the audio thread's only call and neither allocates, locks nor
    logs; save may run beside run(). */
class PluginInstance
{
public:
    PluginInstance (double sampleRate, const LV2_Feature* const* features);
    ~PluginInstance();

    /** The largest block the processor is prepared for, whatever the host's options say:
        longer blocks are processed in parts. It bounds what activate() allocates. */
    static constexpr int kMaxPreparedBlockSize = 8192;

    void connect (std::uint32_t port, void* data) noexcept;
    void activate();
    void run (std::uint32_t numSamples) noexcept;
    void deactivate();

    /** Stores the processor's state beside the port values the host saves, and names the
        parameters whose ports disagree with it (values a state of an earlier build restored,
        which the host's ports never learnt). */
    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    /** Reads a state this build or Zestbox 1.1's LV2 build saved. With the port values the host
        restores alongside (before or after), every parameter ends as it was saved; a state
        without either key (a preset) leaves every parameter to its port. A damaged state
        changes nothing and returns an error. See ControlPortBridge. */
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    ZestboxAudioProcessor& getProcessor() noexcept { return processor; }
    /** Which parameters keep a restored value their port does not hold; any thread. */
    const ControlPortBridge& getControls() const noexcept { return controls; }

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
    MessageLoopShare messageLoop;
    ZestboxAudioProcessor processor;
    ControlPortBridge controls;
    const PortLayout layout;
    const double sampleRate;
    const int maxBlockSize;
    LV2_URID_Map* map = nullptr;

    std::array<const float*, kNumChannels> inputs {};
    // The inputs are copied here before any output is written: a host may pass any input
    // buffer as any output buffer.
    juce::AudioBuffer<float> scratch;
    std::array<float*, kNumChannels> outputs {};
    float* latencyPort = nullptr;
    const float* enabledPort = nullptr;
    juce::MidiBuffer noMidi;
    bool active = false;
};
} // namespace zestbox_lv2
