/*
 * Keeps the Default preset as one state file that holds a full set of settings and, optionally, a
 * pointer to the preset file they came from. The writer decides whether the pointer is set; the
 * two readers each parse the file afresh, one returning the pointer, the other the settings
 * without it.
 */
#include "engine/state/DefaultPreset.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/PlatformFolders.h"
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
    // Moves only when the new name is free, so an existing Default is never replaced by the legacy
    // one.
    if (! file.exists() && legacy.existsAsFile())
        legacy.moveFileTo (file);
    return file;
}

bool writeDefaultPreset (juce::ValueTree state, const juce::File& source, const juce::File& defaultFile)
{
    if (defaultFile == juce::File() || ! defaultFile.getParentDirectory().createDirectory().wasOk())
        return false;

    // ValueTree copies share their data, so the property set here also shows in the caller's tree.
    if (source.existsAsFile())
        state.setProperty (stateIds::defaultSource, source.getFullPathName(), nullptr);
    else
        state.setProperty (stateIds::presetName, "Default", nullptr);
    return writeFileAtomically (defaultFile, formatStateText (state));
}

juce::File readDefaultSource (const juce::File& defaultFile)
{
    const auto tree = parseStateTree (readStateFile (defaultFile));
    const auto path = tree.getProperty (stateIds::defaultSource).toString();
    // A missing property reads as empty text, which is not absolute and so means no pointer.
    if (! juce::File::isAbsolutePath (path))
        return {};

    const juce::File source (path);
    if (source.exists() || ! source.hasFileExtension (".fwpreset"))
        return source;
    // A Default chosen before the preset folder's files were renamed still finds its file.
    return source.withFileExtension (".quorvelpreset");
}

juce::String readDefaultSettings (const juce::File& defaultFile)
{
    auto tree = parseStateTree (readStateFile (defaultFile));
    tree.removeProperty (stateIds::defaultSource, nullptr);
    return formatStateText (tree);
}
} // namespace quorvel
