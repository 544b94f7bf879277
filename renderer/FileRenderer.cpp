/*
 * Renders one input file to one output file, block by block, through a processor made for that
 * file. Renderer opens the input, sets the processor up, then reads, processes and hands each
 * block to AlignedWriter, which takes out the latency and holds back the tail. Once the input is
 * used up, silent blocks push out what the processor still holds, and only then is the output
 * committed. Failures travel back as text in RenderReport, and summaryLine words a report as one
 * line.
 */
#include "renderer/FileRenderer.h"

#include "processor/ZestboxAudioProcessor.h"
#include "renderer/InputFile.h"
#include "renderer/OutputFile.h"
#include "renderer/SoundSettings.h"

#include <chrono>

namespace
{
// The flushed tail ends where the output stays below -120 dBFS for a tenth of a second.
constexpr float kSilence = 1.0e-6f;
constexpr double kQuietSecondsToStop = 0.1;
// Bounds the flush for a tail that does not fall silent. The tail buffer is allocated at this
// length up front: 480000 frames per channel at 48 kHz.
constexpr double kLongestTailSeconds = 10.0;

float peakOf (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max (peak, buffer.getMagnitude (c, start, numSamples));
    return peak;
}

// Counts per channel, so a stereo frame with NaN on both sides adds 2.
juce::int64 nonFiniteIn (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    juce::int64 count = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = start; i < start + numSamples; ++i)
            count += std::isfinite (buffer.getSample (c, i)) ? 0 : 1;
    return count;
}

// std::max keeps its first argument when the second is NaN, so a NaN sample counts as quiet here,
// while an infinite one counts as loud.
float loudestAt (const juce::AudioBuffer<float>& buffer, int index)
{
    float loudest = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        loudest = std::max (loudest, std::abs (buffer.getSample (c, index)));
    return loudest;
}

// The floor of -1000 lets very small gains print as they are instead of stopping at JUCE's default
// of -100 dB. A gain of 0.5 reads "-6.0 dBFS".
juce::String decibelText (float gain)
{
    return gain > 0.0f ? juce::String (juce::Decibels::gainToDecibels (gain, -1000.0f), 1) + " dBFS" : "-inf dBFS";
}

/** Takes processed blocks in processing order and writes them lined up with the input: the first
    `latency` samples are dropped, and what comes after the input's length is held back as tail
    until it is known where the tail falls silent. */
class AlignedWriter
{
public:
    AlignedWriter (OutputFile& file, int numChannels, juce::int64 inputLength, int latency, double sampleRate)
        : out (file), toSkip (latency), bodyLeft (inputLength),
          quietToStop (juce::roundToInt (kQuietSecondsToStop * sampleRate)),
          tail (numChannels, juce::roundToInt (kLongestTailSeconds * sampleRate))
    {
    }

    // Splits a block into latency to drop, body to write and tail to hold; false means the write
    // failed. With latency 100, an input of 1000 and blocks of 512, the first call drops 100 and
    // writes 412, the second (488 frames) writes 488, and the first silent block supplies the last
    // 100 and starts the tail with 412.
    bool take (const juce::AudioBuffer<float>& block, int numSamples)
    {
        int start = (int) std::min<juce::int64> (toSkip, numSamples);
        toSkip -= start;

        const int body = (int) std::min<juce::int64> (bodyLeft, numSamples - start);
        if (body > 0)
        {
            if (! out.write (block, start, body))
                return false;
            peak = std::max (peak, peakOf (block, start, body));
            nonFinite += nonFiniteIn (block, start, body);
            bodyLeft -= body;
            start += body;
        }

        for (int i = start; i < numSamples && ! tailDone(); ++i)
        {
            for (int c = 0; c < tail.getNumChannels(); ++c)
                tail.setSample (c, tailLength, block.getSample (c, i));
            // One past the last audible frame, so a short quiet gap inside the tail is kept once
            // something louder follows.
            if (loudestAt (tail, tailLength) >= kSilence)
                tailAudible = tailLength + 1;
            ++tailLength;
        }
        return true;
    }

