#include "renderer/ContainerHeader.h"

#include <cstring>

namespace
{
// Enough for any real file's metadata chunks before its audio; more is no WAV or AIFF.
constexpr int kMostChunksBeforeAudio = 4096;
// The chunks looked through for one the framework's reader cannot finish: it walks every chunk.
constexpr int kMostChunksLookedThrough = 1 << 16;
// An AIFF marker (id, position, counted text padded to even) or comment (time, marker, length)
// takes at least this many bytes.
constexpr juce::int64 kSmallestListEntry = 8;
// Metadata text beyond this is no real file's: its chunk is hidden from the reader unread.
constexpr juce::int64 kLargestTextChunk = 16 << 20;

enum class Kind
{
    wav,
    aiff
};

struct Walk
{
    Walk (juce::InputStream& stream, Kind k) : in (stream), fileSize (stream.getTotalLength()), kind (k) {}

    juce::InputStream& in;
    const juce::int64 fileSize;
    const Kind kind;
    juce::int64 promisedFileSize = -1; // from the RIFF, RF64 or FORM size
    juce::int64 blockAlign = 0;        // bytes per WAV frame, from the fmt chunk
    juce::int64 rf64DataSize = -1;     // from the ds64 chunk
    ContainerHeader result;

    /** `size` bytes at `position`, or false when the file ends before them. */
    bool read (juce::int64 position, void* into, int size)
    {
        if (position < 0 || position + size > fileSize || ! in.setPosition (position))
            return false;
        return in.read (into, size) == size;
    }

    /** An unsigned field of `size` bytes in the file's byte order; one of 8 bytes beyond
        2^63 reads as negative. */
    juce::int64 number (const juce::uint8* bytes, int size) const
    {
        juce::uint64 value = 0;
        for (int i = 0; i < size; ++i)
            value |= (juce::uint64) bytes[i] << (8 * (kind == Kind::wav ? i : size - 1 - i));
        return (juce::int64) value;
    }

    juce::String bytesText() const
    {
        return juce::String (fileSize) + (promisedFileSize > fileSize ? " of the " + juce::String (promisedFileSize) + " bytes it promises"
                                                                      : " bytes");
    }

    const char* audioChunkName() const { return kind == Kind::wav ? "data" : "SSND"; }

    void cutInsideHeader() { result.damage = "the file ends inside its header (" + bytesText() + ")"; }

    /** Reads the chunks from the first one to the audio chunk's header. */
    void run()
    {
        juce::int64 position = 12;
        for (int chunks = 0; chunks < kMostChunksBeforeAudio; ++chunks)
        {
            juce::uint8 header[8];
            if (! read (position, header, 8))
            {
                if (position < fileSize)
                    cutInsideHeader();
                else if (promisedFileSize > fileSize)
                    result.damage = "the file ends before its audio (" + juce::String (audioChunkName()) + ") chunk (" + bytesText() + ")";
                else
                    result.damage = "it has no audio (" + juce::String (audioChunkName()) + ") chunk";
                return;
            }
            const auto id = juce::String::fromUTF8 (reinterpret_cast<const char*> (header), 4);
            const auto size = number (header + 4, 4);
            const auto body = position + 8;
            if (! readChunk (id, size, body))
                return;
            if (id == audioChunkName())
                return;
            position = body + size + (size & 1);
        }
        result.damage = "it has no audio chunk among its first " + juce::String (kMostChunksBeforeAudio) + " chunks";
    }

    /** How many bytes of the chunk's fields are read: those that say where and how long the
        audio is. An SSND chunk's offset and block size come before its first sample. */
    int fieldBytes (const juce::String& id) const
    {
        if (kind == Kind::wav)
            return id == "fmt " || id == "ds64" ? 16 : 0;
        return id == "COMM" || id == "SSND" ? 8 : 0;
    }

    /** Takes what the chunk says about the audio; false when its fields are cut off. */
    bool readChunk (const juce::String& id, juce::int64 size, juce::int64 body)
    {
        juce::uint8 fields[16] {};
        if (! read (body, fields, fieldBytes (id)))
        {
            cutInsideHeader();
            return false;
        }
        if (kind == Kind::wav && id == "fmt ")
            blockAlign = number (fields + 12, 2);
        else if (kind == Kind::wav && id == "ds64")
        {
            // 64-bit sizes: one beyond 2^62 is no real file and reads as unknown.
            const auto riffSize = number (fields, 8);
            promisedFileSize = riffSize >= 0 && riffSize < (juce::int64 (1) << 62) ? riffSize + 8 : -1;
            rf64DataSize = number (fields + 8, 8);
        }
        else if (kind == Kind::wav && id == "data")
        {
            const auto dataSize = size == 0xffffffff && rf64DataSize >= 0 ? rf64DataSize : size;
            if (blockAlign > 0)
                result.promisedFrames = dataSize / blockAlign;
        }
        else if (kind == Kind::aiff && id == "COMM")
            result.promisedFrames = number (fields + 2, 4);
        else if (kind == Kind::aiff && id == "SSND")
            judgeSoundOffset (number (fields, 4), size);
        return true;
    }

