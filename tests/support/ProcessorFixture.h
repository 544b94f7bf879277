#pragma once

#include <gtest/gtest.h>

#include "processor/ZestboxAudioProcessor.h"

/** Reads and writes a processor's parameters the way a host does: by identifier, in real units. */
inline float realValue (ZestboxAudioProcessor& processor, const juce::String& id)
{
    auto* value = processor.parameters.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : 0.0f;
}

inline void setRealValue (ZestboxAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Every parameter identifier in host order. */
inline juce::StringArray allParameterIds (ZestboxAudioProcessor& processor)
{
    juce::StringArray ids;
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withId->paramID);
    return ids;
}

/** All parameter values by identifier, for comparing whole states. */
inline std::map<juce::String, float> snapshotValues (ZestboxAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (const auto& id : allParameterIds (processor))
        values[id] = realValue (processor, id);
    return values;
}
