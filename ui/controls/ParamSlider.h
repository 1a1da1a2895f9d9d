#pragma once

#include "ui/controls/AdjustReveal.h"
#include "ui/controls/DragSlider.h"
#include "ui/controls/ValueLabel.h"

namespace quorvel::ui
{

/** A horizontal bar under a caption row: the name, or two end texts with the name between them. While
    the value is being changed its text fades in over the caption row. */
class ParamSlider : public juce::Component
{
public:
    ParamSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& name,
                 juce::Colour colour, bool bipolar, const juce::String& leftText, const juce::String& rightText);
    ~ParamSlider() override;

    /** Draws the value marks and the revealed value in their inactive colours while false. */
    void setActive (bool active);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;

    const juce::String name, leftText, rightText;
    DragSlider slider { juce::Slider::LinearBar };
    ValueLabel label;
    AdjustReveal adjustReveal { *this, slider };

private:
    bool active = true;
    // Last, so that it is released first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSlider)
};

} // namespace quorvel::ui
