/*
 * Finds the end record in the archive's last bytes, holds its counts and sizes to the caller's
 * limits, then loads the central directory as one block and turns its records into entries. When a
 * step fails the constructor drops both the stream and the entries, so a reader has a complete
 * listing or is not open. openEntry returns to the file for an entry's local header and wraps the
 * data in a stream. That stream borrows the reader's file stream and read position, so the reader
 * must outlive it and entries are read one after another.
 */
#include "engine/state/ZipArchiveReader.h"

#include "engine/state/RegularFileRead.h"
#include "engine/state/StateText.h"

#include <cstring>

namespace quorvel
{
namespace
{
    constexpr juce::uint32 endSignature = 0x06054b50, directorySignature = 0x02014b50, localSignature = 0x04034b50;
    constexpr int endRecordBytes = 22, directoryRecordBytes = 46, localHeaderBytes = 30;
    constexpr int maxCommentBytes = 0xffff;

    juce::uint32 read32 (const juce::uint8* p) noexcept { return juce::ByteOrder::littleEndianInt (p); }
    juce::uint16 read16 (const juce::uint8* p) noexcept { return juce::ByteOrder::littleEndianShort (p); }

    bool readAt (juce::InputStream& in, juce::int64 position, void* buffer, int numBytes)
    {
        return in.setPosition (position) && in.read (buffer, numBytes) == numBytes;
    }

    juce::String decodeName (const char* bytes, size_t length, bool& isUtf8)
    {
        // A zero byte is valid UTF-8 but ends a string, which would hide the rest of the name.
        isUtf8 = std::memchr (bytes, 0, length) == nullptr && isValidUtf8 (bytes, length);
        if (isUtf8)
            return juce::String::fromUTF8 (bytes, (int) length);
        juce::String latin1;
        // The uint8 cast keeps high bytes positive where char is signed: 0xe9 becomes U+00E9.
        for (size_t i = 0; i < length; ++i)
            latin1 << (juce::juce_wchar) (juce::uint8) bytes[i];
        return latin1;
    }
} // namespace

ZipArchiveReader::ZipArchiveReader (const juce::File& archive, juce::int64 maxArchiveBytes, juce::int64 maxDirectoryBytes)
{
    // Opening a FIFO would wait for a writer.
    if (! isRegularFile (archive))
        return;
    input = std::make_unique<juce::FileInputStream> (archive);
    if (! input->openedOk() || ! readDirectory (maxArchiveBytes, maxDirectoryBytes))
    {
        input.reset();
        entries.clear();
    }
}

bool ZipArchiveReader::readDirectory (juce::int64 maxArchiveBytes, juce::int64 maxDirectoryBytes)
{
    const auto archiveBytes = input->getTotalLength();
    if (archiveBytes < endRecordBytes || archiveBytes > maxArchiveBytes)
        return false;

    // The end record is the last "PK\5\6" whose comment fits in what follows it.
    const auto tailBytes = (int) juce::jmin (archiveBytes, (juce::int64) (endRecordBytes + maxCommentBytes));
    juce::HeapBlock<juce::uint8> tail ((size_t) tailBytes);
    if (! readAt (*input, archiveBytes - tailBytes, tail.get(), tailBytes))
        return false;

    int end = -1;
    // Starts at the last place a whole record fits and moves back. In a 1000-byte archive with a
    // 10-byte comment, i starts at 978 and stops at 968, since 968 + 22 + 10 = 1000.
    for (int i = tailBytes - endRecordBytes; i >= 0 && end < 0; --i)
        if (read32 (tail + i) == endSignature && i + endRecordBytes + read16 (tail + i + 20) <= tailBytes)
            end = i;
    if (end < 0)
        return false;

    const auto* record = tail + end;
    const auto endPosition = archiveBytes - tailBytes + end;
    const int numEntries = read16 (record + 10);
    // Both 32-bit fields are widened, so that offset plus size cannot wrap in the check below.
    const juce::int64 directoryBytes = read32 (record + 12);
    auto directoryOffset = (juce::int64) read32 (record + 16);

    // One disk only, and no 64-bit records: neither fits in what an import reads.
    if (read16 (record + 4) != 0 || read16 (record + 6) != 0 || read16 (record + 8) != numEntries
        || directoryBytes > maxDirectoryBytes || directoryOffset + directoryBytes > endPosition)
        return false;

    juce::HeapBlock<juce::uint8> directory ((size_t) directoryBytes + 1);
    if (directoryBytes > 0 && ! readAt (*input, directoryOffset, directory.get(), (int) directoryBytes))
        return false;
    directoryStart = directoryOffset;

    juce::int64 pos = 0;
    for (int i = 0; i < numEntries; ++i)
    {
        // The fixed part must fit before its length fields are read; the whole record is checked
        // once they are known.
        if (pos + directoryRecordBytes > directoryBytes || read32 (directory + pos) != directorySignature)
            return false;
        const auto* r = directory + pos;
        const int nameBytes = read16 (r + 28);
        const auto recordBytes = (juce::int64) directoryRecordBytes + nameBytes + read16 (r + 30) + read16 (r + 32);
        if (pos + recordBytes > directoryBytes)
            return false;

        Entry entry;
        entry.isEncrypted = (read16 (r + 8) & 1) != 0;
        entry.method = read16 (r + 10);
        entry.compressedSize = read32 (r + 20);
        entry.uncompressedSize = read32 (r + 24);
        // The upper half of this field holds the Unix mode, whose top four bits are the file type:
        // 0xA1FF0000 gives 0xa, a link.
        entry.isSymbolicLink = ((read32 (r + 38) >> 28) & 0xf) == 0xa;
        entry.localHeaderOffset = read32 (r + 42);
        entry.name = decodeName (reinterpret_cast<const char*> (r + directoryRecordBytes), (size_t) nameBytes, entry.nameIsUtf8);
        entries.push_back (entry);
        pos += recordBytes;
    }
    return true;
}

std::unique_ptr<juce::InputStream> ZipArchiveReader::openEntry (const Entry& entry)
{
    juce::uint8 header[localHeaderBytes];
    if (input == nullptr || entry.isEncrypted || (entry.method != 0 && entry.method != 8)
        || ! readAt (*input, entry.localHeaderOffset, header, localHeaderBytes) || read32 (header) != localSignature)
        return {};

    // The local header has its own name and extra lengths, which may differ from the directory's.
    // With an 8-byte name and no extra field, data starts 38 bytes after the header.
    const auto dataStart = entry.localHeaderOffset + localHeaderBytes + read16 (header + 26) + read16 (header + 28);
    if (dataStart + entry.compressedSize > directoryStart)
        return {};

    auto stored = std::make_unique<juce::SubregionStream> (input.get(), dataStart, entry.compressedSize, false);
    if (entry.method == 0)
        return stored;
    // The decompressor owns the region stream, which does not own the file stream.
    return std::make_unique<juce::GZIPDecompressorInputStream> (stored.release(), true,
                                                                 juce::GZIPDecompressorInputStream::deflateFormat,
                                                                 entry.uncompressedSize);
}
} // namespace quorvel
