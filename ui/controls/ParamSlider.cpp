/*
 * Ties a bar slider, its editable label and the parameter's attachment into one control with a
 * text row on top. The slider covers the whole component, so painting is split: paint draws name
 * and end texts beneath the children, and paintOverChildren lays the changing value over them.
 * Both read the same reveal value, so the name fades out as the value fades in.
 */
#include "ui/controls/ParamSlider.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/ControlBinding.h"
#include "ui/controls/ControlLayout.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{

// An empty name is replaced for the binding by the end texts, "Dry" and "Wet" giving "Dry / Wet";
// the name member stays empty, so nothing is painted between them.
ParamSlider::ParamSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                          const juce::String& nameIn, juce::Colour colour, bool bipolar, const juce::String& left,
                          const juce::String& right)
    : name (nameIn), leftText (left), rightText (right), label (slider, colour, false),
      attachment (bindControl (*this, tree, parameterId, slider, label,
                               nameIn.isNotEmpty() ? nameIn : left + " / " + right, colour))
{
    slider.getProperties().set (property::bipolar, bipolar);
}

ParamSlider::~ParamSlider() { slider.endDrag(); }

void ParamSlider::setActive (bool isActive)
{
    slider.getProperties().set (property::inactive, ! isActive);
    slider.repaint();
    // paintOverChildren reads this flag, so the component needs its own repaint besides the
    // slider's.
    active = isActive;
    repaint();
}

void ParamSlider::resized()
{
    slider.setBounds (getLocalBounds());
    label.setBounds (paramSliderLabelBounds (getWidth(), getHeight()));
}

bool ParamSlider::hitTest (int x, int y)
{
    const float nameWidth = makeCaptionFont().getStringWidthFloat (name.toUpperCase());
    return paramSliderTakesClick (getWidth(), getHeight(), leftText.isNotEmpty(), nameWidth, { x, y });
}

void ParamSlider::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const float r = adjustReveal.value();
    const juce::Rectangle<float> row (0.0f, 0.0f, (float) getWidth(), (float) juce::jmin (getHeight(), 16));
    g.setFont (makeCaptionFont());

    // The end texts keep full strength and only the middle name gives way: a reveal of 0.25 leaves
    // it 75 % of its opacity.
    if (leftText.isNotEmpty())
    {
        drawShadowedText (g, leftText.toUpperCase(), row, juce::Justification::centredLeft, pal.textSecondary);
        drawShadowedText (g, rightText.toUpperCase(), row, juce::Justification::centredRight, pal.textSecondary);
        if (name.isNotEmpty() && 1.0f - r > 0.0f)
        {
            g.setColour (pal.textDim.withMultipliedAlpha (1.0f - r));
            g.drawText (name.toUpperCase(), row, juce::Justification::centred, true);
        }
        return;
    }

    // An open label counts as fully revealed, which removes the name at once instead of leaving it
    // behind the typed text.
    const float d = label.isVisible() ? 1.0f : r;
    if (d < 1.0f)
        drawShadowedText (g, name.toUpperCase(), row, juce::Justification::centredLeft, pal.textSecondary.withMultipliedAlpha (1.0f - d));
}

void ParamSlider::paintOverChildren (juce::Graphics& g)
{
    const float r = adjustReveal.value();
    if (r <= 0.0f || label.isVisible())
        return;

    const auto& pal = palette();
    const auto colour = active ? pal.textSecondary.interpolatedWith (pal.textPrimary, 0.5f) : pal.textSecondary;
    g.setColour (colour.withMultipliedAlpha (r));
    g.setFont (makeFont (11.0f, 0, 0.0f));

    // This is the label's stored text, not the slider's value, so it is only as fresh as the
    // label's last refresh.
    const auto text = label.getText();
    if (leftText.isNotEmpty())
        g.drawText (valueNumberText (text), juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 14)),
                    juce::Justification::centred, true);
    else
        g.drawText (text, juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 16)),
                    juce::Justification::centredLeft, true);
}

} // namespace quorvel::ui
