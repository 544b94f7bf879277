#include "processor/StateBlob.h"

#include <strings.h>
#include <optional>
#include <string>
#include <string_view>

namespace
{
constexpr juce::uint32 kStateMagic = 0x21324356;

/** The blob's text: magic, length, then the bytes present (the length may count a final zero). */
std::optional<std::string_view> textOfBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kStateMagic)
        return std::nullopt;
    const auto length = (juce::int64) (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length < 1)
        return std::nullopt;
    std::string_view text (static_cast<const char*> (data) + 8, (size_t) std::min<juce::int64> (sizeInBytes - 8, length));
    while (! text.empty() && text.back() == '\0')
        text.remove_suffix (1);
    return text;
}

bool isXmlSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isXmlSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isXmlSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

bool startsWithNoCase (std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && strncasecmp (text.data(), prefix.data(), prefix.size()) == 0;
}

bool endsWithNoCase (std::string_view text, std::string_view suffix) noexcept
{
    return text.size() >= suffix.size() && strncasecmp (text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

/** `<?xml ...?>` (optional), then `<root` ... ending in `</root>` or `/>`. */
bool hasStateShape (std::string_view text, const std::string& root)
{
    text = trimmed (text);
    if (startsWithNoCase (text, "<?xml"))
    {
        const auto end = text.find ("?>");
        if (end == std::string_view::npos)
            return false;
        text = trimmed (text.substr (end + 2));
    }
    // A saved state holds no processing instruction past its declaration, and the framework's
    // parser loops for ever on text that follows one inside an element.
    if (text.find ("<?") != std::string_view::npos)
        return false;
    const auto opening = "<" + root;
    if (! startsWithNoCase (text, opening) || text.size() == opening.size())
        return false;
    const auto afterName = text[opening.size()];
    if (! (isXmlSpace (afterName) || afterName == '>' || afterName == '/'))
        return false;
    return endsWithNoCase (text, "</" + root + ">") || endsWithNoCase (text, "/>");
}

/** The XML parser accepts some truncated documents (cut inside the last tag, say) and returns
    what it read: a root with content must end with its closing tag. */
bool endsWithRootClosed (std::string_view text, const juce::XmlElement& root)
{
    if (endsWithNoCase (trimmed (text), "</" + root.getTagName().toStdString() + ">"))
        return true;
    return root.getNumChildElements() == 0 && root.getAllSubText().isEmpty();
}

/** The parser keeps every copy of a repeated attribute; readers see the first, while a copy
    of the tree would save them all. Each element keeps only the first. */
void keepFirstOfRepeatedAttributes (juce::XmlElement& element)
{
    juce::StringArray names;
    juce::StringArray values;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        if (names.contains (element.getAttributeName (i)))
            continue;
        names.add (element.getAttributeName (i));
        values.add (element.getAttributeValue (i));
    }
    if (names.size() < element.getNumAttributes())
    {
        element.removeAllAttributes();
        for (int i = 0; i < names.size(); ++i)
            element.setAttribute (juce::Identifier (names[i]), values[i]);
    }
    for (auto* child : element.getChildIterator())
        keepFirstOfRepeatedAttributes (*child);
}

/** How many continuation bytes follow a lead byte, or -1 for a byte that cannot lead. */
int continuationsAfter (unsigned char lead) noexcept
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 1;
    if (lead >= 0xe0 && lead <= 0xef)
        return 2;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 3;
    return -1; // a continuation byte, an overlong two-byte lead (c0, c1) or beyond U+10FFFF
}
} // namespace

bool isValidUtf8 (const char* text, size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];
        const auto extra = continuationsAfter (lead);
        if (extra < 0 || (size_t) extra >= numBytes - i)
            return false; // a byte that cannot lead, or a sequence cut by the end
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        const auto second = extra > 0 ? bytes[i + 1] : 0x80;
        const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        if (extra > 0 && (second < low || second > high))
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((bytes[i + (size_t) k] & 0xc0) != 0x80)
                return false;
        i += (size_t) extra + 1;
    }
    return true;
}

bool hasOverlongExponent (const juce::String& number)
{
    constexpr int kLongestExponent = 6;
    for (auto p = number.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c != 'e' && c != 'E')
            continue;
        if (*p == '+' || *p == '-')
            ++p;
        while (*p == '0')
            ++p;
        int digits = 0;
        for (; p.isDigit(); ++p)
            if (++digits > kLongestExponent)
                return true;
    }
    return false;
}

std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes, const juce::String& rootTag)
{
    const auto text = textOfBlob (data, sizeInBytes);
    if (! text || text->size() > (size_t) kLargestStateText || text->find ('\0') != std::string_view::npos
        || ! isValidUtf8 (text->data(), text->size()) || ! hasStateShape (*text, rootTag.toStdString()))
        return nullptr;

    auto xml = juce::parseXML (juce::String::fromUTF8 (text->data(), (int) text->size()));
    if (xml == nullptr || ! xml->hasTagName (rootTag) || ! endsWithRootClosed (*text, *xml))
        return nullptr;
    keepFirstOfRepeatedAttributes (*xml);
    return xml;
}
