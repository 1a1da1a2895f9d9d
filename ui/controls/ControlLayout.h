#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** Where a knob of w x h pixels puts its parts. */
struct KnobLayout
{
    /** The dial's square: at most 66 px, centred above the caption strip. */
    juce::Rectangle<int> dial;
    /** The caption strip along the bottom, at most 16 px high. */
    juce::Rectangle<int> strip;
    /** The value editor, 56 x 16, centred on the strip. */
    juce::Rectangle<int> label;
};

KnobLayout layoutKnob (int w, int h) noexcept;

/** Whether a knob takes a click at p: within 2 px of the dial's circle, or on the caption box (the
    caption's width + 12 px, centred, over the strip). */
bool knobTakesClick (const KnobLayout& layout, int w, float captionWidth, juce::Point<int> p) noexcept;

/** Whether a parameter slider of w x h takes a click at p: on the bar row (the bottom 12 px), or on the
    caption row (the top 16 px), across the whole width when it has end texts, else over
    max(40, the name's caption width + 6). */
bool paramSliderTakesClick (int w, int h, bool hasEndTexts, float nameWidth, juce::Point<int> p) noexcept;

/** The parameter slider's value editor, over the left end of its caption row. */
juce::Rectangle<int> paramSliderLabelBounds (int w, int h) noexcept;

/** The value field's editor, 3 px inside its top and bottom. */
juce::Rectangle<int> valueFieldLabelBounds (int w, int h) noexcept;

/** A value text as a value label shows it: without keepPercent a trailing "%" and the blanks before it
    are dropped, so that a percentage shows its bare number. */
juce::String shownValueText (const juce::String& text, bool keepPercent);

/** The number of a value text made of a word and a number ("Rate 40" gives "40"), a sign before it
    kept; a text that starts with its number, or has none, whole. */
juce::String valueNumberText (const juce::String& text);

} // namespace quorvel::ui
