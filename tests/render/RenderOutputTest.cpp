// What zestbox-render writes is what the processor gives for the same audio and settings, lined
// up with the input and with nothing cut at the end.
#include "render/RenderTestSupport.h"

#include <functional>

namespace
{
// Same rate as writeAudio's default, so the direct run is prepared at the rate of the files the
// renderer reads.
constexpr double kRate = 48000.0;
// The round-trip test hands this to the renderer with --block, so both sides cut the audio into
// equal blocks.
constexpr int kBlock = 512;
// About -120 dB below full scale. The round-trip test expects the file to end right after the last
// sample at or above this level, so changing it changes the length that test demands.
constexpr float kSilence = 1.0e-6f;

// One parameter value in the parameter's own unit, not the 0 to 1 a host uses. For a choice it is
// the 0-based index: sauce 4 is "Hot Sauce", and circuit 1 is the circuit shown as "2". DirectRun
// and setArguments both read the same list, which keeps the two sides comparable.
struct Setting
{
    const char* id;
    float value;
};

/** The processor run directly, as a host would: same settings, same block size, followed by
    enough silence to hear the whole tail. */
struct DirectRun
{
    // The order of the steps matters: layout, configure, settings, prepareToPlay, latency, then
    // audio. The default silenceAfter is one second at kRate, so an input of 24000 samples gives
    // an output of 72000.
    DirectRun (const juce::AudioBuffer<float>& input, const std::vector<Setting>& settings,
               const std::function<void (ZestboxAudioProcessor&)>& configure = {}, int silenceAfter = 48000)
    {
        const int channels = input.getNumChannels();
        // The layout has to be chosen before prepareToPlay. Other channel counts run in the layout
        // the processor is built with.
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor.setBusesLayout (mono);
        }
        // Runs before the settings, so a setting overrides whatever a state or preset has loaded.
        if (configure)
            configure (processor);
        for (const auto& setting : settings)
        {
            auto* parameter = processor.parameters.getParameter (setting.id);
            // The host-side setter takes a normalised value, so an index such as 4 or a drive of
            // 20 must be converted first.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
        }
        processor.prepareToPlay (kRate, kBlock);
        // Read once the settings are in place and the processor is prepared. aligned() shifts the
        // entire run by this one number.
        latency = processor.getLatencySamples();

        output.setSize (channels, input.getNumSamples() + silenceAfter);
        // setSize does not promise zeroed samples, and anything left behind the input would be
        // played into the processor instead of silence.
        output.clear();
        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, 0, input, c, 0, input.getNumSamples());
        // Blocks as the renderer cuts them: the input, then the silence, each from its own start.
        processInBlocks (0, input.getNumSamples());
        processInBlocks (input.getNumSamples(), output.getNumSamples());
    }

    // Processes output in place from begin up to, not including, end; the last block may be short.
    // With 24000 input samples there are 46 full blocks and one of 448. The silence then starts a
    // fresh block at 24000, where a single pass over everything would have put 64 silent samples
    // into that short block.
    void processInBlocks (int begin, int end)
    {
        juce::MidiBuffer midi;
        for (int start = begin; start < end; start += kBlock)
        {
            // This buffer refers to output's own memory at the offset start, so processBlock
            // overwrites the input with the result and nothing is copied back.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                            std::min (kBlock, end - start));
            processor.processBlock (block, midi);
        }
    }

    /** The direct output moved earlier by the latency, as the renderer writes it by default. */
    float aligned (int channel, int index) const
    {
        // With a latency of 100, index 0 reads sample 100. An index whose source lies past the end
        // reads as silence, so a rendered file longer than the recorded run can still be compared.
        const int source = index + latency;
        return source < output.getNumSamples() ? output.getSample (channel, source) : 0.0f;
    }

    ZestboxAudioProcessor processor;
    juce::AudioBuffer<float> output;
    int latency = 0;
};

/** --set arguments as a user types them: a number in the parameter's unit, or the text a
    choice or switch shows ("Hot Sauce", the circuit "2", "On"). */
