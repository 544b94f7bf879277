/*
 * Carries audio, parameter values and saved state between an LV2 host and the processor. The host
 * hands over its buffers through connect(); the control values are taken from them in activate()
 * and at the start of each run(), which then passes the audio through a scratch buffer in bounded
 * parts. The block bound is settled once, at construction, and sizes both the scratch and the
 * processor's preparation, so activate() has to come before audio flows. Saving writes the
 * processor's state plus a record of the ports that disagree with it, and restoring gives the one
 * to the processor and the other to the port bridge.
 */
#include "lv2/PluginInstance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2_util.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lv2/LegacyState.h"
#include "processor/StateBlob.h"

namespace zestbox_lv2
{
namespace
{
// The prepared block size when the host names no bound.
constexpr int kFallbackBlockSize = 4096;

/** The host's maximum block length from its options, or nominal length, or the fallback;
    either way within 1 ... kMaxPreparedBlockSize. */
int blockSizeFromOptions (const LV2_Feature* const* features)
{
    const auto* options = static_cast<const LV2_Options_Option*> (lv2_features_data (features, LV2_OPTIONS__options));
    const auto* map = static_cast<LV2_URID_Map*> (lv2_features_data (features, LV2_URID__map));
    if (options == nullptr || map == nullptr)
        return kFallbackBlockSize;
    const auto intType = map->map (map->handle, LV2_ATOM__Int);
    const auto longType = map->map (map->handle, LV2_ATOM__Long);
    std::int64_t found = 0;
    // The maximum is looked up first; the nominal length counts only when no positive maximum was
    // found, because the inner loop does not run once found is above zero.
    for (const auto* key : { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
    {
        const auto urid = map->map (map->handle, key);
        for (auto* option = options; option->key != 0 && found <= 0; ++option)
        {
            if (option->key != urid || option->value == nullptr)
                continue;
            // Type and size must both match before the value is read, so an option of another type
            // is passed over, not misread.
            if (option->type == intType && option->size == sizeof (std::int32_t))
                found = *static_cast<const std::int32_t*> (option->value);
            else if (option->type == longType && option->size == sizeof (std::int64_t))
                found = *static_cast<const std::int64_t*> (option->value);
        }
    }
    // The minimum is taken in 64 bits, before the cast to int, so a huge length cannot wrap: 16384
    // gives 8192, 512 stays 512, and 0 or a negative length gives 4096.
    return found > 0 ? (int) std::min<std::int64_t> (found, PluginInstance::kMaxPreparedBlockSize) : kFallbackBlockSize;
}

/** The held-port record: "symbol=value" pairs, one per held parameter, separated by spaces. */
juce::String heldPortsText (const ControlPortBridge& controls, juce::AudioProcessor& processor)
{
    juce::StringArray held;
    for (int i = 0; i < controls.size(); ++i)
        if (controls.isHeld (i))
            if (auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[i]))
                held.add (parameter->paramID + "=" + juce::String (controls.portValue (i), 9));
    return held.joinIntoString (" ");
}

/** The port values of a held-port record, one per parameter; NaN where the port agrees with the state. */
std::vector<float> portValuesOf (const juce::String& text, juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    std::vector<float> values ((size_t) parameters.size(), NAN);
    for (const auto& pair : juce::StringArray::fromTokens (text, " ", ""))
    {
        const auto symbol = pair.upToFirstOccurrenceOf ("=", false, false);
        const auto value = pair.fromFirstOccurrenceOf ("=", false, false);
        // A pair that names no parameter, lacks its "=" or fails the number checks is dropped,
        // which leaves NaN in place.
        for (int i = 0; i < parameters.size(); ++i)
            if (auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]))
                if (parameter->paramID == symbol && value.containsOnly ("0123456789.-+eE") && value.isNotEmpty()
                    && ! hasOverlongExponent (value))
                    values[(size_t) i] = value.getFloatValue();
    }
    return values;
}

// The length ends at the first null character or at size, whichever comes first, so data without a
// terminator is not read past its end. Null data gives an empty string.
std::string textOf (const void* data, std::size_t size)
{
    const auto* text = static_cast<const char*> (data);
    return data == nullptr ? std::string() : std::string (text, strnlen (text, size));
}
} // namespace

// The initialiser member is constructed before this body runs, so the framework is already up when
// the wrapper type is set.
PluginInstance::Framework::Framework()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
}

PluginInstance::PluginInstance (double rate, const LV2_Feature* const* features)
    : controls (processor, processor.parameters),
      layout { (std::uint32_t) controls.size() },
      sampleRate (rate),
      maxBlockSize (blockSizeFromOptions (features)),
      map (static_cast<LV2_URID_Map*> (lv2_features_data (features, LV2_URID__map)))
{
    processor.setPlayConfigDetails ((int) kNumChannels, (int) kNumChannels, sampleRate, maxBlockSize);
}

PluginInstance::~PluginInstance()
{
    // This body runs before any member is destroyed, so the pause precedes the end of the bridge
    // and the processor. The share itself is declared ahead of them and so outlives them.
    messageLoop.pause();
}

bool PluginInstance::isInstance (const void* handle) noexcept
{
    return handle != nullptr && static_cast<const PluginInstance*> (handle)->tag == kTag;
}

