#pragma once

#include "ui/controls/HostMenuButton.h"
#include "ui/look/HoverAnimator.h"
#include "ui/controls/Knob.h"
#include "ui/rack/ModulePill.h"
#include "ui/controls/ParamSlider.h"

#include <functional>
#include <memory>
#include <vector>

namespace quorvel::ui
{

/** One module's strip in the rack: a power pill over a knob and either more knobs or a stack of
    parameter sliders. It reports presses and drags to the rack, which moves it; the controls dim while
    the module is off. */
class RackColumn : public juce::Component
{
public:
    struct ControlSpec
    {
        juce::String paramId;
        juce::String label;
        bool bipolar = false;
        /** Slider only: captions at the two ends. */
        juce::String leftText, rightText;
    };

    struct Spec
    {
        /** Module index: 0 noise, 1 saturation, 2 crusher, 3 transient. */
        int index = 0;
        juce::String name;
        juce::Colour colour;
        juce::String powerParamId;
        std::vector<ControlSpec> controls;
        /** Every control a knob side by side; otherwise only the first. */
        bool allKnobs = false;
    };

    RackColumn (juce::AudioProcessorValueTreeState& state, Spec spec);
    ~RackColumn() override;

    /** Marks the column as the one shown in the module scene; repaints when it changed. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    /** How far the column floats out of the rack, 0..1; written by the rack. */
    void setLift (float amount);
    float getLift() const noexcept { return lift; }
    /** Applies the module's on/off look to the controls. */
    void refreshActiveLook();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** A press on the column itself, outside its controls, with the Spec's index. */
    std::function<void (int)> onClick;
    /** The start of a drag: the Spec's index and the mouse in screen coordinates. */
    std::function<void (int, juce::Point<float>)> onDragStart;
    std::function<void (juce::Point<float>)> onDragMove;
    std::function<void()> onDragEnd;

    const Spec spec;
    HostMenuButton<ModulePill> pill;
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<ParamSlider>> sliders;
    HoverAnimator hover;
    HoverAnimator power;

private:
    /** Sees the events of the column and of all its children. */
    struct FocusWatcher : public juce::MouseListener
    {
        explicit FocusWatcher (RackColumn& c) : column (c) {}
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        RackColumn& column;
    };

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    FocusWatcher watcher { *this };
    bool selected = false;
    bool dragging = false;
    float lift = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackColumn)
};

} // namespace quorvel::ui
