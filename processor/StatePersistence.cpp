#include "processor/StateBlob.h"
#include "processor/ZestboxAudioProcessor.h"

#include <cmath>

namespace
{
/** A "value" that reads as NaN would slip through clamping and poison the parameter and then
    the audio, and an infinite one would be saved again as it was read; one whose exponent would
    overflow the framework's parser is no number either. Each is dropped so the parameter takes
    its default, as when missing. */
void dropNonNumericValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
    {
        if (! child->hasAttribute ("value"))
            continue;
        const auto text = child->getStringAttribute ("value");
        if (hasOverlongExponent (text) || ! std::isfinite (text.getDoubleValue()))
            child->removeAttribute ("value");
    }
}

/** Left alone, the framework resets a parameter that the loaded state does not name to its
    default. Such parameters keep their current values instead: they get children of their own,
    appended in ascending identifier order. */
void keepUnnamedParameters (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    juce::StringArray unnamed;
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (! tree.getChildWithProperty ("id", withId->paramID).isValid())
                unnamed.add (withId->paramID);
    unnamed.sort (false);

    for (const auto& id : unnamed)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", parameters.getRawParameterValue (id)->load(), nullptr);
        tree.appendChild (child, nullptr);
    }
}
} // namespace

void ZestboxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZestboxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = parseStateBlob (data, sizeInBytes, parameters.state.getType().toString());
    if (xml == nullptr)
        return;

    dropNonNumericValues (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);
    keepUnnamedParameters (tree, parameters);
    parameters.replaceState (tree);
}
