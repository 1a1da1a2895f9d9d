/*
 * Builds the main menu from a snapshot of the editor's state, shows it beside its button and turns
 * the chosen id back into a call. Interface sizes and themes share one id space with the plain
 * items, so buildMainMenu adds a base to each value and runMainMenuChoice subtracts it again. The
 * chosen id reaches runMainMenuChoice through the callback that showMainMenu passes along,
 * together with the actions and a pointer that tells whether the button still exists.
 */
#include "ui/window/MainMenu.h"

#include "ui/look/Fonts.h"
#include "ui/update/MakerSite.h"
#include "ui/look/Palette.h"
#include "ui/look/PopupMenus.h"

namespace quorvel::ui
{
namespace
{
constexpr int sizes[] = { 50, 75, 100, 125, 150 };

void run (const std::function<void()>& f)
{
    // Calling an empty std::function throws, so an action that was not set is skipped.
    if (f)
        f();
}
} // namespace

juce::String manualAddress()
{
    static const juce::String address = juce::String (makerSiteOrigin) + "/plugins/quorvel/Quorvel-Manual.pdf";
    return address;
}

juce::PopupMenu buildMainMenu (const MainMenuState& state)
{
    juce::PopupMenu menu;
    if (state.updateVersion.isNotEmpty())
    {
        menu.addItem (mainMenuId::update, "Update to " + state.updateVersion + "...");
        menu.addSeparator();
    }
    menu.addItem (mainMenuId::hints, "Show hints", true, state.hintsOn);

    juce::PopupMenu sizeMenu;
    // The ids run from 150 to 250 for these sizes. A size of 200 % or more would reach themeBase
    // and be taken for a theme.
    for (int p : sizes)
        sizeMenu.addItem (mainMenuId::sizeBase + p, juce::String (p) + " %", true, p == state.uiScale);
    menu.addSubMenu ("Interface size", sizeMenu);

    juce::PopupMenu themeMenu;
    for (int t : { 0, 1 })
        themeMenu.addItem (mainMenuId::themeBase + t, themeName (t), true, t == state.theme);
    menu.addSubMenu ("Theme", themeMenu);

    menu.addSeparator();
    menu.addItem (mainMenuId::manual, "User manual", state.manualAddress.isNotEmpty());
    menu.addItem (mainMenuId::about, "About");
    return menu;
}

int mainMenuWidth()
{
    const auto font = makeFont (12.5f, 0, 0.0f);
    int widest = 0;
    // These labels repeat those in buildMainMenu: a renamed item must be changed in both places,
    // or the card's width is computed from the old text.
    for (const char* label : { "Show hints", "Interface size", "Theme", "User manual", "About" })
        widest = juce::jmax (widest, juce::roundToInt (font.getStringWidthFloat (label)));
    // An item asks for its label + 68, the window adds its two 14 px borders, the card lies 10 px inside.
    return widest + 68 + 2 * 14 - 2 * 10;
}

void runMainMenuChoice (int id, const MainMenuActions& actions, juce::Component::SafePointer<juce::Component> alive)
{
    // The actions may capture the button's owner, so nothing runs once the button is gone.
    if (alive == nullptr)
        return;
    if (id == mainMenuId::hints)
        run (actions.toggleHints);
    else if (id == mainMenuId::manual)
        run (actions.openManual);
    else if (id == mainMenuId::about)
        run (actions.showAbout);
    else if (id == mainMenuId::update)
        run (actions.showUpdate);
    else if (id >= mainMenuId::sizeBase && id < mainMenuId::themeBase)
    {
        // Id 225 gives 125 percent here, and id 301 gives theme 1 in the next branch.
        if (actions.setInterfaceSize)
            actions.setInterfaceSize (id - mainMenuId::sizeBase);
    }
    else if (id >= mainMenuId::themeBase && actions.applyTheme)
    {
        // The theme rebuilds the panels, so it must not run inside the menu's own callback.
        juce::MessageManager::callAsync ([alive, apply = actions.applyTheme, theme = id - mainMenuId::themeBase]
        {
            if (alive != nullptr)
                apply (theme);
        });
    }
}

void showMainMenu (juce::Component& menuButton, const MainMenuState& state, MainMenuActions actions)
{
    auto menu = buildMainMenu (state);
    const auto area = menuButton.localAreaToGlobal (menuButton.getLocalBounds());
    // The width is in the menu's own pixels while the target area is in screen coordinates, hence
    // the scale. Starting the area m to the left of the button's right edge lines up both right
    // edges.
    const int m = juce::roundToInt ((float) mainMenuWidth() * juce::Component::getApproximateScaleFactorForComponent (&menuButton));
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withTargetScreenArea ({ area.getRight() - m, area.getY(), juce::jmax (m, 0), area.getHeight() });
    showPopupMenu (menu, options,
                   [alive = juce::Component::SafePointer<juce::Component> (&menuButton), actions = std::move (actions)] (int id)
                   { runMainMenuChoice (id, actions, alive); },
                   true);
}

} // namespace quorvel::ui
