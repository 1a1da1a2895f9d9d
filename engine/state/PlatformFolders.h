#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** The user's Documents folder (the preset folder's base); an empty File when the system names none. */
juce::File getDocumentsFolder();

/** The user's roaming application-data folder (settings and Default preset; ~/.config on Linux);
    an empty File when the system names none. */
juce::File getApplicationDataFolder();

/** The user's profile folder, where the import dialog opens; an empty File when the system names none. */
juce::File getUserProfileFolder();
} // namespace quorvel
