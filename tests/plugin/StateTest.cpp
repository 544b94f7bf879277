/*
 * Pins the saved state format and how loading treats good, partial and broken data. A blob is a
 * four-byte magic, a four-byte length, the XML text in UTF-8 and one closing zero byte;
 * saveState() and xmlTextOf() take real ones apart, while blobWithText() and paramsXml() build
 * artificial ones. The tests put parameters at known values, load a blob and compare either single
 * values or a complete snapshot. A refused blob must leave every parameter as it was.
 */
#include "support/ProcessorFixture.h"

namespace
{
// Written low byte first, so a blob begins with 0x56, 0x43, 0x32, 0x21.
constexpr juce::uint32 kMagic = 0x21324356;

juce::MemoryBlock saveState (ZestboxAudioProcessor& processor)
{
    // Filled with 32 bytes beforehand: a save that appended to the block would leave them at the
    // front, where the layout test expects the magic.
    juce::MemoryBlock block;
    block.append ("garbage that saving must replace", 32);
    processor.getStateInformation (block);
    return block;
}

juce::String xmlTextOf (const juce::MemoryBlock& blob)
{
    // Skips the 8 header bytes and leaves out the closing zero as well, hence 9 bytes less than
    // the blob. The blob must be at least that long.
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

/** A blob in the saved format around any XML text. */
juce::MemoryBlock blobWithText (const juce::String& xml, int lengthField)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) kMagic);
    // Passed separately from the text, so a test can store a length that does not match it.
    out.writeInt (lengthField);
    out << xml;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blobWithText (const juce::String& xml)
{
    // The honest length: bytes of UTF-8, not characters, and without the closing zero.
    return blobWithText (xml, (int) xml.getNumBytesAsUTF8());
}

juce::String paramsXml (const juce::String& root, const juce::String& children)
{
    // Repeats the header and the single space before the root that a real save produces.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + children + "</" + root + ">";
}

class StateTest : public ::testing::Test
{
protected:
    void load (const juce::MemoryBlock& blob) { processor.setStateInformation (blob.getData(), (int) blob.getSize()); }

    ZestboxAudioProcessor processor;
};
} // namespace

