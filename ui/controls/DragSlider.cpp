/*
 * Replaces the framework slider's drag and key handling while leaving the gesture of a mouse drag
 * to the base class. A press stores the mouse position and the normalised value, each movement
 * advances both and sets the value, and the release ends the gesture. Keys and resets have no
 * press and release around them, so they go through setValueAsGesture. configureSlider supplies
 * the reset value and the parameter ID that the mouse and key handlers read back from the slider.
 */
#include "ui/controls/DragSlider.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/DragMaths.h"
#include "ui/controls/HostMenu.h"
#include "ui/controls/ParameterGesture.h"

#include <cmath>

namespace quorvel::ui
{

DragSlider::DragSlider (juce::Slider::SliderStyle style) : juce::Slider (style, juce::Slider::NoTextBox)
{
    // The framework outlines a bar that has no text box; the look draws the whole slider itself.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

void DragSlider::adjusted()
{
    if (onAdjust)
        onAdjust();
}

void DragSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        if (! showHostMenu (*this, getProperties()[property::hintParam].toString()) && onEditRequest)
            onEditRequest();
        return;
    }

    // On macOS JUCE counts a Ctrl-click as a popup click, so the branch above takes it there and
    // Alt-click does the reset.
    if ((e.mods.isCtrlDown() || e.mods.isAltDown()) && isDoubleClickReturnEnabled())
    {
        // With dragging off, movements before the release cannot change the value that was just
        // reset.
        dragging = false;
        if (isEnabled())
            setValueAsGesture (*this, getDoubleClickReturnValue());
        return;
    }

    // The base class starts its drag here, which lets the attachment open the host's gesture;
    // mouseUp must reach the base class too, or the gesture stays open.
    juce::Slider::mouseDown (e);
    dragging = isEnabled();
    lastMouse = e.position;
    dragProportion = valueToProportionOfLength (getValue());
}

void DragSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto movement = e.position - lastMouse;
    // Measuring from the last event rather than from the press means that pressing Shift in
    // mid-drag scales later movement without a jump.
    lastMouse = e.position;

    const auto style = getSliderStyle();
    const bool followsWidth = style == LinearHorizontal || style == LinearBar;
    // The position is summed up unrounded instead of being read back from the slider. On a
    // parameter with steps of 0.1, three 5 px movements over 250 px add up to 0.06 and reach the
    // next step, while 0.02 at a time would snap back. The ui:: is needed because the member hides
    // the function's name.
    dragProportion = ui::dragProportion (dragProportion, movement, followsWidth, getWidth(),
                                         (double) getMouseDragSensitivity(), e.mods.isShiftDown());

    // The synchronous notification makes onValueChange run before onAdjust.
    setValue (proportionOfLengthToValue (dragProportion), juce::sendNotificationSync);
    adjusted();
}

void DragSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    dragging = false;
    // By now dragging is false, so an onAdjust handler that asks isDragging() sees the drag as
    // over. This also runs on the release after a modifier-click reset.
    adjusted();
}

void DragSlider::endDrag()
{
    if (! dragging)
        return;
    // The framework ends its drag, and so the gesture, only at the mouse-up that never comes now.
    const auto now = juce::Time::getCurrentTime();
    // Going through mouseUp closes the gesture, clears dragging and calls onAdjust, just as a real
    // release does.
    mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), lastMouse, {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                               juce::MouseInputSource::defaultTiltY, this, this, now, lastMouse, now, 1, true));
}

// Without an edit handler the base class keeps its own double-click, the reset to the default.
void DragSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onEditRequest)
        onEditRequest();
    else
        juce::Slider::mouseDoubleClick (e);
}

void DragSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A broken driver's delta would reach the parameter as NaN through the framework's wheel step.
    if (! std::isfinite (wheel.deltaX) || ! std::isfinite (wheel.deltaY))
        return;

    juce::Slider::mouseWheelMove (e, wheel);
    adjusted();
}

bool DragSlider::keyPressed (const juce::KeyPress& key)
{
    if (const auto step = keyStep (key))
    {
        // Stepping the proportion rather than the value gives equal travel per key press on a
        // skewed range as well.
        const double p = steppedProportion (valueToProportionOfLength (getValue()), *step);
        setValueAsGesture (*this, proportionOfLengthToValue (p));
        adjusted();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::homeKey && isDoubleClickReturnEnabled())
    {
        setValueAsGesture (*this, getDoubleClickReturnValue());
        return true;
    }

    // JUCE offers a key that is not consumed to the parent component.
    return false;
}

void DragSlider::focusGained (FocusChangeType cause)
{
    getProperties().set (property::focusRing, cause == focusChangedByTabKey);
    // Setting a property does not redraw the slider by itself.
    repaint();
}

void DragSlider::focusLost (FocusChangeType)
{
    getProperties().set (property::focusRing, false);
    repaint();
}

void configureSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, DragSlider& slider,
                      const juce::String& name, juce::Colour colour)
{
    slider.setColour (juce::Slider::trackColourId, colour);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    slider.setPopupDisplayEnabled (false, false, nullptr);
    slider.setSliderSnapsToMousePosition (false);
    // mouseDown reads this ID when it asks for the host's menu.
    slider.getProperties().set (property::hintParam, parameterId);
    slider.setTitle (name);
    slider.setWantsKeyboardFocus (true);
    slider.setMouseClickGrabsKeyboardFocus (false);

    if (auto* parameter = tree.getParameter (parameterId))
    {
        const auto& range = parameter->getNormalisableRange();
        // Snapping makes a reset land on a value the parameter can hold: over 0 to 10 in steps of
        // 1, a default of 0.26 becomes 2.6 and then 3.
        const float def = range.snapToLegalValue (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));
        slider.setDoubleClickReturnValue (true, (double) def, juce::ModifierKeys::altModifier);
    }
}

} // namespace quorvel::ui
