/*
 * Ties a rotary slider, its editable value label and the parameter's attachment into one control,
 * and paints the strip that caption and value share. Layout, hit test and painting take their
 * rectangles from layoutKnob with the same size, so what is drawn and what takes a click stay
 * together.
 */
#include "ui/controls/Knob.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/ControlBinding.h"
#include "ui/controls/ControlLayout.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{

Knob::Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& nameIn,
            juce::Colour colour)
    : name (nameIn), label (slider, colour, true),
      attachment (bindControl (*this, tree, parameterId, slider, label, nameIn, colour))
{
}

// endDrag runs while the attachment still exists; the members are destroyed only after this body.
Knob::~Knob() { slider.endDrag(); }

void Knob::setActive (bool active)
{
    slider.getProperties().set (property::inactive, ! active);
    slider.repaint();
}

void Knob::resized()
{
    const auto layout = layoutKnob (getWidth(), getHeight());
    slider.setBounds (layout.dial);
    label.setBounds (layout.label);
}

bool Knob::hitTest (int x, int y)
{
    // Measured in upper case with the caption font, as paint draws it; the two must change
    // together.
    const float captionWidth = makeCaptionFont().getStringWidthFloat (name.toUpperCase());
    return knobTakesClick (layoutKnob (getWidth(), getHeight()), getWidth(), captionWidth, { x, y });
}

void Knob::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    // While the label is open the value is not painted. At 0.25 the caption has 75 % of its
    // opacity and the value 25 %.
    const float a = label.isVisible() ? 0.0f : adjustReveal.value();
    const auto strip = layoutKnob (getWidth(), getHeight()).strip.toFloat();

    g.setFont (makeCaptionFont());
    drawShadowedText (g, name.toUpperCase(), strip, juce::Justification::centred, pal.textSecondary.withMultipliedAlpha (1.0f - a));

    if (a > 0.0f)
    {
        g.setFont (makeFont (11.0f, 0, 0.0f));
        g.setColour (pal.textSecondary.interpolatedWith (pal.textPrimary, 0.5f).withMultipliedAlpha (a));
        g.drawText (slider.getTextFromValue (slider.getValue()), strip, juce::Justification::centred, true);
    }
}

} // namespace quorvel::ui
