#include "GraphWindow.h"

#include "ui/graph/SketchStroke.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
using test::GraphWindow;
using test::HostLog;

/** The in graph's Draw button, in window coordinates. */
juce::Point<float> drawButtonCentre (GraphWindow& w)
{
    return w.in->getDrawButton().getBounds().getCentre().toFloat();
}

/** Presses at the first point, drags through the others and, unless told not to, releases at the last. */
void stroke (GraphWindow& w, const std::vector<juce::Point<float>>& through, bool release = true)
{
    w.window->press (through.front());
    for (size_t i = 1; i < through.size(); ++i)
    {
        const auto from = through[i - 1], to = through[i];
        for (int k = 1; k <= 8; ++k)
            w.window->moveTo (from + (to - from) * ((float) k / 8.0f));
    }
    if (release)
        w.window->release (through.back());
}

/** From the floor at the left, up to 0 dB by 300 Hz, then level to the right edge. */
std::vector<juce::Point<float>> risingStroke (GraphWindow& w)
{
    const auto plot = w.in->plotArea();
    return { { plot.getX() + 1.0f, plot.getBottom() - 1.0f }, w.at (60.0f, -16.0f), w.at (300.0f, 0.0f),
             w.at (19000.0f, 0.0f) };
}

TEST (SketchWindow, AStrokeRisingFromTheBottomLeftBecomesBandsWrittenAsGesturesWithTheOtherSlotsOff)
{
    GraphWindow w;
    for (int b = 0; b < 5; ++b)
        w.setBand ("in", b, test::bell, 500.0f * (float) (b + 1), 3.0f, 1.0f);

    w.window->click (drawButtonCentre (w));
    EXPECT_TRUE (w.in->isDrawOn());
    stroke (w, risingStroke (w));
    EXPECT_FALSE (w.in->isDrawing());
    EXPECT_FALSE (w.in->isDrawOn());

    // Every write is its own complete gesture.
    const auto begins = w.ids (HostLog::begin);
    EXPECT_EQ (w.ids (HostLog::end), begins);
    EXPECT_EQ (w.log.sequence(), juce::String::repeatedString ("begin value end ", begins.size()).trimEnd());

    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), test::lowCut);
    EXPECT_FLOAT_EQ (w.value ("in", 0, "Q"), 1.0f);
    int fitted = 0;
    while (fitted < 5 && w.value ("in", fitted, "On") >= 0.5f)
        ++fitted;
    ASSERT_GE (fitted, 1);

    juce::StringArray expected;
    for (int b = 0; b < 5; ++b)
        expected.addArray (b < fitted ? test::bandIds (b, { "Type", "Freq", "Gain", "Q", "Slope", "Byp", "On" })
                                      : test::bandIds (b, { "On" }));
    EXPECT_EQ (begins, expected);
    for (int b = 0; b < fitted; ++b)
    {
        SCOPED_TRACE (b);
        const float tenths = 10.0f * w.value ("in", b, "Gain");
        EXPECT_NEAR (tenths, std::round (tenths), 1.0e-3f);
        EXPECT_LT (w.value ("in", b, "Byp"), 0.5f);
    }
}

