#include "engine/state/PresetImport.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/PresetImportPath.h"
#include "engine/state/PresetSaving.h"
#include "engine/state/RegularFileRead.h"
#include "engine/state/ZipArchiveReader.h"

#include <cstring>
#include <memory>
#include <string>

namespace quorvel
{
namespace
{
    // Beyond this many "Kick (n)" names the candidate is skipped rather than searched further.
    constexpr int maxNewNames = 999;

    bool isPresetFileName (const juce::String& name)
    {
        return name.endsWithIgnoreCase (".quorvelpreset") || name.endsWithIgnoreCase (".fwpreset");
    }

    // File names compare as the platform compares them, so "Kick" and "kick" are one target where the
    // file system says so.
    juce::String targetKey (const juce::File& file)
    {
        return juce::File::areFileNamesCaseSensitive() ? file.getFullPathName()
                                                       : file.getFullPathName().toLowerCase();
    }

    bool holdsBytes (const juce::File& file, const std::string& bytes)
    {
        if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.size())
            return false;
        juce::MemoryBlock existing;
        return readRegularFile (file, (juce::int64) bytes.size(), existing) == CappedRead::ok
               && existing.matches (bytes.data(), bytes.size());
    }

    // The text's UTF-8 with every line feed not preceded by a carriage return made CR LF, built in one
    // pass: appending to a String one character at a time measures it on every append.
    std::string crLfBytes (const juce::String& text)
    {
        const auto* begin = text.toRawUTF8();
        const auto* end = begin + std::strlen (begin);
        std::string result;
        result.reserve ((size_t) (end - begin) + (size_t) (end - begin) / 8 + 16);
        for (auto* p = begin; p < end;)
        {
            const auto* lineFeed = static_cast<const char*> (std::memchr (p, '\n', (size_t) (end - p)));
            if (lineFeed == nullptr)
            {
                result.append (p, end);
                break;
            }
            result.append (p, lineFeed);
            if (lineFeed == begin || lineFeed[-1] != '\r')
                result += '\r';
            result += '\n';
            p = lineFeed + 1;
        }
        return result;
    }

    // What an archive may hold for the import to use all of its limits: the entries' bytes (deflate adds
    // a little to what does not compress), and per entry its two headers with up to 1 KiB of name and
    // extra fields each and a data descriptor; then the end record and its comment.
    constexpr juce::int64 headerRoom = 1024;

    juce::int64 maxDirectoryBytes (const ImportLimits& limits)
    {
        return (juce::int64) limits.entries * (46 + headerRoom);
    }

    juce::int64 maxArchiveBytes (const ImportLimits& limits)
    {
        return limits.totalBytes + limits.totalBytes / 64 + (juce::int64) limits.entries * (30 + 46 + 2 * headerRoom + 24)
               + 22 + 0xffff;
    }

    juce::File numberedName (const juce::File& target, int n)
    {
        // Built from the original target each time, so n = 3 gives "Kick (3)", not "Kick (2) (3)".
        return target.getSiblingFile (target.getFileNameWithoutExtension() + " (" + juce::String (n) + ")"
                                      + target.getFileExtension());
    }
} // namespace

