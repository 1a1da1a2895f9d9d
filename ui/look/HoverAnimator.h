#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel::ui
{

/** Eases a value between 0 and 1 (ease-out cubic) when its owner switches the target, repainting the
    owner on every display refresh while it moves. A member of its owner; message thread only. */
class HoverAnimator
{
public:
    /** durationSeconds is the time of a rise to 1; a fall takes 0.65 of it. */
    HoverAnimator (juce::Component& owner, double durationSeconds);
    ~HoverAnimator() = default;

    /** Starts a move towards 1 (on) or 0; a repeated target leaves a running move undisturbed. */
    void setTarget (bool on);

    /** One display-refresh step: advances the value by the clock and repaints the owner while it moves. */
    void refresh();

    /** Time of a rise to 1, in seconds. */
    double duration;

    /** The current amount, 0..1, read when the owner paints. Owners may write value, target and from
        together to jump without animating. */
    float value = 0.0f;
    float target = 0.0f;
    float from = 0.0f;

private:
    juce::Component& owner;
    double currentDuration = 0.0;
    double startSeconds = 0.0;
    // Last, so that it detaches before the members its callback reads are gone.
    std::unique_ptr<juce::VBlankAttachment> vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverAnimator)
};

} // namespace quorvel::ui
