#pragma once

#include "ui/controls/DragSlider.h"
#include "ui/controls/ValueLabel.h"

namespace quorvel::ui
{

/** A compact numeric field that shows a prefix and the value text, changed by dragging up and down or
    by typing. */
class ValueField : public juce::Component
{
public:
    ValueField (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& name,
                const juce::String& prefix, juce::Colour colour);
    ~ValueField() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String prefix;
    DragSlider slider { juce::Slider::LinearVertical };
    ValueLabel label;

private:
    // Last, so that it is released first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueField)
};

} // namespace quorvel::ui
