/*
 * Cuts the panel up from the bottom: three buttons first, then the faders share the height that is
 * left.
 */
#include "ui/window/IoPanelLayout.h"

namespace quorvel::ui
{

IoPanelLayout layoutIoPanel (int w, int h) noexcept
{
    constexpr int buttonH = 24, buttonGap = 4, faderGap = 12;
    auto work = juce::Rectangle<int> (0, 0, w, h).reduced (8, 12);

    IoPanelLayout l;
    l.autoGain = work.removeFromBottom (buttonH);
    work.removeFromBottom (buttonGap);
    l.link = work.removeFromBottom (buttonH);
    work.removeFromBottom (buttonGap);
    l.delta = work.removeFromBottom (buttonH);
    work.removeFromBottom (faderGap);

    // The 24 is two margins of 8 and a gap of 8: w = 116 gives faders 46 wide, at 8 and 62.
    const int faderW = (w - 24) / 2;
    l.inFader = work.withWidth (faderW);
    l.outFader = work.withLeft (work.getRight() - faderW);
    return l;
}

} // namespace quorvel::ui