juce::StringArray setArguments (const std::vector<Setting>& settings)
{
    // Used only to look up parameter types and texts. The settings are not applied to it, so the
    // text of one setting does not depend on the others in the list.
    ZestboxAudioProcessor shown;
    juce::StringArray arguments;
    for (const auto& setting : settings)
    {
        auto* parameter = shown.parameters.getParameter (setting.id);
        // Only float parameters go out as plain numbers. Choices and switches go through their
        // display text, which makes the renderer parse what a user would read on screen.
        const bool numeric = dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr;
        const auto value = numeric ? juce::String (setting.value)
                                   : parameter->getText (parameter->convertTo0to1 (setting.value), 1024);
        // The flag and its value are two list entries. render() starts the program from a list,
        // not a shell line, so the space in "sauce=Hot Sauce" needs no quotes.
        arguments.addArray ({ "--set", juce::String (setting.id) + "=" + value });
    }
    return arguments;
}

/** Largest difference between the rendered file and the aligned direct output, over the file. */
float differenceFromAligned (const juce::AudioBuffer<float>& rendered, const DirectRun& direct)
{
    // The bounds are those of the rendered file, so its length is not judged here; the round-trip
    // test checks that separately. The direct run needs at least as many channels as the file.
    float worst = 0.0f;
    for (int c = 0; c < rendered.getNumChannels(); ++c)
        for (int i = 0; i < rendered.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (rendered.getSample (c, i) - direct.aligned (c, i)));
    return worst;
}

/** The last index at which the aligned direct output is still audible. */
int lastAudibleAligned (const DirectRun& direct)
{
    // Stays -1 when nothing is audible, so the caller's "+ 1" gives a length of 0 and the input's
    // length decides.
    int last = -1;
    for (int c = 0; c < direct.output.getNumChannels(); ++c)
        for (int i = 0; i + direct.latency < direct.output.getNumSamples(); ++i)
            if (std::abs (direct.aligned (c, i)) >= kSilence)
                last = std::max (last, i);
    return last;
}

struct RoundTrip
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts there.
    const char* name;
    int channels;
    std::vector<Setting> settings;
};

// GoogleTest finds this through the argument's namespace and prints the name in messages; without
// it, it would dump the struct's bytes.
void PrintTo (const RoundTrip& c, std::ostream* os) { *os << c.name; }

class RenderRoundTrip : public RenderFolder, public ::testing::WithParamInterface<RoundTrip>
{
};

