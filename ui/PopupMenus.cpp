/*
 * Opens popup menus asynchronously and places them by their target component. A menu with a target
 * takes that component's look and feel, then opens either as a top-level window or inside the
 * nearest ancestor marked as popup host. Both of those paths shift the target area by the scale in
 * force there; without a target or a host the options are used as given.
 */
#include "ui/PopupMenus.h"

#include "ui/ComponentProperties.h"

namespace quorvel::ui
{
namespace
{
void show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
{
    if (onResult)
        menu.showMenuAsync (options, std::move (onResult));
    else
        menu.showMenuAsync (options);
}

juce::Component* findPopupHost (juce::Component* c)
{
    // The search starts at c itself, so a target that is marked as host is its own host.
    for (; c != nullptr; c = c->getParentComponent())
        if (property::isSet (*c, property::popupHost))
            return c;
    return nullptr;
}

// The menu's card is drawn 10 px inside its window: move the window so that the card lines up with
// the target's left edge and sits 4 px below it.
juce::PopupMenu::Options alignCard (const juce::PopupMenu::Options& options, float scale)
{
    // At scale 1.5, m is 15 and the area moves by (-15, -11); the 4 px gap is not scaled.
    const int m = juce::roundToInt (10.0f * scale);
    return options.withTargetScreenArea (options.getTargetScreenArea().translated (-m, -m + 4));
}
} // namespace

void showPopupMenu (juce::PopupMenu& menu, juce::PopupMenu::Options options,
                    std::function<void (int)> onResult, bool topLevel)
{
    auto* target = options.getTargetComponent();
    if (target == nullptr)
    {
        show (menu, options, std::move (onResult));
        return;
    }

    menu.setLookAndFeel (&target->getLookAndFeel());

    if (topLevel)
    {
        const float scale = juce::Component::getApproximateScaleFactorForComponent (target);
        show (menu, alignCard (options, scale), std::move (onResult));
        return;
    }

    if (auto* host = findPopupHost (target))
    {
        // The host's own transform gives the scale: a plain 1.25 zoom has 1.25 in both diagonal
        // terms, and so 1.25 as their mean.
        const auto t = host->getTransform();
        const float scale = (std::abs (t.mat00) + std::abs (t.mat11)) / 2.0f;
        show (menu, alignCard (options, scale).withParentComponent (host), std::move (onResult));
        return;
    }

    show (menu, options, std::move (onResult));
}

} // namespace quorvel::ui
