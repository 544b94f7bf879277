#include "processor/ZestboxAudioProcessor.h"

#include <cmath>

namespace
{
/** A "value" that reads as NaN would slip through clamping and poison the parameter and then
    the audio; such a value is dropped so the parameter takes its default, as when missing. */
void dropNonNumericValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->hasAttribute ("value") && std::isnan (child->getStringAttribute ("value").getDoubleValue()))
            child->removeAttribute ("value");
}
} // namespace

void ZestboxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZestboxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    dropNonNumericValues (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
}
