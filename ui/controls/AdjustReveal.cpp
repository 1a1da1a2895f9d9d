/*
 * Each slider change stamps the time and restarts a 50 ms timer, which stops itself once the value
 * is hidden.
 */
#include "ui/controls/AdjustReveal.h"

#include "ui/look/Clock.h"

namespace quorvel::ui
{

AdjustReveal::AdjustReveal (juce::Component& owner, DragSlider& s) : reveal (owner, 0.12), slider (s)
{
    slider.onAdjust = [this]
    {
        lastChangeMs = clockSeconds() * 1000.0;
        reveal.setTarget (true);
        startTimer (50);
    };
}

AdjustReveal::~AdjustReveal()
{
    stopTimer();
    // The callback captures this, so it must not outlive the object.
    slider.onAdjust = nullptr;
}

void AdjustReveal::timerCallback()
{
    if (slider.isDragging() || clockSeconds() * 1000.0 - lastChangeMs < holdMs)
        return;

    reveal.setTarget (false);
    stopTimer();
}

} // namespace quorvel::ui
