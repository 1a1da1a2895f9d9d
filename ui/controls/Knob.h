#pragma once

#include "ui/controls/AdjustReveal.h"
#include "ui/controls/DragSlider.h"
#include "ui/controls/ValueLabel.h"

namespace quorvel::ui
{

/** A rotary control of at most 66 px over a 16 px caption strip whose caption cross-fades to the
    value text while the value is being changed. */
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& name,
          juce::Colour colour);
    ~Knob() override;

    /** Draws the value marks in the inactive colour while false. */
    void setActive (bool active);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;

    const juce::String name;
    DragSlider slider { juce::Slider::RotaryHorizontalVerticalDrag };
    ValueLabel label;
    AdjustReveal adjustReveal { *this, slider };

private:
    // Last, so that it is released first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace quorvel::ui
