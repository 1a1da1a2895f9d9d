/*
 * Exercises the zoom and pan arithmetic of ViewRange, which keeps a frequency range and a level
 * range within limits. Frequency zooms scale the span in octaves around an anchor that keeps its
 * place on the axis, unless a limit pushes the view back. The wheel tests build mouse events by
 * hand and check which modifier zooms which axis. Expected values are worked out from the default
 * view, so a change to spectrumView shifts most of them.
 */
#include "UiTestSupport.h"

#include "ui/scopes/ViewRange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
/** The spectrum scope's view: -90 to 0 dB by default, limits -108 to +6, at least 12 dB. */
ViewRange spectrumView()
{
    // Filled by position, so the order of the fields in ViewRange matters here.
    return { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };
}

float octaves (const ViewRange& v)
{
    // The default 20 to 20000 Hz spans log2 (1000), about 9.97 octaves.
    return std::log2 (v.freqHiHz / v.freqLoHz);
}

juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             juce::Time(), p, juce::Time(), 1, false };
}

juce::MouseWheelDetails wheelOf (float deltaY)
{
    // The other fields start at zero, so the vertical movement alone can act.
    juce::MouseWheelDetails w {};
    w.deltaY = deltaY;
    return w;
}

TEST (ViewRange, ZoomingInAroundOneKilohertzKeepsItsPlaceOnTheAxis)
{
    auto v = spectrumView();
    // Half of 9.97 octaves is 4.98. 1000 Hz lies log2 (50) / log2 (1000) = 0.566 of the way along,
    // so the new low edge is 0.566 * 4.98 = 2.82 octaves below it, at 141.4 Hz.
    v.zoomFrequency (0.5f, 1000.0f);

    EXPECT_NEAR (v.freqLoHz, 141.4f, 0.2f);
    EXPECT_NEAR (v.freqHiHz, 4472.0f, 3.0f);
    EXPECT_NEAR (octaves (v), 4.98f, 0.01f);
    EXPECT_NEAR (std::log2 (1000.0f / v.freqLoHz) / octaves (v), 0.566f, 0.001f);
    EXPECT_TRUE (v.isZoomed());
}

TEST (ViewRange, ZoomKeepsBetweenOneOctaveAndTheFullRangeInsideItsLimits)
{
    auto v = spectrumView();
    v.zoomFrequency (0.5f, 1000.0f);
    // Ten times the span would be almost 50 octaves, so the view stops at the full range instead.
    v.zoomFrequency (10.0f, 15000.0f);
    EXPECT_NEAR (v.freqLoHz, 20.0f, 0.01f);
    EXPECT_NEAR (v.freqHiHz, 20000.0f, 1.0f);
    EXPECT_FALSE (v.isZoomed());

    // A thousandth of the range would be 0.01 octaves; the span stops at one. The anchor must use
    // that limited span, or 1000 Hz would lose its place at 0.566.
    v.zoomFrequency (0.001f, 1000.0f);
    EXPECT_NEAR (octaves (v), 1.0f, 1e-4f);
    EXPECT_NEAR (std::log2 (1000.0f / v.freqLoHz), std::log2 (50.0f) / std::log2 (1000.0f), 1e-3f);

    v.reset();
    // The anchor is the top edge, so the single octave left lies wholly below it, from 10000 to
    // 20000 Hz.
    v.zoomFrequency (0.001f, 20000.0f);
    EXPECT_NEAR (v.freqLoHz, 10000.0f, 2.0f);
    EXPECT_NEAR (v.freqHiHz, 20000.0f, 2.0f);

    // Widening a narrow view near an edge pushes it back inside.
    v.zoomFrequency (9.0f, 20000.0f);
    EXPECT_NEAR (octaves (v), 9.0f, 1e-3f);
    EXPECT_NEAR (v.freqHiHz, 20000.0f, 2.0f);
    // Three times nine octaves exceeds the axis, so the span ends at the full 9.97.
    v.zoomFrequency (3.0f, 20000.0f);
    EXPECT_NEAR (v.freqLoHz, 20.0f, 0.01f);
    EXPECT_NEAR (octaves (v), std::log2 (1000.0f), 1e-3f);
}

TEST (ViewRange, PanStopsAtTheEndsOfTheAxisAndDoesNothingAtTheFullRange)
{
    auto v = spectrumView();
    v.panOctaves (2.0f);
    EXPECT_FLOAT_EQ (v.freqLoHz, 20.0f);
    EXPECT_NEAR (v.freqHiHz, 20000.0f, 1.0f);

    v.zoomFrequency (0.5f, 1000.0f);
    const float span = octaves (v);
    // One octave up doubles both edges: 141.4 becomes 282.8 Hz, and 4472 becomes 8944, still below
    // the upper limit.
    v.panOctaves (1.0f);
    EXPECT_NEAR (v.freqLoHz, 282.8f, 0.5f);
    EXPECT_NEAR (octaves (v), span, 1e-4f);

    // A pan far past the end must stop the view there as a whole; limiting one edge alone would
    // shrink the span.
    v.panOctaves (-40.0f);
    EXPECT_NEAR (v.freqLoHz, 20.0f, 0.01f);
    v.panOctaves (40.0f);
    EXPECT_NEAR (v.freqHiHz, 20000.0f, 1.0f);
    EXPECT_NEAR (octaves (v), span, 1e-3f);
}

