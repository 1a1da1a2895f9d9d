/*
 * Keeps one preset as the Default and loads it back. saveAsDefault writes the current state and,
 * if a source file exists, its path. loadDefaultPreset tries that source first, then the state in
 * the Default file itself, and falls back to the initial state.
 */
#include "engine/state/DefaultPreset.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/PlatformFolders.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateIds.h"
#include "engine/state/StateText.h"

namespace quorvel
{
juce::File getDefaultPresetFile()
{
    const auto base = getApplicationDataFolder();
    if (base == juce::File())
        return {};

    const auto file = base.getChildFile ("DRENIK").getChildFile ("Quorvel").getChildFile ("Default.quorvelpreset");
    const auto legacy = file.withFileExtension (".fwpreset");
    // A file under the new name wins; the legacy one then stays where it is.
    if (! file.exists() && legacy.existsAsFile())
        legacy.moveFileTo (file);
    return file;
}
} // namespace quorvel

bool QuorvelProcessor::hasDefaultPreset() const
{
    return quorvel::getDefaultPresetFile().existsAsFile();
}

bool QuorvelProcessor::saveAsDefault (const juce::File& source)
{
    const auto file = quorvel::getDefaultPresetFile();
    if (file == juce::File() || ! file.getParentDirectory().createDirectory().wasOk())
        return false;

    auto tree = getStateTree();
    const bool pointsAtFile = source.existsAsFile();
    // The full state is saved along with the path, so the Default can still load when the source
    // is gone or unreadable.
    if (pointsAtFile)
        tree.setProperty (quorvel::stateIds::defaultSource, source.getFullPathName(), nullptr);
    else
        tree.setProperty (quorvel::stateIds::presetName, "Default", nullptr);

    if (! quorvel::writeFileAtomically (file, quorvel::formatStateText (tree)))
        return false;

    // Waits for the write to succeed, so a failed save leaves the current preset name alone.
    if (! pointsAtFile)
        setPresetName ("Default");
    return true;
}

juce::File QuorvelProcessor::getDefaultSource() const
{
    const auto tree = quorvel::parseStateTree (quorvel::readStateFile (quorvel::getDefaultPresetFile()));
    const auto path = tree.getProperty (quorvel::stateIds::defaultSource).toString();
    // A Default saved without a source yields an empty path, which is not absolute, so the result
    // is an empty File.
    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File source (path);
    if (source.exists() || ! source.hasFileExtension (".fwpreset"))
        return source;
    // A Default chosen before the preset folder's files were renamed still finds its file.
    return source.withFileExtension (".quorvelpreset");
}

void QuorvelProcessor::loadDefaultPreset()
{
    if (! hasDefaultPreset())
    {
        resetToInit();
        return;
    }

    const auto source = getDefaultSource();
    // A source that exists but fails to load falls through to the saved state below.
    if (source.existsAsFile() && loadStateXml (quorvel::readStateFile (source)))
    {
        setPresetName (source.getFileNameWithoutExtension());
        return;
    }

    auto tree = quorvel::parseStateTree (quorvel::readStateFile (quorvel::getDefaultPresetFile()));
    // The path only serves the Default file, so it is dropped before the state is loaded.
    tree.removeProperty (quorvel::stateIds::defaultSource, nullptr);
    if (! loadStateXml (quorvel::formatStateText (tree)))
        resetToInit();
}