// Renders a file and runs the processor on the same samples, then compares every sample and the
// length. The samples are compared first against the latency-shifted run, so a wrong shift shows
// up as a difference and not only as a wrong length.
TEST_P (RenderRoundTrip, FileEqualsTheProcessorRunDirectlyLinedUpWithTheWholeTail)
{
    // Ends at full level, so the tail after the input has something to flush.
    const auto input = testSignal (GetParam().channels, 24000, 0.8f);
    writeAudio ("in.wav", input);

    auto arguments = setArguments (GetParam().settings);
    arguments.addArray ({ "in.wav", "-o", "out.wav", "--block", juce::String (kBlock) });
    const auto run = render (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const DirectRun direct (input, GetParam().settings);
    const auto rendered = readAudio (file ("out.wav"));
    ASSERT_EQ (rendered.getNumChannels(), GetParam().channels);
    // Exact equality is possible because in.wav and out.wav both hold 32-bit floats, so no
    // rounding comes between the two runs.
    EXPECT_EQ (differenceFromAligned (rendered, direct), 0.0f);
    // If the last audible aligned index is 25199, the file must have 25200 samples. If the sound
    // dies before the input ends, the input's 24000 samples are the minimum.
    EXPECT_EQ (rendered.getNumSamples(), std::max (input.getNumSamples(), lastAudibleAligned (direct) + 1))
        << "the tail runs exactly until the output falls silent";
}

// Choice values are indexes here but not on the command line: { "circuit", 1 } reaches the
// renderer as "circuit=2", while DirectRun sets index 1 directly.
INSTANTIATE_TEST_SUITE_P (
    SingleBandAndMultiband, RenderRoundTrip,
    ::testing::Values (
        RoundTrip { "DefaultsStereo", 2, {} },
        RoundTrip { "HotSauceFuzzMono", 1, { { "sauce", 4 }, { "circuit", 1 }, { "drive", 20 }, { "mix", 95 } } },
        RoundTrip { "BbqBitCrushStereo", 2, { { "sauce", 3 }, { "circuit", 2 }, { "input_gain", 6 }, { "output", -3 } } },
        RoundTrip { "MultibandStereo", 2, { { "multiband", 1 }, { "band0_sauce", 2 }, { "band1_drive", 18 }, { "band2_circuit", 2 }, { "xover_lo", 180 } } },
        RoundTrip { "MultibandMono", 1, { { "multiband", 1 }, { "band1_sauce", 3 }, { "xover_hi", 6000 }, { "mix", 100 } } }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (RenderFolder, RawOutputIsTheProcessorsOwnOutputAtTheInputsLength)
{
    const auto input = testSignal (2, 10000, 0.8f);
    writeAudio ("in.wav", input);
    ASSERT_EQ (render ({ "in.wav", "-o", "raw.wav", "--raw" }).exitCode, 0);

    const DirectRun direct (input, {});
    const auto raw = readAudio (file ("raw.wav"));
    ASSERT_EQ (raw.getNumSamples(), input.getNumSamples());
    // Compared with output and not aligned(), because --raw leaves the latency in the file. Index
    // 0 of both is the first sample the processor gave.
    EXPECT_EQ (largestDifference (raw, direct.output, raw.getNumSamples()), 0.0f);
}

/** The sample index where the loudest sample of channel 0 sits. */
int loudestIndex (const juce::AudioBuffer<float>& audio)
{
    // The strict comparison keeps the earliest of several equal peaks. A silent or empty buffer
    // gives 0.
    int at = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, i)) > std::abs (audio.getSample (0, at)))
            at = i;
    return at;
}

// A tolerance of 0 asks for two things: the peak at the exact index, and the sample there
// unchanged in value. Any other tolerance checks the position alone.
struct ImpulseCase
{
    const char* name;
    std::vector<Setting> settings;
    int tolerance; // samples; the shaped paths smear the impulse a little
};

void PrintTo (const ImpulseCase& c, std::ostream* os) { *os << c.name; }

class RenderImpulse : public RenderFolder, public ::testing::WithParamInterface<ImpulseCase>
{
};

TEST_P (RenderImpulse, ComesOutAtTheInputsPosition)
{
    // Leaves room before and after the impulse in the 8000 samples, so a shift in either direction
    // can be seen.
    constexpr int position = 3000;
    juce::AudioBuffer<float> impulse (2, 8000);
    impulse.clear();
    // 0.25 is a power of two and exact in float, which lets the unshaped cases compare it with
    // EXPECT_EQ.
    impulse.setSample (0, position, 0.25f);
    impulse.setSample (1, position, 0.25f);
    writeAudio ("impulse.wav", impulse);

    auto arguments = setArguments (GetParam().settings);
    arguments.addArray ({ "impulse.wav", "-o", "out.wav" });
    ASSERT_EQ (render (arguments).exitCode, 0);

    const auto rendered = readAudio (file ("out.wav"));
    EXPECT_NEAR (loudestIndex (rendered), position, GetParam().tolerance);
    if (GetParam().tolerance == 0)
    {
        EXPECT_EQ (rendered.getSample (0, position), 0.25f) << "an unshaped path passes the impulse unchanged";
    }
}

