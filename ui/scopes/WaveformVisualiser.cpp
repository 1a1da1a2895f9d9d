/*
 * Draws the input and output levels over time, in a static view whose window is counted in bars or
 * a dynamic one that scrolls over a window in seconds. Samples go from pushSamples into the
 * analysis, which writes one column per pixel into a trace; paintPlot draws the grid and hands the
 * trace to paintTraces. In the static view, repaintFrame compares the new trace with the one of
 * the frame before and repaints the strips that differ. Menu and reset choices are saved at once,
 * while wheel and pinch changes wait for the destructor.
 */
#include "ui/scopes/WaveformVisualiser.h"

#include "ui/look/Clock.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/scopes/PlotMenu.h"
#include "ui/scopes/TraceDamage.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr float defaultFloorDb = -54.0f;
// Columns beyond a repainted area whose joints, caps and line breaks can still reach into it.
constexpr int traceMargin = 8;

/** The trace rectangle T within the plot rectangle. */
juce::Rectangle<float> traceArea (juce::Rectangle<float> p) noexcept
{
    // The 28 px on the left hold the level labels, 24 px wide, and a gap. Both sizes stop at zero,
    // which paintPlot takes as no room for a trace.
    const float top = p.getY() + 24.0f;
    return { p.getX() + 28.0f, top, juce::jmax (0.0f, p.getWidth() - 28.0f), juce::jmax (0.0f, p.getHeight() - 24.0f) };
}

double nowMs() noexcept
{
    return clockSeconds() * 1000.0;
}
} // namespace

WaveformVisualiser::WaveformVisualiser (juce::AudioProcessorValueTreeState& state, quorvel::ScopeTap& tap,
                                        juce::Colour colour, const char* enableParamId)
    : Visualiser (state, tap, colour, enableParamId)
{
    // The order matters: entry 0 switches the input layer and entry 1 the output or added layer,
    // and both are read by index when painting and comparing looks.
    legend.push_back ({ "Input", palette().fieldText.withAlpha ((juce::uint8) 0x59), true, {} });
    legend.push_back ({ "Output", colour, true, {} });
    loadViewSettings();
}

WaveformVisualiser::~WaveformVisualiser()
{
    if (settingsDirty)
        saveViewSettings();
}

void WaveformVisualiser::enableAddedTrace()
{
    // Entry 1 of the legend keeps its on switch but now governs the delta layer, which
    // paintTraceColumns draws instead of the bands and the output line.
    showAdded = true;
    legend[1].label = "Added";
    repaint();
}

void WaveformVisualiser::loadViewSettings()
{
    settings = LevelViewSettings::load();
}

void WaveformVisualiser::saveViewSettings()
{
    settings.save();
}

void WaveformVisualiser::resetAnalysis()
{
    analysis.reset (nowMs());
}

void WaveformVisualiser::pushSamples (const std::vector<float>& input, const std::vector<float>& output, double sampleRate)
{
    // The phase samples come from the same drain as input and output, and the time has the same
    // base as the one given to resetAnalysis.
    analysis.push (input, output, phaseSamples(), sampleRate, getTap().latency.load (std::memory_order_relaxed),
                   settings.bars(), nowMs());
}

void WaveformVisualiser::animate (double dt)
{
    analysis.animate (dt);
}

juce::String WaveformVisualiser::chipDetail()
{
    return levelViewDetail (settings, floorDb);
}

void WaveformVisualiser::showChipMenu (juce::Rectangle<float> chip)
{
    // Each view has its own window setting, so the reset item looks at the one in use (seconds for
    // the dynamic view, bars for the static) and at the floor.
    const bool windowChanged = settings.viewMode == 1 ? settings.windowSeconds != LevelViewSettings::defaultSeconds
                                                      : settings.barsIndex != LevelViewSettings::defaultBarsIndex;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Window (wheel: zoom)");
    menu.addItem (1, "Static", true, settings.viewMode == 0);
    menu.addItem (2, "Dynamic", true, settings.viewMode == 1);
    menu.addSeparator();
    menu.addItem (4, "Reset zoom", windowChanged || floorDb != defaultFloorDb);

    juce::Component::SafePointer<WaveformVisualiser> self (this);
    showPlotMenu (menu, *this, chip, [self] (int result)
                  {
                      if (result == 4)
                      {
                          self->resetZoom();
                          return;
                      }
                      self->settings.viewMode = result == 2 ? 1 : 0;
                      self->saveViewSettings();
                      self->repaint();
                  });
}

