#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** Shows a plot's settings menu at area (owner's coordinates, rounded) through showPopupMenu;
    onResult receives the chosen id only while owner still exists and an item was chosen. */
void showPlotMenu (juce::PopupMenu& menu, juce::Component& owner, juce::Rectangle<float> area,
                   std::function<void (int)> onResult);

} // namespace quorvel::ui
