#pragma once

#include "ui/controls/ChoiceLayout.h"
#include "ui/look/HoverAnimator.h"
#include "ui/controls/WheelStep.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** The selector's popup: one item per entry in its stored case, ID = index + 1, selected ticked. */
juce::PopupMenu makeChoiceMenu (const juce::StringArray& items, int selectedIndex);

/** Picks one entry of a choice parameter: a pill with the current entry and a chevron that opens a
    popup of all entries, or a segmented row of all entries with the selected one underlined in the
    selector's colour. The wheel steps through the entries; every pick is one complete gesture. */
class ChoiceSelector : public juce::Component, public juce::SettableTooltipClient
{
public:
    ChoiceSelector (juce::RangedAudioParameter& parameter, juce::Colour colour);
    ~ChoiceSelector() override;

    /** A segmented row instead of the pill (the default). */
    void setSegmented (bool shouldBeSegmented);
    /** The plain style: pill text in its own case in the text font, light colours in both forms. */
    void setKeepCase (bool shouldKeepCase);
    /** Where the pill's text sits; centredRight by default. */
    void setJustification (juce::Justification newJustification);

    /** The width the selector needs for its entries, in whole pixels. */
    int getIdealWidth() const;

    /** Opens the popup menu of all entries, the selected one ticked. */
    void showChoices();

    /** The entry shown as selected. */
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** The hover fade, 0.12 s. */
    HoverAnimator hover;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    SegmentRow segmentRow() const;
    int segmentAt (float x) const;
    void updateHoverIndex (float x);
    void select (int index);
    juce::Colour selectedColour() const;
    juce::Colour unselectedColour() const;
    void paintSegments (juce::Graphics&);
    void paintPill (juce::Graphics&);

    juce::StringArray items;
    // Upper-cased entry widths in the segment font, measured once.
    std::vector<float> segmentTextWidths;
    juce::Colour colour;
    juce::Justification justification { juce::Justification::centredRight };
    int selectedIndex = 0;
    bool segmented = false;
    bool keepCase = false;
    int hoverIndex = -1;
    WheelState wheel;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceSelector)
};

} // namespace quorvel::ui
