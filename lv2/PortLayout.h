#pragma once

#include <cstdint>

// The LV2 ports of Zestbox, in index order: the two audio inputs and outputs, one control input
// per parameter in the parameter layout's order (symbol = parameter ID), then the latency
// output and the host's enable switch. The plug-in, its UI and the bundle data generator all
// number ports through this one place.
namespace zestbox_lv2
{
constexpr const char* kPluginUri = ZESTBOX_LV2_URI;
// The framework's wrapper named the UI and the saved state this way; sessions refer to both.
constexpr const char* kUiUri = ZESTBOX_LV2_URI ":UI";
constexpr const char* kLegacyStateKey = ZESTBOX_LV2_URI ":StateString";
// This build's saved state: the processor's state, and the ports whose saved values differ from
// it (see PluginInstance::save).
constexpr const char* kStateKey = ZESTBOX_LV2_URI "#state";
constexpr const char* kHeldPortsKey = ZESTBOX_LV2_URI "#heldPorts";

constexpr std::uint32_t kNumChannels = 2;
constexpr std::uint32_t kFirstAudioIn = 0;
constexpr std::uint32_t kFirstAudioOut = kFirstAudioIn + kNumChannels;
constexpr std::uint32_t kFirstControl = kFirstAudioOut + kNumChannels;

/** The indices that follow the parameters' control ports. */
struct PortLayout
{
    std::uint32_t numControls;

    constexpr std::uint32_t latency() const noexcept { return kFirstControl + numControls; }
    constexpr std::uint32_t enabled() const noexcept { return latency() + 1; }
    constexpr std::uint32_t total() const noexcept { return enabled() + 1; }

    /** The parameter index of a control port, or -1 for any other port. */
    constexpr int parameterOf (std::uint32_t port) const noexcept
    {
        return port >= kFirstControl && port < latency() ? (int) (port - kFirstControl) : -1;
    }
};
} // namespace zestbox_lv2
