// Any bytes as an audio input of zestbox-render: opened, measured against what its headers
// promise and, where it would be rendered, read in full.
#include "renderer/InputFile.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

namespace
{
// Reading stops here: a header may promise hours that the fuzzer's few bytes never hold.
constexpr juce::int64 kMostFramesRead = 1 << 16;

const juce::File& scratchFile()
{
    // Kept for the whole run and never torn down: libFuzzer leaves through exit(), where the
    // framework's shutdown would run after its own static lists are gone.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("zestbox-input-fuzz-" + juce::String ((int) getpid()));
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& file = scratchFile();
    if (! file.replaceWithData (data, size))
        return 0;
    auto opened = openInputFile (file);
    if (auto* input = std::get_if<InputFile> (&opened))
    {
        if (input->presentFrames > input->promisedFrames)
            __builtin_trap(); // more frames counted than the header promises
        if (whyNotRendered (*input, true).isEmpty())
        {
            const auto channels = (int) std::min<unsigned int> (input->reader->numChannels, 2);
            const auto frames = (int) std::min (input->presentFrames, kMostFramesRead);
            juce::AudioBuffer<float> buffer (std::max (channels, 1), 4096);
            for (int position = 0; position < frames; position += buffer.getNumSamples())
                input->reader->read (&buffer, 0, std::min (buffer.getNumSamples(), frames - position), position, true, channels > 1);
        }
    }
    file.deleteFile();
    return 0;
}
