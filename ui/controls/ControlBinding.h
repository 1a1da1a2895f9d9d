#pragma once

#include "ui/controls/DragSlider.h"
#include "ui/controls/ValueLabel.h"

#include <memory>

namespace quorvel::ui
{

/** The set-up that the knob, the parameter slider and the value field share: attaches slider to the
    parameter, configures it (title, colour), refreshes label and repaints control on every value
    change, opens label on an edit request and hides it when its editor closes, and adds both to
    control (the label hidden). */
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    bindControl (juce::Component& control, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                 DragSlider& slider, ValueLabel& label, const juce::String& title, juce::Colour colour);

} // namespace quorvel::ui
