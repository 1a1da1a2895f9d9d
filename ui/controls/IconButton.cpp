/*
 * Draws icon buttons from strokes and a link from text, centred in the component's current size. A
 * change of button state only gives the hover fade a new target; painting reads the fade's value
 * together with the toggle state and picks colour, chip and shape from them. The pencil's path and
 * the curved stroke are built on first use and shared between buttons.
 */
#include "ui/controls/IconButton.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
constexpr float iconStroke = 1.2f;

const juce::Path& pencilPath()
{
    // Drawn on a 24 x 24 grid; made once per process.
    static const juce::Path path = juce::Drawable::parseSVGPath (
        "M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622"
        "l4.353-1.32a2 2 0 0 0 .83-.497z M15 5l4 4");
    return path;
}

const juce::PathStrokeType& strokeType()
{
    static const juce::PathStrokeType stroke (iconStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    return stroke;
}
} // namespace

IconButton::IconButton (const juce::String& name, int iconIdIn, juce::Colour onColourIn)
    : juce::Button (name), iconId (iconIdIn), onColour (onColourIn), hover (*this, 0.12)
{
    setClickingTogglesState (true);
    // Tab reaches a button; a click must not leave Return and Space on it.
    setMouseClickGrabsKeyboardFocus (false);
}

IconButton::~IconButton() = default;

void IconButton::buttonStateChanged()
{
    const auto state = getState();
    // A held button counts as hovered, so pressing it does not start the fade out.
    hover.setTarget (state == juce::Button::buttonOver || state == juce::Button::buttonDown);
}

void IconButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    // Corner and centre of a 12 px box in the middle of the button: a width of 24 gives left 6 and
    // cx 12.
    const float left = w / 2.0f - 6.0f, top = h / 2.0f - 6.0f;
    const float cx = left + 6.0f, cy = top + 6.0f;
    const bool on = getToggleState();

    // The on colour takes no part in the hover fade; only the idle pairs blend.
    juce::Colour colour;
    if (on)
        colour = keepColour ? onColour : displayColourFor (*this, onColour);
    else if (chipStyle)
        colour = pal.fieldTextMuted.interpolatedWith (pal.fieldText, hover.value);
    else
        colour = pal.textSecondary.interpolatedWith (pal.textPrimary, hover.value);

    if (chipStyle && on)
        drawChip (g, { 1.0f, 1.0f, w - 2.0f, h - 2.0f });

    g.setColour (colour);
    switch (iconId)
    {
        case power:
        {
            juce::Path ring;
            // Angles run clockwise from the top, so stopping 0.75 rad short on either side leaves
            // a 1.5 rad gap there for the upright line.
            ring.addCentredArc (cx, cy, 6.0f, 6.0f, 0.0f, 0.75f, juce::MathConstants<float>::twoPi - 0.75f, true);
            g.strokePath (ring, strokeType());
            g.drawLine (cx, cy - 6.5f, cx, cy - 0.9f, iconStroke);
            break;
        }
        case menu:
            for (const float f : { 0.15f, 0.5f, 0.85f })
                g.drawLine (left, top + 12.0f * f, left + 14.0f, top + 12.0f * f, iconStroke);
            break;

        case ioPanel:
        {
            g.drawRoundedRectangle (left + 0.5f, top + 0.5f, 11.0f, 11.0f, 2.0f, iconStroke);
            // The chevron points left while the panel is open.
            const float s = on ? 1.2f : -1.2f;
            juce::Path chevron;
            chevron.startNewSubPath (cx + s, cy - 2.4f);
            chevron.lineTo (cx - s, cy);
            chevron.lineTo (cx + s, cy + 2.4f);
            g.strokePath (chevron, strokeType());
            break;
        }
        case pencil:
            // The 24-unit grid scaled by 0.6 spans 14.4 px, 2.4 more than the box, so a shift of
            // 1.2 keeps it centred. The transform acts on the path before it is stroked, so the
            // line keeps its full width.
            g.strokePath (pencilPath(), strokeType(),
                          juce::AffineTransform::scale (0.6f).translated (left - 1.2f, top - 1.2f));
            break;

        default:
            break;
    }
}

PowerButton::PowerButton (const juce::String& name, juce::Colour onColourIn)
    : IconButton (name, power, onColourIn)
{
}

void TextLink::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& pal = palette();
    const auto font = makeTextFont();
    const bool enabled = isEnabled();

    g.setFont (font);
    g.setColour (! enabled ? pal.textDim : (highlighted || down) ? pal.textPrimary : pal.textSecondary);
    g.drawText (getButtonText(), getLocalBounds().toFloat(), juce::Justification::centred, true);

    if (highlighted && enabled)
    {
        // The underline is as long as the text and centred like it: 50 px of text in a width of 80
        // starts at x 15.
        const float t = font.getStringWidthFloat (getButtonText());
        g.fillRect (((float) getWidth() - t) / 2.0f, (float) getHeight() - 4.0f, t, 1.0f);
    }
}

} // namespace quorvel::ui
