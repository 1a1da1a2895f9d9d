/*
 * Runs the graph's state between paints. While the graph is visible, a frame clock calls onFrame,
 * which drains captured samples into the analyser, notices parameter changes, moves the panel and
 * the sketch preview on, and then picks the smallest repaint that covers what changed. The picks
 * rest on keys, vectors of the values a picture reads: an equal key means the kept picture, curve
 * or trace still holds. refreshResponse has to run before responseKey is read, and columns.update
 * before the columns are. Hiding the graph stops the clock and ends gestures, strokes and the
 * selection.
 */
#include "ui/graph/FilterGraph.h"

#include "ui/graph/BandPanel.h"
#include "ui/graph/GraphRepaint.h"
#include "ui/graph/ColumnTraceDamage.h"
#include "ui/look/Clock.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace quorvel::ui
{

FilterGraph::FilterGraph (juce::AudioProcessorValueTreeState& tree, const char* sidePrefix, juce::Colour accent,
                          quorvel::ScopeTap& captureTap)
    : colour (accent), tap (captureTap), model (tree, sidePrefix),
      panelPlacement (*this, tree, sidePrefix, accent)
{
    analyser.speed = 1;
    analyser.resolution = 2;

    // The order matters: traceSpectra reads entry 0 as the spectrum before the equaliser and entry
    // 1 as the one after it.
    legend.push_back ({ "Pre", palette().fieldText.withAlpha ((juce::uint8) 0x2E), true, {} });
    legend.push_back ({ "Post", palette().fieldText.withAlpha ((juce::uint8) 0x73), true, {} });

    // A click on the graph chooses it: its keys then move and delete its bands.
    setWantsKeyboardFocus (true);
    // Opaque means nothing behind the graph is painted, so the backdrop has to cover every pixel;
    // paintBackdrop does so with its fill.
    setOpaque (true);
    setMouseClickGrabsKeyboardFocus (true);

    drawButton.chipStyle = true;
    drawButton.onColour = colour;
    drawButton.setTooltip ("Draw: sketch a curve, the bands follow it.");
    drawButton.onClick = [this] { drawButtonClicked(); };
    addAndMakeVisible (drawButton);
}

FilterGraph::~FilterGraph()
{
    // The clock goes first, as its callback runs onFrame on this object and would reach members
    // that are being taken down.
    frameClock.reset();
    model.endMove();
    panelPlacement.removePanel();
}

//==============================================================================
juce::Rectangle<float> FilterGraph::plotArea() const noexcept { return geometry().plot; }
juce::Rectangle<float> FilterGraph::frequencyStrip() const noexcept { return geometry().frequencyStrip(); }

// Made afresh from the current size and view on each call, so no stored geometry can go stale
// after a resize or a zoom.
GraphGeometry FilterGraph::geometry() const noexcept
{
    return { (float) getWidth(), (float) getHeight(), view };
}

EqBandSettings FilterGraph::bandValues (int band) const { return model.bandValues (band); }
bool FilterGraph::isBandOn (int band) const { return model.isBandOn (band); }
bool FilterGraph::isBandBypassed (int band) const { return model.isBandBypassed (band); }
// A bypassed band still counts as active: it keeps its handle, and bypass is tested separately
// where the response is summed.
bool FilterGraph::isActive (int band) const { return model.isBandOn (band); }
BandSet FilterGraph::activeBands() const { return model.activeBands(); }
int FilterGraph::selectedCount() const noexcept { return (int) model.selection().count(); }
int FilterGraph::singleSelectedBand() const { return model.singleSelectedBand(); }

juce::Point<float> FilterGraph::handlePosition (int band) const
{
    const auto g = geometry();
    const auto b = bandValues (band);
    // A band whose value lies outside the visible dB range keeps its handle on the plot's edge,
    // where it can still be grabbed.
    return { g.xFor (b.frequency), juce::jlimit (g.plot.getY(), g.plotBottom(), g.yFor (handleValueDb (b))) };
}

void FilterGraph::refreshResponse()
{
    // Designs are made again only when one of the values they come from moved.
    std::array<float, 35> key {};
    // Seven values for each of five bands fill the 35 places: band 2 takes places 14 to 20. A new
    // control that shapes the response needs a place here too, or moving it would leave the old
    // design standing.
    for (int i = 0; i < 5; ++i)
    {
        const auto c = model.controls (i);
        const float all[] = { c.type, c.frequency, c.gain, c.q, c.slope, c.on ? 1.0f : 0.0f, c.bypass ? 1.0f : 0.0f };
        std::copy (std::begin (all), std::end (all), key.begin() + 7 * i);
    }
    // responseKnown sends the first call through whatever the stored key holds, as no design has
    // been made from it yet.
    if (responseKnown && key == responseKey)
        return;
    responseKey = key;
    responseKnown = true;
    // Bands that are off or bypassed are handed over as not counting, with their values all the
    // same.
    for (int i = 0; i < 5; ++i)
        response.setBand (i, bandValues (i), isActive (i) && ! isBandBypassed (i));
}

float FilterGraph::responseAt (float hz)
{
    refreshResponse();
    return response.totalDb (responsePoint (BandResponse::sampleRate, hz));
}

// The returned reference is to a member that a later call may refill. The values are in dB, so the
// key holds the plot's width and frequency range but not its height or dB range; paintCurves adds
// those for its pixel positions.
const std::vector<float>& FilterGraph::responseCurve()
{
    refreshResponse();
    const auto geo = geometry();
    columns.update (geo);
    LayerKey key (responseKey.begin(), responseKey.end());
    key.insert (key.end(), { geo.plot.getWidth(), geo.freqLoHz, geo.freqHiHz });
    if (key == totalKey && columnTotal.size() == columns.points.size())
        return columnTotal;
    totalKey = std::move (key);
    columnTotal.resize (columns.points.size());
    for (size_t i = 0; i < columns.points.size(); ++i)
        columnTotal[i] = response.totalDb (columns.points[i]);
    return columnTotal;
}

namespace
{
// For example, 0xff336699 becomes 65331 (0xff33) and 26265 (0x6699). As one float, colours that
// differ only in their lowest bits could compare equal.
void appendColour (LayerKey& key, juce::Colour c)
{
    // Two halves, as a float holds 24 bits exactly.
    key.insert (key.end(), { (float) (c.getARGB() >> 16), (float) (c.getARGB() & 0xffffu) });
}
} // namespace

// A value that paintBackdrop starts to read has to be added here as well, or the kept picture
// stays on screen when that value changes.
LayerKey FilterGraph::backdropKey() const
{
    LayerKey key { (float) getWidth(), (float) getHeight(), view.freqLoHz, view.freqHiHz, view.bottomDb, view.topDb,
                   (float) currentTheme() };
    appendColour (key, palette().fieldBackground);
    for (const auto& chip : legend)
    {
        key.push_back (chip.on ? 1.0f : 0.0f);
        appendColour (key, displayColourFor (*this, chip.colour));
    }
    return key;
}

// Starts with the backdrop's key, so a new size, view, theme or legend state also counts as an
// overlay change. It copies responseKey as it stands, which is why onFrame refreshes the response
// first.
LayerKey FilterGraph::overlayKey() const
{
    LayerKey key = backdropKey();
    key.insert (key.end(), responseKey.begin(), responseKey.end());
    // Without such a parameter the equaliser counts as on, as it does in paint.
    key.push_back (model.eqOnParameter() != nullptr ? model.eqOnParameter()->getValue() : 1.0f);
    appendColour (key, displayColourFor (*this, colour));
    // The selection as a bit pattern: bands 0 and 3 give 1 + 8 = 9.
    key.push_back ((float) model.selection().to_ulong());
    const auto hover = editing.hoverPoint();
    const auto m = editing.marquee();
    // The flag after the hovered band tells no pointer at all from a pointer at (0, 0).
    key.insert (key.end(), { (float) editing.hoverBand(), hover ? 1.0f : 0.0f, hover ? hover->x : 0.0f, hover ? hover->y : 0.0f,
                             (float) editing.dragMode(), m.getX(), m.getY(), m.getWidth(), m.getHeight(),
                             isDrawOn() ? 1.0f : 0.0f, view.defBottomDb, view.defTopDb });
    const auto* panel = getBandPanel();
    // A hidden panel counts as an empty rectangle, so showing, hiding and sliding it each change
    // the key. The click preview and the crosshair's readout depend on where it lies.
    const auto bounds = panel != nullptr && panel->isVisible() ? panel->getBounds() : juce::Rectangle<int>();
    key.insert (key.end(), { (float) bounds.getX(), (float) bounds.getY(), (float) bounds.getWidth(), (float) bounds.getHeight() });
    return key;
}

bool FilterGraph::sketchAnimates()
{
    return sketch.isDrawing() || sketch.hasStroke() || ! sketch.preview().empty() || ! sketch.fadePath().isEmpty()
           || panelPlacement.isAnimating();
}

// Both onFrame and paint call this. Whichever comes first after a change places the traces, and
// the other finds the key and spectra equal and gets false.
bool FilterGraph::traceSpectra (const GraphGeometry& geo)
{
    const bool showPre = legend[0].on, showPost = legend[1].on;
    const bool shown = analyser.hasSignal && (showPre || showPost);
    if (! shown)
    {
        // True just once after the traces vanish, so that one more repaint wipes them off the
        // screen.
        const bool changed = spectraShown;
        spectraShown = false;
        preY.clear();
        postY.clear();
        return changed;
    }

    columns.update (geo);
    const auto plot = geo.plot;
    LayerKey key { plot.getWidth(), plot.getHeight(), geo.freqLoHz, geo.freqHiHz, showPre ? 1.0f : 0.0f, showPost ? 1.0f : 0.0f };
    // The spectra are compared value by value with copies of those last placed, so an unchanged
    // spectrum costs no repaint.
    if (spectraShown && key == traceKey && analyser.inputSpectrum == shownInput && analyser.outputSpectrum == shownOutput)
        return false;
    spectraShown = true;
    traceKey = std::move (key);
    shownInput = analyser.inputSpectrum;
    shownOutput = analyser.outputSpectrum;

    // A fixed 0 to -90 dB scale, whatever the zoom.
    const auto yOf = [&] (float level) { return plot.getY() + plot.getHeight() * -juce::jlimit (-90.0f, 0.0f, level) / 90.0f; };
    // A level of -45 dB lands halfway down the plot. A hidden trace leaves its heights empty,
    // which is how paintSpectra knows to leave it out.
    const auto place = [&] (bool show, SpectrumColumns& reader, const std::vector<float>& spectrum, std::vector<float>& levels,
                            std::vector<float>& ys)
    {
        ys.clear();
        if (! show)
            return;
        reader.readAt (analyser, spectrum, columns.hz, levels);
        for (const float level : levels)
            ys.push_back (yOf (level));
    };
    place (showPre, preColumns, analyser.inputSpectrum, preLevels, preY);
    place (showPost, postColumns, analyser.outputSpectrum, postLevels, postY);
    return true;
}

double FilterGraph::nowMs() const { return clockSeconds() * 1000.0; }

void FilterGraph::resetView()
{
    view.reset();
}

void FilterGraph::resetZoom()
{
    resetView();
    // The component's size has not changed, so nothing else would call resized; it places the Draw
    // button and the panel for the restored view.
    resized();
    repaint();
}

void FilterGraph::syncBandPanel() { panelPlacement.sync(); }
void FilterGraph::placeBandPanel() { panelPlacement.place(); }
void FilterGraph::animateBandPanel() { panelPlacement.animate(); }

//==============================================================================
void FilterGraph::onFrame (double)
{
    inputScratch.clear();
    outputScratch.clear();
    tap.drain (inputScratch, outputScratch, nullptr);
    analyser.push (inputScratch, outputScratch, tap.sampleRate.load());

    // The panel is synchronised and slid, and the sketch polled, before the overlay key is built,
    // so their results show in this same frame.
    const bool bandsMoved = model.noticeParameterChanges();
    if (bandsMoved)
        syncBandPanel();

    if (panelPlacement.isAnimating())
        animateBandPanel();
    pollSketchFit();

    refreshResponse();
    auto overlay = overlayKey();
    const bool overlayChanged = overlay != shownOverlay;
    shownOverlay = std::move (overlay);
    const auto geo = geometry();
    // Copied before traceSpectra, called in the switch below, overwrites the heights: the damage
    // has to cover both where a trace was and where it now is.
    previousPreY = preY;
    previousPostY = postY;
    // As an argument, traceSpectra runs in every frame, even when the overlay already calls for a
    // whole repaint.
    switch (frameRepaint (overlayChanged || bandsMoved, sketchAnimates(), traceSpectra (geo)))
    {
        case FrameRepaint::whole:
            // Apart from a band's handle at the very edge, the outermost pixel shows only the background:
            // leaving it out spares the scene behind the opaque graph a paint of its own every frame.
            if (bandsMoved)
                repaint();
            else
                repaint (getLocalBounds().reduced (1));
            break;
        case FrameRepaint::plot:
        {
            // Only around where a trace moved: one area, as each area costs its own trip to the display.
            juce::RectangleList<int> damage;
            const auto limit = spectraRepaintArea (geo);
            addColumnTraceDamage (damage, previousPreY, preY, geo.plot.getX(), limit);
            addColumnTraceDamage (damage, previousPostY, postY, geo.plot.getX(), limit);
            if (! damage.isEmpty())
                repaint (damage.getBounds());
            break;
        }
        case FrameRepaint::none:
            break;
    }
}

void FilterGraph::visibilityChanged()
{
    if (isVisible())
    {
        // What was captured while the graph was hidden is drained and dropped, so the first
        // spectrum shows only new sound.
        inputScratch.clear();
        outputScratch.clear();
        tap.drain (inputScratch, outputScratch, nullptr);
        analyser.reset();
        // Assigning alone would build the new clock while an old one still lives.
        frameClock.reset();
        frameClock = std::make_unique<FrameClock> (*this, [this] (double t) { onFrame (t); });
    }
    else
    {
        frameClock.reset();
        // A hidden graph's picture would only hold memory until it shows again.
        backdrop.clear();
        // A hidden graph may never see the mouse-up of a move or a stroke it was in.
        if (sketch.isDrawing())
            cancelSketch();
        editing.abandonGesture();
        // The selection is cleared before the panel is synchronised, as the panel follows the
        // single selected band.
        model.deselectAll();
        syncBandPanel();
        repaint();
    }
}

void FilterGraph::resized()
{
    // The button is 24 px high and ends 2 px above the plot's bottom: with the bottom at 300 it
    // spans 274 to 298.
    drawButton.setBounds (8, juce::roundToInt (geometry().plotBottom()) - 26, 24, 24);
    placeBandPanel();
}

} // namespace quorvel::ui
