/*
 * Writes one preference to the user settings and reports a failed save as text.
 */
#include "ui/window/PreferenceSave.h"

#include "engine/state/UserSettings.h"

namespace quorvel::ui
{

juce::String preferencesSaveError (const juce::File& settingsFile)
{
    return "Could not save preferences to " + settingsFile.getFullPathName();
}

juce::String storePreference (const juce::String& key, const juce::var& value, const juce::var& defaultValue)
{
    auto settings = openUserSettings();
    // Both sides are compared as text. A missing key reads as defaultValue, so storing the default
    // writes nothing.
    if (settings->getValue (key, defaultValue.toString()) == value.toString())
        return {};
    settings->setValue (key, value);
    return settings->save() ? juce::String() : preferencesSaveError (settings->getFile());
}

} // namespace quorvel::ui
