// A file cut short (or otherwise damaged) fails with a message saying what it holds against
// what it promises, unless --salvage asks for what is there: then exactly that is rendered,
// with no silence in place of the rest.
#include "render/RenderTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kFilesFailed = 1;
constexpr int kFrames = 24000;

struct CutCase
{
    const char* name;
    int bits;
    double keptFraction; // of the file's bytes
    const char* cause;   // what the message names before the counts
};

void PrintTo (const CutCase& c, std::ostream* os) { *os << c.name; }

class RenderCutShort : public RenderFolder, public ::testing::WithParamInterface<CutCase>
{
};

/** The count of frames present, as the message gives it before "of the N frames", or -1. */
int framesReported (const juce::String& message)
{
    const auto before = message.upToFirstOccurrenceOf (" of the " + juce::String (kFrames) + " frames", false, false);
    return before == message ? -1 : before.fromLastOccurrenceOf (" ", false, false).getIntValue();
}

TEST_P (RenderCutShort, FailsWithWhatItHoldsOrSalvagesExactlyThat)
{
    const juce::String name = GetParam().name;
    writeAudio ("whole-" + name, testSignal (2, kFrames, 0.8f), GetParam().bits);
    const auto whole = readAudio (file ("whole-" + name));
    ASSERT_TRUE (file ("whole-" + name).copyFileTo (file (name)));
    truncate (file (name), (juce::int64) ((double) file (name).getSize() * GetParam().keptFraction));
    const auto before = folderContents();

    const auto failed = render ({ name, "-o", "out.wav" });
    EXPECT_EQ (failed.exitCode, kFilesFailed) << failed.output;
    EXPECT_TRUE (failed.output.contains (name + ": damaged: " + GetParam().cause + " after ")) << failed.output;
    EXPECT_TRUE (failed.output.contains (" of the " + juce::String (kFrames) + " frames its header promises")) << failed.output;
    EXPECT_EQ (folderContents(), before) << "nothing left behind";

    const auto present = framesReported (failed.output);
    ASSERT_GT (present, 0);
    ASSERT_LT (present, kFrames);

    // The salvaged render equals a render of a whole file holding just those frames.
    juce::AudioBuffer<float> head (2, present);
    for (int c = 0; c < 2; ++c)
        head.copyFrom (c, 0, whole, c, 0, present);
    writeAudio ("head.wav", head);
    ASSERT_EQ (render ({ "head.wav", "-o", "head-out.wav" }).exitCode, 0);

    const auto salvaged = render ({ name, "-o", "out.wav", "--salvage" });
    ASSERT_EQ (salvaged.exitCode, 0) << salvaged.output;
    EXPECT_TRUE (salvaged.output.contains ("(salvaged: ")) << salvaged.output;
    const auto out = readAudio (file ("out.wav"));
    const auto expected = readAudio (file ("head-out.wav"));
    ASSERT_EQ (out.getNumSamples(), expected.getNumSamples()) << "only the frames that are there, no silence after";
    EXPECT_EQ (largestDifference (out, expected, out.getNumSamples()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (
    WavAiffFlac, RenderCutShort,
    ::testing::Values (
        // A FLAC stream that simply ends is a short copy, not a decoder fault.
        CutCase { "cut.wav", 16, 0.2, "the audio stops" },
        CutCase { "cut.aiff", 24, 0.5, "the audio stops" },
        CutCase { "cut.flac", 16, 0.4, "the audio stops" },
        CutCase { "cut-late.flac", 24, 0.9, "the audio stops" }),
    [] (const auto& row) { return juce::String (row.param.name).replaceCharacters (".-", "__").toStdString(); });

TEST_F (RenderFolder, AFlacFrameThatFailsItsCheckIsReportedAsDamage)
{
    writeAudio ("in.flac", testSignal (2, kFrames, 0.8f), 16);
    juce::MemoryBlock data;
    ASSERT_TRUE (file ("in.flac").loadFileAsData (data));
    // Overwrite a stretch in the middle of the audio frames.
    for (size_t i = data.getSize() / 2; i < data.getSize() / 2 + 64; ++i)
        data[i] = (char) (data[i] ^ 0x5a);
    ASSERT_TRUE (file ("in.flac").replaceWithData (data.getData(), data.getSize()));

    const auto run = render ({ "in.flac", "-o", "out.wav" });
    EXPECT_EQ (run.exitCode, kFilesFailed) << run.output;
    EXPECT_TRUE (run.output.contains ("in.flac: damaged: ")) << run.output;
    EXPECT_FALSE (file ("out.wav").exists());
}

/** Runs the command as the unprivileged user "nobody" when the test runs as root, since root
    enters every folder; otherwise as the user the test runs as. */
TEST_F (RenderFolder, AFileInAFolderThatCannotBeEnteredIsReportedAsPermissionDenied)
{
    ASSERT_TRUE (file ("locked").createDirectory());
    writeAudio ("locked/in.wav", testSignal (1, 480));
    ASSERT_EQ (::chmod (file ("locked").getFullPathName().toRawUTF8(), 0), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);

    const auto asUser = ::geteuid() == 0 ? juce::String ("setpriv --reuid=65534 --regid=65534 --clear-groups ") : juce::String();
    const auto intoFile = shell (asUser + renderCommandLine ({ "locked/in.wav", "-o", "out.wav" }));
    const auto intoFolder = shell (asUser + renderCommandLine ({ "locked", "-o", "out/" }));
    ::chmod (file ("locked").getFullPathName().toRawUTF8(), 0700);

    EXPECT_EQ (intoFile.exitCode, kFilesFailed) << intoFile.output;
    EXPECT_TRUE (intoFile.output.contains ("locked/in.wav: cannot be read (permission denied)")) << intoFile.output;
    EXPECT_EQ (intoFolder.exitCode, kFilesFailed) << intoFolder.output;
    EXPECT_TRUE (intoFolder.output.contains ("locked: cannot open this folder (permission denied)")) << intoFolder.output;
    EXPECT_EQ (folderContents(), juce::StringArray ({ "locked", "locked/in.wav" }));
}
} // namespace
