#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{
/** DRENIK/Quorvel/Default.quorvelpreset in the application-data folder, after renaming a legacy
    Default.fwpreset; an empty File when the system names no application-data folder. */
juce::File getDefaultPresetFile();
} // namespace quorvel
