/*
 * Takes pictures of a component for the screenshot tool, with a paint time, and adds the open
 * popup menus to them. Menus are separate desktop windows, so a snapshot of the editor alone lacks
 * them; they are found by a mark on the component and drawn over a copy of the picture.
 */
#include "EditorSnapshot.h"

#include "ui/look/ComponentProperties.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace screenshots
{
Snapshot paintTimed (juce::Component& component)
{
    Snapshot shot;
    std::vector<double> times;
    for (int pass = 0; pass < 3; ++pass)
    {
        const auto start = std::chrono::steady_clock::now();
        shot.image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    std::sort (times.begin(), times.end());
    // The middle of the three sorted times, so one slow pass, such as a first one that fills
    // caches, doesn't count.
    shot.paintMs = times[1];
    return shot;
}

juce::Array<juce::Component*> openMenuWindows()
{
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i);
            c->isVisible() && c->getPeer() != nullptr && quorvel::ui::property::isSet (*c, quorvel::ui::property::menuWindowMark))
            windows.add (c);
    return windows;
}

juce::Image withOpenMenus (const juce::Image& windowImage, juce::Component& window)
{
    // A plain juce::Image copy shares its pixels, so drawing menus on it would change the caller's
    // picture.
    auto image = windowImage.createCopy();
    auto* windowPeer = window.getPeer();
    if (windowPeer == nullptr)
        return image;

    // A menu window carries its own desktop scale: its peer's bounds are where it lies in screen pixels.
    juce::Graphics g (image);
    for (auto* menu : openMenuWindows())
    {
        const auto onScreen = menu->getPeer()->getBounds();
        // A menu 200 units wide that covers 300 screen pixels is painted at 1.5.
        const float scale = (float) onScreen.getWidth() / (float) juce::jmax (1, menu->getWidth());
        const auto menuImage = menu->createComponentSnapshot (menu->getLocalBounds(), true, scale);
        g.drawImageAt (menuImage, onScreen.getX() - windowPeer->getBounds().getX(),
                       onScreen.getY() - windowPeer->getBounds().getY());
    }
    return image;
}
} // namespace screenshots
