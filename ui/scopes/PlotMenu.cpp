/*
 * Opens a plot's popup menu beside an area of its owner and hands the choice to a callback,
 * provided the owner outlives the menu.
 */
#include "ui/scopes/PlotMenu.h"

#include "ui/look/PopupMenus.h"

namespace quorvel::ui
{

void showPlotMenu (juce::PopupMenu& menu, juce::Component& owner, juce::Rectangle<float> area,
                   std::function<void (int)> onResult)
{
    const auto screenArea = owner.localAreaToGlobal (area.toNearestInt());
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);

    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&owner).withTargetScreenArea (screenArea),
                   [safeOwner, onResult = std::move (onResult)] (int result)
                   {
                       // JUCE reports 0 for a dismissed menu, so items need positive ids to reach
                       // the callback.
                       if (safeOwner != nullptr && result > 0)
                           onResult (result);
                   });
}

} // namespace quorvel::ui
