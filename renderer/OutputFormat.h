#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

/** The file formats the renderer writes; the output's extension chooses one. */
enum class OutputFormat
{
    wav,
    aiff,
    flac,
};

/** The format a name's extension asks for: ".wav" or none gives WAV, ".aif"/".aiff" AIFF,
    ".flac" FLAC; any other extension gives nothing. */
std::optional<OutputFormat> formatForName (const juce::String& fileName);

/** The message for a name whose extension names no format the renderer writes. */
juce::String unwritableExtensionMessage (const juce::String& fileName);

juce::String formatName (OutputFormat format);

/** Bits per sample written: WAV holds 32-bit float, or 24-bit PCM when asked; AIFF and FLAC
    hold integers only, so they are always 24-bit PCM. */
int bitsPerSampleFor (OutputFormat format, bool pcm24);

/** True when the samples are stored as integers, which stop at 0 dBFS. */
bool storesIntegers (OutputFormat format, bool pcm24);

/** A writer of the format onto the stream (which it then owns), or nothing when the format
    cannot hold this many channels at this rate and depth. The stream is deleted on failure. */
std::unique_ptr<juce::AudioFormatWriter> createFileWriter (OutputFormat format, std::unique_ptr<juce::OutputStream> stream,
                                                           double sampleRate, int numChannels, int bitsPerSample);
