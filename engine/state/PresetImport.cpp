/*
 * Turns chosen files and zip entries into files in the preset folder, without overwriting what is
 * there. Loose files and archive entries share one path: a name check, a size check, a capped
 * read, then importPresetText, which resolves the target, checks the XML and writes. One
 * PresetImporter serves a whole import, so the byte budget, the set of targets and the counts run
 * across the chosen files. describeImport turns the final counts into one line for the user.
 */
#include "engine/state/PresetImport.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/PresetFolder.h"
#include "engine/state/PresetImportPath.h"
#include "engine/state/PresetSaving.h"

#include <memory>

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

    bool holdsBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.getSize())
            return false;
        juce::MemoryBlock existing;
        return file.loadFileAsData (existing) && existing == bytes;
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
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 64);
    juce::juce_wchar previous = 0;
    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        // previous holds the source character, not an inserted one: two bare line feeds become two
        // CR LF pairs, while an existing pair passes through unchanged.
        if (*c == '\n' && previous != '\r')
            result << '\r';
        result << *c;
        previous = *c;
    }
    return result;
}

PresetImporter::PresetImporter (const juce::File& presetFolder, const ImportLimits& importLimits)
    : folder (presetFolder), limits (importLimits)
{
}

void PresetImporter::importFile (const juce::File& file)
{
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

    juce::FileInputStream in (file);
    juce::String text;
    if (! in.openedOk() || ! mayRead (in.getTotalLength()) || ! readCapped (in, text))
    {
        ++counts.skipped;
        return;
    }
    // Just the file name is passed, so a loose file lands directly in the preset folder, while an
    // archive entry keeps its sub-folders.
    importPresetText (file.getFileName(), text);
}

void PresetImporter::importArchive (const juce::File& file)
{
    juce::ZipFile zip (file);
    const int numEntries = zip.getNumEntries();
    // A file that cannot be read as a zip also shows no entries, and counts as one skipped file.
    if (numEntries == 0)
    {
        ++counts.skipped;
        return;
    }

    for (int i = 0; i < numEntries; ++i)
    {
        const auto* entry = zip.getEntry (i);
        // These entries leave the counts alone, so a text file packed beside the presets is not
        // reported as skipped.
        if (entry == nullptr || entry->isSymbolicLink || ! isPresetFileName (entry->filename))
            continue;

        // i is the position among all entries, not just presets. Past the limit the loop goes on
        // merely to count the presets left out.
        if (i >= limits.entries || ! mayRead (entry->uncompressedSize))
        {
            ++counts.skipped;
            continue;
        }

        // The declared size may lie: the read itself stops at the cap.
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        juce::String text;
        // Without a stream, text stays empty; importPresetText then counts the entry as skipped,
        // since empty text has no XML root.
        if (in != nullptr && ! readCapped (*in, text))
        {
            ++counts.skipped;
            continue;
        }
        importPresetText (entry->filename, text);
    }
}

bool PresetImporter::mayRead (juce::int64 declaredSize) const noexcept
{
    return declaredSize >= 0 && declaredSize <= limits.entryBytes && bytesRead + declaredSize <= limits.totalBytes;
}

bool PresetImporter::readCapped (juce::InputStream& in, juce::String& text)
{
    juce::MemoryBlock data;
    // Needs a passed mayRead first, which keeps room from being negative. With entryBytes 100 and
    // 40 bytes of the total left, room is 40 and at most 41 bytes are read.
    const auto room = juce::jmin (limits.entryBytes, limits.totalBytes - bytesRead);
    // One byte more than allowed tells a stream that is too long from one that just fits.
    const auto numRead = in.readIntoMemoryBlock (data, (juce::pointer_sized_int) (room + 1));
    // Bytes of a refused stream count too, so many oversized entries still use up the total.
    bytesRead += (juce::int64) numRead;
    if ((juce::int64) numRead > room)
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
    // "Kick.fwpreset" and "Kick.quorvelpreset" share one target, so the later one is dropped
    // without being counted. The key goes in after the checks above, so a refused candidate does
    // not block a later good one.
    if (! targets.insert (targetKey (target)).second)
        return;

    // Converted before comparing, so a copy that differs from the stored file in bare line feeds
    // alone counts as unchanged.
    const auto content = withCrLfLineEnds (text);
    const juce::MemoryBlock bytes (content.toRawUTF8(), content.getNumBytesAsUTF8());

    for (int n = 1; n <= maxNewNames; ++n)
    {
        const auto file = n == 1 ? target : numberedName (target, n);
        // Tested at each number, before exists(), so importing twice adds no further copy: if
        // "Kick" differs but "Kick (2)" already holds these bytes, the preset is unchanged.
        if (holdsBytes (file, bytes))
        {
            ++counts.unchanged;
            return;
        }
        if (file.exists())
            continue;

        // The new name must still be one the sanitiser would accept.
        if (file.getFileName().length() > maxImportPartLength || ! file.getParentDirectory().createDirectory().wasOk()
            || ! writeFileAtomically (file, bytes.getData(), bytes.getSize()))
            break;

        ++counts.imported;
        if (n > 1)
            ++counts.renamed;
        return;
    }
    ++counts.skipped;
}

PresetReport importPresetFiles (const juce::File& presetFolder, const juce::Array<juce::File>& chosen)
{
    if (auto failure = createPresetFolder (presetFolder); failure.kind != PresetReport::Kind::none)
        return failure;

    PresetImporter importer (presetFolder);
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
