// State blobs from outside (a host, an LV2 session, a --state file) are checked before the XML
// parser sees them, and what is loaded is exactly what is saved again.
#include "support/ProcessorFixture.h"

#include "lv2/LegacyState.h"
#include "processor/StateBlob.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint32 kMagic = 0x21324356;

/** A blob in the saved format around raw text bytes, with a final zero. */
juce::MemoryBlock blobOfBytes (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) kMagic);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string paramsDocument (const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ZestboxParams>" + children + "</ZestboxParams>";
}

juce::String savedText (ZestboxAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

struct BadText
{
    const char* name;
    std::string text;
};

// Each is refused before parsing; the first is the smallest blob that once read past the end of
// the parser's buffer.
const BadText kRefusedTexts[] = {
    { "cut three-byte sequence", "<?\?><M d=\"\xe4" },
    { "cut sequence in a real state", paramsDocument ("<PARAM id=\"drive\" value=\"3\xe4\"/>") },
    { "stray continuation byte", paramsDocument ("<PARAM id=\"dri\x80ve\" value=\"3\"/>") },
    { "overlong slash", paramsDocument ("<PARAM id=\"drive\" value=\"3\"\xc0\xaf>") },
    { "surrogate", paramsDocument ("<PARAM id=\"\xed\xa0\x80\" value=\"3\"/>") },
    { "beyond U+10FFFF", paramsDocument ("<PARAM id=\"\xf4\x90\x80\x80\" value=\"3\"/>") },
    { "zero byte inside", paramsDocument (std::string ("<PARAM id=\"drive\"\0 value=\"3\"/>", 30)) },
    { "no root element", "<?xml version=\"1.0\"?>" },
    { "declaration never closed", "<?xml version=\"1.0\" <ZestboxParams></ZestboxParams>" },
    { "root is a prefix", "<ZestboxParamsX></ZestboxParamsX>" },
    { "text before the root", "junk <ZestboxParams></ZestboxParams>" },
    // The framework's parser once looped for ever on text after a processing instruction.
    { "processing instruction inside the root", paramsDocument ("<?x?>9<PARAM id=\"drive\" value=\"3\"/>") },
};

void PrintTo (const BadText& c, std::ostream* os) { *os << c.name; }

class RefusedStateText : public ::testing::TestWithParam<BadText>
{
protected:
    ZestboxAudioProcessor processor;
};
} // namespace

TEST_P (RefusedStateText, ChangesNothingThroughTheProcessorOrTheLv2LegacyString)
{
    setRealValue (processor, "drive", 11.0f);
    const auto before = snapshotValues (processor);
    const auto blob = blobOfBytes (GetParam().text);

    EXPECT_EQ (parseStateBlob (blob.getData(), (int) blob.getSize(), "ZestboxParams"), nullptr);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (snapshotValues (processor), before);

    const auto legacy = blob.toBase64Encoding();
    restoreLegacyState (processor, processor.parameters, legacy.toRawUTF8(), legacy.getNumBytesAsUTF8());
    EXPECT_EQ (snapshotValues (processor), before);
}

