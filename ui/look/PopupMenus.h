#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** Shows a menu asynchronously with the look and feel of the options' target component. Unless
    topLevel is set, the menu opens inside the nearest ancestor of the target marked "popupHost"; the
    main menu sets topLevel to get a window of its own. onResult receives the chosen item's id, or 0
    when the menu was dismissed, on the message thread after the menu closes. */
void showPopupMenu (juce::PopupMenu& menu, juce::PopupMenu::Options options,
                    std::function<void (int)> onResult, bool topLevel = false);

/** The options showPopupMenu shows a menu with: inside the nearest "popupHost" unless topLevel, and
    shifted so that the card drawn 10 px inside the menu window lines up with the target's left edge,
    4 px below it. Options without a target, or without a host when not topLevel, stay unchanged. */
juce::PopupMenu::Options placePopupMenu (const juce::PopupMenu::Options& options, bool topLevel);

/** Closes the popup-menu windows of their own that draw with lookAndFeel (a menu and its open
    submenus), each reporting 0, and leaves every other menu of the process open. */
void dismissMenusDrawnWith (const juce::LookAndFeel& lookAndFeel);

} // namespace quorvel::ui
