#include "renderer/InputFile.h"

#include "renderer/ChunkHidingStream.h"
#include "renderer/ContainerHeader.h"
#include "renderer/OutputTarget.h"

#include <FLAC/stream_decoder.h>
#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** WAV and AIFF keep their samples in one block whose size the header states: mapping that
    block shows how much of it the file really holds. */
juce::int64 framesInDataBlock (juce::AudioFormat& format, const juce::File& file, juce::int64 promised)
{
    std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    if (mapped == nullptr)
        return promised; // a layout the mapper does not know: nothing to measure
    if (! mapped->mapEntireFile())
        return 0;        // the file ends before its first sample
    return std::min (promised, mapped->getMappedSection().getEnd());
}

juce::String secondsText (juce::int64 frames, double sampleRate)
{
    return juce::String ((double) frames / sampleRate, 2);
}

juce::String flacProblem (FLAC__StreamDecoderErrorStatus status)
{
    switch (status)
    {
        case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC: return "the FLAC stream loses its place";
        case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER: return "a FLAC frame header is broken";
        case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH: return "a FLAC frame fails its checksum";
        default: return "the FLAC stream cannot be decoded";
    }
}

/** FLAC has no such block: decoding the whole stream once counts the frames it really holds
    and meets any frame that fails its check. */
struct FlacCount
{
    juce::int64 decoded = 0;
    juce::int64 decodedAtFirstError = -1;
    FLAC__StreamDecoderErrorStatus firstError {};
    bool checksumFailed = false;

    static FLAC__StreamDecoderWriteStatus onFrame (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const*, void* self)
    {
        static_cast<FlacCount*> (self)->decoded += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void onError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self)
    {
        auto& count = *static_cast<FlacCount*> (self);
        if (count.decodedAtFirstError < 0)
        {
            count.decodedAtFirstError = count.decoded;
            count.firstError = status;
        }
    }

    /** The frames that decode without a gap from the start. */
    juce::int64 whole() const { return decodedAtFirstError >= 0 ? decodedAtFirstError : decoded; }

    /** What went wrong, where a count alone does not say it: empty for a stream that simply
        ends early (a cut file), which the decoder meets as a lost frame at the very end and
        whose checksum cannot match. */
    juce::String problem (juce::int64 promised) const
    {
        if (decodedAtFirstError >= 0 && decoded > decodedAtFirstError)
            return flacProblem (firstError);
        return checksumFailed && whole() >= promised ? "the decoded audio does not match the file's checksum" : juce::String();
    }
};

ContainerHeader containerHeaderOf (const juce::File& file)
{
    juce::FileInputStream stream (file);
    return stream.openedOk() ? readContainerHeader (stream) : ContainerHeader {};
}

FlacCount countFlacFrames (const juce::File& file)
{
    FlacCount count;
    auto* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr)
        return count;
    FLAC__stream_decoder_set_md5_checking (decoder, true);
    if (FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), FlacCount::onFrame, nullptr,
                                        FlacCount::onError, &count)
        == FLAC__STREAM_DECODER_INIT_STATUS_OK)
    {
        FLAC__stream_decoder_process_until_end_of_stream (decoder);
        // finish() compares the decoded audio with the checksum the encoder stored, if any.
        count.checksumFailed = ! FLAC__stream_decoder_finish (decoder);
    }
    FLAC__stream_decoder_delete (decoder);
    return count;
}
} // namespace