void WaveformVisualiser::setBarsIndex (int index)
{
    // Clamped before the comparison, so that wheeling on past either end, say from 4 to 5 and back
    // to 4, does not wipe the bins. A real change clears them, since they were gathered for a
    // window of another length.
    index = juce::jlimit (0, 4, index);
    if (index != settings.barsIndex)
        analysis.staticBins.clear();
    settings.barsIndex = index;
}

void WaveformVisualiser::resetZoom()
{
    // Resets the windows of both views, whichever is shown. The bars go through setBarsIndex so
    // that a change also clears the static bins.
    settings.windowSeconds = LevelViewSettings::defaultSeconds;
    setBarsIndex (LevelViewSettings::defaultBarsIndex);
    floorDb = defaultFloorDb;
    saveViewSettings();
    repaint();
}

void WaveformVisualiser::mouseDoubleClick (const juce::MouseEvent&)
{
    resetZoom();
}

void WaveformVisualiser::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    const float delta = wheelDelta (details);
    // A NaN floor or window would reach the integer conversions of the detail text and the trace.
    if (! std::isfinite (delta))
        return;
    // A positive delta zooms in. At 0.5, Alt moves a floor of -54 dB to -60, and the dynamic
    // window shrinks by exp (-0.6), about 0.55, from 4 s to 2.2 s. The static view has five window
    // lengths, so it moves by whole steps.
    if (e.mods.isAltDown())
        floorDb = juce::jlimit (-84.0f, -18.0f, floorDb - 12.0f * delta);
    else if (settings.viewMode == 1)
        settings.windowSeconds = juce::jlimit (0.25, 16.0, settings.windowSeconds * std::exp (-1.2 * delta));
    else
        setBarsIndex (settings.barsIndex + wheelStep (wheel, details));

    // Saving is left to the destructor, so a long scroll does not store the settings at each
    // event.
    settingsDirty = true;
    repaint();
}

void WaveformVisualiser::mouseMagnify (const juce::MouseEvent&, float scale)
{
    if (! std::isfinite (scale))
        return;
    if (settings.viewMode == 1)
    {
        // Spreading the fingers shortens the window: a scale of 2 turns 4 s into 2 s. The lower
        // bound of 0.01 keeps a zero or negative scale from dividing by zero or turning the window
        // negative.
        settings.windowSeconds = juce::jlimit (0.25, 16.0, settings.windowSeconds / juce::jmax ((double) scale, 0.01));
        settingsDirty = true;
    }
    repaint();
}

bool WaveformVisualiser::StaticLook::operator== (const StaticLook& o) const noexcept
{
    // Covers what changes the static picture apart from the trace's values and the playhead, which
    // repaintStaticChanges compares by itself. The view mode is absent because repaintFrame drops
    // the stored look while the dynamic view runs.
    return barsIndex == o.barsIndex && floorDb == o.floorDb && inputOn == o.inputOn && outputOn == o.outputOn
           && moduleOn == o.moduleOn && bounds == o.bounds;
}

void WaveformVisualiser::repaintFrame()
{
    // The dynamic view scrolls every frame; the static one changes only where the transport passed.
    if (settings.viewMode == 1 || legend.size() < 2)
    {
        // Forgetting the look makes the first static frame after a switch repaint everything,
        // since shownTrace no longer matches the screen. The size test also guards the access to
        // legend[0] and legend[1] further on.
        shownLook.reset();
        Visualiser::repaintFrame();
        return;
    }
    repaintStaticChanges();
}

void WaveformVisualiser::repaintStaticChanges()
{
    const auto t = traceArea (plotArea());
    const int n = juce::roundToInt (t.getWidth());
    const StaticLook look { settings.barsIndex, floorDb, legend[0].on, legend[1].on, isModuleOn(), getLocalBounds() };
    const bool sameLook = shownLook.has_value() && *shownLook == look;

    // The trace is computed here for comparison and again in paintPlot for drawing. Both use the
    // same area and column count, so columns of the two line up.
    analysis.staticTrace (t.getX(), t.getWidth(), n, trace);
    const int bin = analysis.staticBins.lastBin;
    if (! sameLook || n <= 0)
    {
        Visualiser::repaintFrame();
    }
    else
    {
        const auto inside = getLocalBounds().reduced (1);
        // Each strip is widened by traceMargin on both sides, so runs less than twice that apart
        // would overlap and are joined instead. For a change in column 40 alone, columns 32 to 48
        // are repainted.
        for (const auto& run : changedColumnRuns (shownTrace, trace, 2 * traceMargin))
            repaint (columnDamage (trace, run, traceMargin, t).getIntersection (inside));
        // The playhead moves without the levels having to change: its old place is repainted to
        // erase it and its new one to draw it. A negative bin means there is none.
        if (bin != shownBin)
            for (const int b : { shownBin, bin })
                if (b >= 0)
                    repaint (playheadColumn (b).getIntersection (inside));
    }
    shownLook = look;
    // Swapping keeps the new trace for the next comparison without copying it, and the old one's
    // storage is written over next time. paintPlot writes to trace but never to shownTrace.
    std::swap (shownTrace, trace);
    shownBin = bin;
}

