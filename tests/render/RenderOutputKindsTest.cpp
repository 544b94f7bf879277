// Whatever is at the output path, the renderer writes into it or through it and never replaces
// it with something else: a pipe or a character device is written to as it renders, a symbolic
// link is followed to its target, and standard output takes the audio with "-o -".
#include "render/RenderTestSupport.h"

#include "renderer/OutputFile.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int kFilesFailed = 1;
constexpr int kWavHeaderBytes = 44;
constexpr juce::uint32 kUnknownSize = 0xffffffffu;

mode_t typeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

juce::uint32 wordAt (const juce::MemoryBlock& data, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + offset);
}

/** The float samples of a streamed WAV: the 44-byte header, then the interleaved frames. */
juce::AudioBuffer<float> streamedSamples (const juce::MemoryBlock& data, int numChannels)
{
    const auto frames = (int) ((data.getSize() - kWavHeaderBytes) / (sizeof (float) * (size_t) numChannels));
    juce::AudioBuffer<float> audio (numChannels, frames);
    const auto* samples = reinterpret_cast<const float*> (static_cast<const char*> (data.getData()) + kWavHeaderBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < numChannels; ++c)
            audio.setSample (c, i, samples[i * numChannels + c]);
    return audio;
}

/** Checks that streamed bytes are a float WAV holding exactly the samples of a file render. */
void expectSameAudio (const juce::MemoryBlock& streamed, const juce::AudioBuffer<float>& fromFile)
{
    ASSERT_GT (streamed.getSize(), (size_t) kWavHeaderBytes);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (streamed.getData()), 4), "RIFF");
    const auto audio = streamedSamples (streamed, fromFile.getNumChannels());
    ASSERT_EQ (audio.getNumSamples(), fromFile.getNumSamples());
    EXPECT_EQ (largestDifference (audio, fromFile, audio.getNumSamples()), 0.0f);
}

class RenderIntoAPipe : public RenderFolder, public ::testing::WithParamInterface<bool>
{
};