std::variant<InputFile, juce::String> openInputFile (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return "no such file";
        if (errno == EACCES)
            return "cannot be read (permission denied)";
        return "cannot be read (" + systemMessage (errno) + ")";
    }
    if (S_ISDIR (info.st_mode))
        return "is a folder with no WAV, AIFF or FLAC files";
    if (::access (file.getFullPathName().toRawUTF8(), R_OK) != 0)
        return "cannot be read (permission denied)";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    InputFile input;
    const auto header = containerHeaderOf (file);
    std::unique_ptr<juce::InputStream> stream = file.createInputStream();
    if (stream != nullptr && ! header.chunksToHide.empty())
        stream = std::make_unique<ChunkHidingStream> (std::move (stream), header.chunksToHide);
    // By content, so a WAV named "take" or "take.audio" opens too.
    input.reader.reset (formats.createReaderFor (std::move (stream)));

    if (input.reader == nullptr)
    {
        // A WAV or AIFF cut inside its first header is no file the reader knows: say so.
        return header.damage.isNotEmpty() ? "damaged: " + header.damage + "; there is nothing to render"
                                          : juce::String ("not a WAV, AIFF or FLAC file, or damaged");
    }

    // The framework's readers divide by the frame size, which they work out in 32 bits: frames of
    // no whole byte (no channels, or fewer than 8 bits in all) are no audio, and a product past
    // 32 bits wraps round, to a size of no bytes too.
    const auto frameBits = (juce::uint64) input.reader->numChannels * (juce::uint64) input.reader->bitsPerSample;
    const auto frameLayout = " (" + juce::String (input.reader->numChannels) + " channels of "
                             + juce::String (input.reader->bitsPerSample) + " bits); there is nothing to render";
    if (frameBits < 8)
        return "damaged: its header gives frames of no whole byte" + frameLayout;
    if (frameBits > std::numeric_limits<juce::uint32>::max())
        return "damaged: its header gives frames too large to read" + frameLayout;

    // A 32-bit frame count of 2^31 or more reaches us negative from the AIFF reader: no frames.
    input.promisedFrames = std::max<juce::int64> (0, input.reader->lengthInSamples);
    input.presentFrames = input.promisedFrames;
    const auto formatName = input.reader->getFormatName();
    const bool isFlac = formatName == juce::FlacAudioFormat().getFormatName();
    if (isFlac)
    {
        const auto count = countFlacFrames (file);
        input.presentFrames = std::min (input.promisedFrames, count.whole());
        input.damage = count.problem (input.promisedFrames);
    }
    else
    {
        if (header.audioOutsideItsChunk)
        {
            input.damage = header.damage;
            input.presentFrames = 0;
            return input;
        }
        if (header.chunksToHide.empty())
        {
            for (int i = 0; i < formats.getNumKnownFormats(); ++i)
                if (formats.getKnownFormat (i)->getFormatName() == formatName)
                    input.presentFrames = framesInDataBlock (*formats.getKnownFormat (i), file, input.promisedFrames);
        }
        else
        {
            // Mapping would have the framework read the hidden chunks: the frames that fit
            // between the start of the samples and the end of the file.
            const auto bytes = header.audioStart < 0 ? 0 : std::max<juce::int64> (0, file.getSize() - header.audioStart);
            input.presentFrames = std::min (input.promisedFrames, bytes / (juce::int64) (frameBits / 8));
        }
    }

    if (input.presentFrames == 0 && ! isFlac)
    {
        // The reader takes a WAV or AIFF cut inside its header, or without an audio chunk, for a
        // file of no frames (or promises frames it cannot find): the headers say which.
        if (header.damage.isNotEmpty())
        {
            input.damage = header.damage;
            input.promisedFrames = std::max (input.promisedFrames, header.promisedFrames);
            return input;
        }
    }

    if (input.presentFrames < input.promisedFrames)
    {
        const auto rate = input.reader->sampleRate;
        const auto counts = juce::String (input.presentFrames) + " of the " + juce::String (input.promisedFrames)
                            + " frames its header promises";
        const auto seconds = " (" + secondsText (input.presentFrames, rate) + " of " + secondsText (input.promisedFrames, rate) + " s)";
        // A decoder's own finding names the fault better than the count it leads to.
        input.damage = (input.damage.isEmpty() ? juce::String ("the audio stops") : input.damage) + " after " + counts + seconds;
    }
    return input;
}

juce::String whyNotRendered (const InputFile& input, bool salvage)
{
    if (input.presentFrames <= 0)
        return input.isWhole() ? juce::String ("holds no audio (0 frames): there is nothing to render")
                               : "damaged: " + input.damage + (salvage ? "; no audio is there, so there is nothing to salvage"
                                                                       : "; there is no audio to render, even with --salvage");
    if (! input.isWhole() && ! salvage)
        return "damaged: " + input.damage + "; --salvage renders what is there";
    const auto channels = input.reader->numChannels;
    if (channels < 1 || channels > 2)
        return "has " + juce::String (channels) + " channels; only mono and stereo files can be rendered";
    // The framework's WAV and AIFF readers copy only these widths, and one that fills its read
    // buffer with less than a frame never ends; FLAC is decoded to whole samples at any width.
    const auto bits = input.reader->bitsPerSample;
    if (input.reader->getFormatName() != juce::FlacAudioFormat().getFormatName() && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "has " + juce::String (bits) + "-bit samples; only 8, 16, 24 and 32-bit WAV and AIFF files can be rendered";
    const auto rate = input.reader->sampleRate;
    if (! (rate >= 1000.0 && rate <= 768000.0))
        return "has an unusable sample rate (" + juce::String (rate) + " Hz)";
    return {};
}