juce::Rectangle<int> WaveformVisualiser::playheadColumn (int bin) const
{
    const auto t = traceArea (plotArea());
    // Must round exactly as the playhead line in paintPlot does. That line is 1 px wide, and the
    // rectangle adds a pixel on each side.
    const int x = juce::roundToInt (t.getX() + ((float) bin + 0.5f) * t.getWidth() / (float) StaticBins::size);
    return juce::Rectangle<int> (x - 1, (int) std::floor (t.getY()) - 1, 3, (int) std::ceil (t.getHeight()) + 2);
}

void WaveformVisualiser::paintPlot (juce::Graphics& g, juce::Rectangle<float> p)
{
    const auto& pal = palette();
    const juce::Rectangle<float> a (p.getX(), p.getY() + 24.0f, p.getWidth(), juce::jmax (0.0f, p.getHeight() - 24.0f));
    const auto t = traceArea (p);
    const float W = t.getWidth();
    const int n = juce::roundToInt (W);

    // A scope without room for a trace draws only its background.
    if (n <= 0 || ! (t.getHeight() > 0.0f))
        return;

    // A height of 0 lands 1 px above the bottom and a height of 1 lands 2 px below the top.
    // TraceLayers is given the same base and span, so the grid lines fit the traces.
    const auto yOf = [&] (float v)
    { return t.getBottom() - 1.0f - LevelAnalysis::levelToHeight (v, floorDb) * (t.getHeight() - 3.0f); };
    const auto grid = pal.fieldText.withAlpha (pal.gridAlpha);

    g.setColour (grid);
    g.fillRect (juce::Rectangle<float> (a.getX(), (float) juce::roundToInt (a.getBottom() - 1.0f), a.getWidth(), 1.0f));
    g.setFont (makeFont (9.5f, 0, 0.0f));
    // Stops 3 dB short of the floor, so that no label crowds the bottom line: a floor of -54 gives
    // 0, -12, -24, -36 and -48. The power turns dB into the linear level yOf expects, about 0.25
    // for -12.
    for (int level = 0; (float) level > floorDb + 3.0f; level -= 12)
    {
        const float y = yOf (std::pow (10.0f, (float) level / 20.0f));
        g.setColour (grid);
        g.fillRect (juce::Rectangle<float> (a.getX() + 28.0f, (float) juce::roundToInt (y), a.getRight() - a.getX() - 28.0f, 1.0f));
        g.setColour (pal.fieldTextFaint);
        g.drawText (juce::String (level), juce::Rectangle<float> (a.getX(), y - 6.0f, 24.0f, 12.0f),
                    juce::Justification::centredRight, false);
    }

    // Undoes the narrower clip on either way out, since Visualiser::paint goes on to draw the
    // legend and chip with the same context.
    juce::Graphics::ScopedSaveState saved (g);
    if (settings.viewMode == 1)
    {
        g.reduceClipRegion (t.toNearestInt());
        analysis.dynamicTrace (settings.windowSeconds, t.getX(), W, n, trace);
        paintTraces (g, t, trace);
        return;
    }

    const int beats = juce::roundToInt (settings.bars() * 4.0);
    for (int i = 1; i < beats; ++i)
    {
        g.setColour (pal.fieldText.withAlpha (i % 4 == 0 ? 2.0f * pal.gridAlpha : pal.gridAlpha));
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (t.getX() + (float) i * W / (float) beats), t.getY(), 1.0f, t.getHeight()));
    }

    g.reduceClipRegion (t.toNearestInt());
    analysis.staticTrace (t.getX(), W, n, trace);
    paintTraces (g, t, trace);

    if (const int last = analysis.staticBins.lastBin; last >= 0)
    {
        g.setColour (pal.fieldText.withAlpha ((juce::uint8) 0x59));
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (t.getX() + ((float) last + 0.5f) * W / (float) StaticBins::size),
                                            t.getY(), 1.0f, t.getHeight()));
    }
}

