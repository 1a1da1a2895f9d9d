#pragma once

#include "ui/controls/DragSlider.h"
#include "ui/look/HoverAnimator.h"

namespace quorvel::ui
{

/** Raises a 0-to-1 reveal while a slider's value is being changed and lowers it 700 ms after the last
    change (never while a drag is held); the owner cross-fades its caption to the value text by it. */
class AdjustReveal : public juce::Timer
{
public:
    /** Installs itself as the slider's onAdjust; owner is repainted while the reveal moves. */
    AdjustReveal (juce::Component& owner, DragSlider& slider);
    ~AdjustReveal() override;

    /** 0 hidden, 1 shown. */
    float value() const noexcept { return reveal.value; }

    /** How long the value stays after the last change. */
    static constexpr double holdMs = 700.0;

    /** The 50 ms check: hides the value once it has been held long enough. */
    void timerCallback() override;

    HoverAnimator reveal;

private:
    DragSlider& slider;
    double lastChangeMs = 0.0;
};

} // namespace quorvel::ui
