/*
 * Draws a line of text that brightens under the mouse and runs the action last stored by show when
 * the mouse is released over it.
 */
#include "ui/window/UpdateLink.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
UpdateLink::UpdateLink()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

UpdateLink::~UpdateLink() = default;

bool UpdateLink::show (const juce::String& newText, const juce::String& tooltip, std::function<void()> action, bool visible)
{
    // Text and visibility alone decide; tooltip and action are taken over together with a change
    // in either.
    if (newText == text && visible == isVisible())
        return false;
    text = newText;
    setTooltip (tooltip);
    onClick = std::move (action);
    setVisible (visible);
    repaint();
    return true;
}

// Needed because paint picks its colour from isMouseOver.
void UpdateLink::mouseEnter (const juce::MouseEvent&) { repaint(); }

void UpdateLink::mouseExit (const juce::MouseEvent&) { repaint(); }

void UpdateLink::mouseUp (const juce::MouseEvent& e)
{
    // Dragging off the link before releasing cancels the click.
    if (onClick && getLocalBounds().contains (e.getPosition()))
        onClick();
}

void UpdateLink::paint (juce::Graphics& g)
{
    g.setFont (makeFont (9.5f, 1, 0.14f));
    drawShadowedText (g, text, getLocalBounds().toFloat(), juce::Justification::centred,
                      isMouseOver() ? palette().textPrimary : palette().textSecondary);
}
} // namespace quorvel::ui
