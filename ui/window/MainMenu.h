#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** Result codes of the main menu. Interface sizes are sizeBase + percent, themes themeBase + index. */
namespace mainMenuId
{
inline constexpr int hints = 1, manual = 2, about = 3, update = 4, sizeBase = 100, themeBase = 300;
}

/** What the main menu shows: it is rebuilt from this at every opening. */
struct MainMenuState
{
    /** The kept update's version; empty while no valid update is kept. */
    juce::String updateVersion;
    bool hintsOn = true;
    /** The state's interface size in percent; a size outside the menu ticks nothing. */
    int uiScale = 100;
    /** 0 Graphite, 1 Chalk. */
    int theme = 0;
    /** Where the manual is; the item is disabled while it is empty. */
    juce::String manualAddress;
};

/** What the main menu's items do, each on the message thread after the menu has closed. */
struct MainMenuActions
{
    std::function<void()> toggleHints, openManual, showAbout, showUpdate;
    std::function<void (int percent)> setInterfaceSize;
    /** Runs from a later message, never from inside the menu's own callback. */
    std::function<void (int theme)> applyTheme;
};

/** The maker's site followed by the manual's path. */
juce::String manualAddress();

/** The menu: the update offer and a separator while an update is kept, "Show hints", the "Interface
    size" and "Theme" submenus, a separator, "User manual" and "About". */
juce::PopupMenu buildMainMenu (const MainMenuState& state);

/** The width of the menu's card: its widest top-level label in the popup font, plus 76. */
int mainMenuWidth();

/** Runs the action of a chosen id; 0 (dismissed) and unknown ids do nothing. A theme is posted as a
    message, which is dropped when alive no longer holds its component by then. */
void runMainMenuChoice (int id, const MainMenuActions& actions, juce::Component::SafePointer<juce::Component> alive);

/** Shows the menu below menuButton in a window of its own, its right edge on the button's right
    edge, and runs the chosen item while menuButton (owned by the editor) still exists. */
void showMainMenu (juce::Component& menuButton, const MainMenuState& state, MainMenuActions actions);

} // namespace quorvel::ui
