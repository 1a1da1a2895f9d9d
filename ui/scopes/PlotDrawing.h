#pragma once

#include "ui/scopes/LegendChip.h"
#include "ui/scopes/ViewRange.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel::ui
{

/** Lays the chips out from left to right in area, draws each one's swatch and label, and stores where
    each was drawn in its bounds for toggleChipAt. */
void drawLegendRow (juce::Graphics& g, juce::Component& owner, juce::Rectangle<float> area,
                    std::vector<LegendChip>& chips);

/** Flips the first chip whose bounds contain p (right and bottom edges excluded); false when none does. */
bool toggleChipAt (std::vector<LegendChip>& chips, juce::Point<float> p);

/** A caption row of "label|value|label|value..." pairs (a single token is a value without label),
    upper-cased, with an optional chevron; returns the clickable area of the row. */
juce::Rectangle<float> drawChipRow (juce::Graphics& g, juce::Point<float> origin, const juce::String& text, bool chevron);

/** The "RESET ZOOM" chip in the lower right corner of area. */
void drawResetZoomChip (juce::Graphics& g, juce::Rectangle<float> area);

/** Where drawResetZoomChip draws its chip in area; plots hit-test clicks against it. */
juce::Rectangle<float> resetZoomChipBounds (juce::Rectangle<float> area);

/** Horizontal level lines with their labels for the view's level range; a view without a positive
    span draws nothing. signedLabels puts "+" before positive levels and brightens the 0 dB line. */
void drawDecibelGrid (juce::Graphics& g, juce::Rectangle<float> area, const ViewRange& v, bool signedLabels);

/** Vertical frequency lines with their labels, at least 44 px apart, the round decades first; a view
    without a positive frequency span draws nothing. */
void drawFrequencyGrid (juce::Graphics& g, juce::Rectangle<float> area, const ViewRange& v);

} // namespace quorvel::ui
