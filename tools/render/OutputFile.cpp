/*
 * Streams audio into a temporary WAV and moves it into place at the end. The constructor opens the
 * file and hands its stream to a WAV writer; a null writer afterwards means that opening failed or
 * that commit() has already closed the file, and both write() and commit() then refuse. The
 * destructor deletes the temporary file unless the commit went through.
 */
#include "tools/render/OutputFile.h"

#include <atomic>
#include <unistd.h>

namespace
{
juce::File temporarySibling (const juce::File& target)
{
    // The process ID separates concurrent processes and the atomic counter separates objects
    // within one, so two renders to out.wav use names ending in, say, -812-0 and -812-1.
    static std::atomic<int> counter { 0 };
    return target.getSiblingFile ("." + target.getFileName() + ".partial-" + juce::String ((int) getpid()) + "-"
                                  + juce::String (counter++));
}
} // namespace

OutputFile::OutputFile (const juce::File& targetFile, double sampleRate, int numChannels, int bitsPerSample)
    : target (targetFile), temporary (temporarySibling (targetFile))
{
    auto fileStream = std::make_unique<juce::FileOutputStream> (temporary);
    if (fileStream->failedToOpen())
    {
        error = fileStream->getStatus().getErrorMessage();
        return;
    }

    stream = fileStream.get();
    // The writer takes over the stream only if it is created. Until then fileStream still owns it
    // and frees it on the failure path; release() below gives it up on success, which prevents a
    // double delete.
    writer.reset (juce::WavAudioFormat().createWriterFor (fileStream.get(), sampleRate, (unsigned int) numChannels,
                                                          bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        stream = nullptr;
        error = "WAV cannot hold " + juce::String (numChannels) + " channels at " + juce::String (sampleRate) + " Hz";
        return;
    }
    fileStream.release();
}

OutputFile::~OutputFile()
{
    // Destroying the writer closes its stream, so the file is no longer open when it is deleted.
    writer.reset();
    if (! committed)
        temporary.deleteFile();
}

juce::String OutputFile::streamError (const juce::String& fallback) const
{
    const auto status = stream != nullptr ? stream->getStatus() : juce::Result::ok();
    return status.failed() ? status.getErrorMessage() : fallback;
}

bool OutputFile::write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (writer == nullptr)
        return false;
    // An empty range counts as success and writes nothing.
    if (numSamples <= 0 || writer->writeFromAudioSampleBuffer (buffer, startSample, numSamples))
        return true;
    error = streamError ("write failed");
    return false;
}

bool OutputFile::commit (bool replaceExisting)
{
    if (writer == nullptr)
        return false;

    // The writer's flush() writes the final header; the stream's own flush then meets a full disk.
    writer->flush();
    stream->flush();
    // Read before the writer is reset, because that destroys the stream; the raw pointer is
    // cleared first so that it never dangles.
    const auto status = stream->getStatus();
    stream = nullptr;
    writer.reset();
    if (status.failed())
    {
        error = status.getErrorMessage();
        return false;
    }
    // Tested after the file is finished, to catch a target that was created during the render.
    if (! replaceExisting && target.exists())
    {
        error = "appeared while rendering; not replaced";
        return false;
    }
    if (! temporary.moveFileTo (target))
    {
        error = "cannot rename the finished file onto it";
        return false;
    }
    committed = true;
    return true;
}
