/*
 * Copies LV2 control port values into the processor's parameters and decides for each parameter
 * whether a restored state outranks its port. The constructor builds one record per parameter and
 * connect() fills in the port pointers. takeChangedValues() compares each port with the raw
 * parameter value, while hold() sets the flags that make it pass over a port until the host writes
 * something new. Port pointers and last seen values are plain fields, so calls that touch them
 * must not overlap.
 */
#include "lv2/ControlPortBridge.h"

#include <cmath>

ControlPortBridge::ControlPortBridge (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        jassert (ranged != nullptr);
        auto* raw = ranged != nullptr ? state.getRawParameterValue (ranged->paramID) : nullptr;
        jassert (raw != nullptr);
        const float defaultValue = ranged != nullptr ? ranged->convertFrom0to1 (ranged->getDefaultValue()) : 0.0f;
        // An entry is added even when a lookup gave null, so that indices here stay equal to
        // parameter indices; later calls skip such entries.
        controls.push_back ({ ranged, raw, nullptr, defaultValue, dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr });
    }
    held = std::make_unique<std::atomic<bool>[]> (controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
        held[i].store (false);
}

void ControlPortBridge::connect (int index, const float* port) noexcept
{
    if (index >= 0 && index < size())
        controls[(size_t) index].port = port;
}

float ControlPortBridge::valueFromPort (const Control& control, float portValue) noexcept
{
    if (control.toggle)
        return portValue > 0.0f ? 1.0f : 0.0f;
    // The same value the parameter would hold had the host set it through the framework.
    const auto& range = control.parameter->getNormalisableRange();
    // The round trip through 0 to 1 snaps to the parameter's step, so the result can be compared
    // exactly with the raw value. With a range of 0 to 10 in steps of 1, a port value of 12 gives
    // 10 and 3.2 gives 3.
    return control.parameter->convertFrom0to1 (control.parameter->convertTo0to1 (juce::jlimit (range.start, range.end, portValue)));
}

void ControlPortBridge::takeChangedValues() noexcept
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& control = controls[i];
        if (control.port == nullptr || control.parameter == nullptr || control.raw == nullptr)
            continue;
        const float portValue = *control.port;
        if (std::isnan (portValue))
            continue;
        // Compared with the previous port value, not with the parameter: a held port differs from
        // its parameter without the host having touched it.
        const bool written = portValue != control.lastSeen;
        control.lastSeen = portValue;

        const float value = valueFromPort (control, portValue);
        if (value == control.raw->load (std::memory_order_relaxed))
        {
            held[i].store (false, std::memory_order_relaxed);
            continue;
        }
        // With the state at 0.8 and the port resting at 0.5, this keeps 0.8; once the port moves
        // to 0.6, the hold ends and 0.6 is taken.
        if (! written && held[i].load (std::memory_order_relaxed))
            continue;
        held[i].store (false, std::memory_order_relaxed);
        control.parameter->setValue (control.parameter->convertTo0to1 (value));
        control.raw->store (value, std::memory_order_relaxed);
    }
}

void ControlPortBridge::hold (int index, float portValue) noexcept
{
    auto& control = controls[(size_t) index];
    if (control.parameter == nullptr || control.raw == nullptr)
        return;
    control.lastSeen = portValue;
    held[(size_t) index].store (valueFromPort (control, portValue) != control.raw->load());
}

void ControlPortBridge::holdAgainst (const std::vector<float>& portValues) noexcept
{
    for (int i = 0; i < size(); ++i)
    {
        const float portValue = (size_t) i < portValues.size() ? portValues[(size_t) i] : NAN;
        const auto* raw = controls[(size_t) i].raw;
        // For NaN, or an entry missing from a short vector, hold() compares the parameter with its
        // own value.
        hold (i, std::isnan (portValue) && raw != nullptr ? raw->load() : portValue);
    }
    // Counted after the flags are set, so a reader that sees the new count finds them already
    // updated.
    ++holds;
}

void ControlPortBridge::holdAgainstCurrentPorts() noexcept
{
    for (int i = 0; i < size(); ++i)
        hold (i, portValue (i));
    ++holds;
}

void ControlPortBridge::releaseAll() noexcept
{
    for (size_t i = 0; i < controls.size(); ++i)
        held[i].store (false);
}

bool ControlPortBridge::isHeld (int index) const noexcept
{
    return index >= 0 && index < size() && held[(size_t) index].load();
}

float ControlPortBridge::portValue (int index) const noexcept
{
    if (index < 0 || index >= size())
        return NAN;
    const auto& control = controls[(size_t) index];
    return control.port != nullptr && ! std::isnan (*control.port) ? *control.port : control.lastSeen;
}
