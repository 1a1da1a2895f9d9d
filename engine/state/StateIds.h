#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quorvel::stateIds
{
// Names of the state tree's root properties, children and their properties, as stored in host
// projects and preset files.
inline const juce::Identifier moduleOrder ("moduleOrder");
inline const juce::Identifier eqQScale ("eqQScale");
inline const juce::Identifier uiScale ("uiScale");
inline const juce::Identifier presetName ("presetName");
inline const juce::Identifier selectedModule ("selectedModule");
inline const juce::Identifier defaultSource ("defaultSource");
inline const juce::Identifier param ("PARAM");
inline const juce::Identifier abSlots ("ABSlots");
inline const juce::Identifier id ("id");
inline const juce::Identifier value ("value");
} // namespace quorvel::stateIds
