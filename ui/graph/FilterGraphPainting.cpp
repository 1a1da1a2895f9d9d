/*
 * Draws the graph from back to front: the kept backdrop, the spectra, the band layers, then the
 * marquee, the crosshair and the zoom chip. Paths are members that are rebuilt only when the key
 * they were made from changes, so a repaint for moving spectra mostly refills finished shapes. The
 * order of calls carries data too: paint updates the columns that the later layers index, and
 * paintCurves refreshes the total that the click preview adds to. Curves are clipped to the plot,
 * as their values may run past the visible dB range.
 */
#include "ui/graph/FilterGraph.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/controls/ParameterGesture.h"
#include "ui/scopes/PlotDrawing.h"
#include "ui/graph/BandPanel.h"
#include "ui/graph/BandText.h"

#include <cmath>

// The graph's painter: the layers from the backdrop to the crosshair, over the model and the editing
// state that FilterGraph owns.
namespace quorvel::ui
{

//==============================================================================
void FilterGraph::paint (juce::Graphics& g)
{
    // A paint can come between two frames, so the designs are brought up to date here and not left
    // to onFrame.
    refreshResponse();
    const auto geo = geometry();
    const auto plot = geo.plot;
    const auto graphColour = displayColourFor (*this, colour);

    // The legend lies above the plot, so it joins the backdrop under the spectra.
    if (! backdrop.draw (g, getLocalBounds().toFloat(), backdropKey(), true, [&] (juce::Graphics& lg) { paintBackdrop (lg, geo); }))
        paintBackdrop (g, geo);
    // traceSpectra returns before its own update when no spectrum is shown, and paintCurves takes
    // its column count before it calls responseCurve, so the columns must fit the geometry from
    // here on.
    columns.update (geo);
    paintSpectra (g, geo);

    // The null test makes a missing parameter count as on, whatever value is read for it.
    const bool eqOff = readParamValue (model.eqOnParameter()) < 0.5f && model.eqOnParameter() != nullptr;
    if (eqOff)
    {
        // Drawn before the layer begins, so the caption keeps its full strength while the curves
        // and handles are faded to 55 %.
        paintEqOffCaption (g, plot);
        g.beginTransparencyLayer (0.55f);
    }

    paintBandLayers (g, geo, graphColour);

    // Has to match the begin above under the same condition; the marquee and the crosshair then
    // draw unfaded.
    if (eqOff)
        g.endTransparencyLayer();

    paintMarquee (g, graphColour);
    paintCrosshair (g, geo);

    if (view.isZoomed())
        drawResetZoomChip (g, plot.withHeight (plot.getHeight() + 16.0f));
}

// Runs only when the backdrop's key or placement changed, or when the layer could not be used.
// Anything that moves from frame to frame has to be drawn elsewhere.
void FilterGraph::paintBackdrop (juce::Graphics& g, const GraphGeometry& geo)
{
    const auto plot = geo.plot;
    // The fill comes first and covers the whole picture, as both the opaque component and its
    // opaque layer need.
    g.fillAll (palette().fieldBackground);
    drawDecibelGrid (g, plot, view, true);
    drawFrequencyGrid (g, plot.withHeight (plot.getHeight() + 16.0f), view);
    paintLegend (g, plot);
}

void FilterGraph::paintLegend (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const float h = (float) getHeight();
    drawLegendRow (g, *this, { 6.0f, 8.0f, plot.getWidth(), juce::jmax (h - 16.0f, 0.0f) }, legend);
    // The legend must not be empty here. The bounds are read after the row is drawn, and
    // viewChipBounds then keeps its value through the paints that reuse the backdrop.
    const auto& last = legend.back().bounds;
    viewChipBounds = drawChipRow (g, { last.getRight() + 12.0f, last.getY() }, "View", true);
}

void FilterGraph::paintEqOffCaption (juce::Graphics& g, juce::Rectangle<float> plot)
{
    g.setColour (palette().fieldTextFaint);
    g.setFont (makeCaptionFont());
    g.drawText ("EQ OFF", juce::Rectangle<float> (6.0f, 56.0f, plot.getWidth(), 16.0f), juce::Justification::centred, false);
}

void FilterGraph::paintBandLayers (juce::Graphics& g, const GraphGeometry& geo, juce::Colour graphColour)
{
    const auto plot = geo.plot;
    const bool drawOn = isDrawOn();
    // The hint shows on an empty graph, and in Draw mode until a stroke exists, even when bands
    // are active.
    if ((activeBands().none() && ! drawOn) || (drawOn && ! sketch.hasStroke()))
    {
        g.setColour (palette().fieldTextFaint);
        g.setFont (makeFont (8.5f, 1, 0.14f));
        // The hint starts a quarter of the way down and is at most 20 px high: a plot 200 px high
        // puts it at y = 82, and one only 16 px high leaves it 12 px.
        g.drawText (drawOn ? "DRAW A CURVE" : "CLICK TO ADD A BAND, OR DRAW ONE",
                    juce::Rectangle<float> (6.0f, 32.0f + 0.25f * plot.getHeight(), plot.getWidth(),
                                            juce::jmin (juce::jmax (0.75f * plot.getHeight(), 0.0f), 20.0f)),
                    juce::Justification::centred, false);
    }

    // The fitted preview stands in for the curve and the handles while drawing.
    const bool previewing = drawOn && ! sketchPreview().empty();
    // Called even while the preview stands in: it still draws the focused band's area and
    // refreshes the total, and leaves out only the total curve.
    paintCurves (g, geo, graphColour, ! previewing);
    paintSketch (g, geo, graphColour);
    if (! drawOn)
        paintClickPreview (g, geo, graphColour);
    if (! previewing)
        paintHandles (g, geo, graphColour);
}

void FilterGraph::paintMarquee (juce::Graphics& g, juce::Colour graphColour)
{
    // A marquee that is still flat in either direction draws nothing.
    if (editing.dragMode() == DragMode::marquee && editing.marquee().getWidth() > 0.0f && editing.marquee().getHeight() > 0.0f)
    {
        g.setColour (graphColour.withAlpha ((juce::uint8) 0x14));
        g.fillRect (editing.marquee());
        g.setColour (graphColour.withAlpha ((juce::uint8) 0x99));
        g.drawRect (editing.marquee(), 1.0f);
    }
}

void FilterGraph::paintSpectra (juce::Graphics& g, const GraphGeometry& geo)
{
    // The size or view may have changed since the last frame, so the heights are placed again if
    // needed; the result matters only to onFrame.
    traceSpectra (geo);
    if (! spectraShown)
        return;

    const auto plot = geo.plot;
    const bool showPre = ! preY.empty(), showPost = ! postY.empty();
    prePath.clear();
    postPath.clear();
    // This trace is a filled area, so its outline starts and ends on the plot's bottom edge. The
    // other is an open line that starts at its first column.
    prePath.startNewSubPath (plot.getX(), plot.getBottom());
    for (size_t i = 0; i < columns.hz.size(); ++i)
    {
        const float x = plot.getX() + (float) i;
        if (showPre)
            prePath.lineTo (x, preY[i]);
        if (showPost)
        {
            if (i == 0)
                postPath.startNewSubPath (x, postY[i]);
            else
                postPath.lineTo (x, postY[i]);
        }
    }
    const auto& fieldText = palette().fieldText;
    if (showPre)
    {
        prePath.lineTo (plot.getRight(), plot.getBottom());
        prePath.closeSubPath();
        g.setColour (fieldText.withAlpha (0.07f));
        g.fillPath (prePath);
    }
    if (showPost)
    {
        g.setColour (fieldText.withAlpha (0.28f));
        g.strokePath (postPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void FilterGraph::paintCurves (juce::Graphics& g, const GraphGeometry& geo, juce::Colour graphColour, bool withTotal)
{
    const auto plot = geo.plot;
    const float x0 = plot.getX(), zeroY = geo.yFor (0.0f);
    const size_t n = columns.points.size();
    // Keeps the parts of a curve beyond the visible dB range off the axes and the legend.
    const juce::Rectangle<int> clip (6, 32, juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()));

    // Called for what it leaves behind: columnTotal, and the totalKey that the next line builds
    // on.
    responseCurve();
    LayerKey key = totalKey;
    // The paths hold pixel positions, so they also depend on the plot's place and height and on
    // the dB range, which the totals in dB do not.
    key.insert (key.end(), { plot.getX(), plot.getY(), plot.getHeight(), geo.topDb, geo.bottomDb });

    // The focused band's own area.
    const int focused = editing.hoverBand() >= 0 ? editing.hoverBand() : (selectedBands().count() == 1 ? singleSelectedBand() : -1);
    if (focused >= 0 && isActive (focused))
    {
        auto withBand = key;
        // The band's number is part of the key, so moving the pointer to another handle rebuilds
        // the area even though no value changed.
        withBand.push_back ((float) focused);
        if (withBand != focusKey)
        {
            focusKey = std::move (withBand);
            focusPath.clear();
            focusPath.startNewSubPath (x0, zeroY);
            for (size_t i = 0; i < n; ++i)
                focusPath.lineTo (x0 + (float) i, geo.yFor (response.bandDb (focused, columns.points[i])));
            // Back along the 0 dB line, so the fill lies between the band's curve and zero: above
            // the line for a boost, below it for a cut.
            focusPath.lineTo (x0 + (float) (n - 1), zeroY);
            focusPath.closeSubPath();
        }
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (clip);
        g.setColour (graphColour.withAlpha (0.06f));
        g.fillPath (focusPath);
    }

    if (! withTotal)
        return;
    if (key != curveKey)
    {
        curveKey = std::move (key);
        curvePath.clear();
        for (size_t i = 0; i < n; ++i)
        {
            const float x = x0 + (float) i, y = geo.yFor (columnTotal[i]);
            if (i == 0)
                curvePath.startNewSubPath (x, y);
            else
                curvePath.lineTo (x, y);
        }
        // The area copies the bare curve before closing it along 0 dB; the curve itself stays open
        // for its stroke.
        areaPath = curvePath;
        areaPath.lineTo (plot.getRight(), zeroY);
        areaPath.lineTo (x0, zeroY);
        areaPath.closeSubPath();
        // Zero matches no real pixel scale, so the outline is made again below from the new curve.
        outlineScale = 0.0f;
    }
    // What strokePath does, with the outline kept while the curve and the pixel scale stay.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The outline's accuracy follows the pixel scale, so moving the window to a display with
    // another scale remakes it while the curve stays.
    if (scale != outlineScale)
    {
        outlineScale = scale;
        curveOutline.clear();
        juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (curveOutline, curvePath, {}, scale);
    }
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (clip);
        g.setColour (graphColour.withAlpha (0.07f));
        g.fillPath (areaPath);
        g.setColour (graphColour);
        g.fillPath (curveOutline);
    }
}

// Reads columnTotal, so it has to come after paintCurves in the same paint.
void FilterGraph::paintClickPreview (juce::Graphics& g, const GraphGeometry& geo, juce::Colour graphColour)
{
    const auto plot = geo.plot;
    const float x0 = plot.getX();
    const size_t n = columns.points.size();
    const juce::Rectangle<int> clip (6, 32, juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()));

    // What a click here would add, on top of the total.
    if (editing.hoverPoint() && editing.hoverBand() < 0 && editing.dragMode() == DragMode::none && ! geo.frequencyStrip().contains (*editing.hoverPoint())
        && ! (getBandPanel() != nullptr && getBandPanel()->isVisible() && getBandPanel()->getBounds().toFloat().contains (*editing.hoverPoint())))
    {
        BiquadSection sections[8];
        const int count = designEqBand (bandForPoint (*editing.hoverPoint()), BandResponse::sampleRate, sections);
        previewPath.clear();
        for (size_t i = 0; i < n; ++i)
        {
            const float x = x0 + (float) i;
            // Filters in series multiply their gains, so their dB values add: a new band at +6 dB
            // over a total of -2 dB draws at +4 dB.
            const float y = geo.yFor (cascadeResponseDb (sections, count, columns.points[i]) + columnTotal[i]);
            if (i == 0)
                previewPath.startNewSubPath (x, y);
            else
                previewPath.lineTo (x, y);
        }
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (clip);
        g.setColour (graphColour.withAlpha (0.35f));
        const juce::PathStrokeType stroke (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        if (selectedBands().any())
        {
            const float dashes[] = { 4.0f, 4.0f };
            juce::Path dashed;
            // The dashes, 4 px on and 4 px off, come back as finished outlines, so they are filled
            // and not stroked again.
            stroke.createDashedStroke (dashed, previewPath, dashes, 2);
            g.fillPath (dashed);
        }
        else
        {
            g.strokePath (previewPath, stroke);
        }
    }
}

void FilterGraph::paintHandles (juce::Graphics& g, const GraphGeometry& geo, juce::Colour graphColour)
{
    const auto& pal = palette();
    // Handles are drawn in band order, so where two overlap the higher band lies on top.
    for (int i = 0; i < 5; ++i)
    {
        if (! isActive (i))
            continue;
        const auto p = handlePosition (i);
        const bool selected = selectedBands()[(size_t) i], hovered = editing.hoverBand() == i;
        if (selected)
        {
            g.setColour (graphColour.withAlpha (0.22f));
            g.fillEllipse (p.x - 12.0f, p.y - 12.0f, 24.0f, 24.0f);
            g.setColour (graphColour);
            g.drawEllipse (p.x - 10.0f, p.y - 10.0f, 20.0f, 20.0f, 1.2f);
        }
        const float size = selected || hovered ? 14.0f : 12.0f;
        const juce::Rectangle<float> box (p.x - size / 2.0f, p.y - size / 2.0f, size, size);
        const auto c = hovered ? graphColour.interpolatedWith (pal.textPrimary, 0.175f) : graphColour;
        // Bands are counted from 0 in the code and from 1 on the badge.
        BandPanel::drawBadge (g, box, i + 1, c, isBandBypassed (i), 1.0f);

        // While bands are being moved every selected one shows its values; otherwise only the
        // hovered one does.
        if (hovered || (selected && editing.dragMode() == DragMode::moveBands))
            paintValueLabel (g, geo, i, p);
    }
}

void FilterGraph::paintValueLabel (juce::Graphics& g, const GraphGeometry& geo, int band, juce::Point<float> handle)
{
    const auto& pal = palette();
    const auto b = bandValues (band);
    const auto text = bandLabelText (b.frequency, b.gainDb, isCutType (b.type));
    const auto font = makeFont (11.0f, 0, 0.0f);
    const auto plot = geo.plot;
    const float bw = juce::jmin (plot.getWidth(), font.getStringWidthFloat (text) + 12.0f);
    const float bh = juce::jmin (plot.getHeight(), 18.0f);
    // Centred on the handle but kept inside the plot: an 80 px label for a handle at x = 20 would
    // start at -20 and is moved to 6. The jmax keeps the upper limit from falling below the lower
    // one.
    const float x = juce::jlimit (6.0f, 6.0f + juce::jmax (plot.getWidth() - bw, 0.0f), handle.x - bw / 2.0f);
    // The 18 px box ends 13 px above the handle's centre, just clear of the selection disc's 12 px
    // radius. Near the top it stops at y = 32 and may then cover the handle.
    float y = handle.y - 31.0f;
    if (y < 32.0f)
        y = 32.0f;
    // In a plot lower than the label the jmax holds y at 32.
    y = juce::jmin (y, 32.0f + juce::jmax (plot.getHeight() - 18.0f, 0.0f));
    const juce::Rectangle<float> box (x, y, bw, bh);
    g.setColour (pal.chipFill);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (pal.chipOutline);
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (pal.fieldText);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
}

void FilterGraph::paintCrosshair (juce::Graphics& g, const GraphGeometry& geo)
{
    // Over a handle, and while bands move, the value label takes the crosshair's place.
    if (! editing.hoverPoint() || editing.hoverBand() >= 0 || editing.dragMode() == DragMode::moveBands)
        return;
    const auto& pal = palette();
    const auto plot = geo.plot;
    g.setColour (pal.fieldText.withAlpha ((juce::uint8) 0x1F));
    // Rounding x makes the line fill one column of pixels: at 100.4 it covers 100 to 101 and is
    // not smeared over two.
    g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (editing.hoverPoint()->x), 32.0f, 1.0f, plot.getHeight()));

    const juce::Rectangle<float> readout (38.0f, plot.getBottom() - 18.0f, 220.0f, 14.0f);
    // When the panel would cover the readout only the text is left out; the line is already drawn.
    if (getBandPanel() != nullptr && getBandPanel()->isVisible() && getBandPanel()->getBounds().toFloat().intersects (readout))
        return;
    g.setColour (pal.fieldTextMuted);
    g.setFont (makeFont (9.5f, 0, 0.0f));
    g.drawText (crosshairText (geo.frequencyAt (editing.hoverPoint()->x), geo.dbAt (editing.hoverPoint()->y)), readout,
                juce::Justification::centredLeft, false);
}

} // namespace quorvel::ui
