// Inputs built to break zestbox-render: files cut inside their headers or without audio, numbers
// beyond any cast, state files that are no files, audio near the float maximum.
#include "render/RenderTestSupport.h"

#include "renderer/ContainerHeader.h"
#include "renderer/InputFile.h"
#include "renderer/SoundSettings.h"

#include <sys/stat.h>

namespace
{
constexpr int kFilesFailed = 1;
const juce::File kFixtures = juce::File (ZESTBOX_TEST_FIXTURES).getChildFile ("hostile");

/** Why the renderer refuses the file, as it says it, or empty when it renders it. */
juce::String refusal (const juce::File& file, bool salvage)
{
    auto opened = openInputFile (file);
    if (const auto* problem = std::get_if<juce::String> (&opened))
        return *problem;
    return whyNotRendered (std::get<InputFile> (opened), salvage);
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    EXPECT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();
    return data;
}

/** The whole AIFF with a big-endian field of the chunk `id` set: `at` bytes into its body. */
template <typename Field>
juce::MemoryBlock aiffWithField (const char* id, size_t at, Field value)
{
    auto aiff = bytesOf (kFixtures.getChildFile ("whole.aiff"));
    auto* bytes = static_cast<char*> (aiff.getData());
    size_t chunk = 12;
    while (chunk + 16 <= aiff.getSize() && std::memcmp (bytes + chunk, id, 4) != 0)
        chunk += 8 + juce::ByteOrder::bigEndianInt (bytes + chunk + 4);
    if (chunk + 8 + at + sizeof (Field) > aiff.getSize())
    {
        ADD_FAILURE() << "the fixture has no " << id << " chunk";
        return aiff;
    }
    const auto field = juce::ByteOrder::swapIfLittleEndian (value);
    std::memcpy (bytes + chunk + 8 + at, &field, sizeof (Field));
    return aiff;
}

juce::MemoryBlock aiffWithSsndOffset (juce::uint32 offset) { return aiffWithField ("SSND", 0, offset); }

/** The whole AIFF with a second, small SSND chunk after its own, whose offset is `offset`; the
    FORM size counts it. */
juce::MemoryBlock aiffWithSecondSsnd (juce::uint32 offset)
{
    auto aiff = bytesOf (kFixtures.getChildFile ("whole.aiff"));
    const juce::uint32 bigEndian[] = { juce::ByteOrder::swapIfLittleEndian ((juce::uint32) 16),
                                       juce::ByteOrder::swapIfLittleEndian (offset), 0, 0, 0 };
    aiff.append ("SSND", 4);
    aiff.append (bigEndian, sizeof (bigEndian));
    const auto formSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) aiff.getSize() - 8);
    std::memcpy (static_cast<char*> (aiff.getData()) + 4, &formSize, 4);
    return aiff;
}

/** The whole AIFF with a second COMM chunk right after its own, giving 65535 channels of 65535
    bits (which the readers take as 2^32 - 1 each) and a sample rate the reader stops at, so the
    first chunk's rate stands and the second's frame count is the last word; the FORM size
    counts it. */
juce::MemoryBlock aiffWithSecondCommOfHugeFrames()
{
    const auto aiff = bytesOf (kFixtures.getChildFile ("whole.aiff"));
    const auto* bytes = static_cast<const char*> (aiff.getData());
    const size_t afterFirstComm = 12 + 8 + juce::ByteOrder::bigEndianInt (bytes + 16);
    const unsigned char comm[] = { 'C', 'O', 'M', 'M', 0, 0, 0, 18, 0xff, 0xff, 0, 0, 0, 100, 0xff, 0xff,
                                   0xff, 0x53, 1, 0, 0, 0, 0, 0, 0, 0 };
    juce::MemoryBlock result (bytes, afterFirstComm);
    result.append (comm, sizeof (comm));
    result.append (bytes + afterFirstComm, aiff.getSize() - afterFirstComm);
    const auto formSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) result.getSize() - 8);
    std::memcpy (static_cast<char*> (result.getData()) + 4, &formSize, 4);
    return result;
}

