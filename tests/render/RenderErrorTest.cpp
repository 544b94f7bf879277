// Bad input gets one clear line naming the file or argument, a non-zero exit status, and leaves
// no output file (nor a temporary one) behind and every input untouched.
#include "render/RenderTestSupport.h"

namespace
{
// Exit status when the command line was accepted but a file could not be rendered. One failed
// input is enough: the last test expects it although two of its three files succeed.
constexpr int kFilesFailed = 1;
// Exit status when the arguments themselves are refused. A missing or malformed --state file
// counts here too, since it belongs to the options and not to the inputs.
constexpr int kBadCommandLine = 2;

struct ErrorCase
{
    const char* name;
    // Passed to the renderer in this order. The pointers refer to string literals, so they stay
    // valid however often googletest copies the row.
    std::vector<const char*> arguments; // the test writes the files named in its first lines before running
    int exitCode;
    // Matched as a substring of the output, so a row may give only the part that identifies its
    // error.
    const char* message;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be printed as raw bytes.
void PrintTo (const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because RenderFolder already supplies the test
// fixture; TestWithParam would bring in a second one.
class RenderErrors : public RenderFolder, public ::testing::WithParamInterface<ErrorCase>
{
};

// Every row runs against the same set of files, so a row can name any of them and its own
// arguments alone decide which error comes up.
TEST_P (RenderErrors, ExitNonZeroWithAMessageAndLeaveNothingBehind)
{
    writeAudio ("in.wav", testSignal (2, 4800));
    writeAudio ("mono.wav", testSignal (1, 4800));
    file ("garbage.wav").replaceWithText ("this is not audio");
    // Starts with the four-byte FLAC marker but no valid stream follows, so recognising the marker
    // is not enough to accept the file.
    file ("notes.flac").replaceWithText ("fLaC but not really");
    file ("state.bin").replaceWithText ("<ZestboxParams/>");
    writeAudio ("quad.wav", testSignal (4, 480));
    // Serves as an output that is already there, as a file where several inputs need a folder, and
    // as a file in the middle of an output path.
    file ("existing.wav").replaceWithText ("keep me");
    // 16 bits and 2 channels make 4 bytes a frame, about 26000 bytes of audio. Cut to 5000 bytes,
    // the file keeps 1224 frames (4896 bytes) beside 104 bytes of header, which is the count the
    // TruncatedWav row expects. Changing the length, the depth or the cut changes that message.
    writeAudio ("cut.wav", testSignal (2, 6500), 16);
    truncate (file ("cut.wav"), 5000);

    // Taken after the last input is written and cut, so that only what the renderer does can make
    // a difference.
    const auto before = folderContents();
    // Runs parallel to the names in before: entry i holds the content of before[i].
    juce::StringArray inputBytes;
    for (const auto& name : before)
        inputBytes.add (file (name).loadFileAsString());

    juce::StringArray arguments;
    for (const auto* argument : GetParam().arguments)
        arguments.add (argument);
    const auto run = render (arguments);

    EXPECT_EQ (run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_TRUE (run.output.contains (GetParam().message)) << run.output;
    // trim() drops the newline that ends the message, so any newline still found means a second
    // line.
    EXPECT_EQ (run.output.trim().indexOfChar ('\n'), -1) << "one line: " << run.output;
    EXPECT_EQ (folderContents(), before) << "nothing new, nothing removed";
    // Runs even if the folder listing differed; a file that was removed then reads as empty and is
    // reported by name.
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ (file (before[i]).loadFileAsString(), inputBytes[i]) << before[i] << " was changed";
}

// The row names become test names, so they must be unique and hold only letters, digits or
// underscores. In CircuitNameOfAnotherSauce --set comes before --sauce, yet the message names
// Mayo: the circuit is judged against the chosen sauce whatever the order of the options.
INSTANTIATE_TEST_SUITE_P (
    EveryKindOfBadInput, RenderErrors,
    ::testing::Values (
        ErrorCase { "MissingInput", { "nothere.wav", "-o", "out.wav" }, kFilesFailed, "nothere.wav: no such file" },
        ErrorCase { "NotAudio", { "garbage.wav", "-o", "out.wav" }, kFilesFailed, "garbage.wav: not a WAV, AIFF or FLAC file" },
        ErrorCase { "CorruptFlac", { "notes.flac", "-o", "out.wav" }, kFilesFailed, "notes.flac: not a WAV, AIFF or FLAC file" },
        ErrorCase { "FourChannels", { "quad.wav", "-o", "out.wav" }, kFilesFailed, "quad.wav: has 4 channels" },
        ErrorCase { "UnknownParameter", { "in.wav", "-o", "out.wav", "--set", "grit=3" }, kBadCommandLine, "unknown parameter 'grit'" },
        ErrorCase { "UnknownSauce", { "in.wav", "-o", "out.wav", "--sauce", "Tabasco" }, kBadCommandLine, "unknown sauce 'Tabasco'" },
        ErrorCase { "UnknownPreset", { "in.wav", "-o", "out.wav", "--preset", "Mayo/4" }, kBadCommandLine, "N runs from 1 to 3" },
        ErrorCase { "PresetWithoutNumber", { "in.wav", "-o", "out.wav", "--preset", "Mayo" }, kBadCommandLine, "is not SAUCE/N" },
        ErrorCase { "ValueNotANumber", { "in.wav", "-o", "out.wav", "--set", "drive=loud" }, kBadCommandLine, "'loud' is not a number" },
        ErrorCase { "ValueOutOfRange", { "in.wav", "-o", "out.wav", "--set", "mix=101" }, kBadCommandLine, "'101' is out of range" },
        ErrorCase { "CircuitNumberOutOfRange", { "in.wav", "-o", "out.wav", "--set", "circuit=4" }, kBadCommandLine, "'4' is not a circuit: give 1 to 3 or the circuit's name" },
        ErrorCase { "CircuitZero", { "in.wav", "-o", "out.wav", "--set", "band2_circuit=0" }, kBadCommandLine, "'0' is not a circuit" },
        ErrorCase { "CircuitNameOfAnotherSauce", { "in.wav", "-o", "out.wav", "--set", "circuit=fuzz", "--sauce", "Mayo" }, kBadCommandLine, "Mayo (sauce) has no circuit 'fuzz'; its circuits are 1 " },
        ErrorCase { "UnknownChoiceWord", { "in.wav", "-o", "out.wav", "--set", "band1_sauce=Salsa" }, kBadCommandLine, "'Salsa' is not one of Ketchup, Mustard" },
        ErrorCase { "SauceAsANumber", { "in.wav", "-o", "out.wav", "--set", "sauce=2" }, kBadCommandLine, "'2' is not one of Ketchup" },
        ErrorCase { "NotAStateFile", { "in.wav", "-o", "out.wav", "--state", "state.bin" }, kBadCommandLine, "not a Zestbox state file" },
        ErrorCase { "MissingStateFile", { "in.wav", "-o", "out.wav", "--state", "gone.bin" }, kBadCommandLine, "--state gone.bin: no such file" },
        ErrorCase { "UnknownOption", { "in.wav", "-o", "out.wav", "--loud" }, kBadCommandLine, "unknown option '--loud'" },
        ErrorCase { "NoOutput", { "in.wav" }, kBadCommandLine, "no output given" },
        ErrorCase { "BadBlockSize", { "in.wav", "-o", "out.wav", "--block", "0" }, kBadCommandLine, "--block: '0'" },
        ErrorCase { "UnknownSimdLevel", { "in.wav", "-o", "out.wav", "--simd", "sse9" }, kBadCommandLine,
                    "--simd: 'sse9' is not a SIMD level" },
        ErrorCase { "OutputIsTheInput", { "in.wav", "-o", "in.wav", "--force" }, kFilesFailed, "would overwrite the input" },
        ErrorCase { "OutputIsTheInputByAnotherName", { "in.wav", "-o", "./sub/../in.wav", "--force" }, kFilesFailed, "would overwrite the input" },
        ErrorCase { "OutputExists", { "in.wav", "-o", "existing.wav" }, kFilesFailed, "existing.wav exists (--force replaces it)" },
        ErrorCase { "OutputFolderIsAFile", { "in.wav", "mono.wav", "-o", "existing.wav" }, kBadCommandLine, "is a file, but several inputs" },
        ErrorCase { "OutputExtensionNotWritable", { "in.wav", "-o", "out.mp3" }, kBadCommandLine, "-o out.mp3: cannot write .mp3 files; name the output .wav, .aiff or .flac" },
        ErrorCase { "SeveralInputsToStandardOutput", { "in.wav", "mono.wav", "-o", "-" }, kBadCommandLine, "standard output takes one input file only" },
        ErrorCase { "OutputThroughAFileOnTheWay", { "in.wav", "-o", "existing.wav/out.wav" }, kFilesFailed, "cannot be reached (Not a directory)" },
        // A damaged file fails alone, and the folder made for its output goes again.
        ErrorCase { "TruncatedWav", { "cut.wav", "-o", "new/deeper/out.wav" }, kFilesFailed, "cut.wav: damaged: the audio stops after 1224 of the 6500 frames its header promises (0.03 of 0.14 s); --salvage renders what is there" }),
    [] (const auto& row) { return std::string (row.param.name); });

// The input is written before the limit applies. Its 192000 stereo frames need 768000 bytes even
// at 2 bytes a sample, far beyond 100 blocks, so the failure comes partway through the output.
// Passing the limit also raises SIGXFSZ, which ends a process by default; the expected exit status
// and message require the renderer to survive it and clean up.
TEST_F (RenderFolder, AFullDiskFailsTheFileAndLeavesNoPartialOutput)
{
    writeAudio ("long.wav", testSignal (2, 48000 * 4));
    const auto before = folderContents();

    // ulimit -f makes every write past 100 blocks fail, as a full disk does.
    const auto run = renderAfter ("ulimit -f 100", { "long.wav", "-o", "out.wav" });

    EXPECT_EQ (run.exitCode, kFilesFailed) << run.output;
    EXPECT_TRUE (run.output.contains ("long.wav: cannot write")) << run.output;
    EXPECT_EQ (folderContents(), before);
}

// The bad file stands between two good ones, so c.wav shows that work goes on after a failure,
// here with two jobs.
TEST_F (RenderFolder, OneBadFileAmongSeveralFailsAloneAndTheExitStatusSaysSo)
{
    writeAudio ("a.wav", testSignal (2, 4800));
    file ("b.wav").replaceWithText ("not audio");
    writeAudio ("c.wav", testSignal (1, 4800));

    const auto run = render ({ "a.wav", "b.wav", "c.wav", "-o", "out", "--jobs", "2" });

    EXPECT_EQ (run.exitCode, kFilesFailed) << run.output;
    EXPECT_TRUE (run.output.contains ("b.wav: not a WAV")) << run.output;
    // Stereo for a.wav and mono for c.wav, so outputs swapped between the jobs would show.
    EXPECT_EQ (readAudio (file ("out/a.wav")).getNumChannels(), 2);
    EXPECT_EQ (readAudio (file ("out/c.wav")).getNumChannels(), 1);
    EXPECT_FALSE (file ("out/b.wav").exists());
    // Temporary files have names that begin with a dot, which is what this pattern selects.
    EXPECT_EQ (file ("out").findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "no temporary files";
}
} // namespace
