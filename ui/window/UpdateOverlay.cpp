/*
 * Lays out and paints the update card and turns its buttons into the owner's callbacks. setInfo
 * stores a copy of the update, and the card's geometry is worked out afresh from it and the
 * overlay's size on each use, so painting, button placement and hit testing agree. Every dismissal
 * hides the overlay before the owner's callback runs. The notes are measured once for the height
 * they ask for and laid out again when painted, so both passes must use the same width and
 * spacing.
 */
#include "ui/window/UpdateOverlay.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include <utility>

namespace quorvel::ui
{
namespace
{
// The width notesHeight measures with, needed before the box is known. paintNotes uses the box's
// width less 37, so the two match for a box 416 wide.
constexpr float noteWidth = 379.0f;
constexpr juce::juce_wchar rightArrow = 0x2192; // the glyph added to the embedded typeface

// The framework wraps only between words: a word wider than the note is broken where it reaches the edge.
juce::String breakLongWords (const juce::String& note, const juce::Font& font, float width)
{
    juce::StringArray words;
    for (const auto& word : juce::StringArray::fromTokens (note, " ", ""))
    {
        if (font.getStringWidthFloat (word) <= width)
        {
            words.add (word);
            continue;
        }
        juce::String broken, piece;
        // Grows a piece one character at a time and breaks just before the one that would
        // overflow. With room for 10 equal characters, a word of 25 becomes pieces of 10, 10 and
        // 5.
        for (auto p = word.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = juce::String::charToString (p.getAndAdvance());
            // The test for an empty piece lets a character wider than the whole width stand on its
            // own line instead of adding blank ones.
            if (piece.isNotEmpty() && font.getStringWidthFloat (piece + c) > width)
                broken << std::exchange (piece, {}) << "\n";
            piece << c;
        }
        // The last piece gets no line break, so the next word can share its line.
        words.add (broken + piece);
    }
    return words.joinIntoString (" ");
}

juce::Rectangle<float> takeRow (juce::Rectangle<float>& area, float height)
{
    // Takes no more than is left; once the area is used up, further rows have no height.
    return area.removeFromTop (juce::jmin (height, area.getHeight()));
}

void paintCardTitle (juce::Graphics& g, juce::Rectangle<float> row)
{
    g.setFont (makeCaptionFont());
    drawShadowedText (g, "UPDATE AVAILABLE", row, juce::Justification::centred, palette().textPrimary);
    g.setColour (palette().outline);
    g.fillRect (row.getX(), row.getBottom(), row.getWidth(), 1.0f);
}

/** The running version, an arrow and the new version, centred as one group in the row. */
void paintVersionChange (juce::Graphics& g, juce::Rectangle<float> row, const juce::String& newVersion)
{
    const auto& pal = palette();
    const auto font = makeFont (12.5f, 0, 0.0f);
    const juce::String texts[] = { QUORVEL_VERSION_STRING, "   " + juce::String::charToString (rightArrow) + "   ", newVersion };
    const juce::Colour colours[] = { pal.textDim, pal.textDim, pal.textPrimary };
    // Starts with 2 px of slack, which falls to the new version because the last cell takes all
    // that remains of the row.
    float groupWidth = 2.0f;
    for (const auto& t : texts)
        groupWidth += font.getStringWidthFloat (t);
    row = row.withSizeKeepingCentre (juce::jmin (groupWidth, row.getWidth()), row.getHeight());
    g.setFont (font);
    for (int i = 0; i < 3; ++i)
    {
        const auto cell = i == 2 ? row : row.removeFromLeft (juce::jmin (font.getStringWidthFloat (texts[i]), row.getWidth()));
        g.setColour (colours[i]);
        g.drawText (texts[i], cell, juce::Justification::centredLeft, true);
    }
}

/** How much of a note fits in room: all of it, else the height of its lines that fit whole (0: none). */
float shownNoteHeight (const juce::TextLayout& note, float room)
{
    if (note.getHeight() <= room)
        return note.getHeight();
    // With line bottoms at 13, 26 and 39 and a room of 30, the result is 26; with a room of 10 it
    // is 0.
    float shown = 0.0f;
    for (int i = 0; i < note.getNumLines(); ++i)
        if (const auto lineBottom = note.getLine (i).getLineBounds().getBottom(); lineBottom <= room)
            shown = lineBottom;
    return shown;
}

/** The recessed box with one bulleted note under another, as many as fit; a note cut by the box's
    bottom shows only the lines that fit whole, and ends the list. */
void paintNotes (juce::Graphics& g, juce::Rectangle<float> box, const juce::StringArray& notes)
{
    drawRecessedField (g, box, 4.0f);

    const juce::Graphics::ScopedSaveState save (g);
    const auto bottom = box.getBottom() - 10.0f;
    // Clips at the lower padding, so no note is drawn into the last 10 px of the box.
    g.reduceClipRegion (box.withBottom (bottom).toNearestInt());
    auto top = box.getY() + 10.0f;
    for (const auto& note : notes)
    {
        if (top >= bottom)
            break;
        // The 37 px are the text's indent of 25 and a right margin of 12.
        const auto noteLayout = layoutNote (note, box.getWidth() - 37.0f);
        const auto room = bottom - top;
        const bool cut = noteLayout.getHeight() > room;
        const auto shown = shownNoteHeight (noteLayout, room);
        // Tested before the bullet is drawn, so a note without a single whole line leaves no lone
        // bullet behind.
        if (cut && shown <= 0.0f)
            break;
        g.setColour (palette().fieldTextMuted);
        g.fillEllipse (juce::Rectangle<float> (3.5f, 3.5f).withCentre ({ box.getX() + 15.0f, top + 7.5f }));
        // Restores the clip at the end of each pass, so a cut note's narrower region does not
        // outlast it.
        const juce::Graphics::ScopedSaveState clipNote (g);
        if (cut)
            g.reduceClipRegion (juce::Rectangle<float> (box.getX(), top, box.getWidth(), shown).getSmallestIntegerContainer());
        noteLayout.draw (g, { box.getX() + 25.0f, top, noteLayout.getWidth(), noteLayout.getHeight() });
        if (cut)
            break;
        // The gap of 4 is the one notesHeight adds for each note.
        top += shown + 4.0f;
    }
}
} // namespace

void fadeInOverlay (juce::Component& c)
{
    // Set before the component becomes visible, so it does not flash at full strength. The
    // animation's target is the present bounds, so only the alpha changes.
    c.setAlpha (0.0f);
    c.setVisible (true);
    juce::Desktop::getInstance().getAnimator().animateComponent (&c, c.getBounds(), 1.0f, 120, false, 1.0, 1.0);
}

void dismissOverlay (juce::Component& c, const std::function<void()>& then)
{
    if (c.isShowing())
        juce::Desktop::getInstance().getAnimator().animateComponent (&c, c.getBounds(), 0.0f, 120, true, 1.0, 1.0);
    c.setVisible (false);
    // Runs last: nothing here touches the component after the callback.
    if (then != nullptr)
        then();
}

juce::TextLayout layoutNote (const juce::String& note, float width)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    const auto font = makeFont (11.0f, 0, 0.0f);
    text.append (breakLongWords (note, font, width), font, palette().fieldText);