TEST_F (StateTest, FreshSaveHasTheDocumentedByteLayout)
{
    const auto blob = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    ASSERT_GT (blob.getSize(), 9u);

    // The four bytes are checked one by one, which pins the byte order as well as the number.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length counts the XML only: the blob's size less 8 header bytes and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = xmlTextOf (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ZestboxParams>"));
    EXPECT_TRUE (text.endsWith ("</ZestboxParams>"));
    // The document is one line, so no line breaks or tabs may appear between the elements.
    EXPECT_FALSE (text.containsAnyOf ("\r\n\t"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        ids.add (child->getStringAttribute ("id"));
    }
    // Asserted because the checks below read up to index 37.
    ASSERT_EQ (ids.size(), 38);
    auto sorted = ids;
    // Plain byte order, independent of locale and of the order in which the host sees the
    // parameters: there band0_amount follows far behind, here it comes directly after "amount".
    std::sort (sorted.begin(), sorted.end(), [] (const juce::String& a, const juce::String& b) {
        return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
    });
    EXPECT_EQ (ids, sorted);
    EXPECT_EQ (ids[0], "amount");
    EXPECT_EQ (ids[1], "band0_amount");
    EXPECT_EQ (ids[37], "xover_lo");
}

TEST_F (StateTest, RoundTripRestoresEveryValueInASecondProcessor)
{
    // Includes range ends, such as mix 0 and crossover 1000, and values like 12.3 that floats
    // cannot hold exactly.
    const std::map<juce::String, float> changes = {
        { "sauce", 3.0f },  { "circuit", 2.0f },    { "amount", 12.3f },      { "drive", 23.9f },
        { "mix", 0.0f },    { "bypass", 1.0f },     { "multiband", 1.0f },    { "xover_lo", 799.0f },
        { "xover_hi", 1000.0f }, { "band2_sauce", 0.0f }, { "band1_output", -11.9f }, { "band0_warmth", 0.1f },
    };
    for (const auto& [id, value] : changes)
        setRealValue (processor, id, value);

    const auto blob = saveState (processor);
    // Starts from the defaults, so the changed values can only come from the blob.
    ZestboxAudioProcessor second;
    second.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (snapshotValues (second), snapshotValues (processor));
    // The snapshots alone would also agree if both processors were wrong in the same way; this
    // compares with the values asked for.
    for (const auto& [id, value] : changes)
        EXPECT_NEAR (realValue (second, id), value, 1.0e-4f) << id;
}

// A host may set any value between 0 and 1 on a switch; it reads back the step the switch
// plays and saves, so the value it sees before saving is the one a restore gives back.
TEST_F (StateTest, SwitchesSetBetweenTheirStepsReadBackAsSaved)
{
    // The switch turns at one half: 0.49 reads back as 0 and 0.5 already as 1.
    const std::pair<float, float> setAndReadBack[] = { { 0.16f, 0.0f }, { 0.49f, 0.0f }, { 0.5f, 1.0f }, { 0.93f, 1.0f } };
    for (const auto* id : { "multiband", "bypass" })
    {
        auto* parameter = processor.parameters.getParameter (id);
        for (const auto& [set, readBack] : setAndReadBack)
        {
            parameter->setValueNotifyingHost (set);
            ASSERT_EQ (parameter->getValue(), readBack) << id << " set to " << set;
            const auto blob = saveState (processor);
            // Flips the switch after saving, so the load has to move it back and cannot pass by
            // doing nothing.
            parameter->setValueNotifyingHost (1.0f - readBack);
            load (blob);
            EXPECT_EQ (parameter->getValue(), readBack) << id << " set to " << set << ", restored";
        }
    }
}

TEST_F (StateTest, LowerCaseRootIsAccepted)
{
    // The root tag is matched without regard to case: an all lower-case name loads like the one a
    // save writes.
    load (blobWithText (paramsXml ("zestboxparams", "<PARAM id=\"drive\" value=\"3.2\"/>")));
    EXPECT_FLOAT_EQ (realValue (processor, "drive"), 3.2f);
}

TEST_F (StateTest, UnacceptableBlobsChangeNothing)
{
    // Neither amount 33 nor the drive 3 inside the blobs is a default, so both a reset and a
    // wrongly accepted blob would show.
    setRealValue (processor, "amount", 33.0f);
    const auto valid = blobWithText (paramsXml ("ZestboxParams", "<PARAM id=\"drive\" value=\"3\"/>"));
    const auto before = snapshotValues (processor);

    // The loop below stops two bytes short of the full size. Cutting off only the closing zero
    // leaves the XML complete, so that length is not among the refused ones.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> bad;
    // Every truncation that cuts into the XML leaves an unparsable document.
    for (size_t length = 0; length + 1 < valid.getSize(); ++length)
        bad.emplace_back ("truncated to " + juce::String ((int) length), juce::MemoryBlock (valid.getData(), length));

    auto wrongMagic = valid;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    bad.emplace_back ("wrong magic", wrongMagic);
    const auto xml = paramsXml ("ZestboxParams", "<PARAM id=\"drive\" value=\"3\"/>");
    // The XML behind these two is intact, so the length field alone must lead to the refusal.
    bad.emplace_back ("length 0", blobWithText (xml, 0));
    bad.emplace_back ("negative length", blobWithText (xml, -5));
    bad.emplace_back ("not XML", blobWithText ("this is not xml at all"));
    bad.emplace_back ("other root", blobWithText (paramsXml ("OtherParams", "<PARAM id=\"drive\" value=\"3\"/>")));
    bad.emplace_back ("empty", juce::MemoryBlock());

    for (const auto& [what, blob] : bad)
    {
        load (blob);
        ASSERT_EQ (snapshotValues (processor), before) << what;
    }
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (snapshotValues (processor), before);
}

TEST_F (StateTest, LengthLargerThanTheDataDecodesWhatIsThere)
{
    // The field claims 1048576 bytes, far more than the blob holds. Reading has to stop at the end
    // of the data, and the state still loads.
    load (blobWithText (paramsXml ("ZestboxParams", "<PARAM id=\"drive\" value=\"5\"/>"), 1 << 20));
    EXPECT_FLOAT_EQ (realValue (processor, "drive"), 5.0f);
}

TEST_F (StateTest, PartialStatesRestoreWhatTheyName)
{
    // Both values differ from their defaults of 4000 and 70, which tells "kept" apart from
    // "reset": the crossover must stay at 5000 while warmth must return to 70.
    setRealValue (processor, "xover_hi", 5000.0f);
    setRealValue (processor, "warmth", 10.0f);

    // Missing "xover_hi" keeps its value; drive is clamped; a missing value means the default;
    // for a duplicate id the later child wins; an unknown id has no effect.
    load (blobWithText (paramsXml ("ZestboxParams",
                                   "<PARAM id=\"drive\" value=\"30\"/>"
                                   "<PARAM id=\"warmth\"/>"
                                   "<PARAM id=\"amount\" value=\"10\"/>"
                                   "<PARAM id=\"amount\" value=\"20\"/>"
                                   "<PARAM id=\"no_such_thing\" value=\"7\"/>"
                                   "<PARAM id=\"mix\" value=\"-3\"/>")));

    EXPECT_FLOAT_EQ (realValue (processor, "xover_hi"), 5000.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "drive"), 24.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "warmth"), 70.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "amount"), 20.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "mix"), 0.0f);

    // The unknown child is kept and written again; parameters the state lacked follow at the end.
    const auto text = xmlTextOf (saveState (processor));
    EXPECT_TRUE (text.contains ("<PARAM id=\"no_such_thing\" value=\"7\"/>"));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "drive");
    // The six loaded children, the duplicate and the unknown one included, keep places 0 to 5.
    // Index 6 is therefore the first one added, and band0_amount is the first identifier in sorted
    // order that the state lacked.
    EXPECT_EQ (xml->getChildElement (6)->getStringAttribute ("id"), "band0_amount");
}

