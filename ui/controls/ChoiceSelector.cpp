/*
 * Shows a choice parameter and edits it by click, popup or wheel. Every pick goes through
 * select(), which writes to the parameter attachment; the attachment's callback then sets
 * selectedIndex and repaints, so host automation and user edits take the same way back to the
 * screen. Painting and hit-testing both take their spans from segmentRow(), which keeps clicks on
 * the drawn segments. The hover animator supplies the fade that both painted forms blend their
 * colours with.
 */
#include "ui/controls/ChoiceSelector.h"

#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParameterGesture.h"
#include "ui/look/PopupMenus.h"

namespace quorvel::ui
{
namespace
{
juce::Font segmentFont() { return makeFont (10.0f, 1, 0.14f); }
juce::Font pillFont (bool keepCase) { return keepCase ? makeTextFont() : makeFont (9.5f, 1, 0.14f); }

// A pill's text and chevron with 6 px either side.
constexpr float pillPadding = 24.0f;
} // namespace

juce::PopupMenu makeChoiceMenu (const juce::StringArray& items, int selectedIndex)
{
    juce::PopupMenu menu;
    // IDs start at 1 because the menu reports 0 when it is dismissed without a choice.
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], true, i == selectedIndex);
    return menu;
}

ChoiceSelector::ChoiceSelector (juce::RangedAudioParameter& parameter, juce::Colour colourIn)
    : hover (*this, 0.12),
      items (parameter.getAllValueStrings()),
      colour (colourIn),
      attachment (parameter, [this] (float value)
                  {
                      // For a choice parameter the attachment delivers the entry's index as a
                      // float, hence the rounding.
                      selectedIndex = juce::roundToInt (value);
                      repaint();
                  })
{
    const auto font = segmentFont();
    for (const auto& item : items)
        segmentTextWidths.push_back (font.getStringWidthFloat (item.toUpperCase()));

    // Runs the callback above once, so selectedIndex matches the parameter before the first paint.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ChoiceSelector::~ChoiceSelector() = default;

void ChoiceSelector::setSegmented (bool shouldBeSegmented)
{
    segmented = shouldBeSegmented;
    repaint();
}

void ChoiceSelector::setKeepCase (bool shouldKeepCase)
{
    keepCase = shouldKeepCase;
    repaint();
}

void ChoiceSelector::setJustification (juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

int ChoiceSelector::getIdealWidth() const
{
    if (segmented)
    {
        // Only the extent matters here: with width 0 the row is centred on 0, so text widths 20
        // and 30 span -43 to 43 and give 86.
        const auto row = layoutSegments (segmentTextWidths, 0.0f);
        return row.segments.empty() ? 0 : juce::roundToInt (row.segments.back().getEnd() - row.segments.front().getStart());
    }

    const auto font = pillFont (keepCase);
    float widest = 0.0f;
    for (const auto& item : items)
        widest = juce::jmax (widest, font.getStringWidthFloat (keepCase ? item : item.toUpperCase()));
    // The 24 px are the 12 px chevron space plus the 6 px inset on both sides, as pillBlockLeft()
    // places them.
    return juce::roundToInt (widest + pillPadding);
}

SegmentRow ChoiceSelector::segmentRow() const
{
    return layoutSegments (segmentTextWidths, (float) getWidth());
}

int ChoiceSelector::segmentAt (float x) const
{
    // A pill counts as one segment, so moving within it never changes the hover index.
    return segmented ? segmentRow().segmentAt (x) : 0;
}

void ChoiceSelector::updateHoverIndex (float x)
{
    const int index = segmentAt (x);
    // Mouse moves within one segment cause no repaint.
    if (index != hoverIndex)
    {
        hoverIndex = index;
        repaint();
    }
}

void ChoiceSelector::select (int index)
{
    // Drops the -1 that segmentAt() returns for a click beside the row. selectedIndex is not set
    // here but by the attachment's callback.
    if (juce::isPositiveAndBelow (index, items.size()))
        setValueAsGesture (attachment, (float) index);
}

void ChoiceSelector::mouseMove (const juce::MouseEvent& e)
{
    updateHoverIndex (e.position.x);
}

void ChoiceSelector::mouseEnter (const juce::MouseEvent& e)
{
    hover.setTarget (true);
    updateHoverIndex (e.position.x);
}

void ChoiceSelector::mouseExit (const juce::MouseEvent&)
{
    // hoverIndex stays as it is, so the segment just left keeps its tint while the fade runs out.
    hover.setTarget (false);
}

void ChoiceSelector::mouseDown (const juce::MouseEvent& e)
{
    if (! segmented)
        showChoices();
    else
        select (segmentAt (e.position.x));
}

void ChoiceSelector::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& details)
{
    const int step = wheelStep (wheel, details);
    if (step == 0)
        return;

    const int index = steppedIndex (selectedIndex, step, items.size());
    // At either end the step is clamped to the current entry, and no gesture reaches the host:
    // index 3 of 4 stepped by 1 stays 3.
    if (index != selectedIndex)
        select (index);
}

void ChoiceSelector::showChoices()
{
    auto menu = makeChoiceMenu (items, selectedIndex);
    const auto options = juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth());
    // The result arrives after this method has returned, by which time the selector may have been
    // deleted; the safe pointer is then null.
    showPopupMenu (menu, options, [safe = juce::Component::SafePointer<ChoiceSelector> (this)] (int id)
                   {
                       if (safe == nullptr)
                           return;

                       // The pointer may have left or entered the selector while the menu was
                       // open, so the fade is set from where it is now.
                       safe->hover.setTarget (safe->isMouseOver (true));
                       if (id >= 1)
                           safe->select (id - 1);
                   });
}

