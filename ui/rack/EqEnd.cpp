/*
 * Draws a clickable tile that follows one equaliser's parameters by two routes. The on parameter
 * reaches the pill through the attachment, and the pill's onClick starts the power fade. The band
 * parameters are polled: the timer compares a flat snapshot with the previous one and asks for a
 * repaint when they differ. The response object is shared by paint and responseAt, and both reload
 * all bands into it before they sample it.
 */
#include "ui/rack/EqEnd.h"

#include "engine/ParameterLayout.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/rack/EqEndPlot.h"

namespace quorvel::ui
{
namespace
{
constexpr int valuesPerBand = 7;
} // namespace

EqEnd::EqEnd (juce::AudioProcessorValueTreeState& stateIn, const char* prefix, int indexIn, const juce::String& titleIn)
    : hover (*this, 0.12), power (*this, 0.12), index (indexIn), title (titleIn), pill (titleIn, palette().controlOn),
      state (stateIn), idPrefix (prefix)
{
    static_assert (std::tuple_size<BandValues>::value == std::tuple_size<decltype (bands)>::value * valuesPerBand);
    for (int b = 0; b < (int) bands.size(); ++b)
        bands[(size_t) b] = { state, idPrefix, b };

    const auto onId = eqOnParamId (idPrefix);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, onId, pill);
    pill.setTooltip ("Turns " + title + " on or off.");
    pill.parameterId = onId;
    pill.setTitle (title + " on");
    pill.onClick = [this]
    {
        power.setTarget (pill.getToggleState());
        repaint();
    };
    // The attachment has already copied the parameter into the pill, so the fade's start, value
    // and target all take that state and the tile opens without animating.
    const float on = pill.getToggleState() ? 1.0f : 0.0f;
    power.value = power.target = power.from = on;

    addAndMakeVisible (pill);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    startTimer (pollMs);
}

EqEnd::~EqEnd()
{
    // The attachment refers to pill, so it has to go while pill still exists.
    stopTimer();
    attachment.reset();
}

void EqEnd::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

EqEnd::BandValues EqEnd::readBandValues() const
{
    BandValues values {};
    for (size_t b = 0; b < bands.size(); ++b)
    {
        const auto c = bands[b].read();
        // Band b starts at b * valuesPerBand, so band 2 fills elements 14 to 20. The switches
        // become 0 or 1 so that one float comparison covers everything.
        const float band[] = { c.on ? 1.0f : 0.0f, c.bypass ? 1.0f : 0.0f, c.type, c.frequency, c.gain, c.q, c.slope };
        static_assert (std::size (band) == valuesPerBand);
        std::copy (std::begin (band), std::end (band), values.begin() + (std::ptrdiff_t) (b * valuesPerBand));
    }
    return values;
}

void EqEnd::updateResponse()
{
    for (size_t b = 0; b < bands.size(); ++b)
    {
        const auto c = bands[b].read();
        response.setBand ((int) b, EqStage::bandSettings (c, BandResponse::sampleRate), c.sounds());
    }
}

float EqEnd::responseAt (float frequency)
{
    updateResponse();
    return response.totalDb (responsePoint (BandResponse::sampleRate, frequency));
}

void EqEnd::timerCallback()
{
    const auto values = readBandValues();
    // Before the first poll lastValues is empty, so that poll stores its snapshot and repaints
    // whatever the values are.
    if (! lastValues.empty() && std::equal (values.begin(), values.end(), lastValues.begin(), lastValues.end()))
        return;
    lastValues.assign (values.begin(), values.end());
    repaint();
}

void EqEnd::mouseEnter (const juce::MouseEvent&)
{
    hover.setTarget (true);
}

void EqEnd::mouseExit (const juce::MouseEvent&)
{
    // Moving onto the pill's switch also counts as leaving the tile. Asking with children included
    // keeps the highlight until the pointer has left both.
    hover.setTarget (isMouseOver (true));
}

void EqEnd::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown() && onClick)
        onClick (index);
}

void EqEnd::resized()
{
    pill.setBounds (5, 0, juce::jmax (getWidth() - 10, 0), juce::jlimit (0, 30, getHeight()));
}

void EqEnd::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const int w = getWidth(), h = getHeight();

    // An idle tile that is fully on fills nothing and lets the rack's panel show through.
    // Selection cancels the hover tint, and at power 0 the result is panelOff alone.
    if (hover.value > 0.0f || power.value < 1.0f)
        g.fillAll (pal.panelFill.interpolatedWith (pal.panelHover, selected ? 0.0f : hover.value)
                       .interpolatedWith (pal.panelOff, 1.0f - power.value));

    g.setColour (pal.outline.interpolatedWith (displayColourFor (*this, pal.controlOn), power.value));
    g.fillRect (13.0f, 30.0f, (float) juce::jmax (w - 26, 0), 2.0f);

    const auto plot = eqEndPlot (w, h);
    if (plot.width > 0.0f)
    {
        g.setColour (pal.outline);
        g.fillRect (12.0f, std::round (plot.zeroY), plot.width, 1.0f);
    }
    if (plot.points == 0)
        return;

    // The curve has one point per pixel: a tile 124 wide gives points 0 to 100 at x 12 to 112,
    // with point 50 at about 632 Hz, the logarithmic middle.
    updateResponse();
    juce::Path curve;
    for (int i = 0; i <= plot.points; ++i)
    {
        const float db = response.totalDb (responsePoint (BandResponse::sampleRate, plot.frequencyAt (i)));
        const juce::Point<float> p (12.0f + (float) i, plot.yFor (db));
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    g.setColour (pill.getToggleState() ? pal.textPrimary : pal.inactive);
    g.strokePath (curve, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace quorvel::ui
