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

/** True when the text holds an exponent of more than six digits past its leading zeros. The
    framework's number parser sums exponent digits in an int without a check, so ten or more
    overflow it; no double needs more than three, so such text is no number anyone saved. */
bool hasOverlongExponent (const juce::String& number);

/** True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
    overlong forms, no surrogates, nothing beyond U+10FFFF. */
bool isValidUtf8 (const char* text, size_t numBytes) noexcept;
