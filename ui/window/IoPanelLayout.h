#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** Where the input/output panel puts its children, in the panel's own pixels. */
struct IoPanelLayout
{
    juce::Rectangle<int> inFader, outFader, delta, link, autoGain;
};

/** The panel's children for a panel of w x h: the three buttons stacked from the bottom, the two
    faders side by side above them. */
IoPanelLayout layoutIoPanel (int w, int h) noexcept;

} // namespace quorvel::ui
