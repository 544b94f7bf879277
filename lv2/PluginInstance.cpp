#include "lv2/PluginInstance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2_util.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lv2/LegacyState.h"

namespace zestbox_lv2
{
namespace
{
// The prepared block size when the host names no bound; longer blocks are processed in parts.
constexpr int kFallbackBlockSize = 4096;

/** The host's maximum block length from its options, or nominal length, or the fallback. */
int blockSizeFromOptions (const LV2_Options_Option* options, LV2_URID_Map* map)
{
    if (options == nullptr || map == nullptr)
        return kFallbackBlockSize;
    const auto intType = map->map (map->handle, LV2_ATOM__Int);
    const auto longType = map->map (map->handle, LV2_ATOM__Long);
    int found = 0;
    for (const auto* key : { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
    {
        const auto urid = map->map (map->handle, key);
        for (auto* option = options; option->key != 0 && found == 0; ++option)
        {
            if (option->key != urid || option->value == nullptr)
                continue;
            if (option->type == intType && option->size == sizeof (std::int32_t))
                found = *static_cast<const std::int32_t*> (option->value);
            else if (option->type == longType && option->size == sizeof (std::int64_t))
                found = (int) std::min<std::int64_t> (*static_cast<const std::int64_t*> (option->value), 1 << 20);
        }
    }
    return found > 0 ? found : kFallbackBlockSize;
}
} // namespace

PluginInstance::Framework::Framework()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
}

PluginInstance::PluginInstance (double rate, const LV2_Feature* const* features)
    : controls (processor, processor.parameters),
      layout { (std::uint32_t) controls.size() },
      sampleRate (rate),
      map (static_cast<LV2_URID_Map*> (lv2_features_data (features, LV2_URID__map)))
{
    maxBlockSize = blockSizeFromOptions (static_cast<const LV2_Options_Option*> (lv2_features_data (features, LV2_OPTIONS__options)), map);
    processor.setPlayConfigDetails ((int) kNumChannels, (int) kNumChannels, sampleRate, maxBlockSize);
}

bool PluginInstance::isInstance (const void* handle) noexcept
{
    return handle != nullptr && static_cast<const PluginInstance*> (handle)->tag == kTag;
}

void PluginInstance::connect (std::uint32_t port, void* data) noexcept
{
    if (port >= kFirstAudioIn && port < kFirstAudioIn + kNumChannels)
        inputs[port - kFirstAudioIn] = static_cast<const float*> (data);
    else if (port >= kFirstAudioOut && port < kFirstAudioOut + kNumChannels)
        outputs[port - kFirstAudioOut] = static_cast<float*> (data);
    else if (const int parameter = layout.parameterOf (port); parameter >= 0)
        controls.connect (parameter, static_cast<const float*> (data));
    else if (port == layout.latency())
        latencyPort = static_cast<float*> (data);
    else if (port == layout.enabled())
        enabledPort = static_cast<const float*> (data);
}

void PluginInstance::takeControlPorts() noexcept
{
    controls.takeChangedValues();
    if (enabledPort != nullptr && ! std::isnan (*enabledPort))
        processor.setHostBypass (*enabledPort < 0.5f);
}

void PluginInstance::activate()
{
    // The settings the host has put in the ports count from the first sample, without a glide.
    takeControlPorts();
    processor.prepareToPlay (sampleRate, maxBlockSize);
    active = true;
}

void PluginInstance::deactivate()
{
    processor.releaseResources();
    active = false;
}

void PluginInstance::run (std::uint32_t numSamples) noexcept
{
    takeControlPorts();
    if (latencyPort != nullptr)
        *latencyPort = (float) ZestboxAudioProcessor::kLatencySamples;
    if (! active)
        return;

    for (std::uint32_t c = 0; c < kNumChannels; ++c)
    {
        if (outputs[c] == nullptr)
            return;
        // The host may pass one buffer as input and output; a missing input is silence.
        if (inputs[c] == nullptr)
            std::fill_n (outputs[c], numSamples, 0.0f);
        else if (inputs[c] != outputs[c])
            std::memmove (outputs[c], inputs[c], numSamples * sizeof (float));
    }
    // Refers to the host's buffers: no allocation for up to 32 channels.
    juce::AudioBuffer<float> buffer (outputs.data(), (int) kNumChannels, (int) numSamples);
    processor.processBlock (buffer, noMidi);
}

LV2_State_Status PluginInstance::save (LV2_State_Store_Function, LV2_State_Handle)
{
    return LV2_STATE_SUCCESS;
}

LV2_State_Status PluginInstance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    std::size_t size = 0;
    std::uint32_t type = 0, flags = 0;
    const auto* data = retrieve (handle, map->map (map->handle, kLegacyStateKey), &size, &type, &flags);
    if (data != nullptr)
        restoreLegacyState (processor, static_cast<const char*> (data), size);
    return LV2_STATE_SUCCESS;
}
} // namespace zestbox_lv2
