#include "ui/look/PopupMenus.h"

#include "ui/look/ComponentProperties.h"

namespace quorvel::ui
{
namespace
{
juce::Component* findPopupHost (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (property::isSet (*c, property::popupHost))
            return c;
    return nullptr;
}

// The menu's card is drawn 10 px inside its window.
juce::PopupMenu::Options alignCard (const juce::PopupMenu::Options& options, float scale)
{
    const int m = juce::roundToInt (10.0f * scale);
    return options.withTargetScreenArea (options.getTargetScreenArea().translated (-m, -m + 4));
}
} // namespace

juce::PopupMenu::Options placePopupMenu (const juce::PopupMenu::Options& options, bool topLevel)
{
    auto* target = options.getTargetComponent();
    if (target == nullptr)
        return options;

    if (topLevel)
        return alignCard (options, juce::Component::getApproximateScaleFactorForComponent (target));

    if (auto* host = findPopupHost (target))
    {
        const auto t = host->getTransform();
        const float scale = (std::abs (t.mat00) + std::abs (t.mat11)) / 2.0f;
        return alignCard (options, scale).withParentComponent (host);
    }

    return options;
}

void showPopupMenu (juce::PopupMenu& menu, juce::PopupMenu::Options options,
                    std::function<void (int)> onResult, bool topLevel)
{
    if (auto* target = options.getTargetComponent())
        menu.setLookAndFeel (&target->getLookAndFeel());

    const auto placed = placePopupMenu (options, topLevel);
    if (onResult)
        menu.showMenuAsync (placed, std::move (onResult));
    else
        menu.showMenuAsync (placed);
}

void dismissMenusDrawnWith (const juce::LookAndFeel& lookAndFeel)
{
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); property::isSet (*c, property::menuWindowMark) && &c->getLookAndFeel() == &lookAndFeel)
            windows.add (c);

    // The framework's own dismissal closes every menu of the process, other editors' too. The modal
    // state of a menu's top window ends here; the framework then deletes it with its submenus.
    for (auto* w : windows)
    {
        w->setLookAndFeel (nullptr);
        w->setVisible (false);
        w->exitModalState (0);
    }
}

} // namespace quorvel::ui
