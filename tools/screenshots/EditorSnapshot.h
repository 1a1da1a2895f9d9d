#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace screenshots
{
struct Snapshot
{
    juce::Image image;
    /** The median time of one paint of the whole component, in milliseconds. */
    double paintMs = 0.0;
};

/** The whole component painted into an image three times; the last image and the median time. */
Snapshot paintTimed (juce::Component& component);

/** The popup-menu windows that are open on the desktop. */
juce::Array<juce::Component*> openMenuWindows();

/** The image of window with every open popup-menu window painted over it where it lies on the
    screen, relative to the window. */
juce::Image withOpenMenus (const juce::Image& windowImage, juce::Component& window);
} // namespace screenshots