    /** True once the input's whole length is out and the tail has fallen silent. */
    bool done() const { return bodyLeft == 0 && tailDone(); }

    // Call once, after the last take(). The quiet end past tailAudible is left out of the file,
    // the peak and the count. In a raw render the tail is empty and adds nothing.
    bool finish()
    {
        peak = std::max (peak, peakOf (tail, 0, tailAudible));
        nonFinite += nonFiniteIn (tail, 0, tailAudible);
        return out.write (tail, 0, tailAudible);
    }

    float peak = 0.0f;
    juce::int64 nonFinite = 0; // NaN or infinite samples written

private:
    // At 48 kHz, a tail last audible at frame 299 has tailAudible 300 and is done at tailLength
    // 5100. The second test keeps take() from writing past the buffer.
    bool tailDone() const { return tailLength - tailAudible >= quietToStop || tailLength == tail.getNumSamples(); }

    OutputFile& out;
    juce::int64 toSkip;
    juce::int64 bodyLeft;
    const int quietToStop;
    juce::AudioBuffer<float> tail;
    int tailLength = 0;
    int tailAudible = 0;
};

// Serves one job: the report builds up during render(), so a second run() would start from the
// first one's peaks. The constructor's arguments are held as references and must outlive it.
class Renderer
{
public:
    Renderer (const RenderJob& j, const RenderSettings& s, std::atomic<float>& p, const std::atomic<bool>& c)
        : job (j), settings (s), progress (p), cancel (c)
    {
    }

    RenderReport run (juce::AudioProcessor& sound)
    {
        const auto started = std::chrono::steady_clock::now();
        report.error = render (sound);
        report.wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
        return report;
    }

private:
    juce::String render (juce::AudioProcessor& sound)
    {
        auto opened = openInputFile (job.input);
        if (const auto* problem = std::get_if<juce::String> (&opened))
            return *problem;
        auto& input = std::get<InputFile> (opened);
        if (const auto refusal = whyNotRendered (input, settings.salvage); refusal.isNotEmpty())
            return refusal;
        auto& reader = input.reader;

        const auto numChannels = (int) reader->numChannels;
        const auto sampleRate = reader->sampleRate;
        const auto length = input.presentFrames;
        report.audioSeconds = (double) length / sampleRate;
        report.promisedSeconds = (double) input.promisedFrames / sampleRate;

        ZestboxAudioProcessor processor;
        processor.useSimdLevel (settings.simd);
        if (numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor.setBusesLayout (mono);
        }
        copyParameterValues (sound, processor);
        processor.setNonRealtime (true);
        // Layout, parameters and offline mode are set first, so that the processor is prepared for
        // them. The latency is asked for afterwards, as a JUCE processor may set it while
        // preparing.
        processor.prepareToPlay (sampleRate, settings.blockSize);
        const int latency = settings.raw ? 0 : processor.getLatencySamples();

        // Opened only after the input was accepted, and left uncommitted by every early return
        // below.
        OutputFile file (job.target, job.format, sampleRate, numChannels, settings.pcm24);
        if (file.openError().isNotEmpty())
            return "cannot write " + outputName (job) + ": " + file.openError();
        const auto writeError = [&] { return "cannot write " + outputName (job) + ": " + file.lastError(); };

        AlignedWriter aligned (file, numChannels, length, latency, sampleRate);
        juce::AudioBuffer<float> buffer (numChannels, settings.blockSize);
        juce::MidiBuffer midi;
        double colourSum = 0.0;

        for (juce::int64 position = 0; position < length; position += buffer.getNumSamples())
        {
            if (cancel.load())
                return "cancelled";
            const auto n = (int) std::min<juce::int64> (settings.blockSize, length - position);
            // Refers to buffer's own memory, shortened for the last block: 1000 frames in blocks
            // of 512 give 512 and 488. Processing overwrites it in place, so the input peak has to
            // be taken before processBlock.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, n);
            if (! reader->read (&block, 0, n, position, true, numChannels > 1))
                return "damaged: reading failed at sample " + juce::String (position);
            report.peakIn = std::max (report.peakIn, peakOf (block, 0, n));

            processor.processBlock (block, midi);
            // Weighted by block length, so a short last block counts for less: 512 frames at 0.5
            // and 488 at 0 average 0.256.
            colourSum += (double) processor.colourLevel.load() * n;
            if (! aligned.take (block, n))
                return writeError();
            progress.store ((float) (position + n) / (float) length);
        }
        report.meanColour = length > 0 ? colourSum / (double) length : 0.0;

        // Flush the latency and the tail with silence.
        while (! settings.raw && ! aligned.done())
        {
            if (cancel.load())
                return "cancelled";
            // Cleared on each pass, because processBlock left its output in this buffer and would
            // otherwise get it back as input.
            buffer.clear();
            processor.processBlock (buffer, midi);
            if (! aligned.take (buffer, buffer.getNumSamples()))
                return writeError();
        }
        // finish() writes the held tail, so it comes before commit(), which is skipped if that
        // fails. The peak and count are read afterwards because finish() still adds to them.
        if (! aligned.finish() || ! file.commit (settings.replaceExisting))
            return writeError();

        report.peakOut = aligned.peak;
        report.nonFiniteOut = aligned.nonFinite;
        report.clipped = storesIntegers (job.format, settings.pcm24) && aligned.peak > 1.0f;
        progress.store (1.0f);
        return {};
    }