juce::String withCrLfLineEnds (const juce::String& text)
{
    const auto bytes = crLfBytes (text);
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

PresetImporter::PresetImporter (const juce::File& presetFolder, const ImportLimits& importLimits,
                                std::function<bool()> stopWhen)
    : folder (presetFolder), limits (importLimits), shouldStop (std::move (stopWhen))
{
}

bool PresetImporter::isStopped()
{
    stopped = stopped || (shouldStop != nullptr && shouldStop());
    return stopped;
}

void PresetImporter::importFile (const juce::File& file)
{
    if (isStopped())
        return;
    if (file.hasFileExtension (".zip"))
    {
        importArchive (file);
        return;
    }
    if (! isPresetFileName (file.getFileName()))
    {
        ++counts.skipped;
        return;
    }

    if (! mayRead (file.getSize()))
    {
        ++counts.skipped;
        return;
    }
    juce::MemoryBlock data;
    const auto room = juce::jmin (limits.entryBytes, limits.totalBytes - bytesRead);
    const auto read = readRegularFile (file, room, data);
    bytesRead += read == CappedRead::tooLarge ? room + 1 : (juce::int64) data.getSize();
    if (read != CappedRead::ok)
    {
        ++counts.skipped;
        return;
    }
    importPresetText (file.getFileName(), juce::String::createStringFromData (data.getData(), (int) data.getSize()));
}

void PresetImporter::importArchive (const juce::File& file)
{
    ZipArchiveReader zip (file, maxArchiveBytes (limits), maxDirectoryBytes (limits));
    const auto& entries = zip.getEntries();
    if (entries.empty())
    {
        ++counts.skipped;
        return;
    }

    for (size_t i = 0; i < entries.size() && ! isStopped(); ++i)
    {
        const auto& entry = entries[i];
        if (entry.isSymbolicLink || ! isPresetFileName (entry.name))
            continue;

        // A name that is not UTF-8 would be written as some other name.
        if ((int) i >= limits.entries || ! entry.nameIsUtf8 || ! mayRead (entry.uncompressedSize))
        {
            ++counts.skipped;
            continue;
        }

        // The declared size may lie: the read itself stops at the cap.
        auto in = zip.openEntry (entry);
        juce::String text;
        if (in == nullptr || ! readCapped (*in, text))
        {
            ++counts.skipped;
            continue;
        }
        importPresetText (entry.name, text);
    }
}

bool PresetImporter::mayRead (juce::int64 declaredSize) const noexcept
{
    return declaredSize >= 0 && declaredSize <= limits.entryBytes && bytesRead + declaredSize <= limits.totalBytes;
}

bool PresetImporter::readCapped (juce::InputStream& in, juce::String& text)
{
    juce::MemoryBlock data;
    const auto read = quorvel::readCapped (in, juce::jmin (limits.entryBytes, limits.totalBytes - bytesRead), data);
    bytesRead += (juce::int64) data.getSize();
    if (read != CappedRead::ok)
        return false;
    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}

void PresetImporter::importPresetText (const juce::String& name, const juce::String& text)
{
    const auto target = resolveImportTarget (folder, name);
    if (target == juce::File() || ! isPresetXml (text))
    {
        ++counts.skipped;
        return;
    }
    const auto bytes = crLfBytes (text);

    for (int n = 1; n <= maxNewNames; ++n)
    {
        const auto file = n == 1 ? target : numberedName (target, n);
        if (holdsBytes (file, bytes))
        {
            // A candidate that this import already wrote or found here counts once.
            if (claimed.insert (targetKey (file)).second)
                ++counts.unchanged;
            return;
        }
        if (file.exists())
            continue;

        // The new name must still be one the sanitiser would accept.
        if (file.getFileName().length() > maxImportPartLength || ! file.getParentDirectory().createDirectory().wasOk()
            || ! writeFileAtomically (file, bytes.data(), bytes.size()))
            break;

        claimed.insert (targetKey (file));
        ++counts.imported;
        if (n > 1)
            ++counts.renamed;
        return;
    }
    ++counts.skipped;
}

PresetReport importPresetFiles (const juce::File& presetFolder, const juce::Array<juce::File>& chosen,
                                std::function<bool()> shouldStop)
{
    if (auto failure = createPresetFolder (presetFolder); failure.kind != PresetReport::Kind::none)
        return failure;

    PresetImporter importer (presetFolder, {}, std::move (shouldStop));
    for (const auto& file : chosen)
        importer.importFile (file);
    return describeImport (importer.getCounts());
}

PresetReport describeImport (const ImportCounts& counts)
{
    juce::String details;
    if (counts.renamed > 0)
        details << ", " << counts.renamed << " under a new name";
    if (counts.unchanged > 0)
        details << ", " << counts.unchanged << " already there";
    if (counts.skipped > 0)
        details << ", " << counts.skipped << " skipped";

    if (counts.imported > 0)
        return PresetReport::notice ("Imported " + juce::String (counts.imported)
                                     + (counts.imported == 1 ? " preset" : " presets") + details);
    if (counts.unchanged > 0)
        return PresetReport::notice ("No new presets" + details);

    juce::String text ("Import: no Quorvel presets found");
    // Zero here means that no candidate was met, as with an archive holding no preset names.
    if (counts.skipped > 0)
        text << " (" << counts.skipped << " files skipped)";
    return PresetReport::error (text);
}
} // namespace quorvel
