#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <variant>

/** An input file opened for rendering, with what it holds measured against what its header
    promises: a file cut short (a broken download, a full disk while recording) still opens,
    but holds fewer frames than its header says. */
struct InputFile
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 promisedFrames = 0; // the length the header gives
    juce::int64 presentFrames = 0;  // the frames that are really there, at most promisedFrames
    juce::String damage;            // empty when whole; otherwise what is wrong, as one phrase

    bool isWhole() const { return damage.isEmpty(); }
};

/** Opens the file, or says in a few words why it cannot be rendered ("no such file",
    "cannot be read (permission denied)", "not a WAV, AIFF or FLAC file, or damaged"). */
std::variant<InputFile, juce::String> openInputFile (const juce::File& file);

/** Why the opened input is not rendered, or empty when it is: damage fails the file unless
    `salvage` asks for what is there, a file with no frames there is never rendered, and only
    mono and stereo files at a usable rate are. */
juce::String whyNotRendered (const InputFile& input, bool salvage);
