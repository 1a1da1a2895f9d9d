#include "ui/controls/GainFader.h"

#include "ui/look/ComponentProperties.h"
#include "ui/controls/DecibelText.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/controls/FaderGeometry.h"
#include "ui/look/Fonts.h"
#include "ui/controls/HostMenu.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParameterGesture.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
juce::Font valueFont() { return makeFont (11.0f, 0, 0.0f); }

constexpr int meterIntervalMs = 33;
constexpr float readoutHeight = 20.0f;
constexpr float captionHeight = 18.0f;
constexpr float trackCorner = 2.5f;
constexpr float tickDbs[] = { 24.0f, 12.0f, 0.0f, -12.0f, -24.0f };

// An opaque rounded rectangle many times taller than its corners. Filled as one path, its every row
// is scanned as an edge table; here only the two rounded ends are, and the straight middle, which
// overlaps them by a pixel so that no seam shows, is a plain rectangle.
void fillTallRoundedRect (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    const int endOfTop = (int) std::ceil (r.getY() + corner);
    const int startOfBottom = (int) std::floor (r.getBottom() - corner);
    if (startOfBottom - endOfTop < 4)
    {
        g.fillRoundedRectangle (r, corner);
        return;
    }

    const auto path = makeRoundedRect (r, corner);
    const auto outer = r.getSmallestIntegerContainer();
    for (const auto end : { outer.withBottom (endOfTop), outer.withTop (startOfBottom) })
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (end);
        g.fillPath (path);
    }
    g.fillRect (r.withTop ((float) endOfTop - 1.0f).withBottom ((float) startOfBottom + 1.0f));
}
} // namespace

GainFader::GainFader (const juce::String& nameIn, juce::RangedAudioParameter& parameterIn, PeakMeter& meterIn,
                      juce::Colour colourIn)
    : name (nameIn),
      parameter (parameterIn),
      attachment (parameterIn, [this] (float) { repaint(); }),
      meter (meterIn),
      colour (colourIn)
{
    editLabel.setEditable (false, false);
    editLabel.setFont (valueFont());
    editLabel.setJustificationType (juce::Justification::centred);
    styleEditableLabel (editLabel, colour);

    editLabel.onEditorShow = [this]
    {
        if (auto* editor = editLabel.getCurrentTextEditor())
        {
            editor->setJustification (juce::Justification::centred);
            editor->setIndents (4, 0);
            editor->setBorder ({});
            editor->setText (formatDb (getShownDb()), false);
            editor->selectAll();
        }
    };
    editLabel.onTextChange = [this] { setShownDb (parseTypedDb (editLabel.getText()), false); };
    editLabel.onEditorHide = [this]
    {
        editLabel.setVisible (false);
        repaint();
    };
    addChildComponent (editLabel);

    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    getProperties().set (property::hintParam, parameter.getParameterID());
    startTimer (meterIntervalMs);
}

GainFader::~GainFader()
{
    // A fader that goes while the user drags it must not leave the host's gesture open.
    endDrag();
}

float GainFader::getShownDb() const
{
    const auto& range = parameter.getNormalisableRange();
    const float db = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    return toDisplay ? toDisplay (db) : db;
}

void GainFader::setShownDb (float shownDb, bool partOfDrag)
{
    const float db = fromDisplay ? fromDisplay (shownDb) : shownDb;
    const auto& range = parameter.getNormalisableRange();
    // A NaN passes the clamp unchanged, and the gesture helpers then refuse it.
    const float clamped = juce::jlimit (range.start, range.end, db);

    if (partOfDrag)
        setValueInGesture (attachment, clamped);
    else
        setValueAsGesture (attachment, clamped);
}

float GainFader::normalisedOf (float db) const
{
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1 (juce::jlimit (range.start, range.end, db));
}

void GainFader::openTextEntry()
{
    // The label only reports a text that differs from its own, so it starts from the current value:
    // typing the last committed text again after the fader moved still commits it.
    editLabel.setText (formatDb (getShownDb()), juce::dontSendNotification);
    editLabel.setVisible (true);
    editLabel.showEditor();
    repaint();
}

void GainFader::endDrag()
{
    if (dragging)
    {
        dragging = false;
        attachment.endGesture();
    }
}

void GainFader::mouseEnter (const juce::MouseEvent&) { repaint(); }
void GainFader::mouseExit (const juce::MouseEvent&) { repaint(); }

void GainFader::mouseDown (const juce::MouseEvent& e)
{
    endDrag();

    if (e.mods.isPopupMenu())
    {
        if (! showHostMenu (*this, parameter.getParameterID()))
            openTextEntry();
        return;
    }

    if (e.mods.isCtrlDown() || e.mods.isAltDown())
    {
        setShownDb (0.0f, false);
        return;
    }

    // Without travel a drag has nothing to move: no gesture is opened for it.
    if (FaderGeometry ((float) getWidth(), (float) getHeight(), meterOnLeft).travel > 0.0f)
    {
        dragging = true;
        dragStartDb = getShownDb();
        attachment.beginGesture();
    }
}

void GainFader::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto& range = parameter.getNormalisableRange();
    const FaderGeometry geometry ((float) getWidth(), (float) getHeight(), meterOnLeft);
    if (const auto db = dragTargetDb (dragStartDb, e.getDistanceFromDragStartY(), geometry.travel,
                                      range.end - range.start, e.mods.isShiftDown()))
        setShownDb (*db, true);
}