    /** Walks every chunk as the framework's reader steps through them, noting the ones to hide
        from it and where its samples start. The AIFF reader takes the last SSND chunk of a
        file, so every one must place its samples inside it. */
    void findChunksToHide()
    {
        juce::int64 position = 12;
        for (int chunks = 0; chunks < kMostChunksLookedThrough; ++chunks)
        {
            juce::uint8 header[8] {};
            if (! read (position, header, 8))
                return;
            const auto size = number (header + 4, 4);
            const auto body = position + 8;
            const bool audio = std::memcmp (header, audioChunkName(), 4) == 0;
            juce::uint8 offset[4] {};
            if (audio && kind == Kind::wav)
                result.audioStart = body;
            else if (audio && read (body, offset, 4))
            {
                result.audioStart = body + 8 + number (offset, 4);
                if (result.damage.isEmpty())
                    judgeSoundOffset (number (offset, 4), size);
            }
            if (! audio && body + size + (size & 1) > fileSize)
            {
                // Nothing follows; the reader would wait for ever in a list of cue labels cut
                // here, and take a sampler or cue chunk's size, up to 4 GB, as memory to fill.
                result.chunksToHide.push_back (position);
                return;
            }
            if (unsafeForTheReader (header, size, body))
                result.chunksToHide.push_back (position);
            if (kind == Kind::wav)
            {
                const auto length = audio && size == 0xffffffff && rf64DataSize > 0 ? rf64DataSize : size;
                position = body + length + (length & 1);
            }
            else
            {
                const auto end = body + size;
                position = end + (end & 1);
            }
        }
    }

    /** The reader reads as many AIFF markers (MARK) or comments (COMT) as their chunk counts, up
        to 65535 each time, wherever they end; it parses a WAV iXML or axml chunk as XML, whose
        parser reads past the end of text that is not UTF-8. The chunk lies inside the file. */
    bool unsafeForTheReader (const juce::uint8* header, juce::int64 size, juce::int64 body)
    {
        if (kind == Kind::wav)
        {
            if (std::memcmp (header, "iXML", 4) != 0 && std::memcmp (header, "axml", 4) != 0)
                return false;
            if (size > kLargestTextChunk)
                return true;
            juce::HeapBlock<char> text ((size_t) size + 1, true);
            return ! read (body, text, (int) size) || ! juce::CharPointer_UTF8::isValidString (text, (int) size);
        }
        if (std::memcmp (header, "MARK", 4) != 0 && std::memcmp (header, "COMT", 4) != 0)
            return false;
        juce::uint8 count[2] {};
        return ! read (body, count, 2) || 2 + number (count, 2) * kSmallestListEntry > size;
    }

    /** The samples start `offset` bytes after an SSND chunk's offset and block-size fields; an
        offset past the chunk's end (or one of 2^31 and more, which readers take as negative)
        points the reader at bytes that are no audio of this chunk. */
    void judgeSoundOffset (juce::int64 offset, juce::int64 size)
    {
        if (offset > size - 8)
        {
            result.damage = "its audio (SSND) chunk says its samples start outside it";
            result.audioOutsideItsChunk = true;
        }
    }
};

bool startsWith (const char* bytes, int available, const char* id)
{
    return available >= 4 && std::memcmp (bytes, id, 4) == 0;
}
} // namespace

ContainerHeader readContainerHeader (juce::InputStream& in)
{
    char start[12] {};
    in.setPosition (0);
    const auto available = in.read (start, 12);
    const bool wav = startsWith (start, available, "RIFF") || startsWith (start, available, "RF64");
    const bool aiff = startsWith (start, available, "FORM");
    if (! wav && ! aiff)
        return {};

    Walk walk (in, wav ? Kind::wav : Kind::aiff);
    walk.result.recognised = true;
    if (available < 12)
    {
        walk.cutInsideHeader();
        return walk.result;
    }
    const auto form = juce::String::fromUTF8 (start + 8, 4);
    if (wav ? form != "WAVE" : (form != "AIFF" && form != "AIFC"))
        return {};
    const auto size = walk.number (reinterpret_cast<const juce::uint8*> (start) + 4, 4);
    walk.promisedFileSize = startsWith (start, available, "RF64") ? -1 : size + 8;
    walk.run();
    walk.findChunksToHide();
    return walk.result;
}