TEST (SketchWindow, AClickOrAFlatStrokeChangesNothingAndEndsDrawMode)
{
    const struct
    {
        const char* name;
        bool flat;
    } cases[] = { { "a click", false }, { "a flat stroke at 0 dB", true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GraphWindow w;
        w.setBand ("in", 0, test::bell, 1000.0f, 4.0f, 1.0f);
        w.window->click (drawButtonCentre (w));
        if (c.flat)
            stroke (w, { w.at (30.0f, 0.0f), w.at (18000.0f, 0.0f) });
        else
            w.window->click (w.at (1000.0f, 9.0f));
        EXPECT_TRUE (w.ids (HostLog::begin).isEmpty());
        EXPECT_FALSE (w.in->isDrawOn());
        EXPECT_NEAR (w.value ("in", 0, "Gain"), 4.0f, 0.01f);
    }
}

TEST (SketchWindow, AStrokeEndedWithoutItsReleaseWritesNothing)
{
    const struct
    {
        const char* name;
        std::function<void (GraphWindow&)> interrupt;
    } cases[] = {
        { "Escape", [] (GraphWindow& w) { EXPECT_TRUE (w.window->key (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "the graph hidden", [] (GraphWindow& w) { w.in->setVisible (false); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GraphWindow w;
        w.window->click (drawButtonCentre (w));
        const auto path = risingStroke (w);
        stroke (w, path, false);
        ASSERT_TRUE (w.in->isDrawing());
        c.interrupt (w);
        EXPECT_FALSE (w.in->isDrawing());
        EXPECT_FALSE (w.in->isDrawOn());
        w.window->release (path.back());
        EXPECT_TRUE (w.ids (HostLog::begin).isEmpty());
        EXPECT_LT (w.value ("in", 0, "On"), 0.5f);
    }
}

TEST (SketchWindow, TheWheelNeitherZoomsNorEditsWhileDrawing)
{
    GraphWindow w;
    w.window->click (drawButtonCentre (w));
    const auto path = risingStroke (w);
    stroke (w, path, false);
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier),
                             juce::ModifierKeys (juce::ModifierKeys::altModifier) })
    {
        w.window->holdKeys (mods);
        w.window->wheel (path.back(), test::wheelBy (1.0f));
    }
    w.window->holdKeys ({});
    EXPECT_FALSE (w.in->view.isZoomed());
    EXPECT_TRUE (w.in->isDrawing());
    w.window->release (path.back());
    EXPECT_EQ (juce::roundToInt (w.value ("in", 0, "Type")), test::lowCut);
}

TEST (SketchWindow, WhileDrawingThePreviewShowsTheFittedResponseAndGlidesToTheNextFit)
{
    GraphWindow w;
    w.window->click (drawButtonCentre (w));
    const auto path = risingStroke (w);
    stroke (w, path, false);

    // The frame clock may have sent part of the stroke first: wait for the answer to all of it, which is
    // the fitted bands' response by the engine's own function, to the bit.
    const auto bands = fitSketch (w.in->sketchPoints());
    const auto geo = w.in->geometry();
    std::vector<float> expected ((size_t) juce::roundToInt (geo.plot.getWidth()) + 1, 0.0f);
    for (size_t c = 0; c < expected.size(); ++c)
        for (const auto& b : bands)
            expected[c] += bandResponseDb (b, 48000.0, geo.frequencyAt (geo.plot.getX() + (float) c));
    ASSERT_TRUE (test::pumpUntil ([&]
                                  {
                                      w.frame();
                                      return w.in->sketchTarget() == expected;
                                  },
                                  10000));
    const auto first = w.in->sketchTarget();

    // A bump added at 2 kHz gives a new answer, which the preview approaches with a 30 ms time constant.
    w.window->moveTo (w.at (2000.0f, 9.0f));
    w.window->moveTo (w.at (5000.0f, 0.0f));
    std::vector<float> before;
    ASSERT_TRUE (test::pumpUntil ([&]
                                  {
                                      before = w.in->sketchPreview();
                                      w.frame();
                                      return w.in->sketchTarget() != first;
                                  },
                                  10000));
    const auto& target = w.in->sketchTarget();
    const auto& preview = w.in->sketchPreview();
    const float glide = 1.0f - std::exp (-1000.0f / 60.0f / 30.0f);
    const auto at2k = (size_t) juce::roundToInt (geo.xFor (2000.0f) - geo.plot.getX());
    EXPECT_GT (std::abs (target[at2k] - before[at2k]), 1.0f);
    EXPECT_NEAR (preview[at2k], before[at2k] + (target[at2k] - before[at2k]) * glide, 1.0e-3f);
    w.window->release (w.at (5000.0f, 0.0f));
}

} // namespace
} // namespace quorvel::ui