INSTANTIATE_TEST_SUITE_P (Table, RefusedStateText, ::testing::ValuesIn (kRefusedTexts),
                          [] (const auto& row) { return juce::String (row.param.name).replaceCharacters (" +-/", "____").retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_").toStdString(); });

TEST (StateText, ValidUtf8AndCaseOfTheRootAreAccepted)
{
    ZestboxAudioProcessor processor;
    // Text beyond ASCII in a value the processor does not know (a host's note, say) is fine.
    const auto blob = blobOfBytes ("<zestboxparams><PARAM id=\"note\" value=\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb6\"/>"
                                   "<PARAM id=\"drive\" value=\"4\"/></zestboxparams>");
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (realValue (processor, "drive"), 4.0f);
    EXPECT_TRUE (savedText (processor).contains ("<PARAM id=\"note\"")); // kept, as any unknown child
}

TEST (StateText, Utf8CheckTable)
{
    struct Row
    {
        std::string bytes;
        bool valid;
        size_t length = std::string::npos; // the bytes the check is given, when fewer than all
    };
    const Row cases[] = {
        { "", true },          { "plain", true },          { "\xc3\xa9", true },          { "\xef\xbf\xbd", true },
        { "\xf4\x8f\xbf\xbf", true }, { "\xc3", false },   { "\xe2\x82", false },         { "\x80", false },
        { "\xc1\xbf", false },  { "\xe0\x9f\xbf", false }, { "\xf0\x8f\xbf\xbf", false }, { "\xed\xbf\xbf", false },
        { "\xf5\x80\x80\x80", false }, { "\xe2\x28\xa1", false }, { "\xff", false },
        // A sequence cut by the end of the text, with its last byte just past it (a host's
        // buffer ends there): the check must not read it.
        { "\xc3\xa9", false, 1 }, { "\xe2\x82\xac", false, 2 }, { "a\xf0\x9f\x8c\xb6", false, 4 },
    };
    for (const auto& row : cases)
    {
        const auto length = std::min (row.length, row.bytes.size());
        EXPECT_EQ (isValidUtf8 (row.bytes.data(), length), row.valid) << juce::String::toHexString (row.bytes.data(), (int) length);
    }
}

TEST (StateText, ARepeatedAttributeIsReadAsTheOneValueThatIsSavedAgain)
{
    ZestboxAudioProcessor processor;
    const auto blob = blobOfBytes (paramsDocument ("<PARAM id=\"drive\" value=\"3\" value=\"20\"/>"));
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (realValue (processor, "drive"), 3.0f);

    const auto text = savedText (processor);
    EXPECT_TRUE (text.contains ("<PARAM id=\"drive\" value=\"3\"/>")) << text;
    EXPECT_FALSE (text.contains ("value=\"20")) << text;

    // And it stays so through a second load.
    ZestboxAudioProcessor second;
    const auto again = blobOfBytes (text.toStdString());
    second.setStateInformation (again.getData(), (int) again.getSize());
    EXPECT_FLOAT_EQ (realValue (second, "drive"), 3.0f);
}

TEST (StateText, NonFiniteValuesNeverReachASavedState)
{
    // The last two overflow the exponent of the framework's number parser.
    for (const auto* value : { "1e999", "-1e999", "inf", "nan", "1e9000100730", "-2E-00000000031415926535" })
    {
        ZestboxAudioProcessor processor;
        setRealValue (processor, "drive", 3.0f);
        const auto blob = blobOfBytes (paramsDocument (std::string ("<PARAM id=\"drive\" value=\"") + value + "\"/>"));
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_TRUE (std::isfinite (realValue (processor, "drive"))) << value;

        const auto xml = juce::parseXML (savedText (processor));
        ASSERT_NE (xml, nullptr);
        for (auto* child : xml->getChildIterator())
            EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value"))) << value << ": " << child->toString();
    }
}

TEST (StateText, OverlongExponentTable)
{
    const std::pair<const char*, bool> cases[] = {
        { "7.5", false },          { "1e-05", false },        { "-1.5E+308", false },   { "1e0000000000308", false },
        { "1e999999", false },     { "1e1000000", true },     { "2E-1234567", true },   { "1e9000100730", true },
        { "1e+1000000", true },    { "1E+2147483648", true },
    };
    for (const auto& [text, overlong] : cases)
        EXPECT_EQ (hasOverlongExponent (text), overlong) << text;
}

TEST (StateText, TheSmallestOverReadingBlobIsKeptAsAFixture)
{
    // The bytes the fuzzer found, as a file: the state fuzz driver starts from it too.
    const auto fixture = juce::File (ZESTBOX_TEST_FIXTURES).getChildFile ("hostile/state-cut-utf8.bin");
    juce::MemoryBlock blob;
    ASSERT_TRUE (fixture.loadFileAsData (blob)) << fixture.getFullPathName();
    EXPECT_EQ (blob, blobOfBytes ("<?\?><M d=\"\xe4"));
}
