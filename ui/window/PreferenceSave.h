#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{

/** The error toast's text for a settings file that could not be saved. */
juce::String preferencesSaveError (const juce::File& settingsFile);

/** Stores key = value in the user settings and saves them, unless the key (read with defaultValue)
    already holds value. Returns the error toast's text when the save failed, else empty. */
juce::String storePreference (const juce::String& key, const juce::var& value, const juce::var& defaultValue);

} // namespace quorvel::ui
