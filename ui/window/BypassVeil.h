#pragma once

#include "ui/look/HoverAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** A translucent cover over the module scene and the rack with the word "BYPASSED", shown while the
    plug-in is bypassed. Takes no mouse clicks, so the controls under it keep working. */
class BypassVeil : public juce::Component
{
public:
    BypassVeil();
    ~BypassVeil() override;

    /** Fades towards on while showing; off screen the fade jumps there. */
    void setBypassed (bool on);

    /** The module scene's and the rack's bounds, in the veil's coordinates. */
    juce::Rectangle<float> sceneArea, rackArea;
    /** The veil's opacity, 0 to 1, over 0.22 s. */
    HoverAnimator fade { *this, 0.22 };

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassVeil)
};

} // namespace quorvel::ui
