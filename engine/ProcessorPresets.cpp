/*
 * Saves and loads presets, and the Default preset, on top of the processor's state calls. Loading
 * the default tries the preset file it points at, then the settings it holds, then Init. Saving it
 * first looks for a preset file that matches the current state, to point at that file rather than
 * store the settings.
 */
#include "engine/ProcessorPresets.h"

#include "engine/state/AtomicFileWrite.h"
#include "engine/state/DefaultPreset.h"
#include "engine/state/PresetSaving.h"
#include "engine/state/StateIds.h"
#include "engine/state/StateText.h"

bool QuorvelProcessor::hasDefaultPreset() const
{
    return quorvel::getDefaultPresetFile().existsAsFile();
}

bool QuorvelProcessor::saveAsDefault (const juce::File& source)
{
    const bool pointsAtFile = source.existsAsFile();
    if (! quorvel::writeDefaultPreset (getStateTree(), source, quorvel::getDefaultPresetFile()))
        return false;

    // The name changes only after a successful write; when the default points at a file, the
    // current name stays.
    if (! pointsAtFile)
        setPresetName ("Default");
    return true;
}

juce::File QuorvelProcessor::getDefaultSource() const
{
    return quorvel::readDefaultSource (quorvel::getDefaultPresetFile());
}

void QuorvelProcessor::loadDefaultPreset()
{
    if (! hasDefaultPreset())
    {
        resetToInit();
        return;
    }

    const auto source = getDefaultSource();
    // A text that is not a preset changes nothing, so a missing or unreadable source falls through
    // to the stored settings with the state untouched.
    if (source.existsAsFile() && loadStateXml (quorvel::readStateFile (source)))
    {
        setPresetName (source.getFileNameWithoutExtension());
        return;
    }

    if (! loadStateXml (quorvel::readDefaultSettings (quorvel::getDefaultPresetFile())))
        resetToInit();
}

namespace quorvel
{
PresetReport savePresetAs (QuorvelProcessor& processor, const juce::File& file)
{
    // The state text carries the preset name, so the new name must be set before getStateXml; the
    // old value is kept as it was, to tell an absent property from an empty one.
    const auto previous = processor.getParameterTree().state.getProperty (stateIds::presetName);
    processor.setPresetName (file.getFileNameWithoutExtension());

    if (writeFileAtomically (file, processor.getStateXml()))
        return {};

    // A property that was absent is removed again, not left behind as an empty name.
    if (previous.isVoid())
        processor.getParameterTree().state.removeProperty (stateIds::presetName, nullptr);
    else
        processor.setPresetName (previous.toString());
    return PresetReport::error ("Could not save preset to " + file.getFullPathName());
}

juce::File findUnchangedPresetFile (QuorvelProcessor& processor, const juce::Array<juce::File>& files)
{
    return findPresetFileMatching (processor.getStateXml(), processor.getParameters(), files);
}

PresetReport saveCurrentAsDefault (QuorvelProcessor& processor, const juce::Array<juce::File>& files)
{
    const auto source = findUnchangedPresetFile (processor, files);
    if (! processor.saveAsDefault (source))
        return PresetReport::error ("Could not save the default to " + getDefaultPresetFile().getFullPathName());

    const auto name = source.existsAsFile() ? source.getFileNameWithoutExtension() : juce::String ("Default");
    return PresetReport::notice ("\"" + name + "\" is the default: new instances start here");
}
} // namespace quorvel
