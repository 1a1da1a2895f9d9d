/*
 * Puts an editable label and an up-down slider on the same parameter and paints the number itself.
 * Slider and attachment carry the value; paint reads it back from the slider as text.
 */
#include "ui/controls/ValueField.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/ControlBinding.h"
#include "ui/controls/ControlLayout.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{

ValueField::ValueField (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                        const juce::String& name, const juce::String& prefixIn, juce::Colour colour)
    : prefix (prefixIn), label (slider, colour, true),
      attachment (bindControl (*this, tree, parameterId, slider, label, name, colour))
{
    slider.getProperties().set (property::valueField, true);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

ValueField::~ValueField() { slider.endDrag(); }

void ValueField::resized()
{
    slider.setBounds (getLocalBounds());
    label.setBounds (valueFieldLabelBounds (getWidth(), getHeight()));
}

void ValueField::paint (juce::Graphics& g)
{
    // The open label takes over the field, so number and highlight are left out beneath it.
    if (label.isVisible())
        return;

    const auto& pal = palette();
    if (slider.isMouseOverOrDragging())
    {
        g.setColour (pal.fieldText.withAlpha (slider.isMouseButtonDown() ? 0.1f : 0.06f));
        // Below a height of 4 the clamp gives an empty rectangle instead of a negative one.
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 2.0f, (float) getWidth(), (float) juce::jmax (getHeight() - 4, 0)), 4.0f);
    }

    g.setColour (isEnabled() ? pal.fieldText : pal.fieldTextFaint);
    g.setFont (makeFont (11.0f, 0, 0.0f));
    // The prefix is added only in painting; the label's editor opens on the slider's text alone,
    // so a typed value is read without it.
    g.drawText (prefix + slider.getTextFromValue (slider.getValue()), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace quorvel::ui
