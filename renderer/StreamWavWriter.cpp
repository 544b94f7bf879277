/*
 * Writes PCM or float WAV data to a raw file descriptor in one forward pass. The constructor emits
 * a 44-byte header with placeholder sizes, each write call appends interleaved samples and adds to
 * the byte count, and flush goes back to fill in the sizes if the stream agrees to seek. The
 * descriptor stream decides once, when it is made, whether seeking is allowed, and its first write
 * error is kept and stops all later output.
 */
#include "renderer/StreamWavWriter.h"

#include "renderer/OutputTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr juce::uint32 kUnknownSize = 0xffffffffu;
constexpr juce::int64 kHeaderBytes = 44;
constexpr short kFormatPcm = 1;
constexpr short kFormatFloat = 3;

// Packs four characters so that writeInt, which stores the low byte first, puts them out in
// reading order.
int fourCharacters (const char* text)
{
    return (int) juce::ByteOrder::littleEndianInt (text);
}
} // namespace

DescriptorOutputStream::DescriptorOutputStream (int fd, bool ownsDescriptor) : descriptor (fd), owns (ownsDescriptor)
{
    struct stat info {};
    const auto flags = ::fcntl (descriptor, F_GETFL);
    // On a pipe this yields -1, which leaves canSeek false below. Appending rules seeking out too,
    // because the system then puts each write at the file's end whatever the offset.
    start = ::lseek (descriptor, 0, SEEK_CUR);
    canSeek = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && flags >= 0 && (flags & O_APPEND) == 0
              && start >= 0;
}

DescriptorOutputStream::~DescriptorOutputStream()
{
    if (owns)
        ::close (descriptor);
}

bool DescriptorOutputStream::setPosition (juce::int64 newPosition)
{
    // Positions are relative to start: with start 100, position 0 is file offset 100. Going past
    // furthest is refused, so no gap can arise.
    if (! canSeek || newPosition < 0 || newPosition > furthest
        || ::lseek (descriptor, (off_t) (start + newPosition), SEEK_SET) != (off_t) (start + newPosition))
        return false;
    position = newPosition;
    return true;
}

bool DescriptorOutputStream::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    // The system may take fewer bytes than asked, so the loop continues with the rest. An
    // interrupted call is retried; another error sets failure, which ends the loop.
    while (numBytes > 0 && failure.isEmpty())
    {
        const auto written = ::write (descriptor, bytes, numBytes);
        if (written < 0)
        {
            if (errno != EINTR)
                failure = systemMessage (errno);
            continue;
        }
        bytes += written;
        numBytes -= (size_t) written;
        position += written;
        furthest = std::max (furthest, position);
    }
    return failure.isEmpty();
}

StreamWavWriter::StreamWavWriter (juce::OutputStream* destination, double rate, int channels, int bits)
    : juce::AudioFormatWriter (destination, "WAV file", rate, (unsigned int) channels, (unsigned int) bits)
{
    jassert (bits == 24 || bits == 32);
    // Must be set before writeHeader, which picks the format code from it.
    usesFloatingPointData = bits == 32;
    headerPosition = output->getPosition();
    writeHeader (kUnknownSize, kUnknownSize);
}

void StreamWavWriter::writeHeader (juce::uint32 riffSize, juce::uint32 dataSize)
{
    // For stereo at 24 bits this is 2 * 24 / 8 = 6 bytes, and at 48000 Hz the byte rate below is
    // 288000. The fields must keep adding up to kHeaderBytes, since flush writes them again
    // directly in front of the samples.
    const auto bytesPerFrame = (short) (numChannels * bitsPerSample / 8);
    output->writeInt (fourCharacters ("RIFF"));
    output->writeInt ((int) riffSize);
    output->writeInt (fourCharacters ("WAVE"));
    output->writeInt (fourCharacters ("fmt "));
    output->writeInt (16);
    output->writeShort (usesFloatingPointData ? kFormatFloat : kFormatPcm);
    output->writeShort ((short) numChannels);
    output->writeInt ((int) sampleRate);
    output->writeInt ((int) sampleRate * bytesPerFrame);
    output->writeShort (bytesPerFrame);
    output->writeShort ((short) bitsPerSample);
    output->writeInt (fourCharacters ("data"));
    output->writeInt ((int) dataSize);
}

bool StreamWavWriter::write (const int** samples, int numSamples)
{
    const auto bytesPerSample = (size_t) bitsPerSample / 8;
    const auto bytes = (size_t) numSamples * numChannels * bytesPerSample;
    // The buffer only grows, so later blocks of the same size or smaller allocate nothing.
    if (bytes > interleavedCapacity)
    {
        interleaved.realloc (bytes);
        interleavedCapacity = bytes;
    }

    // Little-endian, channels interleaved. Floats arrive as their bit patterns; integers
    // arrive as 32-bit values, of which 24-bit PCM keeps the top three bytes.
    auto* out = interleaved.get();
    for (int i = 0; i < numSamples; ++i)
        for (unsigned int c = 0; c < numChannels; ++c)
        {
            const auto value = (juce::uint32) samples[c][i];
            if (usesFloatingPointData)
            {
                for (int b = 0; b < 4; ++b)
                    *out++ = (char) ((value >> (8 * b)) & 0xff);
            }
            else
            {
                // Starting at 1 drops the lowest byte: 0x12345600 goes out as 56 34 12.
                for (int b = 1; b < 4; ++b)
                    *out++ = (char) ((value >> (8 * b)) & 0xff);
            }
        }

    if (! output->write (interleaved.get(), bytes))
        return false;
    dataBytes += bytes;
    return true;
}

bool StreamWavWriter::flush()
{
    const auto end = output->getPosition();
    const auto padding = dataBytes & 1; // a chunk ends on an even byte
    // The sizes are tested first, so a total that does not fit in 32 bits leaves the position
    // alone. Nine data bytes give padding 1, a RIFF size of 9 + 1 + 36 = 46 and a data size of 9,
    // which leaves the padding out.
    if (dataBytes + padding + kHeaderBytes - 8 >= kUnknownSize || ! output->setPosition (headerPosition))
        return true; // a pipe keeps the unknown sizes, which is what its reader expects
    writeHeader ((juce::uint32) (dataBytes + padding + kHeaderBytes - 8), (juce::uint32) dataBytes);
    // Back behind the samples, so that the padding byte does not land on the first of them.
    if (! output->setPosition (end))
        return false;
    return padding == 0 || output->writeByte (0);
}
