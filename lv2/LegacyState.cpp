#include "lv2/LegacyState.h"

#include <cstring>

#include "processor/StateBlob.h"

namespace
{
// MemoryBlock's base-64 alphabet: the characters from '+' on that its decoder knows.
constexpr const char* kAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
// A size prefix beyond this is damage: a state of 38 parameters takes a few kilobytes.
constexpr std::size_t kMaxBlobBytes = 1 << 20;

bool decodeSizedForm (const juce::String& encoded, juce::MemoryBlock& blob)
{
    const int dot = encoded.indexOfChar ('.');
    const auto prefix = encoded.substring (0, dot);
    const auto digits = encoded.substring (dot + 1);
    if (prefix.isEmpty() || prefix.length() > 7 || ! prefix.containsOnly ("0123456789")
        || ! digits.containsOnly (kAlphabet))
        return false;
    const auto bytes = (std::size_t) prefix.getLargeIntValue();
    if (bytes == 0 || bytes > kMaxBlobBytes || (std::size_t) digits.length() < (bytes * 8 + 5) / 6)
        return false;
    return blob.fromBase64Encoding (encoded) && blob.getSize() == bytes;
}
} // namespace

juce::String encodeStateText (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob.toBase64Encoding();
}

bool decodeStateText (const char* text, std::size_t size, juce::MemoryBlock& blob)
{
    if (text == nullptr || size == 0 || size > 4 * kMaxBlobBytes)
        return false;
    // The saved string may or may not count its terminating zero.
    const auto length = strnlen (text, size);
    const auto encoded = juce::String::fromUTF8 (text, (int) length).trim();
    if (encoded.isEmpty())
        return false;

    blob.reset();
    if (encoded.containsChar ('.'))
        return decodeSizedForm (encoded, blob);
    juce::MemoryOutputStream decoded (blob, false);
    return juce::Base64::convertFromBase64 (decoded, encoded) && decoded.getDataSize() > 0;
}

bool isProcessorState (const juce::AudioProcessorValueTreeState& parameters, const juce::MemoryBlock& blob)
{
    // Checked as the processor checks any outside blob: the framework's parser trusts its input.
    return parseStateBlob (blob.getData(), (int) blob.getSize(), parameters.state.getType().toString()) != nullptr;
}

bool restoreLegacyState (juce::AudioProcessor& processor, const juce::AudioProcessorValueTreeState& parameters,
                         const char* text, std::size_t size)
{
    juce::MemoryBlock blob;
    if (! decodeStateText (text, size, blob) || ! isProcessorState (parameters, blob))
        return false;
    auto* bypass = processor.getBypassParameter();
    const float userBypass = bypass != nullptr ? bypass->getValue() : 0.0f;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    if (bypass != nullptr)
        bypass->setValueNotifyingHost (userBypass);
    return true;
}
