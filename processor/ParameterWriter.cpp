/*
 * Converts a real value to the parameter's 0 to 1 scale before setting it.
 */
#include "processor/ParameterWriter.h"

void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float realValue)
{
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}