TEST (ViewRange, IsZoomedAllowsRoundingAtTheDefaults)
{
    // Brackets the tolerance from both sides: 0.015 Hz at the low edge, 15 Hz at the high edge and
    // 0.005 dB still count as the defaults, while 0.05 Hz, 30 Hz and 0.02 dB do not.
    struct Case
    {
        const char* name;
        float lo, hi, bottom, top;
        bool zoomed;
    } cases[] = {
        { "defaults", 20.0f, 20000.0f, -90.0f, 0.0f, false },
        { "within rounding", 20.015f, 19985.0f, -90.005f, 0.005f, false },
        { "low edge moved", 20.05f, 20000.0f, -90.0f, 0.0f, true },
        { "high edge moved", 20.0f, 19970.0f, -90.0f, 0.0f, true },
        { "bottom moved", 20.0f, 20000.0f, -89.9f, 0.0f, true },
        { "top moved", 20.0f, 20000.0f, -90.0f, -0.02f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto v = spectrumView();
        v.freqLoHz = c.lo;
        v.freqHiHz = c.hi;
        v.bottomDb = c.bottom;
        v.topDb = c.top;
        EXPECT_EQ (v.isZoomed(), c.zoomed);
        v.reset();
        EXPECT_FALSE (v.isZoomed());
    }
}

TEST (ViewRange, AltWheelZoomsLevelsBetweenTheMinimumSpanAndTheLimits)
{
    juce::Component c;
    const juce::Rectangle<float> area (6, 32, 948, 246);
    auto v = spectrumView();

    const auto alt = eventAt (c, { 300.0f, 155.0f }, juce::ModifierKeys::altModifier);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (v.wheelZoom (alt, wheelOf (-1.0f), area));
    // The widest span is the distance between the limits, 6 - (-108) = 114 dB. Turning the wheel
    // on after reaching it must still return true and leave the view there.
    EXPECT_NEAR (v.topDb - v.bottomDb, 114.0f, 1e-3f);
    EXPECT_NEAR (v.bottomDb, -108.0f, 1e-3f);

    // Each notch multiplies the span by exp (-1.2), about 0.30, so 114 dB would fall to 10.3 after
    // two; the 12 dB minimum has to hold for the rest.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (v.wheelZoom (alt, wheelOf (1.0f), area));
    EXPECT_NEAR (v.topDb - v.bottomDb, 12.0f, 1e-3f);
    EXPECT_GE (v.bottomDb, -108.0f);
    EXPECT_LE (v.topDb, 6.0f);
}

TEST (ViewRange, AltWheelKeepsTheLevelUnderTheMouse)
{
    juce::Component c;
    const juce::Rectangle<float> area (0, 0, 100, 90);
    auto v = spectrumView();
    // y 30 of 90 is -30 dB; one notch up narrows the 90 dB span by exp (-1.2).
    ASSERT_TRUE (v.wheelZoom (eventAt (c, { 50.0f, 30.0f }, juce::ModifierKeys::altModifier), wheelOf (1.0f), area));
    // About 27.1 dB. The mouse is a third of the way down, so the view becomes about -20.96 to
    // -48.07 dB with -30 still under it.
    const float span = 90.0f * std::exp (-1.2f);
    EXPECT_NEAR (v.topDb - v.bottomDb, span, 1e-3f);
    EXPECT_NEAR (v.topDb + 30.0f / 90.0f * (v.bottomDb - v.topDb), -30.0f, 1e-3f);
}

TEST (ViewRange, CtrlWheelZoomsFrequencyAroundTheMouseAndPlainWheelIsLeftToTheCaller)
{
    juce::Component c;
    const juce::Rectangle<float> area (0, 0, 1000, 200);
    auto v = spectrumView();

    EXPECT_FALSE (v.wheelZoom (eventAt (c, { 500.0f, 100.0f }, {}), wheelOf (1.0f), area));
    EXPECT_FALSE (v.isZoomed());

    // The middle of a logarithmic axis is the geometric mean, sqrt (20 * 20000) = 632.5 Hz.
    const float under = v.frequencyAt (500.0f, area);
    EXPECT_NEAR (under, 632.5f, 0.5f);
    // Half a notch scales the span by exp (-0.6), about 0.55, which leaves some 5.5 octaves.
    ASSERT_TRUE (v.wheelZoom (eventAt (c, { 500.0f, 100.0f }, juce::ModifierKeys::ctrlModifier), wheelOf (0.5f), area));
    EXPECT_NEAR (octaves (v), std::log2 (1000.0f) * std::exp (-0.6f), 1e-3f);
    EXPECT_NEAR (v.frequencyAt (500.0f, area), under, 0.5f);
}

TEST (ViewRange, WheelOverAnAreaOfNoSizeChangesNothing)
{
    juce::Component c;
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), juce::ModifierKeys (juce::ModifierKeys::altModifier) })
    {
        // With no width or no height, the mouse's place in the area would be a division by zero.
        // The event still counts as handled, but the view must stay at its defaults and finite.
        for (const juce::Rectangle<float> area : { juce::Rectangle<float> (6, 32, 0, 246), juce::Rectangle<float> (6, 32, 948, 0) })
        {
            auto v = spectrumView();
            EXPECT_TRUE (v.wheelZoom (eventAt (c, { 6.0f, 32.0f }, mods), wheelOf (1.0f), area));
            EXPECT_FALSE (v.isZoomed());
            EXPECT_TRUE (std::isfinite (v.freqLoHz) && std::isfinite (v.bottomDb));
        }
    }
    // Without a width there is no position to convert, so the low edge is returned.
    EXPECT_FLOAT_EQ (spectrumView().frequencyAt (10.0f, {}), 20.0f);
}

} // namespace
} // namespace quorvel::ui