/** A whole WAV with its data chunk taken out and the RIFF size told so: a file with no audio. */
juce::MemoryBlock withoutDataChunk (const juce::MemoryBlock& wav)
{
    const auto* bytes = static_cast<const char*> (wav.getData());
    size_t data = 12;
    while (data + 8 <= wav.getSize() && std::memcmp (bytes + data, "data", 4) != 0)
        data += 8 + juce::ByteOrder::littleEndianInt (bytes + data + 4);
    juce::MemoryBlock cut (bytes, data);
    const auto riffSize = juce::ByteOrder::swapIfBigEndian ((juce::uint32) data - 8);
    std::memcpy (static_cast<char*> (cut.getData()) + 4, &riffSize, 4);
    return cut;
}
} // namespace

// Every cut point in the first 200 bytes of a real WAV (with a LIST chunk before its audio) and
// a real AIFF: none may pass for a whole file, and where none of the audio is there even
// --salvage has nothing to render.
TEST (CutFileTable, EveryCutInTheFirst200BytesFailsClearly)
{
    const auto folder = juce::File::createTempFile ("zestbox-cut-table");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto* name : { "whole.wav", "whole.aiff" })
    {
        const auto whole = bytesOf (kFixtures.getChildFile (name));
        ASSERT_GT (whole.getSize(), 200u);
        const auto cut = folder.getChildFile (juce::String ("cut-") + name);
        for (size_t length = 0; length < 200; ++length)
        {
            {
                // replaceWithData would delete the file for no bytes: an empty file is a cut too.
                juce::FileOutputStream out (cut);
                ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
                ASSERT_TRUE (out.write (whole.getData(), length));
            }
            const auto without = refusal (cut, false);
            EXPECT_TRUE (without.startsWith ("damaged: ") || without == "not a WAV, AIFF or FLAC file, or damaged")
                << name << " cut to " << length << " bytes: '" << without << "'";
            const auto salvaged = refusal (cut, true);
            auto opened = openInputFile (cut);
            const auto* input = std::get_if<InputFile> (&opened);
            if (input == nullptr || input->presentFrames == 0)
            {
                EXPECT_TRUE (salvaged.isNotEmpty()) << name << " cut to " << length << " bytes renders nothing as a success";
            }
        }
    }
    folder.deleteRecursively();
}

struct DamagedCase
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
    const char* says; // part of the message
};

void PrintTo (const DamagedCase& c, std::ostream* os) { *os << c.name; }

class RenderNoAudio : public RenderFolder, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P (RenderNoAudio, FailsWithAndWithoutSalvageAndSaysWhy)
{
    const auto data = GetParam().bytes();
    ASSERT_TRUE (file ("in.wav").replaceWithData (data.getData(), data.getSize()));
    const auto before = folderContents();

    const auto failed = render ({ "in.wav", "-o", "out.wav" });
    EXPECT_EQ (failed.exitCode, kFilesFailed) << failed.output;
    EXPECT_TRUE (failed.output.contains ("in.wav: ")) << failed.output;
    EXPECT_TRUE (failed.output.contains (GetParam().says)) << failed.output;
    EXPECT_FALSE (failed.output.contains ("real time")) << "no summary of a render: " << failed.output;

