#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** r as a path with all four corners rounded by corner. */
juce::Path makeRoundedRect (juce::Rectangle<float> r, float corner);

/** Fills in c the crescent between p and p moved down by offset (up when negative): inside keeps the
    part within p (a line along its upper inner edge for a positive offset), otherwise the part outside. */
void drawPathShadow (juce::Graphics& g, const juce::Path& p, float offset, juce::Colour c, bool inside);

/** A raised button body: fill by state, sheen along the top inner edge unless down, outline. */
void drawButtonBody (juce::Graphics& g, juce::Rectangle<float> r, float corner, bool highlighted, bool down);

/** A raised panel with corner 8, its fill blended toward panelHover by tint (0..1). */
void drawPanel (juce::Graphics& g, juce::Rectangle<float> r, float tint);

/** A small dark chip behind a plot control: chipFill with corner 3, a 1 px chipOutline inside r. */
void drawChip (juce::Graphics& g, juce::Rectangle<float> r);

/** A dark recessed field with inner shadow lines and an outline. */
void drawRecessedField (juce::Graphics& g, juce::Rectangle<float> r, float corner);

/** A light line under p, then p filled in c. */
void fillPathWithShadow (juce::Graphics& g, const juce::Path& p, juce::Colour c);

/** The light line under a rounded rectangle, without filling it. */
void drawCardShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner);

/** A soft shadow of round(size) layers around r, shifted down by size / 4, scaled by strength and the
    palette's shadowStrength. */
void drawDropShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float size, float strength);

/** Text in the current font over a light underlay 0.8 px lower, with ellipsis when too long. */
void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                       juce::Justification j, juce::Colour c);

/** Colours and border of a label that the user edits in place. */
void styleEditableLabel (juce::Label& label, juce::Colour accent);

/** The palette's sheen at alpha clamp (0.9 x sheenStrength, 0, 1): the colour of most sheen lines. */
juce::Colour sheenColour() noexcept;

} // namespace quorvel::ui
