/*
 * Ties each output format to its file extensions, its name, its sample width and the framework's
 * writer. The extension picks the format, and the format together with `pcm24` then fixes the
 * width that a writer is created with.
 */
#include "renderer/OutputFormat.h"

std::optional<OutputFormat> formatForName (const juce::String& fileName)
{
    // The leading slash makes the bare name an absolute path, as juce::File expects. Case is
    // ignored: "mix.AIF" gives AIFF, "mix" without an extension gives WAV, and "mix.mp3" gives
    // nothing.
    const auto extension = juce::File::createFileWithoutCheckingPath ("/" + fileName).getFileExtension().toLowerCase();
    if (extension.isEmpty() || extension == ".wav" || extension == ".wave")
        return OutputFormat::wav;
    if (extension == ".aif" || extension == ".aiff")
        return OutputFormat::aiff;
    if (extension == ".flac")
        return OutputFormat::flac;
    return std::nullopt;
}

juce::String unwritableExtensionMessage (const juce::String& fileName)
{
    const auto extension = juce::File::createFileWithoutCheckingPath ("/" + fileName).getFileExtension();
    return "cannot write " + extension + " files; name the output .wav, .aiff or .flac";
}

juce::String formatName (OutputFormat format)
{
    switch (format)
    {
        case OutputFormat::wav: return "WAV";
        case OutputFormat::aiff: return "AIFF";
        case OutputFormat::flac: return "FLAC";
    }
    return {};
}

int bitsPerSampleFor (OutputFormat format, bool pcm24)
{
    // Only WAV without `pcm24` gets 32 bits; AIFF and FLAC get 24 either way.
    return format == OutputFormat::wav && ! pcm24 ? 32 : 24;
}

bool storesIntegers (OutputFormat format, bool pcm24)
{
    // The framework writes 32-bit WAV as floating point, so that width alone means no integers.
    return bitsPerSampleFor (format, pcm24) != 32;
}

std::unique_ptr<juce::AudioFormatWriter> createFileWriter (OutputFormat format, std::unique_ptr<juce::OutputStream> stream,
                                                           double sampleRate, int numChannels, int bitsPerSample)
{
    std::unique_ptr<juce::AudioFormat> writerFormat;
    switch (format)
    {
        case OutputFormat::wav: writerFormat = std::make_unique<juce::WavAudioFormat>(); break;
        case OutputFormat::aiff: writerFormat = std::make_unique<juce::AiffAudioFormat>(); break;
        case OutputFormat::flac: writerFormat = std::make_unique<juce::FlacAudioFormat>(); break;
    }
    std::unique_ptr<juce::AudioFormatWriter> writer (writerFormat->createWriterFor (
        stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));
    // The framework's writer owns the stream only if creation succeeded. Otherwise `stream` still
    // holds it and frees it on return.
    if (writer != nullptr)
        stream.release();
    return writer;
}