// With 10 parameters, ports 0 and 1 are the inputs, 2 and 3 the outputs, 4 to 13 the controls, 14
// the latency and 15 the enable switch; a higher index is ignored. A null audio, latency or enable
// pointer is allowed, as the code that uses them checks first.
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

// An unconnected or NaN enable port leaves the bypass state as it was.
void PluginInstance::takeControlPorts() noexcept
{
    controls.takeChangedValues();
    // LV2 toggles: any value above zero is on.
    if (enabledPort != nullptr && ! std::isnan (*enabledPort))
        processor.setHostBypass (! (*enabledPort > 0.0f));
}

void PluginInstance::activate()
{
    // Ports come first, so that prepareToPlay already sees the values the host has set.
    takeControlPorts();
    // Sized here for the largest part run() ever handles, so that run() itself need not allocate.
    scratch.setSize ((int) kNumChannels, maxBlockSize, false, true, true);
    processor.prepareToPlay (sampleRate, maxBlockSize);
    active = true;
}

// After this, run() still takes the control ports and reports the latency but leaves the audio
// outputs untouched.
void PluginInstance::deactivate()
{
    processor.releaseResources();
    active = false;
}

void PluginInstance::run (std::uint32_t numSamples) noexcept
{
    // The ports and the latency are handled before the active check and outside the loop, so they
    // stay current on an inactive instance and in a call with zero samples.
    takeControlPorts();
    if (latencyPort != nullptr)
        *latencyPort = (float) ZestboxAudioProcessor::kLatencySamples;
    if (! active)
        return;

    // A host block above the prepared size is cut up: with maxBlockSize 4096, 10000 samples run as
    // 4096, 4096 and 1808.
    for (std::uint32_t start = 0; start < numSamples; start += (std::uint32_t) maxBlockSize)
    {
        const int length = (int) std::min<std::uint32_t> ((std::uint32_t) maxBlockSize, numSamples - start);
        // Both inputs are read before either output is written; a missing input is silence.
        for (std::uint32_t c = 0; c < kNumChannels; ++c)
        {
            if (inputs[c] == nullptr)
                scratch.clear ((int) c, 0, length);
            else
                scratch.copyFrom ((int) c, 0, inputs[c] + start, length);
        }
        // Refers to the scratch channels: no allocation for up to 32 channels.
        juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), (int) kNumChannels, length);
        processor.processBlock (block, noMidi);
        for (std::uint32_t c = 0; c < kNumChannels; ++c)
            if (outputs[c] != nullptr)
                std::copy_n (scratch.getReadPointer ((int) c), length, outputs[c] + start);
    }
}

LV2_State_Status PluginInstance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    const auto stringType = map->map (map->handle, LV2_ATOM__String);
    const auto flags = (std::uint32_t) (LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    const auto storeText = [&] (const char* key, const juce::String& text) {
        const auto utf8 = text.toStdString();
        // The stored size counts the terminating null character, hence the + 1.
        return store (handle, map->map (map->handle, key), utf8.c_str(), utf8.size() + 1, stringType, flags);
    };

    // If the main state cannot be stored, the held-port record is not attempted.
    if (const auto status = storeText (kStateKey, encodeStateText (processor)); status != LV2_STATE_SUCCESS)
        return status;
    const auto held = heldPortsText (controls, processor);
    // Without held ports the key is left out; restore() reads its absence as a record in which
    // each entry is NaN.
    return held.isEmpty() ? LV2_STATE_SUCCESS : storeText (kHeldPortsKey, held);
}

LV2_State_Status PluginInstance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    const auto fetch = [&] (const char* key, std::size_t& size) {
        std::uint32_t type = 0, flags = 0;
        size = 0;
        return retrieve (handle, map->map (map->handle, key), &size, &type, &flags);
    };

    std::size_t size = 0;
    if (const auto* state = fetch (kStateKey, size))
    {
        juce::MemoryBlock blob;
        // Decoding and checking both finish before the processor or the bridge is touched, which
        // is what lets a damaged state change nothing.
        if (! decodeStateText (static_cast<const char*> (state), size, blob) || ! isProcessorState (processor.parameters, blob))
            return LV2_STATE_ERR_UNKNOWN;
        std::size_t heldSize = 0;
        const auto* held = fetch (kHeldPortsKey, heldSize);
        const auto heldText = textOf (held, heldSize);
        const auto portValues = portValuesOf (juce::String::fromUTF8 (heldText.c_str()), processor);
        // The state goes in before the bridge gets the saved port values, so the parameters
        // already have their restored values when the holds are set.
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        controls.holdAgainst (portValues);
        return LV2_STATE_SUCCESS;
    }
    // Reached only when the current key is absent, so a state with both keys uses the current one.
    // No held-port record is read here, so the bridge gets no saved port values to compare with.
    if (const auto* legacy = fetch (kLegacyStateKey, size))
    {
        if (! restoreLegacyState (processor, processor.parameters, static_cast<const char*> (legacy), size))
            return LV2_STATE_ERR_UNKNOWN;
        controls.holdAgainstCurrentPorts();
        return LV2_STATE_SUCCESS;
    }
    // Neither key was found: the processor is left alone and only the holds are dropped, which
    // still counts as success.
    controls.releaseAll();
    return LV2_STATE_SUCCESS;
}
} // namespace zestbox_lv2
