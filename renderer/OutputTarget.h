#pragma once

#include <juce_core/juce_core.h>

#include <variant>

/** Where one output goes, once symbolic links are followed: a file that is renamed into place
    when complete, or a pipe or character device (or standard output) written as it renders. */
struct OutputTarget
{
    enum class Kind
    {
        newFile,        // nothing there yet
        existingFile,   // a regular file, replaced only with --force
        stream,         // a pipe or a character device such as /dev/null
        standardOutput, // "-o -"
    };

    Kind kind = Kind::newFile;
    juce::File path; // the file finally written: the end of any chain of symbolic links

    bool isStream() const { return kind == Kind::stream || kind == Kind::standardOutput; }
};

/** The name "-o -" gives for standard output. */
inline const juce::String kStandardOutputName = "-";

/** Follows `given` through symbolic links (a dangling one names the file to create) and says
    what is at the end, or why it cannot be written: a folder, a block device, a socket, a loop
    of links, a folder on the way that cannot be entered. */
std::variant<OutputTarget, juce::String> findOutputTarget (const juce::File& given);

/** What a file of this mode is, in words: "a folder", "a pipe", "a symbolic link"... */
juce::String describeFileKind (unsigned int mode);

/** The system's words for an errno value ("Permission denied"), as one line. */
juce::String systemMessage (int errorNumber);
