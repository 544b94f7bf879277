/*
 * Writes one rendered output, either through a temporary file that is later renamed or straight
 * into a stream. The constructor opens it and leaves any failure in `error`, write() adds samples,
 * and commit() flushes, closes and, for a file, renames. The writer owns the underlying stream,
 * and the raw pointers beside it serve only to flush it or ask what went wrong. An object
 * destroyed without a successful commit deletes its temporary file.
 */
#include "renderer/OutputFile.h"

#include "renderer/StreamWavWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Staying in the target's folder keeps the rename within one filesystem. Process id and counter
// keep names apart: out.wav in process 812 first gives .out.wav.partial-812-0.
juce::File temporarySibling (const juce::File& target)
{
    static std::atomic<int> counter { 0 };
    return target.getSiblingFile ("." + target.getFileName() + ".partial-" + juce::String ((int) getpid()) + "-"
                                  + juce::String (counter++));
}

/** Renames without ever replacing: fails with EEXIST when something is at `to`. Filesystems
    without an atomic no-replace rename get a hard link and an unlink, which is as safe. */
bool renameWithoutReplacing (const char* from, const char* to)
{
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean the no-replace rename is unavailable; any other, such as EEXIST,
    // is left in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link() fails with EEXIST if the name is taken, so the fallback keeps the same promise.
    if (::link (from, to) != 0)
        return false;
    ::unlink (from);
    return true;
}
} // namespace

OutputFile::OutputFile (const OutputTarget& where, OutputFormat format, double sampleRate, int numChannels, bool pcm24)
    : target (where)
{
    const auto bits = bitsPerSampleFor (format, pcm24);
    if (target.isStream())
        openStream (sampleRate, numChannels, bits);
    else
        openFile (format, sampleRate, numChannels, bits);
}

void OutputFile::openFile (OutputFormat format, double sampleRate, int numChannels, int bits)
{
    temporary = temporarySibling (target.path);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary);
    if (stream->failedToOpen())
    {
        error = stream->getStatus().getErrorMessage();
        return;
    }

    // The stream is about to move into the writer. Its address is stored in fileStream only once a
    // writer exists, because a failed creation destroys the stream.
    auto* opened = stream.get();
    writer = createFileWriter (format, std::move (stream), sampleRate, numChannels, bits);
    if (writer == nullptr)
    {
        error = formatName (format) + " cannot hold " + juce::String (numChannels) + " channels at "
                + juce::String (sampleRate) + " Hz";
        return;
    }
    fileStream = opened;
}

void OutputFile::openStream (double sampleRate, int numChannels, int bits)
{
    int descriptor = STDOUT_FILENO;
    if (target.kind == OutputTarget::Kind::stream)
    {
        // No O_CREAT and no O_TRUNC: this only ever writes into what is already there.
        descriptor = ::open (target.path.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0)
        {
            error = systemMessage (errno);
            return;
        }
    }
    // The flag is true only for a descriptor opened here, not for standard output.
    auto stream = std::make_unique<DescriptorOutputStream> (descriptor, target.kind == OutputTarget::Kind::stream);
    pipe = stream.get();
    writer = std::make_unique<StreamWavWriter> (stream.release(), sampleRate, numChannels, bits);
}

OutputFile::~OutputFile()
{
    // The writer goes first, so that its stream is closed before the file is deleted.
    writer.reset();
    if (! committed && temporary != juce::File())
        temporary.deleteFile();
}

bool OutputFile::write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (writer == nullptr)
        return false;
    // An empty block counts as written and never reaches the writer.
    if (numSamples <= 0 || writer->writeFromAudioSampleBuffer (buffer, startSample, numSamples))
        return true;

    // A general message that the stream's own, more exact one replaces if it has any.
    error = "write failed";
    if (fileStream != nullptr && fileStream->getStatus().failed())
        error = fileStream->getStatus().getErrorMessage();
    if (pipe != nullptr && pipe->error().isNotEmpty())
        error = pipe->error();
    return false;
}

// Needs a writer, which commit() checks. Afterwards there is none, so further calls to write() or
// commit() return false.
bool OutputFile::finishWriting()
{
    // The writer's flush() writes the final header; the stream's own flush then meets a full disk.
    writer->flush();
    juce::String failure;
    if (fileStream != nullptr)
    {
        fileStream->flush();
        if (fileStream->getStatus().failed())
            failure = fileStream->getStatus().getErrorMessage();
    }
    if (pipe != nullptr)
        failure = pipe->error();
    // Both pointers would dangle once the writer is gone, so they are cleared first. Resetting the
    // writer closes the file before it is renamed.
    fileStream = nullptr;
    pipe = nullptr;
    writer.reset();
    if (failure.isNotEmpty())
        error = failure;
    return failure.isEmpty();
}

bool OutputFile::renameOntoTarget (bool replaceExisting)
{
    const auto from = temporary.getFullPathName();
    const auto to = target.path.getFullPathName();
    if (! replaceExisting)
    {
        if (renameWithoutReplacing (from.toRawUTF8(), to.toRawUTF8()))
            return true;
        error = errno == EEXIST ? "appeared while rendering; not replaced (--force replaces it)"
                                : "cannot rename the finished file onto it: " + systemMessage (errno);
        return false;
    }

    // Only a regular file is ever replaced: whatever else took its place meanwhile stays.
    struct stat info {};
    // lstat() looks at a symbolic link itself, not at what it points to. If nothing is there it
    // fails, and the rename goes ahead.
    if (::lstat (to.toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode))
    {
        error = "became " + describeFileKind (info.st_mode) + " while rendering; not replaced";
        return false;
    }
    if (std::rename (from.toRawUTF8(), to.toRawUTF8()) == 0)
        return true;
    error = "cannot rename the finished file onto it: " + systemMessage (errno);
    return false;
}

bool OutputFile::commit (bool replaceExisting)
{
    if (writer == nullptr || ! finishWriting())
        return false;
    if (target.isStream())
        return true;
    if (! renameOntoTarget (replaceExisting))
        return false;
    // Set only after the rename, since the destructor deletes the temporary file until then.
    committed = true;
    return true;
}