juce::Colour ChoiceSelector::selectedColour() const
{
    // The plain style takes the field colours, and since both forms paint with this pair, it
    // applies to the segmented row as well.
    return keepCase ? palette().fieldText : palette().textPrimary;
}

juce::Colour ChoiceSelector::unselectedColour() const
{
    return keepCase ? palette().fieldTextMuted : palette().textSecondary;
}

void ChoiceSelector::paint (juce::Graphics& g)
{
    if (segmented)
        paintSegments (g);
    else
        paintPill (g);
}

void ChoiceSelector::paintSegments (juce::Graphics& g)
{
    const float h = (float) getHeight();
    const auto row = segmentRow();
    const auto selected = selectedColour();
    const auto unselected = unselectedColour();

    g.setFont (segmentFont());
    for (int i = 0; i < (int) row.segments.size(); ++i)
    {
        const auto span = row.segments[(size_t) i];
        const juce::Rectangle<float> area (span.getStart(), 0.0f, span.getLength(), h);

        // A hovered segment goes at most 70 % of the way to the selected colour, so it stays
        // distinct from the chosen one; at half fade it is at 35 %.
        const float towardsSelected = i == hoverIndex ? 0.7f * hover.value : 0.0f;
        g.setColour (i == selectedIndex ? selected : unselected.interpolatedWith (selected, towardsSelected));
        g.drawText (items[i].toUpperCase(), area, juce::Justification::centred, true);

        if (i == selectedIndex)
        {
            // The underline is as wide as the text, without the segment's 18 px padding.
            const float textWidth = segmentTextWidths[(size_t) i];
            g.setColour (displayColourFor (*this, colour));
            g.fillRoundedRectangle (area.getCentreX() - textWidth / 2.0f, h / 2.0f + 8.0f, textWidth, 1.5f, 0.75f);
        }
    }
}

void ChoiceSelector::paintPill (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float v = hover.value;
    const auto selected = selectedColour();

    if (v > 0.0f)
    {
        // The background tint reaches 6 % of the text colour's opacity at full hover.
        g.setColour (selected.withMultipliedAlpha (0.06f * v));
        g.fillRoundedRectangle (0.0f, 1.0f, w, h - 2.0f, 4.0f);
    }

    const auto font = pillFont (keepCase);
    const auto text = keepCase ? items[selectedIndex] : items[selectedIndex].toUpperCase();
    const float textWidth = font.getStringWidthFloat (text);
    const float x0 = pillBlockLeft (w, textWidth, justification);

    g.setFont (font);
    g.setColour (selected);
    // The area is 1 px wider than the measured text, which leaves some slack before drawText()
    // shortens it with an ellipsis.
    g.drawText (text, juce::Rectangle<float> (x0, 0.0f, textWidth + 1.0f, h), juce::Justification::centredLeft, true);

    // t is the chevron's middle. Its points lie 4.2 to 10.2 px after the text, inside the 12 px
    // that pillBlockLeft() reserves, so a change to either must suit the other.
    const float t = x0 + textWidth + 7.2f, c = h / 2.0f + 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (t - 3.0f, c - 1.5f);
    chevron.lineTo (t, c + 1.5f);
    chevron.lineTo (t + 3.0f, c - 1.5f);
    g.setColour (unselectedColour().interpolatedWith (selected, v));
    g.strokePath (chevron, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace quorvel::ui