TEST_P (RenderIntoAPipe, StreamsIntoThePipeAndLeavesItAPipe)
{
    const bool throughALink = GetParam();
    writeAudio ("in.wav", testSignal (2, 6000));
    ASSERT_EQ (render ({ "in.wav", "-o", "file.wav" }).exitCode, 0);
    ASSERT_EQ (::mkfifo (file ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    if (throughALink)
    {
        ASSERT_EQ (::symlink ("pipe", file ("link").getFullPathName().toRawUTF8()), 0);
    }

    juce::MemoryBlock received;
    std::thread reader ([&]
    {
        juce::FileInputStream in (file ("pipe"));
        in.readIntoMemoryBlock (received);
    });
    // --force too: a pipe is written into, never replaced, whatever the flag.
    const auto run = render ({ "in.wav", "-o", throughALink ? "link" : "pipe", "--force" });
    // Should the renderer never open the pipe, this releases the reader.
    if (const auto fd = ::open (file ("pipe").getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close (fd);
    reader.join();

    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (typeOf (file ("pipe")), (mode_t) S_IFIFO);
    if (throughALink)
    {
        EXPECT_EQ (typeOf (file ("link")), (mode_t) S_IFLNK);
    }
    expectSameAudio (received, readAudio (file ("file.wav")));
    EXPECT_EQ (wordAt (received, 40), kUnknownSize) << "a pipe cannot say its length in advance";
    juce::StringArray expected { "file.wav", "in.wav" };
    if (throughALink)
        expected.add ("link");
    expected.add ("pipe");
    EXPECT_EQ (folderContents(), expected);
}

INSTANTIATE_TEST_SUITE_P (DirectlyAndThroughALink, RenderIntoAPipe, ::testing::Bool(),
                          [] (const auto& row) { return row.param ? "ThroughALink" : "Directly"; });

TEST_F (RenderFolder, WritesIntoACharacterDeviceWithoutReplacingIt)
{
    writeAudio ("in.wav", testSignal (2, 4800));
    // A null device of the test's own; making one needs privileges most runs do not have.
    if (::mknod (file ("null").getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    if (const auto fd = ::open (file ("null").getFullPathName().toRawUTF8(), O_WRONLY); fd < 0)
        GTEST_SKIP() << "device nodes cannot be opened on this filesystem";
    else
        ::close (fd);

    const auto run = render ({ "in.wav", "-o", "null", "--force" });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (typeOf (file ("null")), (mode_t) S_IFCHR);
    EXPECT_EQ (folderContents(), juce::StringArray ({ "in.wav", "null" }));
}

TEST_F (RenderFolder, StandardOutputTakesTheAudioAndTheSummaryGoesToStandardError)
{
    writeAudio ("in.wav", testSignal (1, 6000));
    ASSERT_EQ (render ({ "in.wav", "-o", "file.wav" }).exitCode, 0);
    const auto fromFile = readAudio (file ("file.wav"));

    // Through a pipe the sizes stay unknown; redirected into a file they are filled in.
    const auto piped = shell ("set -o pipefail; " + renderCommandLine ({ "in.wav", "-o", "-" }) + " 2>summary.txt | cat >piped.wav");
    ASSERT_EQ (piped.exitCode, 0) << piped.output;
    juce::MemoryBlock streamed;
    ASSERT_TRUE (file ("piped.wav").loadFileAsData (streamed));
    expectSameAudio (streamed, fromFile);
    EXPECT_EQ (wordAt (streamed, 4), kUnknownSize);
    EXPECT_TRUE (file ("summary.txt").loadFileAsString().contains ("in.wav -> standard output: peak in"));

    const auto redirected = shell (renderCommandLine ({ "in.wav", "-o", "-", "-q" }) + " >redirected.wav");
    ASSERT_EQ (redirected.exitCode, 0) << redirected.output;
    const auto reread = readAudio (file ("redirected.wav"));
    ASSERT_EQ (reread.getNumSamples(), fromFile.getNumSamples());
    EXPECT_EQ (largestDifference (reread, fromFile, reread.getNumSamples()), 0.0f);
}

TEST_F (RenderFolder, ASymbolicLinkIsFollowedAndTheLinkStays)
{
    writeAudio ("in.wav", testSignal (2, 4800));
    ASSERT_EQ (render ({ "in.wav", "-o", "file.wav" }).exitCode, 0);
    ASSERT_TRUE (file ("folder").createDirectory());
    // Relative links, read from the folder that holds them.
    ASSERT_EQ (::symlink ("folder/made.wav", file ("dangling.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("folder/kept.txt", file ("existing.wav").getFullPathName().toRawUTF8()), 0);
    file ("folder/kept.txt").replaceWithText ("keep me");

    // A dangling link names the file to make, with no --force needed.
    const auto made = render ({ "in.wav", "-o", "dangling.wav" });
    ASSERT_EQ (made.exitCode, 0) << made.output;
    EXPECT_EQ (typeOf (file ("dangling.wav")), (mode_t) S_IFLNK);
    EXPECT_EQ (largestDifference (readAudio (file ("folder/made.wav")), readAudio (file ("file.wav")), 4800), 0.0f);

    // A link to a file: that file obeys the same rules as any output.
    const auto refused = render ({ "in.wav", "-o", "existing.wav" });
    EXPECT_EQ (refused.exitCode, kFilesFailed);
    EXPECT_TRUE (refused.output.contains ("existing.wav exists (--force replaces it)")) << refused.output;
    EXPECT_EQ (file ("folder/kept.txt").loadFileAsString(), "keep me");

    const auto forced = render ({ "in.wav", "-o", "existing.wav", "--force" });
    ASSERT_EQ (forced.exitCode, 0) << forced.output;
    EXPECT_EQ (typeOf (file ("existing.wav")), (mode_t) S_IFLNK);
    EXPECT_EQ (typeOf (file ("folder/kept.txt")), (mode_t) S_IFREG);
    EXPECT_EQ (readAudio (file ("folder/kept.txt")).getNumChannels(), 2);
    EXPECT_EQ (folderContents(), juce::StringArray ({ "dangling.wav", "existing.wav", "file.wav", "folder", "folder/kept.txt", "folder/made.wav", "in.wav" }));
}

/** What appears at the output path while a file renders, and whether the finished file may
    replace it. */
struct Newcomer
{
    const char* name;
    bool replaceExisting;
    std::function<void (const juce::File&)> make;
    bool replaced;
    const char* message;
};

void PrintTo (const Newcomer& c, std::ostream* os) { *os << c.name; }

class SomethingAppearsAtTheOutput : public RenderFolder, public ::testing::WithParamInterface<Newcomer>
{
};

TEST_P (SomethingAppearsAtTheOutput, IsReplacedOnlyWhenItIsAFileAndForceIsGiven)
{
    {
        const OutputTarget target { OutputTarget::Kind::newFile, file ("out.wav") };
        OutputFile output (target, OutputFormat::wav, 48000.0, 2, false);
        ASSERT_TRUE (output.openError().isEmpty()) << output.openError();
        ASSERT_TRUE (output.write (testSignal (2, 480), 0, 480));

        GetParam().make (file ("out.wav"));
        const auto typeBefore = typeOf (file ("out.wav"));

        EXPECT_EQ (output.commit (GetParam().replaceExisting), GetParam().replaced) << output.lastError();
        EXPECT_TRUE (output.lastError().contains (GetParam().message)) << output.lastError();
        if (GetParam().replaced)
        {
            EXPECT_EQ (readAudio (file ("out.wav")).getNumSamples(), 480);
        }
        else
        {
            EXPECT_EQ (typeOf (file ("out.wav")), typeBefore);
        }
    }
    for (const auto& name : folderContents())
        EXPECT_FALSE (name.startsWith (".")) << "temporary file left: " << name;
}

void makeFile (const juce::File& f) { f.replaceWithText ("made meanwhile"); }
void makePipe (const juce::File& f) { ::mkfifo (f.getFullPathName().toRawUTF8(), 0600); }
void makeLink (const juce::File& f) { ::symlink ("elsewhere.wav", f.getFullPathName().toRawUTF8()); }

INSTANTIATE_TEST_SUITE_P (
    FileOrPipeOrLink, SomethingAppearsAtTheOutput,
    ::testing::Values (
        Newcomer { "FileKeptWithoutForce", false, makeFile, false, "appeared while rendering; not replaced" },
        Newcomer { "FileReplacedWithForce", true, makeFile, true, "" },
        Newcomer { "PipeKeptEvenWithForce", true, makePipe, false, "became a pipe while rendering" },
        Newcomer { "LinkKeptEvenWithForce", true, makeLink, false, "became a symbolic link while rendering" }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace
