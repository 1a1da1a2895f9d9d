/*
 * Turns file choices and the live state into answers for saving presets and for the Default
 * preset. Matching a file to the live state simulates a load in memory and compares the resulting
 * text, so neither the file nor the live state has to change. The folder and reset steps return
 * their outcome as a PresetReport.
 */
#include "engine/state/PresetSaving.h"

#include "engine/state/DefaultPreset.h"
#include "engine/state/StateIds.h"
#include "engine/state/StateText.h"
#include "engine/state/StateTree.h"
#include "engine/state/StateUpgrade.h"

namespace quorvel
{
namespace
{
    // The state that loading the file's text now would leave: what loadStateXml keeps of the live
    // state (Bypass, Delta, interface size) and the name that loading a file gives.
    juce::ValueTree stateAfterLoading (const juce::Array<juce::AudioProcessorParameter*>& parameters, const juce::File& file,
                                       const juce::ValueTree& current)
    {
        auto tree = upgradeState (parseStateTree (readStateFile (file)));
        // A file that cannot be read or parsed ends here too, since its text is empty and its tree
        // invalid.
        if (! tree.isValid() || tree.getType() != current.getType())
            return {};

        tree = tree.createCopy();
        sanitiseState (tree, parameters);
        // Live values replace the file's, so a preset stored with bypass on still matches while
        // bypass is off.
        for (const auto* id : { "bypass", "delta" })
            setParameterValueInState (tree, id,
                                      current.getChildWithProperty (stateIds::id, id).getProperty (stateIds::value));
        tree = carryUiScale (tree, current);
        tree.setProperty (stateIds::presetName, file.getFileNameWithoutExtension(), nullptr);
        return tree;
    }
} // namespace

juce::String readPresetName (const juce::ValueTree& state)
{
    // An invalid tree also gives "Init", but a stored empty name stays empty.
    return state.getProperty (stateIds::presetName, "Init").toString();
}

PresetReport createPresetFolder (const juce::File& presetFolder)
{
    const auto result = presetFolder == juce::File()
                            ? juce::Result::fail ("the system names no Documents folder")
                            : presetFolder.createDirectory();
    if (result.failed())
        return PresetReport::error ("Could not create the preset folder: " + result.getErrorMessage());
    // A folder that already exists counts as success.
    return {};
}

juce::File withPresetExtension (const juce::File& chosen)
{
    return chosen == juce::File() ? juce::File() : chosen.withFileExtension (".quorvelpreset");
}

bool needsOverwriteCheck (const juce::File& chosen)
{
    const auto file = withPresetExtension (chosen);
    // Choosing "Kick" gives "Kick.quorvelpreset", which needs the check if it exists; choosing
    // that full name does not.
    return file != chosen && file.exists();
}

juce::File findPresetFileMatching (const juce::String& currentText,
                                   const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                   const juce::Array<juce::File>& files)
{
    const auto currentTree = parseStateTree (currentText);
    const auto name = readPresetName (currentTree);

    // The name test comes first, so only files bearing the live preset's name are read and parsed.
    for (const auto& file : files)
        if (file.getFileNameWithoutExtension() == name)
            if (const auto tree = stateAfterLoading (parameters, file, currentTree); formatStateText (tree) == currentText)
                return file;
    return {};
}

PresetReport resetDefaultToInit()
{
    const auto file = getDefaultPresetFile();
    // A missing file is already the wanted result, so only a failed deletion or an empty path
    // reports an error.
    if (file != juce::File() && (! file.exists() || file.deleteFile()))
        return PresetReport::notice ("Init is the default again");
    return PresetReport::error ("Could not remove " + file.getFullPathName());
}
} // namespace quorvel
