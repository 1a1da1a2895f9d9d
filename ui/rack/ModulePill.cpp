/*
 * Draws a name with an on/off switch and decides whether a press on the switch is a click or a
 * drag. Until the pointer has moved far enough, events go to juce::Button, which toggles on
 * release; from then on they go to the parent, and the button sees no more of that press. The
 * animation is driven from painting, which compares the toggle state with the one last shown.
 */
#include "ui/rack/ModulePill.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
// A press that moves this far is a drag of the column, not a click of the switch.
constexpr float dragThreshold = 5.0f;
} // namespace

ModulePill::ModulePill (const juce::String& name, juce::Colour colourIn)
    : juce::Button (name), colour (colourIn), hover (*this, 0.12), power (*this, 0.12)
{
    setButtonText (name);
    setClickingTogglesState (true);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ModulePill::~ModulePill() = default;

bool ModulePill::hitTest (int x, int)
{
    // In a pill 100 wide only x from 68 up belongs to the button; presses further left reach the
    // parent directly.
    return x >= getWidth() - switchWidth;
}

void ModulePill::buttonStateChanged()
{
    hover.setTarget (getState() != juce::Button::buttonNormal);
}

void ModulePill::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    // Once set, dragging holds until the release, so moving back to the starting point does not
    // turn the press into a click again. The parent receives no mouseDown for this press, only
    // drags and the final mouseUp, with positions converted to its own coordinates.
    if (! dragging && parent != nullptr && e.position.getDistanceFrom (e.mouseDownPosition) >= dragThreshold)
    {
        dragging = true;
        setState (juce::Button::buttonNormal);
    }

    if (dragging && parent != nullptr)
        parent->mouseDrag (e.getEventRelativeTo (parent));
    else
        juce::Button::mouseDrag (e);
}

void ModulePill::mouseUp (const juce::MouseEvent& e)
{
    // Returning before juce::Button::mouseUp is what leaves the toggle state as it was.
    if (dragging)
    {
        dragging = false;
        setState (juce::Button::buttonNormal);
        if (auto* parent = getParentComponent())
            parent->mouseUp (e.getEventRelativeTo (parent));
        return;
    }
    juce::Button::mouseUp (e);
}

void ModulePill::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float on = getToggleState() ? 1.0f : 0.0f;

    // A negative shownState means nothing has been painted yet; the first paint then jumps to the
    // current state, and only later changes animate.
    if (shownState < 0.0f)
    {
        shownState = on;
        power.value = power.target = power.from = on;
    }
    else if (on != shownState)
    {
        shownState = on;
        power.setTarget (on > 0.5f);
    }

    const auto accent = displayColourFor (*this, colour);
    const float p = power.value;

    const auto track = makeRoundedRect ({ w - 28.0f, h / 2.0f - 6.0f, 20.0f, 12.0f }, 6.0f);
    fillPathWithShadow (g, track, pal.buttonDown);
    g.setColour (pal.outline.interpolatedWith (pal.textSecondary, hover.value));
    g.strokePath (track, juce::PathStrokeType (1.0f));

    // The thumb travels 8 px inside the 20 px track: at width 100 the track spans 72 to 92 and the
    // thumb starts at 74 when off and 82 when on, 2 px from either end.
    const float thumbX = w - 26.0f + 8.0f * p, thumbY = h / 2.0f - 4.0f;
    g.setColour (pal.knobTop.interpolatedWith (accent, p));
    g.fillEllipse (thumbX, thumbY, 8.0f, 8.0f);
    const auto darker = juce::Colour::fromFloatRGBA (accent.getFloatRed() * 0.8f, accent.getFloatGreen() * 0.8f,
                                                     accent.getFloatBlue() * 0.8f, accent.getFloatAlpha());
    g.setColour (pal.knobOutline.interpolatedWith (darker, p));
    g.drawEllipse (thumbX + 0.5f, thumbY + 0.5f, 7.0f, 7.0f, 1.0f);

    g.setFont (makeFont (10.0f, 1, 0.14f));
    drawShadowedText (g, getButtonText().toUpperCase(), { 8.0f, 0.0f, juce::jmax (0.0f, w - 40.0f), h },
                      juce::Justification::centredLeft, pal.textDim.interpolatedWith (pal.textPrimary, p));
}

} // namespace quorvel::ui