TEST_F (StateTest, NonNumericValuesFallBackToDefaults)
{
    setRealValue (processor, "drive", 3.0f);
    // Both texts can be parsed as special float values, which must not end up in a parameter. The
    // checks ask for finite results.
    load (blobWithText (paramsXml ("ZestboxParams", "<PARAM id=\"drive\" value=\"nan\"/><PARAM id=\"mix\" value=\"inf\"/>")));
    EXPECT_TRUE (std::isfinite (realValue (processor, "drive")));
    EXPECT_TRUE (std::isfinite (realValue (processor, "mix")));
}

// A host may load a state holding a lock that its answer to a change of the plug-in's own
// settings (latency, programs, parameter names) takes again; the VST3 wrapper passes such a
// change on at once when the loading thread is its message thread (an editor is open), so
// loading a state must announce none.
TEST_F (StateTest, LoadingAStateAnnouncesNoChangeBeyondValues)
{
    // Counts value changes and all other announcements separately, since loading may cause the
    // first but not the second.
    struct Recorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++values; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++changes; }
        int values = 0, changes = 0;
    } recorder;

    // The values are set on a separate processor, so the one being watched changes through loading
    // alone.
    ZestboxAudioProcessor source;
    const std::pair<const char*, float> moved[] = { { "sauce", 4.0f }, { "multiband", 1.0f }, { "drive", 20.0f }, { "band1_sauce", 2.0f } };
    for (const auto& [id, value] : moved)
        setRealValue (source, id, value);
    processor.addListener (&recorder);
    // A full state, a partial one and an unreadable one: none of these paths may announce more
    // than values.
    load (saveState (source));
    load (blobWithText (paramsXml ("ZestboxParams", "<PARAM id=\"circuit\" value=\"2\"/>")));
    load (blobWithText ("not a state"));
    processor.removeListener (&recorder);

    // Guards the check below, which would also pass if the listener were never called or the load
    // had no effect.
    EXPECT_GT (recorder.values, 0) << "the values did change";
    EXPECT_EQ (recorder.changes, 0);
}
