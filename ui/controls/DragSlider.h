#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace quorvel::ui
{

/** A slider with the editor's relative drag (knobs and fields follow dx - dy over 250 px, bars dx over
    their width, Shift 8 times finer), fixed key steps, a Ctrl/Alt-click reset to the default, a focus
    ring when reached by Tab, and a right-click that opens the host's menu for its "hintParam". Every
    key step, reset and wheel turn reaches the host as one complete gesture. */
class DragSlider : public juce::Slider
{
public:
    explicit DragSlider (juce::Slider::SliderStyle style);

    /** Called after every change by a drag step, the wheel or a step key, and at mouse-up. */
    std::function<void()> onAdjust;
    /** Called on a double-click, and on a right-click where the host offers no menu. */
    std::function<void()> onEditRequest;

    /** Whether a left-button drag is under way. */
    bool isDragging() const noexcept { return dragging; }
    /** Ends a drag under way as a mouse-up would, so that the host sees its gesture end. An owner
        that goes while the user drags calls it before its attachment goes. */
    void endDrag();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    void adjusted();

    juce::Point<float> lastMouse;
    double dragProportion = 0.0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragSlider)
};

/** Prepares a slider for the parameter with the given ID: its colours, no value popup and no jump to
    the mouse, "hintParam", the accessible title, Tab focus without click focus, and the parameter's
    default as the reset value (double-click, Alt-click, Home). Call it after attaching the slider. */
void configureSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, DragSlider& slider,
                      const juce::String& name, juce::Colour colour);

} // namespace quorvel::ui