    const auto salvaged = render ({ "in.wav", "-o", "out.wav", "--salvage" });
    EXPECT_EQ (salvaged.exitCode, kFilesFailed) << salvaged.output;
    EXPECT_TRUE (salvaged.output.contains ("nothing to")) << salvaged.output;
    EXPECT_EQ (folderContents(), before) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P (
    Files, RenderNoAudio,
    ::testing::Values (
        DamagedCase { "WavCutInsideItsHeader", [] { return bytesOf (kFixtures.getChildFile ("wav-cut-in-header.wav")); },
                      "damaged: the file ends before its audio (data) chunk (36 of the 13306 bytes it promises)" },
        DamagedCase { "WavCutBeforeItsDataChunk", [] { return bytesOf (kFixtures.getChildFile ("wav-cut-before-data.wav")); },
                      "damaged: the file ends before its audio (data) chunk (70 of the 13306 bytes it promises)" },
        DamagedCase { "AiffCutInsideItsSsndHeader", [] { return bytesOf (kFixtures.getChildFile ("aiff-cut-in-ssnd-header.aiff")); },
                      "damaged: the file ends inside its header (50 of the 13282 bytes it promises); there is no audio to render" },
        DamagedCase { "WavCutInsideAChunkHeader", [] { auto w = bytesOf (kFixtures.getChildFile ("whole.wav")); w.setSize (40); return w; },
                      "damaged: the file ends inside its header (40 of the 13306 bytes it promises)" },
        DamagedCase { "WavHeaderOnly", [] { auto w = bytesOf (kFixtures.getChildFile ("whole.wav")); w.setSize (78); return w; },
                      "damaged: the audio stops after 0 of the 3307 frames its header promises" },
        DamagedCase { "WavWithNoDataChunk", [] { return withoutDataChunk (bytesOf (kFixtures.getChildFile ("whole.wav"))); },
                      "damaged: it has no audio (data) chunk" },
        // An offset readers take as negative would play the file's own headers as audio.
        DamagedCase { "AiffSsndOffsetBeyondTwoGigabytes", [] { return aiffWithSsndOffset (0xe4ab0f06); },
                      "damaged: its audio (SSND) chunk says its samples start outside it" },
        DamagedCase { "AiffSsndOffsetPastItsChunk", [] { return aiffWithSsndOffset (1 << 20); },
                      "damaged: its audio (SSND) chunk says its samples start outside it" },
        // The reader takes the last SSND chunk: a sane first one does not vouch for it.
        DamagedCase { "AiffSecondSsndOffsetBeyondTwoGigabytes", [] { return aiffWithSecondSsnd (0xe4ab0f06); },
                      "damaged: its audio (SSND) chunk says its samples start outside it" },
        // The framework's readers divide by the frame size: a frame of no bytes once killed the renderer.
        DamagedCase { "AiffSamplesOfNoBits", [] { return aiffWithField ("COMM", 6, (juce::uint16) 0); },
                      "damaged: its header gives frames of no whole byte (2 channels of 0 bits)" },
        // Worked out in 32 bits, (2^32 - 1) x (2^32 - 1) bits make a frame of no bytes.
        DamagedCase { "AiffFrameSizeWrappingRound", aiffWithSecondCommOfHugeFrames,
                      "damaged: its header gives frames too large to read (4294967295 channels of 4294967295 bits)" }),
    [] (const auto& row) { return std::string (row.param.name); });

// ---------------------------------------------------------------------------------------------
// Chunks the framework's reader would not finish safely: its loop over a WAV list of cue labels
// waits for ever at the end of a file cut inside it, it takes a sampler chunk's stated size as the
// memory to read it into, it reads every AIFF marker or comment a chunk counts, up to 65535,
// wherever they lie, and its XML parser reads past iXML text that is not UTF-8. They are hidden
// from the reader and the audio around them is read whole; a file cut before its audio is damaged.

struct TrapCase
{
    const char* name;
    const char* fixture;
    bool beforeAudio;           // inserted before the audio chunk (and the file cut after it, if cut inside), or appended
    const char* id;
    juce::uint32 statedSize;    // the chunk's size field; more than its body when the file is cut inside it
    std::vector<juce::uint8> body; // with the pad byte after an odd size
    bool hidden;                // kept from the framework's reader
    const char* says;           // the refusal, or nullptr when the audio renders whole
};

void PrintTo (const TrapCase& c, std::ostream* os) { *os << c.name; }

/** The fixture with the case's chunk added, its container size counting the chunk's stated size. */
juce::MemoryBlock withTrapChunk (const TrapCase& c)
{
    const auto whole = bytesOf (kFixtures.getChildFile (c.fixture));
    const bool wav = std::string (c.fixture).find (".wav") != std::string::npos;
    const auto* bytes = static_cast<const char*> (whole.getData());
    auto sizeField = [wav] (juce::uint32 v) { return wav ? juce::ByteOrder::swapIfBigEndian (v) : juce::ByteOrder::swapIfLittleEndian (v); };

    size_t at = whole.getSize();
    if (c.beforeAudio)
    {
        at = 12;
        while (at + 8 <= whole.getSize() && std::memcmp (bytes + at, wav ? "data" : "SSND", 4) != 0)
        {
            const auto size = wav ? juce::ByteOrder::littleEndianInt (bytes + at + 4) : juce::ByteOrder::bigEndianInt (bytes + at + 4);
            at += 8 + size + (size & 1);
        }
    }
    juce::MemoryBlock result (bytes, at);
    const auto stated = sizeField (c.statedSize);
    result.append (c.id, 4);
    result.append (&stated, 4);
    result.append (c.body.data(), c.body.size());
    const bool cutInside = c.statedSize > c.body.size();
    if (! cutInside)
        result.append (bytes + at, whole.getSize() - at);
    const auto promised = (juce::uint32) result.getSize() - 8 + (cutInside ? c.statedSize - (juce::uint32) c.body.size() : 0);
    const auto container = sizeField (promised);
    std::memcpy (static_cast<char*> (result.getData()) + 4, &container, 4);
    return result;
}

class ReaderTrap : public RenderFolder, public ::testing::WithParamInterface<TrapCase>
{
};

TEST_P (ReaderTrap, IsHiddenFromTheReader)
{
    const auto& c = GetParam();
    const auto data = withTrapChunk (c);
    const auto trapped = file ("trapped");
    ASSERT_TRUE (trapped.replaceWithData (data.getData(), data.getSize()));
    juce::MemoryInputStream stream (data, false);
    EXPECT_EQ (readContainerHeader (stream).chunksToHide.size(), c.hidden ? 1u : 0u);

    if (c.says != nullptr)
    {
        EXPECT_TRUE (refusal (trapped, true).contains (c.says)) << refusal (trapped, true);
        return;
    }
    auto opened = openInputFile (trapped);
    ASSERT_TRUE (std::holds_alternative<InputFile> (opened)) << std::get<juce::String> (opened);
    auto& input = std::get<InputFile> (opened);
    EXPECT_TRUE (input.isWhole()) << input.damage;
    EXPECT_EQ (whyNotRendered (input, false), "");

    auto original = std::get<InputFile> (openInputFile (kFixtures.getChildFile (c.fixture)));
    ASSERT_EQ (input.presentFrames, original.presentFrames);
    const auto frames = (int) original.presentFrames;
    juce::AudioBuffer<float> got (2, frames), expected (2, frames);
    ASSERT_TRUE (input.reader->read (&got, 0, frames, 0, true, true));
    ASSERT_TRUE (original.reader->read (&expected, 0, frames, 0, true, true));
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (got.getReadPointer (channel), expected.getReadPointer (channel), sizeof (float) * (size_t) frames), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Files, ReaderTrap,
    ::testing::Values (
        TrapCase { "WavCueLabelsCutAfterTheAudio", "whole.wav", false, "LIST", 1000, { 'a', 'd', 't', 'l' }, true, nullptr },
        TrapCase { "WavSamplerChunkOfFourGigabytesAfterTheAudio", "whole.wav", false, "smpl", 0xfffffff0, { 0, 0, 0, 0 }, true, nullptr },
        TrapCase { "WavIxmlNotUtf8BeforeTheAudio", "whole.wav", true, "iXML", 6, { '<', 'a', '>', 0xfc, 0xff, 0x35 }, true, nullptr },
        TrapCase { "WavIxmlOfUtf8TextIsLeftToTheReader", "whole.wav", true, "iXML", 8, { '<', 'a', '>', 0xc3, 0xa9, '<', '/', 'a' }, false, nullptr },
        TrapCase { "AiffCommentsCountedPastTheirChunk", "whole.aiff", false, "COMT", 2, { 0xff, 0xff }, true, nullptr },
        TrapCase { "AiffMarkersCutAfterTheAudio", "whole.aiff", false, "MARK", 400, { 0, 3, 0, 1, 0, 0, 0, 0 }, true, nullptr },
        TrapCase { "AiffMarkersCountedPastTheirChunkBeforeTheAudio", "whole.aiff", true, "MARK", 2, { 0xe2, 0xe2 }, true, nullptr },
        // An odd-sized chunk is followed by a pad byte, which the walk must step over too.
        TrapCase { "AiffOddSizedNameBeforeTheAudio", "whole.aiff", true, "NAME", 3, { 'Z', 'b', 'x', 0 }, false, nullptr },
        TrapCase { "WavOddSizedChunkBeforeTheAudio", "whole.wav", true, "JUNK", 3, { 'Z', 'b', 'x', 0 }, false, nullptr },
        TrapCase { "WavCueLabelsCutBeforeTheAudio", "whole.wav", true, "LIST", 1000, { 'a', 'd', 't', 'l' }, true,
                   "damaged: the file ends before its audio (data) chunk" }),
    [] (const auto& row) { return std::string (row.param.name); });

// Sample widths the framework's readers do not copy are refused before any read: 30000-bit
// frames once made its AIFF reader loop for ever, fitting no frame into its buffer.
TEST_F (RenderFolder, UnusualSampleWidthsAreRefusedBeforeAnyRead)
{
    for (const juce::uint16 bits : { 12, 30000 })
    {
        const auto data = aiffWithField ("COMM", 6, bits);
        ASSERT_TRUE (file ("in.aiff").replaceWithData (data.getData(), data.getSize()));
        const auto run = render ({ "in.aiff", "-o", "out.wav", "--salvage" });
        EXPECT_EQ (run.exitCode, kFilesFailed) << run.output;
        EXPECT_TRUE (run.output.contains ("in.aiff: has " + juce::String (bits) + "-bit samples; only 8, 16, 24 and 32-bit"))
            << run.output;
    }
}

TEST_F (RenderFolder, AWholeFileOfNoFramesIsNoSuccess)
{
    writeAudio ("empty.wav", juce::AudioBuffer<float> (2, 0));
    const auto run = render ({ "empty.wav", "-o", "out.wav" });
    EXPECT_EQ (run.exitCode, kFilesFailed) << run.output;
    EXPECT_TRUE (run.output.contains ("empty.wav: holds no audio (0 frames)")) << run.output;
}

// ---------------------------------------------------------------------------------------------
// Numbers on the command line are range-checked before any cast; hexadecimal is no number.

struct NumberCase
{
    const char* name;
    std::vector<ParameterStep> steps;
    const char* says;
};

void PrintTo (const NumberCase& c, std::ostream* os) { *os << c.name; }

class OutOfRangeNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P (OutOfRangeNumber, IsRefusedWithTheUsualMessage)
{
    ZestboxAudioProcessor processor;
    const auto problem = applySoundOptions (processor, {}, GetParam().steps);
    EXPECT_TRUE (problem.contains (GetParam().says)) << problem;
}

ParameterStep set (const char* text) { return { ParameterStep::Kind::set, text }; }
ParameterStep preset (const char* text) { return { ParameterStep::Kind::preset, text }; }

INSTANTIATE_TEST_SUITE_P (
    Table, OutOfRangeNumber,
    ::testing::Values (
        NumberCase { "CircuitHuge", { set ("circuit=1e300") }, "--set circuit: '1e300' is not a circuit: give 1 to 3" },
        NumberCase { "CircuitHugeNegative", { set ("circuit=-1e300") }, "'-1e300' is not a circuit" },
        NumberCase { "CircuitBeyondInt64", { set ("circuit=9223372036854775808") }, "'9223372036854775808' is not a circuit" },
        NumberCase { "SauceHuge", { set ("sauce=1e300") }, "--set sauce: '1e300' is not one of" },
        NumberCase { "BandCircuitBeyondInt32", { set ("band2_circuit=1e19") }, "'1e19' is not a circuit" },
        NumberCase { "CircuitOverflowingDouble", { set ("circuit=1e999") }, "has no circuit '1e999'" },
        NumberCase { "DriveOverflowingDouble", { set ("drive=1e999") }, "--set drive: '1e999' is not a number" },
        NumberCase { "DriveHuge", { set ("drive=1e300") }, "--set drive: '1e300' is out of range" },
        NumberCase { "DriveInHexadecimal", { set ("drive=0x10") }, "--set drive: '0x10' is not a number" },
        NumberCase { "DriveHexadecimalFloat", { set ("drive=0x1p3") }, "'0x1p3' is not a number" },
        NumberCase { "DriveInfinity", { set ("drive=inf") }, "'inf' is not a number" },
        NumberCase { "PresetHuge", { preset ("Mustard/1e300") }, "--preset: 'Mustard/1e300' has no preset '1e300'" },
        NumberCase { "PresetBeyondInt32", { preset ("Mustard/2147483648") }, "has no preset '2147483648'" },
        NumberCase { "PresetMostNegativeInt32", { preset ("Mustard/-2147483648") }, "has no preset '-2147483648'" },
        NumberCase { "PresetInHexadecimal", { preset ("Mustard/0x2") }, "has no preset '0x2'" }),
    [] (const auto& row) { return std::string (row.param.name); });

// ---------------------------------------------------------------------------------------------
// --state reads regular files of at most a megabyte (and a few bytes) only.

TEST_F (RenderFolder, StateFromADevicePipeFolderOrHugeFileGetsOneLine)
{
    ASSERT_EQ (::mkfifo (file ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (file ("folder").createDirectory());
    ASSERT_TRUE (file ("huge.state").replaceWithData (juce::HeapBlock<char> (2 << 20, true).get(), 2 << 20));

    const std::pair<juce::String, juce::String> cases[] = {
        { "/dev/zero", "--state /dev/zero: is a device, pipe or socket, not a state file" },
        { file ("pipe").getFullPathName(), ": is a device, pipe or socket, not a state file" },
        { file ("folder").getFullPathName(), ": is a folder, not a state file" },
        { file ("huge.state").getFullPathName(), ": is larger than any state file (2097152 bytes; at most 1048585)" },
        { file ("missing.state").getFullPathName(), ": no such file" },
        { kFixtures.getChildFile ("state-cut-utf8.bin").getFullPathName(), ": not a Zestbox state file" },
    };
    for (const auto& [path, says] : cases)
    {
        ZestboxAudioProcessor processor;
        const auto problem = applySoundOptions (processor, path, {});
        EXPECT_TRUE (problem.contains (says)) << path << ": " << problem;
        EXPECT_FALSE (problem.containsChar ('\n')) << problem;
    }
}

// ---------------------------------------------------------------------------------------------

TEST_F (RenderFolder, HugeFiniteInputLeavesTheRestOfTheOutputFinite)
{
    // 100 samples at 3e38 in the middle of ordinary audio, in blocks as large as they come.
    auto audio = testSignal (2, 40000, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 10000; i < 10100; ++i)
            audio.setSample (c, i, c == 0 ? 3.0e38f : -3.0e38f);
    writeAudio ("huge.wav", audio, 32, 11025.0);

    const auto run = render ({ "huge.wav", "-o", "out.wav", "--block", "16384" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto out = readAudio (file ("out.wav"));
    for (int c = 0; c < 2; ++c)
        for (int i = 10100; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (c, i))) << "channel " << c << ", sample " << i;
}

TEST_F (RenderFolder, TheSummaryCountsNonFiniteOutputInsteadOfALevel)
{
    auto audio = testSignal (2, 4800, 0.5f);
    for (int i = 1000; i < 1010; ++i)
        audio.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
    writeAudio ("nan.wav", audio);

    const auto run = render ({ "nan.wav", "-o", "out.wav", "--set", "mix=0" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains (" samples NaN or infinite, colour ")) << run.output;
    EXPECT_FALSE (run.output.contains ("dBFS, colour")) << run.output;
}
