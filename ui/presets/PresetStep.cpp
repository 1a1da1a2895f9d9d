#include "ui/presets/PresetStep.h"

namespace quorvel::ui
{
int stepTarget (const juce::StringArray& names, const juce::String& current, int delta)
{
    const int count = names.size();
    if (count == 0)
        return -1;

    int index = -1;
    for (int i = count; --i >= 0;)
        if (names[i] == current)
        {
            index = i;
            break;
        }

    if (index < 0)
        return delta < 1 ? count - 1 : 0;
    // Reduced first, so that any delta wraps into the list.
    return ((index + delta % count) + count) % count;
}
} // namespace quorvel::ui
