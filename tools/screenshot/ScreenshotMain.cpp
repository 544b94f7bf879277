// zestbox_screenshot: renders the whole editor, headless, into PNG files: one per sauce in single
// mode and one in multiband mode, each after three seconds of plucked tones have run through the
// processor while the editor ticked, so the scope and the colour meter show the sound;
// the first scene also at 200 % zoom, drawn the way a window draws the zoomed editor.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

#include "editor/EditorProbe.h"
#include "processor/ParameterWriter.h"
#include "tools/common/PathArgument.h"
#include "tools/common/PngFile.h"
#include "tools/common/PluckedSignal.h"

namespace
{
using sauce::Sauce;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr double kSignalSeconds = 3.0;
constexpr int kSamplesPerTick = (int) (kSampleRate * 0.033); // the editor's 33 ms timer

struct Scene
{
    const char* file;
    Sauce sauce;
    bool multiband;
    const char* zoomedFile = nullptr; // the same scene at 200 %, as a window shows it
};

const Scene scenes[] = {
    { "zestbox-ketchup.png", Sauce::ketchup, false, "zestbox-ketchup-200.png" }, { "zestbox-mustard.png", Sauce::mustard, false },
    { "zestbox-mayo.png", Sauce::mayo, false },       { "zestbox-bbq.png", Sauce::bbq, false },
    { "zestbox-hotsauce.png", Sauce::hotSauce, false }, { "zestbox-multiband.png", Sauce::bbq, true },
};

/** Single mode: the sauce with one of its presets. Multiband: switched on through the editor
    (so the bands start from the single sound), then a sauce per band, the mid band shown. */
void setUp (ZestboxAudioProcessor& processor, ZestboxAudioProcessorEditor& editor, const Scene& scene)
{
    EditorProbe probe (editor);
    const int index = sauce::sauceIndex (scene.sauce);
    writeParameter (processor.parameters, "sauce", (float) index);
    processor.applyPresetWithPrefix (index, index % 3, {});

    if (scene.multiband)
    {
        EditorProbe::click (probe.multibandButton());
        writeParameter (processor.parameters, ZestboxAudioProcessor::bandId (0, "sauce"), (float) sauce::sauceIndex (Sauce::ketchup));
        writeParameter (processor.parameters, ZestboxAudioProcessor::bandId (2, "sauce"), (float) sauce::sauceIndex (Sauce::hotSauce));
        processor.applyPresetWithPrefix (sauce::sauceIndex (Sauce::hotSauce), 1, ZestboxAudioProcessor::bandId (2, ""));
        EditorProbe::click (probe.bandTab (1));
    }
}

/** Plays the signal through the processor in blocks, ticking the editor every 33 ms of audio. */
void play (ZestboxAudioProcessor& processor, ZestboxAudioProcessorEditor& editor)
{
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    const int total = (int) (kSignalSeconds * kSampleRate);

    for (int done = 0, untilTick = kSamplesPerTick; done < total; done += kBlockSize)
    {
        for (int i = 0; i < kBlockSize; ++i)
        {
            const float sample = pluckedSignal (done + i, kSampleRate);
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }
        processor.processBlock (buffer, midi);

        if ((untilTick -= kBlockSize) <= 0)
        {
            editor.tick();
            untilTick += kSamplesPerTick;
        }
    }
}

bool save (const juce::Image& image, const juce::File& file)
{
    if (! writePngFile (image, file))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

bool renderScene (const Scene& scene, const juce::File& directory)
{
    ZestboxAudioProcessor processor;
    processor.prepareToPlay (kSampleRate, kBlockSize);
    auto editor = std::make_unique<ZestboxAudioProcessorEditor> (processor);

    setUp (processor, *editor, scene);
    play (processor, *editor);

    EditorProbe probe (*editor);
    probe.showZoom (100);
    const auto image = probe.freshPicture();
    juce::Image zoomed;
    if (scene.zoomedFile != nullptr)
    {
        probe.showZoom (200);
        zoomed = probe.shownPicture();
    }
    editor.reset(); // the editor goes before its processor, as in a host

    return save (image, directory.getChildFile (scene.file))
           && (scene.zoomedFile == nullptr || save (zoomed, directory.getChildFile (scene.zoomedFile)));
}
} // namespace

int main (int argc, char* argv[])
{
    const ToolUsage usage { "zestbox_screenshot", "<output-directory>",
                            "Renders the whole editor, headless, into PNG files in the directory (made if\n"
                            "missing): zestbox-ketchup.png, zestbox-mustard.png, zestbox-mayo.png,\n"
                            "zestbox-bbq.png and zestbox-hotsauce.png in single-band mode, and\n"
                            "zestbox-multiband.png, each after three seconds of plucked tones have run\n"
                            "through the processor so that the scope and the colour meter show the sound,\n"
                            "and zestbox-ketchup-200.png, the first scene at 200 % zoom." };
    const auto argument = readPathArgument (argc, argv, usage);
    if (argument.shouldExit())
        return argument.exitStatus;

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argument.path));
    if (! directory.createDirectory())
    {
        std::cerr << "cannot make " << directory.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& scene : scenes)
        if (! renderScene (scene, directory))
            return 1;
    return 0;
}
