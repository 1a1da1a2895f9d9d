/*
 * Builds one strip from its Spec, paints the panel and turns mouse events into click and drag
 * callbacks. The pill is bound to the power parameter, and its toggle state drives both the
 * controls' opacity and the fading power value that paint() mixes colours with. Drags come through
 * the column's own mouse handlers, clicks and hover through a listener that also hears the
 * children. The constructor decides which control becomes a knob or a slider, and resized() walks
 * the same split.
 */
#include "ui/rack/RackColumn.h"

#include "ui/rack/ColumnLayout.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
constexpr float dragThreshold = 5.0f;
constexpr float offAlpha = 0.55f;
} // namespace

RackColumn::RackColumn (juce::AudioProcessorValueTreeState& state, Spec specIn)
    : spec (std::move (specIn)), pill (spec.name, spec.colour), hover (*this, 0.12), power (*this, 0.12)
{
    pill.parameterId = spec.powerParamId;
    pill.setTooltip ("Turns " + spec.name + " on or off.");
    pill.setTitle (spec.name + " on");
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, spec.powerParamId, pill);
    // The attachment also notifies the button when the host changes the parameter, so this runs
    // for automation as well as for clicks.
    pill.onClick = [this] { refreshActiveLook(); };
    addAndMakeVisible (pill);

    for (size_t i = 0; i < spec.controls.size(); ++i)
    {
        const auto& c = spec.controls[i];
        if (i == 0 || spec.allKnobs)
        {
            auto knob = std::make_unique<Knob> (state, c.paramId, c.label, spec.colour);
            knob->slider.getProperties().set (property::bipolar, c.bipolar);
            addAndMakeVisible (*knob);
            knobs.push_back (std::move (knob));
        }
        else
        {
            auto slider = std::make_unique<ParamSlider> (state, c.paramId, c.label, spec.colour, c.bipolar, c.leftText, c.rightText);
            addAndMakeVisible (*slider);
            sliders.push_back (std::move (slider));
        }
    }

    addMouseListener (&watcher, true);

    refreshActiveLook();
    const float on = pill.getToggleState() ? 1.0f : 0.0f;
    // Overwrites the fade that refreshActiveLook() has just aimed, so a new column shows its on or
    // off look at once.
    power.value = power.target = power.from = on;
    repaint();
}

RackColumn::~RackColumn()
{
    removeMouseListener (&watcher);
    // The attachment goes before the pill it is bound to.
    powerAttachment.reset();
}

void RackColumn::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void RackColumn::setLift (float amount)
{
    if (lift == amount)
        return;
    lift = amount;
    repaint();
}

void RackColumn::refreshActiveLook()
{
    const bool on = pill.getToggleState();
    for (auto& k : knobs)
    {
        k->setActive (on);
        k->setAlpha (on ? 1.0f : offAlpha);
    }
    for (auto& s : sliders)
    {
        s->setActive (on);
        s->setAlpha (on ? 1.0f : offAlpha);
    }
    power.setTarget (on);
}

void RackColumn::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
}

void RackColumn::mouseDrag (const juce::MouseEvent& e)
{
    // Screen coordinates stay steady while the rack moves the column under the mouse; local ones
    // would shift with it.
    const auto screen = localPointToGlobal (e.position);
    if (! dragging)
    {
        // The framework's own distance is rounded to whole pixels: 4.5 px would already drag.
        if (e.position.getDistanceFrom (e.mouseDownPosition) < dragThreshold)
            return;
        // The event that crosses the threshold falls through to onDragMove, so it is also the
        // first move.
        dragging = true;
        if (onDragStart)
            onDragStart (spec.index, screen);
    }
    if (onDragMove)
        onDragMove (screen);
}

void RackColumn::mouseUp (const juce::MouseEvent&)
{
    if (dragging && onDragEnd)
        onDragEnd();
    dragging = false;
}

void RackColumn::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();

    if (lift > 0.0f)
    {
        g.fillAll (pal.panelFill);
        g.setColour (pal.outline.withMultipliedAlpha (lift));
        g.fillRect (0.0f, 0.0f, 1.0f, h);
        g.fillRect (w - 1.0f, 0.0f, 1.0f, h);
    }

    // Hover is mixed in first and the off colour over it: at power 0.25 panelOff goes in at 0.75,
    // and at power 0 hover no longer shows. A selected column ignores hover.
    if (hover.value > 0.0f || power.value < 1.0f)
        g.fillAll (pal.panelFill.interpolatedWith (pal.panelHover, selected ? 0.0f : hover.value)
                       .interpolatedWith (pal.panelOff, 1.0f - power.value));

    g.setColour (pal.outline.interpolatedWith (displayColourFor (*this, spec.colour), power.value));
    g.fillRect (13.0f, 30.0f, juce::jmax (0.0f, w - 26.0f), 2.0f);
}

void RackColumn::resized()
{
    const auto layout = layoutColumn (getWidth(), getHeight(), (int) spec.controls.size(), spec.allKnobs);
    pill.setBounds (layout.pill);
    size_t k = 0, s = 0;
    for (size_t i = 0; i < layout.controls.size(); ++i)
    {
        // Must match the constructor's test, or k and s would run past their vectors.
        if (i == 0 || spec.allKnobs)
            knobs[k++]->setBounds (layout.controls[i]);
        else
            sliders[s++]->setBounds (layout.controls[i]);
    }
}

void RackColumn::FocusWatcher::mouseEnter (const juce::MouseEvent&)
{
    column.hover.setTarget (true);
}

void RackColumn::FocusWatcher::mouseExit (const juce::MouseEvent&)
{
    // Moving onto a child also exits the column, so hover is kept while the mouse is over one of
    // its children.
    column.hover.setTarget (column.isMouseOver (true));
}

void RackColumn::FocusWatcher::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the children arrive here too; only one on the column's bare area counts, and it
    // is reported on the press, before any drag.
    if (e.eventComponent == &column && column.onClick)
        column.onClick (column.spec.index);
}

} // namespace quorvel::ui
