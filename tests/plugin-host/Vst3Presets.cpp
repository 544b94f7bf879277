#include "Checks.h"
#include "HostCheck.h"

#include "processor/FactoryPresets.h"
#include "vst3/PresetFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace plugin_host
{
namespace
{
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    // 32 bits are floats in the framework's WAV writer: the samples go through unrounded.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), kRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** Loads a .vstpreset file's contents through the framework's VST3 preset reader, which refuses
    a file whose class ID is not the plug-in's. */
bool loadPreset (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& data)
{
    struct Loader : juce::ExtensionsVisitor
    {
        explicit Loader (const juce::MemoryBlock& presetData) : preset (presetData) {}
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (preset); }
        const juce::MemoryBlock& preset;
        bool loaded = false;
    } loader (data);
    plugin.getExtensions (loader);
    return loader.loaded;
}

/** What zestbox-render makes of `input` with one factory preset, latency kept as a host hears it. */
juce::AudioBuffer<float> renderWithPreset (const juce::File& renderer, const juce::File& input, int sauce, int preset)
{
    const juce::TemporaryFile output (".wav");
    juce::ChildProcess render;
    const juce::String presetArgument = juce::String (sauce::sauceName (static_cast<sauce::Sauce> (sauce))) + "/" + juce::String (preset + 1);
    if (! render.start (juce::StringArray { renderer.getFullPathName(), "--preset", presetArgument, "--raw", "-q", "--force",
                                            input.getFullPathName(), "-o", output.getFile().getFullPathName() })
        || ! render.waitForProcessToFinish (60000) || render.getExitCode() != 0)
    {
        check (false, "zestbox-render --preset " + presetArgument + ": " + render.readAllProcessOutput());
        return {};
    }
    return readWav (output.getFile());
}
} // namespace

void checkVst3Presets (PluginLoader& loader, const juce::File& folder, const juce::File& renderer)
{
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    check (files.size() == sauce::kNumSauces * kPresetsPerSauce,
           juce::String (files.size()) + " preset files in " + folder.getFullPathName());

    const auto input = testSignal ((int) kRate / 4, kRate);
    const juce::TemporaryFile inputFile (".wav");
    if (! writeWav (inputFile.getFile(), input))
    {
        check (false, "writes the test signal to " + inputFile.getFile().getFullPathName());
        return;
    }

    for (int sauce = 0; sauce < sauce::kNumSauces; ++sauce)
        for (int preset = 0; preset < kPresetsPerSauce; ++preset)
        {
            const auto file = folder.getChildFile (vst3_preset::fileName (sauce, preset));
            juce::MemoryBlock data;
            // Loaded before playback starts, as a host loads a preset into a new insert: values
            // changed while audio runs glide over 10 ms, which the renderer never does.
            auto plugin = loader.createUnprepared();
            if (plugin == nullptr)
                return;
            const bool loaded = file.loadFileAsData (data) && loadPreset (*plugin, data);
            prepare (*plugin, kRate, kBlock);
            const auto output = process (*plugin, input, { kBlock });
            const auto rendered = renderWithPreset (renderer, inputFile.getFile(), sauce, preset);
            const auto difference = largestDifference (output, rendered);
            check (loaded && rendered.getNumSamples() == input.getNumSamples() && difference == 0.0f,
                   "\"" + file.getFileName() + "\" loads and sounds as zestbox-render with the preset (max difference "
                       + juce::String (difference) + ")");
        }

    // A preset holds only the values it sets: what else the user set stays.
    auto plugin = loader.create();
    juce::MemoryBlock data;
    if (plugin == nullptr || ! folder.getChildFile (vst3_preset::fileName (1, 1)).loadFileAsData (data))
        return;
    setParameter (*plugin, "Input Gain", 0.75f);
    setParameter (*plugin, "Multiband", 1.0f);
    const bool loaded = loadPreset (*plugin, data);
    const auto* inputGain = findParameter (*plugin, "Input Gain");
    const auto* multiband = findParameter (*plugin, "Multiband");
    const auto* sauceParameter = findParameter (*plugin, "Sauce");
    if (inputGain == nullptr || multiband == nullptr || sauceParameter == nullptr)
    {
        check (false, "the plug-in has Input Gain, Multiband and Sauce");
        return;
    }
    // The plug-in tells the host that its values changed once the host's call has returned, on
    // its message thread; the host's parameters follow when the host's message thread runs.
    const auto waitedFrom = juce::Time::getMillisecondCounter();
    while (sauceParameter->getValue() != 0.25f && juce::Time::getMillisecondCounter() - waitedFrom < 5000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    check (loaded && inputGain->getValue() == 0.75f && multiband->getValue() == 1.0f && sauceParameter->getValue() == 0.25f,
           "a preset sets its sauce (the host's parameters follow within "
               + juce::String (juce::Time::getMillisecondCounter() - waitedFrom) + " ms) and leaves Input Gain and Multiband as the user set them");
}
} // namespace plugin_host
