/*
 * Connects one slider and its hidden value label to a parameter, and returns the attachment, which
 * the caller must keep for as long as the slider is to follow the parameter.
 */
#include "ui/controls/ControlBinding.h"

#include "ui/look/Fonts.h"

namespace quorvel::ui
{

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    bindControl (juce::Component& control, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                 DragSlider& slider, ValueLabel& label, const juce::String& title, juce::Colour colour)
{
    // The attachment sets a range and a reset value of its own, so configureSlider, which replaces
    // the reset value, has to come after it.
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);
    configureSlider (tree, parameterId, slider, title, colour);

    slider.onValueChange = [&control, &label]
    {
        label.refresh();
        control.repaint();
    };
    slider.onEditRequest = [&label]
    {
        label.setVisible (true);
        label.showEditor();
    };
    label.onEditorHide = [&control, &label]
    {
        label.setVisible (false);
        control.repaint();
    };

    control.addAndMakeVisible (slider);
    label.setFont (makeFont (11.0f, 0, 0.0f));
    label.setJustificationType (juce::Justification::centred);
    control.addChildComponent (label);
    // The attachment gave the slider its value before onValueChange was set, so the label needs
    // this first refresh.
    label.refresh();
    return attachment;
}

} // namespace quorvel::ui
