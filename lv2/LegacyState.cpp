#include "lv2/LegacyState.h"

#include <cstring>

bool restoreLegacyState (juce::AudioProcessor& processor, const char* text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return false;
    // The saved string may or may not count its terminating zero.
    const auto length = strnlen (text, size);
    const auto encoded = juce::String::fromUTF8 (text, (int) length).trim();
    if (encoded.isEmpty())
        return false;

    juce::MemoryBlock blob;
    if (! blob.fromBase64Encoding (encoded))
    {
        blob.reset();
        juce::MemoryOutputStream decoded (blob, false);
        if (! juce::Base64::convertFromBase64 (decoded, encoded))
            return false;
    }
    if (blob.isEmpty())
        return false;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return true;
}