    juce::TextLayout layout;
    layout.createLayout (text, width);

    // Finds the smallest line start and moves every line left by it, keeping their offsets to each
    // other. Starts of 3 and 5 become 0 and 2.
    auto left = width;
    for (int i = 0; i < layout.getNumLines(); ++i)
        left = juce::jmin (left, layout.getLine (i).getLineBoundsX().getStart());
    for (int i = 0; i < layout.getNumLines(); ++i)
        layout.getLine (i).lineOrigin.x -= left;
    return layout;
}

UpdateOverlay::UpdateOverlay()
{
    setAlwaysOnTop (true);
    for (auto* b : { &laterButton, &skipButton, &downloadButton })
    {
        // Clicking a button leaves the keyboard focus where it was.
        b->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
    // Added hidden; setInfo shows it once an update brings a changelog address.
    addChildComponent (notesLink);
    notesLink.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    downloadButton.getProperties().set (property::primary, true);

    laterButton.onClick = [this] { dismissOverlay (*this, onLater); };
    skipButton.onClick = [this] { dismissThen (onSkip); };
    downloadButton.onClick = [this] { dismissThen (onDownload); };
    notesLink.onClick = [this]
    {
        if (onNotes != nullptr)
            onNotes (info);
    };
}

UpdateOverlay::~UpdateOverlay() = default;

void UpdateOverlay::dismissThen (const std::function<void (const UpdateInfo&)>& action)
{
    // The copy outlives whatever the action does to this overlay.
    dismissOverlay (*this, [action, shown = info]
                    {
                        if (action != nullptr)
                            action (shown);
                    });
}

void UpdateOverlay::setInfo (const UpdateInfo& newInfo)
{
    info = newInfo;
    // Must come before resized, which places the link only while it is visible.
    notesLink.setVisible (info.changelogUrl.isNotEmpty());
    // Called directly because new contents move the card's parts even though the overlay's own
    // size stays the same.
    resized();
    repaint();
}

void UpdateOverlay::followUpdate (const UpdateInfo& current)
{
    // A hidden overlay keeps its old update, so setInfo has to be called before it is shown.
    if (! isVisible())
        return;
    // Hides without a fade and without running onLater, since the user made no choice.
    if (! current.isValid())
        setVisible (false);
    else
        setInfo (current);
}

float UpdateOverlay::notesHeight() const
{
    // The 16 and the gap after the last note make up the 10 px of padding above and below. Two
    // notes 13 high give 16 + 17 + 17 = 50, which is 10 + 13 + 4 + 13 + 10.
    float h = 16.0f;
    for (const auto& note : info.notes)
        h += layoutNote (note, noteWidth).getHeight() + 4.0f;
    return h;
}

UpdateCardLayout UpdateOverlay::cardLayout() const
{
    // An empty list passes 0, because notesHeight would still return its 16 px of padding.
    return layoutUpdateCard ((float) getWidth(), (float) getHeight(), info.notes.isEmpty() ? 0.0f : notesHeight(),
                             info.changelogUrl.isNotEmpty());
}

juce::Rectangle<float> UpdateOverlay::cardBounds() const
{
    return cardLayout().card;
}

void UpdateOverlay::paint (juce::Graphics& g)
{
    g.fillAll (palette().shadow.withAlpha ((juce::uint8) 0x73));

    const auto layout = cardLayout();
    drawPanel (g, layout.card, 0.0f);

    // A copy that the rows use up from the top: the title takes 0 to 28, a gap runs to 40 and the
    // versions end at 60. The notes have their own box in the layout.
    auto area = layout.content;
    paintCardTitle (g, takeRow (area, 28.0f));
    takeRow (area, 12.0f);
    paintVersionChange (g, takeRow (area, 20.0f), info.version);

    if (! layout.notesBox.isEmpty())
        paintNotes (g, layout.notesBox, info.notes);
}

void UpdateOverlay::resized()
{
    const auto layout = cardLayout();
    laterButton.setBounds (layout.laterButton);
    skipButton.setBounds (layout.skipButton);
    downloadButton.setBounds (layout.downloadButton);
    if (notesLink.isVisible())
        notesLink.setBounds (layout.notesLink);
}

void UpdateOverlay::mouseDown (const juce::MouseEvent& e)
{
    // A click on the card outside its controls also arrives here and does nothing.
    if (! cardBounds().contains (e.position))
        dismissOverlay (*this, onLater);
}

} // namespace quorvel::ui