void WaveformVisualiser::paintTraces (juce::Graphics& g, juce::Rectangle<float> t, const LevelTrace& tr)
{
    // Paths only over the columns that reach the area being painted: a path through the whole width
    // makes the renderer sort every crossing of it on each scanline, and the columns beyond the
    // margin change no pixel inside.
    const auto clip = g.getClipBounds().toFloat();
    const auto columnAt = [&] (float x) { return (double) (x - tr.start) / (double) tr.step; };
    const auto size = (double) tr.columns.size();
    // With start 34, step 1 and a clip from x 36 to 52, the columns are 2 to 18, which become the
    // range 0 to 27. Clamping happens in double, because converting a negative value to size_t
    // would be undefined.
    const auto from = (size_t) juce::jlimit (0.0, size, std::floor (columnAt (clip.getX())) - traceMargin);
    const auto to = (size_t) juce::jlimit (0.0, size, std::ceil (columnAt (clip.getRight())) + traceMargin + 1);
    paintTraceColumns (g, t, tr, from, to);
}

namespace
{
/** The level trace's drawing over the columns [begin, end), the silent lead-in before first skipped. */
struct TraceLayers
{
    // The references borrow the caller's context, trace and paths, so a TraceLayers must not
    // outlive the paint call that built it.
    juce::Graphics& g;
    const std::vector<LevelColumn>& c;
    const LevelTrace& tr;
    // The methods read c[begin] and c[end - 1] unchecked; paintTraceColumns ensures first <= begin
    // and at least two columns.
    size_t first, begin, end;
    float base, span, floorDb;
    juce::Path& fill;
    juce::Path& stroke;

    float xOf (size_t k) const { return tr.start + (float) k * tr.step; }
    float heightOf (float v) const { return LevelAnalysis::levelToHeight (v, floorDb); }
    float yOf (float v) const { return base - heightOf (v) * span; }

    /** The area under a level, closed along the trace's bottom. */
    template <typename Level>
    void fillUnder (Level level, juce::Colour colour)
    {
        fill.clear();
        fill.startNewSubPath (xOf (begin), base);
        for (size_t k = begin; k < end; ++k)
            fill.lineTo (xOf (k), yOf (level (c[k])));
        fill.lineTo (xOf (end - 1), base);
        fill.closeSubPath();
        g.setColour (colour);
        g.fillPath (fill);
    }

    /** The band between two levels into fill: forward along upper, back along lower. */
    template <typename Upper, typename Lower>
    void band (Upper upper, Lower lower)
    {
        fill.clear();
        fill.startNewSubPath (xOf (begin), yOf (upper (c[begin])));
        for (size_t k = begin + 1; k < end; ++k)
            fill.lineTo (xOf (k), yOf (upper (c[k])));
        // Tests before it decrements, so the unsigned index also stops correctly when begin is 0.
        for (size_t k = end; k-- > begin;)
            fill.lineTo (xOf (k), yOf (lower (c[k])));
        fill.closeSubPath();
    }

