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
        controls.push_back ({ ranged, raw, nullptr, defaultValue });
    }
}

void ControlPortBridge::connect (int index, const float* port) noexcept
{
    if (index >= 0 && index < size())
        controls[(size_t) index].port = port;
}

void ControlPortBridge::takeChangedValues() noexcept
{
    for (auto& control : controls)
    {
        if (control.port == nullptr || control.parameter == nullptr || control.raw == nullptr)
            continue;
        const float value = *control.port;
        if (std::isnan (value) || value == control.lastTaken)
            continue;
        control.lastTaken = value;

        // The same value the parameter would hold had the host set it through the framework:
        // clamped, and snapped to the parameter's step.
        const auto& range = control.parameter->getNormalisableRange();
        const float normalised = control.parameter->convertTo0to1 (juce::jlimit (range.start, range.end, value));
        control.parameter->setValue (normalised);
        control.raw->store (control.parameter->convertFrom0to1 (normalised), std::memory_order_relaxed);
    }
}