// Bypass and a mix of 0 must still be lined up, with no sample of slack. The shaped case may peak
// anywhere from 2999 to 3001.
INSTANTIATE_TEST_SUITE_P (
    DryWetAndMultiband, RenderImpulse,
    ::testing::Values (
        ImpulseCase { "Bypassed", { { "bypass", 1 } }, 0 },
        ImpulseCase { "AllDry", { { "mix", 0 } }, 0 },
        ImpulseCase { "GentleMayo", { { "sauce", 2 }, { "drive", 0 }, { "warmth", 0 }, { "brightness", 0 }, { "thickness", 0 }, { "mix", 100 }, { "amount", 100 } }, 1 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (RenderFolder, PresetsAndStateFilesSoundAsInTheProcessor)
{
    const auto input = testSignal (2, 12000);
    writeAudio ("in.wav", input);

    // The state comes from a processor's own getStateInformation, and the same bytes go to the
    // file and to the direct run.
    ZestboxAudioProcessor saved;
    saved.parameters.getParameter ("multiband")->setValueNotifyingHost (1.0f);
    saved.applyPresetWithPrefix (3, 2, ZestboxAudioProcessor::bandId (1, ""));
    juce::MemoryBlock blob;
    saved.getStateInformation (blob);
    ASSERT_TRUE (file ("saved.state").replaceWithData (blob.getData(), blob.getSize()));

    ASSERT_EQ (render ({ "in.wav", "-o", "state.wav", "--state", "saved.state" }).exitCode, 0);
    // The settings list is empty, so nothing overrides the loaded state.
    const DirectRun fromState (input, {}, [&] (auto& p) { p.setStateInformation (blob.getData(), (int) blob.getSize()); });
    EXPECT_EQ (differenceFromAligned (readAudio (file ("state.wav")), fromState), 0.0f);

    // Preset numbers on the command line count from 1, so "/3" is index 2 in the direct call
    // below, and the sauce's name is accepted in lower case. The direct run sets sauce 4 itself,
    // after the preset.
    ASSERT_EQ (render ({ "in.wav", "-o", "preset.wav", "--preset", "hot sauce/3" }).exitCode, 0);
    const DirectRun fromPreset (input, { { "sauce", 4 } }, [] (auto& p) { p.applyPresetWithPrefix (4, 2, {}); });
    EXPECT_EQ (differenceFromAligned (readAudio (file ("preset.wav")), fromPreset), 0.0f);
}

// A row gives the output name and what a reader must then report about the file.
struct FormatCase
{
    const char* output;
    const char* extraArgument;
    const char* formatName;
    unsigned int bits;
    bool floatingPoint;
};

void PrintTo (const FormatCase& c, std::ostream* os) { *os << c.output; }

class RenderFormats : public RenderFolder, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P (RenderFormats, TheOutputsExtensionChoosesTheFormat)
{
    writeAudio ("in.wav", testSignal (2, 9000));
    juce::StringArray arguments { "in.wav", "-o", GetParam().output };
    // An empty string would still reach the renderer as an argument of its own, so it is left out.
    if (juce::String (GetParam().extraArgument).isNotEmpty())
        arguments.add (GetParam().extraArgument);
    const auto run = render (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Opened as a stream, the file is recognised by its content, so the format name below tells
    // what was written and not what the extension claims.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file (GetParam().output).createInputStream()));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), GetParam().formatName);
    EXPECT_EQ (reader->bitsPerSample, GetParam().bits);
    EXPECT_EQ (reader->usesFloatingPointData, GetParam().floatingPoint);

    // Float keeps the render exactly; 24-bit PCM to within its last bit.
    const DirectRun reference (readAudio (file ("in.wav")), {});
    const auto rendered = readAudio (file (GetParam().output));
    // 8388608 is 2 to the power 23, the full scale of signed 24-bit samples, so the integer
    // formats may be off by two steps, about 2.4e-7.
    EXPECT_LE (differenceFromAligned (rendered, reference), GetParam().floatingPoint ? 0.0f : 2.0f / 8388608.0f);
}

// A name without an extension falls back to float WAV, and "out.AIF" shows that case does not
// matter. Dots are not allowed in test names, so "out.flac" becomes "out_flac".
INSTANTIATE_TEST_SUITE_P (
    WavAiffFlac, RenderFormats,
    ::testing::Values (
        FormatCase { "float.wav", "", "WAV file", 32, true },
        FormatCase { "pcm.wav", "--pcm24", "WAV file", 24, false },
        FormatCase { "noextension", "", "WAV file", 32, true },
        FormatCase { "out.aiff", "", "AIFF file", 24, false },
        FormatCase { "out.AIF", "", "AIFF file", 24, false },
        FormatCase { "out.flac", "", "FLAC file", 24, false }),
    [] (const auto& row) { return juce::String (row.param.output).replaceCharacter ('.', '_').toStdString(); });

TEST_F (RenderFolder, ReadsAiffAndFlacAndWritesTwentyFourBitsOnRequest)
{
    const auto input = testSignal (2, 9000);
    for (const auto* name : { "in.aiff", "in.flac" })
    {
        writeAudio (name, input, 24);
        // Storing 24 bits rounds the signal, so the direct run is fed the decoded file and not the
        // original buffer. Only then can the difference be exactly 0.
        const auto decoded = readAudio (file (name));
        ASSERT_EQ (decoded.getNumSamples(), input.getNumSamples()) << name;

        // "in.aiff" becomes "in-aiff.wav", which keeps the two outputs apart and makes both float
        // WAV.
        const auto output = juce::String (name).replace (".", "-") + ".wav";
        const auto run = render ({ name, "-o", output });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (differenceFromAligned (readAudio (file (output)), DirectRun (decoded, {})), 0.0f) << name;
    }

    ASSERT_EQ (render ({ "in.flac", "-o", "pcm.wav", "--pcm24" }).exitCode, 0);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file ("pcm.wav")));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_FALSE (reader->usesFloatingPointData);
}

TEST_F (RenderFolder, AFolderRenderedInParallelGivesEachFileAsRenderedAlone)
{
    ASSERT_TRUE (file ("in").createDirectory());
    // Each take differs in length and level, and mono alternates with stereo: take0 is mono with
    // 6000 samples at 0.2, take3 stereo with 9000 at 0.8. Audio swapped between jobs would
    // therefore not match.
    for (int i = 0; i < 4; ++i)
        writeAudio ("in/take" + juce::String (i) + ".wav", testSignal (1 + i % 2, 6000 + 1000 * i, 0.2f * (float) (i + 1)));
    file ("in/readme.txt").replaceWithText ("not audio, skipped");

    const auto together = render ({ "in", "-o", "together", "--jobs", "4", "--sauce", "Mustard" });
    ASSERT_EQ (together.exitCode, 0) << together.output;
    for (int i = 0; i < 4; ++i)
    {
        const auto name = "take" + juce::String (i) + ".wav";
        ASSERT_EQ (render ({ "in/" + name, "-o", "alone-" + name, "--sauce", "Mustard" }).exitCode, 0);
        juce::MemoryBlock a, b;
        file ("together/" + name).loadFileAsData (a);
        file ("alone-" + name).loadFileAsData (b);
        // A file that cannot be loaded leaves its block empty, and two empty blocks are equal,
        // hence the size check.
        EXPECT_TRUE (a.getSize() > 0 && a == b) << name;
        EXPECT_TRUE (together.output.contains (name + " -> ")) << "a summary line per file";
    }
    // Four and not five: readme.txt must leave no output behind.
    EXPECT_EQ (file ("together").getNumberOfChildFiles (juce::File::findFiles), 4);
    EXPECT_TRUE (together.output.contains ("made the folder " + file ("together").getFullPathName()))
        << together.output;
}

TEST_F (RenderFolder, OneInputMakesAMissingOutputFolderAsSeveralDoAndSaysSo)
{
    writeAudio ("in.wav", testSignal (1, 4800));
    // Two folder levels are absent, and each must be made and reported in a line of its own.
    const auto run = render ({ "in.wav", "-o", "new/deeper/out.wav" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (readAudio (file ("new/deeper/out.wav")).getNumChannels(), 1);
    EXPECT_TRUE (run.output.contains ("made the folder " + file ("new").getFullPathName())) << run.output;
    EXPECT_TRUE (run.output.contains ("made the folder " + file ("new/deeper").getFullPathName())) << run.output;
    EXPECT_TRUE (run.output.contains (", colour ") && run.output.contains (" %, ")) << "the colour reads as the editor's percentage: " << run.output;
}
} // namespace
