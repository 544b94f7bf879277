#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads a saved state blob (magic, length, XML text) from any outside source: a host, an LV2
    legacy string, a file. The text is checked before the framework's XML parser sees it, since
    that parser trusts its input: it must be valid UTF-8 without zero bytes, at most
    kLargestStateText bytes, one element named `rootTag` (any case, after an optional XML
    declaration) that is closed at the end. Returns nullptr for anything else.

    In the element returned, each element carries every attribute once (the first of any repeats,
    the value the parser itself reports), so what is applied is what is saved again. */
std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes, const juce::String& rootTag);

/** Far beyond any real state (a few kilobytes), small enough to parse at once. */
constexpr int kLargestStateText = 1 << 20;

/** True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
    overlong forms, no surrogates, nothing beyond U+10FFFF. */
bool isValidUtf8 (const char* text, size_t numBytes) noexcept;
