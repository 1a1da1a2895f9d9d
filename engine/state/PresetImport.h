#pragma once

#include "engine/state/PresetReport.h"
#include "engine/state/StateText.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <set>

namespace quorvel
{
/** Limits on what an import reads: far above any preset, far below what exhausts memory. */
struct ImportLimits
{
    /** Bytes of one file or archive entry; a state is never larger. */
    juce::int64 entryBytes = maxStateTextBytes;
    /** Entries of one archive that are looked at. */
    int entries = 10000;
    /** Bytes read in one import, all files and entries together. */
    juce::int64 totalBytes = juce::int64 (64) << 20;
};

/** What one import did. Imported presets include those written under a new name because a different
    file held theirs; unchanged ones were already there with the same content. */
struct ImportCounts
{
    int imported = 0, renamed = 0, unchanged = 0, skipped = 0;
};

/** Imports preset files, legacy preset files and zip archives of them into a preset folder that exists,
    never replacing a file: a different file of the same name gets a new name ("Kick (2)"). */
class PresetImporter
{
public:
    /** shouldStop, when given, is asked before each file and archive entry: once it says true, the
        import takes no further candidate. */
    explicit PresetImporter (const juce::File& presetFolder, const ImportLimits& limits = {},
                             std::function<bool()> shouldStop = nullptr);

    /** A .zip archive, a .quorvelpreset or .fwpreset file; anything else counts as skipped. */
    void importFile (const juce::File& file);
    /** One candidate preset under its name (a file name or an archive entry's path). */
    void importPresetText (const juce::String& name, const juce::String& text);

    const ImportCounts& getCounts() const noexcept { return counts; }

private:
    void importArchive (const juce::File& file);
    bool mayRead (juce::int64 declaredSize) const noexcept;
    bool readCapped (juce::InputStream& in, juce::String& text);
    bool isStopped();

    juce::File folder;
    ImportLimits limits;
    ImportCounts counts;
    // The files this import wrote or found with a candidate's content: the same content again counts once.
    std::set<juce::String> claimed;
    juce::int64 bytesRead = 0;
    std::function<bool()> shouldStop;
    bool stopped = false;
};

/** Creates the preset folder and imports the chosen files into it, in order, until shouldStop says
    true. It touches only files, so it may run on any thread. */
PresetReport importPresetFiles (const juce::File& presetFolder, const juce::Array<juce::File>& chosen,
                                std::function<bool()> shouldStop = nullptr);

/** The line that tells the user what an import did: a notice when anything was imported or found
    already there, else the error that no preset was found. */
PresetReport describeImport (const ImportCounts& counts);

/** The text with every line feed not preceded by a carriage return made CR LF, as preset files hold it. */
juce::String withCrLfLineEnds (const juce::String& text);
} // namespace quorvel