    /** A line that breaks where the level is silent. */
    template <typename Level>
    void strokeLine (Level level, juce::Colour colour, const juce::PathStrokeType& type)
    {
        stroke.clear();
        // Looks at the whole trace rather than at [begin, end), so that a partial repaint breaks
        // the line at the same columns as a full one.
        const auto lit = [&] (size_t k) { return k >= first && k < c.size() && heightOf (level (c[k])) > 0.0f; };
        // Silent neighbours of a lit column are drawn too, so the line reaches down to the floor.
        // With 5 and 9 lit and 6 to 8 silent, one piece ends at 6 and the next starts at 8.
        const auto drawn = [&] (size_t k) { return lit (k) || (k > first && lit (k - 1)) || lit (k + 1); };
        bool inPiece = false;
        for (size_t k = begin; k < end; ++k)
        {
            if (! drawn (k))
            {
                inPiece = false;
                continue;
            }
            const juce::Point<float> pt (xOf (k), yOf (level (c[k])));
            if (inPiece)
                stroke.lineTo (pt);
            else
                stroke.startNewSubPath (pt);
            inPiece = true;
            // A single silent column between two lit ones would otherwise join them into one
            // piece. With 5 and 7 lit, the line falls to the floor at 6, ends there and starts
            // afresh at 7.
            if (! lit (k) && k > first && drawn (k - 1) && drawn (k + 1))
                inPiece = false;
        }
        g.setColour (colour);
        g.strokePath (stroke, type);
    }
};

const auto levelIn = [] (const LevelColumn& v) { return v.in; };
const auto levelOut = [] (const LevelColumn& v) { return v.out; };
const auto levelDelta = [] (const LevelColumn& v) { return v.delta; };

const juce::PathStrokeType& moduleTraceStroke()
{
    static const juce::PathStrokeType type (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    return type;
}

void paintInputLayer (TraceLayers& layers)
{
    const auto& text = palette().fieldText;
    layers.fillUnder (levelIn, text.withAlpha (0.1f));
    layers.strokeLine (levelIn, text.withAlpha (0.28f),
                       juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintAddedLayer (TraceLayers& layers, juce::Colour colour)
{
    layers.fillUnder (levelDelta, colour.withMultipliedAlpha (0.55f));
    layers.strokeLine (levelDelta, colour, moduleTraceStroke());
}

/** Where the module raised the level: the band from the input up to the output. */
void paintRaisedBand (TraceLayers& layers, juce::Colour colour)
{
    // Where the output is not above the input, both edges coincide and the band has no area. With
    // in 0.2 and out 0.5 it spans 0.2 to 0.5; with out 0.1 it is empty.
    layers.band ([] (const LevelColumn& v) { return juce::jmax (v.in, v.out); }, levelIn);
    layers.g.setColour (colour.withAlpha (0.5f));
    layers.g.fillPath (layers.fill);
}

/** Where the module lowered the level: the band from the output up to the input, tinted. */
void paintLoweredBandTint (TraceLayers& layers, juce::Colour colour)
{
    // The band stays in fill after this call, and paintLoweredBandHatch fills that same path
    // again.
    layers.band (levelIn, [] (const LevelColumn& v) { return juce::jmin (v.in, v.out); });
    layers.g.setColour (colour.withAlpha (0.12f));
    layers.g.fillPath (layers.fill);
}
} // namespace

void WaveformVisualiser::paintTraceColumns (juce::Graphics& g, juce::Rectangle<float> t, const LevelTrace& tr,
                                            size_t from, size_t to)
{
    const auto& c = tr.columns;
    size_t first = 0;
    // Columns of exact silence at the start are left out of all layers. first never exceeds the
    // size, so the subtraction below cannot wrap, even for an empty trace.
    while (first < c.size() && c[first].in == 0.0f && c[first].out == 0.0f && c[first].delta == 0.0f)
        ++first;
    if (c.size() - first < 2)
        return;
    const size_t begin = juce::jmax (first, from), end = juce::jmin (to, c.size());
    // A line or an area needs two columns, so a clip that touches fewer draws nothing.
    if (end < begin + 2)
        return;

    TraceLayers layers { g, c, tr, first, begin, end, t.getBottom() - 1.0f, t.getHeight() - 3.0f, floorDb, fill, stroke };

    if (legend[0].on)
        paintInputLayer (layers);

    if (! legend[1].on || ! isModuleOn())
        return;

    const auto colour = displayColourFor (*this, getColour());
    if (showAdded)
    {
        paintAddedLayer (layers, colour);
        return;
    }

    paintRaisedBand (layers, colour);
    // Tint and hatch must stay adjacent in this order, because the hatch takes its shape from
    // fill, which any other band or area would overwrite. The output line comes last, to lie on
    // top.
    paintLoweredBandTint (layers, colour);
    paintLoweredBandHatch (layers.g, t, colour);
    layers.strokeLine (levelOut, colour, moduleTraceStroke());
}

void WaveformVisualiser::paintLoweredBandHatch (juce::Graphics& g, juce::Rectangle<float> t, juce::Colour colour)
{
    // The hatch lines run from (x, bottom) up to (x + height, top) every 6 px from the trace's left
    // edge: one tiled pattern fill of the region instead of a clip and a stroke per line.
    if (hatchTile.isNull() || hatchColour != colour)
    {
        hatchColour = colour;
        hatchTile = juce::Image (juce::Image::ARGB, 6, 6, true);
        juce::Graphics tile (hatchTile);
        tile.setColour (colour.withAlpha (0.4f));
        // The middle line is the tile's diagonal; its two neighbours touch the opposite corners
        // and supply the edge of the stroke there, so the tiles join without gaps.
        for (const float x : { -6.0f, 0.0f, 6.0f })
            tile.drawLine (x, 6.0f, x + 6.0f, 0.0f, 1.0f);
    }
    // x + y is constant along a hatch line, so a horizontal shift alone places the pattern. With
    // left 34, height 100 and bottom 132 the sum is 66 and the shift 0; with left 36 it is 2. The
    // shift depends on the trace area and not on the clip, so strips painted separately line up.
    const float phase = std::fmod (t.getX() - t.getHeight() + t.getBottom(), 6.0f);
    g.setFillType (juce::FillType (hatchTile, juce::AffineTransform::translation (phase, 0.0f)));
    g.fillPath (fill);
}

} // namespace quorvel::ui