void GainFader::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void GainFader::mouseDoubleClick (const juce::MouseEvent&)
{
    openTextEntry();
}

void GainFader::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A drag holds the gesture: a wheel gesture inside it would end the host's touch early, and the
    // drag's next step would overwrite the value anyway.
    if (dragging)
        return;
    // A sideways movement asks for no change; rounding the value alone would still write one.
    if (wheel.deltaY != 0.0f)
        setShownDb (wheelTargetDb (getShownDb(), wheel.deltaY), false);
}

void GainFader::timerCallback()
{
    tickMeter();
}

void GainFader::tickMeter()
{
    ballistics.tick (meter.take());
    repaint();
}

void GainFader::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const FaderGeometry geometry (w, h, meterOnLeft);
    const float shown = getShownDb();
    const float yValue = geometry.yForNormalised (normalisedOf (shown));

    g.setFont (makeCaptionFont());
    drawShadowedText (g, name.toUpperCase(), { 0.0f, 0.0f, w, captionHeight }, juce::Justification::centred,
                      palette().textSecondary);

    paintTrack (g, geometry, yValue);
    paintMeter (g, geometry);
    paintTicks (g, geometry);
    paintThumb (g, geometry, yValue);

    if (! editLabel.isVisible())
    {
        g.setFont (valueFont());
        g.setColour (palette().textPrimary);
        g.drawText (formatDb (shown), juce::Rectangle<float> (0.0f, h - readoutHeight, w, readoutHeight),
                    juce::Justification::centred, true);
    }
}

void GainFader::paintTrack (juce::Graphics& g, const FaderGeometry& geometry, float yValue) const
{
    const float x0 = geometry.trackX;
    const juce::Rectangle<float> track (x0, FaderGeometry::trackTop, 5.0f, geometry.travel);
    {
        // Moved down 1 px, a rounded rectangle leaves itself only below its bottom corners: the shadow
        // line is drawn there alone, not scanned over the whole track.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (track.withTop (track.getBottom() - trackCorner - 1.0f).withBottom (track.getBottom() + 2.0f)
                                 .expanded (1.0f, 0.0f).getSmallestIntegerContainer());
        drawPathShadow (g, makeRoundedRect (track, trackCorner), 1.0f, sheenColour(), false);
    }
    g.setColour (palette().track);
    fillTallRoundedRect (g, track, trackCorner);

    // The fill runs from 0 dB to the value.
    const float yZero = geometry.yForNormalised (normalisedOf (0.0f));
    g.setColour (displayColourFor (*this, colour).withMultipliedAlpha (0.85f));
    g.fillRoundedRectangle (x0, juce::jmin (yZero, yValue), 5.0f, std::abs (yValue - yZero), 2.5f);
}

void GainFader::paintMeter (juce::Graphics& g, const FaderGeometry& geometry) const
{
    const auto& pal = palette();
    const float mx = geometry.meterX, top = FaderGeometry::trackTop, travel = geometry.travel;

    // The well's 1 px outline as the outline colour under a fill 1 px inside it, which costs much less
    // than stroking so tall a shape.
    g.setColour (pal.fieldOutline);
    fillTallRoundedRect (g, { mx, top - 2.0f, 7.0f, travel + 4.0f }, 3.0f);
    g.setColour (pal.fieldBackground);
    fillTallRoundedRect (g, { mx + 1.0f, top - 1.0f, 5.0f, travel + 2.0f }, 2.0f);

    const float yBottom = top + travel;
    const float barTop = geometry.yForLevel (ballistics.meterDb);
    g.setGradientFill (juce::ColourGradient (pal.fieldText.withAlpha (0.85f), 0.0f, geometry.yForLevel (0.0f),
                                             pal.fieldText.withAlpha (0.35f), 0.0f, yBottom, false));
    g.fillRoundedRectangle (mx + 2.0f, barTop, 3.0f, yBottom - barTop, 1.5f);

    g.setColour (ballistics.peakDb > 0.0f ? pal.accentRed : pal.fieldText);
    g.fillRect (mx + 2.0f, geometry.yForLevel (ballistics.peakDb) - 1.0f, 3.0f, 1.5f);
}

void GainFader::paintTicks (juce::Graphics& g, const FaderGeometry& geometry) const
{
    const float x0 = geometry.trackX;
    g.setColour (palette().textDim);
    for (const float tick : tickDbs)
    {
        const float length = tick == 0.0f ? 6.0f : 3.0f;
        const float y = geometry.yForNormalised (normalisedOf (tick)) - 0.5f;
        g.fillRect (meterOnLeft ? x0 + 8.0f : x0 - 3.0f - length, y, length, 1.0f);
    }
}

void GainFader::paintThumb (juce::Graphics& g, const FaderGeometry& geometry, float yValue) const
{
    const float x0 = geometry.trackX;
    drawButtonBody (g, { x0 + 2.5f - 11.0f, yValue - 6.0f, 22.0f, 12.0f }, 3.0f, isMouseOver() || dragging, false);
    g.setColour (palette().textPrimary.withMultipliedAlpha (0.6f));
    g.fillRect (x0 - 3.5f, (float) juce::roundToInt (yValue), 12.0f, 1.0f);
}

void GainFader::resized()
{
    const int h = juce::jmin (getHeight(), (int) readoutHeight);
    editLabel.setBounds (2, getHeight() - h, juce::jmax (getWidth() - 4, 0), h);
}

} // namespace quorvel::ui
