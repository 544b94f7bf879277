#include "processor/ZestboxAudioProcessor.h"

#include <cmath>

namespace
{
constexpr juce::uint32 kStateMagic = 0x21324356;

/** The XML text of a state blob: magic, length, text; only the bytes present are decoded. */
juce::String xmlTextOfBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kStateMagic)
        return {};
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length < 1)
        return {};
    return juce::String::fromUTF8 (static_cast<const char*> (data) + 8, std::min (sizeInBytes - 8, length));
}

/** The XML parser accepts some truncated documents (cut inside the last tag, say) and returns
    what it read. A truncated blob is damaged, so it must end with the root's closing tag. */
bool endsWithRootClosed (const juce::String& text, const juce::XmlElement& root)
{
    const auto trimmed = text.trimEnd();
    if (trimmed.endsWith ("</" + root.getTagName() + ">"))
        return true;
    return root.getNumChildElements() == 0 && root.getAllSubText().isEmpty() && trimmed.endsWith ("/>");
}

/** A "value" that reads as NaN would slip through clamping and poison the parameter and then
    the audio; such a value is dropped so the parameter takes its default, as when missing. */
void dropNonNumericValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->hasAttribute ("value") && std::isnan (child->getStringAttribute ("value").getDoubleValue()))
            child->removeAttribute ("value");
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
    const auto text = xmlTextOfBlob (data, sizeInBytes);
    auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()) || ! endsWithRootClosed (text, *xml))
        return;

    dropNonNumericValues (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);
    keepUnnamedParameters (tree, parameters);
    parameters.replaceState (tree);
}