    const RenderJob& job;
    const RenderSettings& settings;
    std::atomic<float>& progress;
    const std::atomic<bool>& cancel;
    RenderReport report;
};
} // namespace

RenderReport renderFile (const RenderJob& job, juce::AudioProcessor& sound, const RenderSettings& settings,
                         std::atomic<float>& progress, const std::atomic<bool>& cancel)
{
    try
    {
        return Renderer (job, settings, progress, cancel).run (sound);
    }
    catch (const std::exception& e)
    {
        // An exception discards the partly filled report; the caller gets the message, with the
        // figures at their defaults.
        RenderReport failed;
        failed.error = e.what();
        return failed;
    }
}

juce::String outputName (const RenderJob& job)
{
    return job.target.kind == OutputTarget::Kind::standardOutput ? juce::String ("standard output")
                                                                 : job.output.getFullPathName();
}

juce::String summaryLine (const RenderJob& job, const RenderReport& report)
{
    // Seconds of audio per second spent: 60 s rendered in 2 s prints 30.0x. The guard avoids
    // dividing by zero.
    const auto speed = report.wallSeconds > 0.0 ? report.audioSeconds / report.wallSeconds : 0.0;
    const auto colourPercent = juce::roundToInt (report.meanColour * 100.0);
    const auto salvaged = report.audioSeconds < report.promisedSeconds
                              ? " (salvaged: " + juce::String (report.audioSeconds, 2) + " of "
                                    + juce::String (report.promisedSeconds, 2) + " s were there)"
                              : juce::String();
    // A peak says nothing of a file that holds NaN or infinity: the count of those says it all.
    const auto out = report.nonFiniteOut > 0 ? juce::String (report.nonFiniteOut) + " samples NaN or infinite"
                                             : decibelText (report.peakOut);
    return job.input.getFileName() + " -> " + outputName (job) + ": peak in " + decibelText (report.peakIn) + ", out "
           + out + ", colour " + juce::String (colourPercent) + " %, "
           + juce::String (report.wallSeconds, 2) + " s, " + juce::String (speed, 1) + "x real time" + salvaged
           + (report.clipped ? " (clipped: 24-bit PCM stops at 0 dBFS; a .wav without --pcm24 keeps the peaks)" : "");
}
