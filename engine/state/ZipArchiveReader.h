#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace quorvel
{
/** A zip archive read with bounded memory: its end record is checked before anything else is read,
    so an archive whose size or directory is larger than the caller can use is refused unread. */
class ZipArchiveReader
{
public:
    /** One record of the archive's central directory, in the archive's order. */
    struct Entry
    {
        /** The stored name; read byte by byte as Latin-1 when it is not valid UTF-8. */
        juce::String name;
        /** False when the stored name is not valid UTF-8 or holds a zero byte. */
        bool nameIsUtf8 = true;
        bool isSymbolicLink = false;
        juce::int64 uncompressedSize = 0;
        juce::int64 compressedSize = 0;
        juce::int64 localHeaderOffset = 0;
        int method = 0;
        bool isEncrypted = false;
    };

    /** Opens the archive when it is a regular file of at most maxArchiveBytes whose central directory
        takes at most maxDirectoryBytes; otherwise isOpen() is false and nothing more was read. */
    ZipArchiveReader (const juce::File& archive, juce::int64 maxArchiveBytes, juce::int64 maxDirectoryBytes);

    bool isOpen() const noexcept { return input != nullptr; }
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** The entry's uncompressed bytes; null when its data runs past the entries' part of the archive
        (a truncated entry), or it is encrypted or compressed by a method other than deflate. */
    std::unique_ptr<juce::InputStream> openEntry (const Entry& entry);

private:
    bool readDirectory (juce::int64 maxArchiveBytes, juce::int64 maxDirectoryBytes);

    std::unique_ptr<juce::FileInputStream> input;
    std::vector<Entry> entries;
    // Where the central directory starts: every entry's data lies before it.
    juce::int64 directoryStart = 0;
};
} // namespace quorvel
