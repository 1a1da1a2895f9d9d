#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::ui
{
/** The index of the preset an arrow loads: from the last of names equal to current (letter case
    counts), delta steps on, wrapping at both ends; from no match, the last name for delta < 1 and the
    first otherwise. -1 when names is empty. */
int stepTarget (const juce::StringArray& names, const juce::String& current, int delta);
} // namespace quorvel::ui
