/*
 * Pins the arithmetic behind the EQ graph with worked numbers: axis mapping, texts, click and drag
 * results, band selection, panel layout, response curves and type icons. Most tests walk a table
 * of inputs and expected values, and those on drags and axes share one view and one 960 by 302
 * graph, so their numbers can be compared. Pixel positions become hertz and decibels through
 * GraphGeometry, drags become octaves and decibels through dragAmount, and draggedValues turns
 * those into the values to write. Changing a margin, limit or rounding rule therefore tends to
 * show up in several tables at once.
 */
#include "ui/graph/BandEditMaths.h"
#include "ui/graph/BandPanelLayout.h"
#include "ui/graph/BandResponse.h"
#include "ui/graph/BandText.h"
#include "ui/graph/GraphGeometry.h"
#include "ui/graph/ShapeIcon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
/** The EQ graph's default view: -18..+18 dB over 20 Hz..20 kHz. */
ViewRange graphView()
{
    return { -18.0f, 18.0f, 6.0f, -36.0f, 36.0f, 20.0f, 20000.0f, -18.0f, 18.0f };
}

// Type numbers as the band settings hold them. Type 3 has no name here and appears as a bare
// number in the response test.
constexpr int lowCut = 0, lowShelf = 1, bell = 2, highShelf = 4, highCut = 5;

TEST (GraphGeometry, MapsTheAxesOfA960By302GraphBothWays)
{
    // The plot ends at x = 6 + 948 = 954 and y = 32 + 246 = 278, which is where the frequency
    // strip begins.
    const GraphGeometry g (960.0f, 302.0f, graphView());
    EXPECT_EQ (g.plot, juce::Rectangle<float> (6.0f, 32.0f, 948.0f, 246.0f));
    EXPECT_EQ (g.frequencyStrip(), juce::Rectangle<float> (6.0f, 278.0f, 948.0f, 16.0f));

    // The axis is logarithmic over three decades. 632.456 Hz is the square root of 20 * 20000 and
    // lands in the middle at 480, while 200 Hz is one decade up and lands a third of the way
    // across, at 322.
    struct Case { float hz, x; } xs[] = { { 20.0f, 6.0f }, { 20000.0f, 954.0f }, { 632.456f, 480.0f }, { 200.0f, 6.0f + 948.0f / 3.0f } };
    for (const auto& c : xs)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_NEAR (g.xFor (c.hz), c.x, 0.01f);
        // The tolerance grows with the frequency, as an equal pixel error means more hertz further
        // right: 0.002 Hz at 20 Hz, 2 Hz at 20 kHz.
        EXPECT_NEAR (g.frequencyAt (c.x), c.hz, c.hz * 1.0e-4f);
    }

    // 36 dB over 246 px is 6.83 px per dB, with y growing downwards: 9 dB lies 9 dB below the top,
    // at 32 + 61.5 = 93.5.
    struct Level { float db, y; } ys[] = { { 18.0f, 32.0f }, { -18.0f, 278.0f }, { 0.0f, 155.0f }, { 9.0f, 93.5f } };
    for (const auto& c : ys)
    {
        SCOPED_TRACE (c.db);
        EXPECT_NEAR (g.yFor (c.db), c.y, 1.0e-4f);
        EXPECT_NEAR (g.dbAt (c.y), c.db, 1.0e-4f);
    }
}

TEST (GraphGeometry, APlotWithoutAreaMapsEveryPointToFiniteValuesAndMovesNothing)
{
    // The margins take 960 - 948 = 12 px of width and 302 - 246 = 56 px of height, so a width of
    // 10 or a height of 40 leaves no plot.
    for (const auto& size : { juce::Point<float> (10.0f, 302.0f), { 960.0f, 40.0f }, { 0.0f, 0.0f } })
    {
        SCOPED_TRACE (size.toString());
        const GraphGeometry g (size.x, size.y, graphView());
        EXPECT_FALSE (g.hasArea());
        EXPECT_TRUE (std::isfinite (g.frequencyAt (500.0f)));
        EXPECT_TRUE (std::isfinite (g.dbAt (100.0f)));
        EXPECT_TRUE (std::isfinite (g.xFor (1000.0f)));
        EXPECT_TRUE (std::isfinite (g.yFor (6.0f)));
        // A drag is divided by the plot's size, so an empty plot needs an answer of its own:
        // exactly zero, which leaves the bands where they are.
        const auto move = dragAmount ({ 40.0f, -30.0f }, g, false);
        EXPECT_EQ (move.octaves, 0.0f);
        EXPECT_EQ (move.db, 0.0f);
    }
}

TEST (GraphGeometry, ACutHandleShowsItsResonanceAndIsLimitedToMinus3To18Decibels)
{
    // For a cut the handle shows 20 * log10 (Q) and ignores the gain: Q 1 gives 0 dB despite the
    // stored 5, and Q 2 gives 6.02. A bell shows its gain and ignores its Q of 7.
    EXPECT_NEAR (handleValueDb ({ lowCut, 100.0f, 5.0f, 1.0f, 1 }), 0.0f, 1.0e-6f);
    EXPECT_NEAR (handleValueDb ({ highCut, 100.0f, 0.0f, 2.0f, 1 }), 6.02f, 0.01f);
    EXPECT_NEAR (handleValueDb ({ bell, 100.0f, -4.5f, 7.0f, 1 }), -4.5f, 1.0e-6f);

    // The way back is Q = 10 ^ (dB / 20) after limiting the level: 18 dB gives 7.943, and 40 dB is
    // first brought down to 18 and gives the same.
    struct Case { float db, q; } cases[] = { { 0.0f, 1.0f }, { 18.0f, 7.943f }, { 40.0f, 7.943f }, { -3.0f, 0.708f }, { -40.0f, 0.708f } };
    for (const auto& c : cases)
        EXPECT_NEAR (cutQForHandleDb (c.db), c.q, 0.001f) << c.db;
}

TEST (BandText, FrequenciesNotesAndLabelsReadAsTheGraphShowsThem)
{
    // Frequencies from 1 kHz up keep three significant digits, hence two decimals at 1.50 kHz but
    // one at 12.5 kHz.
    struct Case { float hz; const char* text; } frequencies[] = {
        { 20.0f, "20 Hz" }, { 440.0f, "440 Hz" }, { 999.4f, "999 Hz" }, { 1000.0f, "1.00 kHz" },
        { 1500.0f, "1.50 kHz" }, { 9994.0f, "9.99 kHz" }, { 12000.0f, "12.0 kHz" }, { 12500.0f, "12.5 kHz" },
    };
    for (const auto& c : frequencies)
        EXPECT_EQ (formatFrequency (c.hz), c.text) << c.hz;

    // Notes round to the nearest semitone: 20 Hz is 53.51 semitones below A4, which rounds to 54
    // below, D#0. Zero and negative frequencies have no logarithm and give an empty text.
    struct Note { float hz; const char* name; } notes[] = {
        { 440.0f, "A4" }, { 261.63f, "C4" }, { 27.5f, "A0" }, { 20.0f, "D#0" }, { 466.16f, "A#4" }, { 4186.0f, "C8" },
        { 0.0f, "" }, { -5.0f, "" },
    };
    for (const auto& c : notes)
        EXPECT_EQ (noteName (c.hz), c.name) << c.hz;

    EXPECT_EQ (crosshairText (440.0f, 3.04f), "440 Hz   A4   +3.0 dB");
    EXPECT_EQ (bandLabelText (1500.0f, 3.5f, false), "1.50 kHz  +3.5 dB");
    EXPECT_EQ (bandLabelText (250.0f, -6.0f, false), "250 Hz  -6.0 dB");
    // The last argument marks a cut, whose label leaves the gain out even when one is passed.
    EXPECT_EQ (bandLabelText (1000.0f, 7.0f, true), "1.00 kHz");
    // Small negative gains read as the parameter texts read them: no negative zero.
    EXPECT_EQ (bandLabelText (1000.0f, -0.04f, false), "1.00 kHz  0.0 dB");
    // 1000 Hz is 14.2 semitones above A4, so it reads B5. A level that rounds to zero carries
    // neither sign.
    EXPECT_EQ (crosshairText (1000.0f, -0.02f), "1.00 kHz   B5   0.0 dB");
}

TEST (BandEditMaths, AClickAddsTheTypeOfItsFrequencyZone)
{
    // A zone's lower edge belongs to it: 6999 Hz still gives a bell and 7000 Hz a high shelf.
    // Frequencies are held to 20..20000 and gains to -18..18, and a cut takes no gain from the
    // click height.
    struct Case { float hz, db; int type; float frequency, gain; } cases[] = {
        { 30.0f, 6.0f, lowCut, 30.0f, 0.0f },          { 10.0f, 6.0f, lowCut, 20.0f, 0.0f },
        { 80.0f, -4.0f, lowShelf, 80.0f, -4.0f },      { 1000.0f, 6.0f, bell, 1000.0f, 6.0f },
        { 6999.0f, 25.0f, bell, 6999.0f, 18.0f },      { 7000.0f, -30.0f, highShelf, 7000.0f, -18.0f },
        { 16000.0f, 6.0f, highCut, 16000.0f, 0.0f },   { 30000.0f, 6.0f, highCut, 20000.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        const auto band = clickBand (c.hz, c.db);
        EXPECT_EQ (band.type, c.type);
        EXPECT_FLOAT_EQ (band.frequency, c.frequency);
        EXPECT_FLOAT_EQ (band.gainDb, c.gain);
        EXPECT_EQ (band.q, 1.0f);
        EXPECT_EQ (band.slope, 1);
    }
}

TEST (BandEditMaths, ATravelAcrossThePlotMovesByTheAxesSpans)
{
    const GraphGeometry g (960.0f, 302.0f, graphView());
    // Full width is log2 (20000 / 20) = 9.97 octaves. Screen y grows downwards, so -246 px is a
    // rise by the full 36 dB.
    const auto whole = dragAmount ({ 948.0f, -246.0f }, g, false);
    EXPECT_NEAR (whole.octaves, std::log2 (1000.0f), 1.0e-4f);
    EXPECT_NEAR (whole.db, 36.0f, 1.0e-4f);

    // With the last argument true the drag keeps its larger direction: (10, 5) moves the frequency
    // alone, (3, -8) the level alone.
    const auto sideways = dragAmount ({ 10.0f, 5.0f }, g, true);
    EXPECT_GT (sideways.octaves, 0.0f);
    EXPECT_EQ (sideways.db, 0.0f);
    const auto upwards = dragAmount ({ 3.0f, -8.0f }, g, true);
    EXPECT_EQ (upwards.octaves, 0.0f);
    EXPECT_GT (upwards.db, 0.0f);
}

TEST (BandEditMaths, AMoveWritesTheLevelOnceItHasMovedVerticallyBackToItsRowIncluded)
{
    struct Case
    {
        const char* name;
        DragStart start;
        bool cut;
        DragAmount amount;
        bool frequencyOnly, levelMoved;
        float freq;
        // An empty optional means the parameter must not be written. That is what keeps a Q
        // outside the handle's range: Q 0.5 sits at -6.02 dB, and writing it back through the -3
        // dB limit would turn it into 0.708. Once levelMoved is set, a return to the starting row
        // is written again, as Q 1.995 for 6 dB, since earlier steps of the drag have changed the
        // value.
        std::optional<float> gain, q;
    } cases[] = {
        { "cut far up", { 100.0f, 0.0f, 1.0f }, true, { 0.0f, 40.0f }, false, true, 100.0f, {}, 7.943f },
        { "cut far down", { 100.0f, 0.0f, 1.0f }, true, { 0.0f, -40.0f }, false, true, 100.0f, {}, 0.708f },
        { "cut sideways keeps Q 0.5", { 100.0f, -6.02f, 0.5f }, true, { 1.0f, 0.0f }, false, false, 200.0f, {}, {} },
        { "cut sideways keeps Q 12", { 100.0f, 21.58f, 12.0f }, true, { -1.0f, 0.0f }, false, false, 50.0f, {}, {} },
        { "cut back to its row", { 100.0f, 6.0f, 1.995f }, true, { 0.5f, 0.0f }, false, true, 141.42f, {}, 1.995f },
        { "bell up", { 1000.0f, 3.0f, 1.0f }, false, { 0.0f, 2.5f }, false, true, 1000.0f, 5.5f, {} },
        { "bell clamped", { 1000.0f, 3.0f, 1.0f }, false, { 0.0f, 40.0f }, false, true, 1000.0f, 18.0f, {} },
        { "bell back to its row", { 1000.0f, 6.0f, 1.0f }, false, { 0.0f, 0.0f }, false, true, 1000.0f, 6.0f, {} },
        { "bell sideways, never moved up or down", { 1000.0f, 6.0f, 1.0f }, false, { 1.0f, 0.0f }, false, false, 2000.0f, {}, {} },
        { "frequency only", { 1000.0f, 3.0f, 1.0f }, false, { 1.0f, 5.0f }, true, true, 2000.0f, {}, {} },
        { "frequency clamped", { 1000.0f, 3.0f, 1.0f }, false, { 20.0f, 0.0f }, false, false, 20000.0f, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto v = draggedValues (c.start, c.cut, c.amount, c.frequencyOnly, c.levelMoved);
        EXPECT_NEAR (v.freq, c.freq, c.freq * 1.0e-5f);
        // Presence is asserted before the values are read, because dereferencing an empty optional
        // is undefined.
        ASSERT_EQ (v.gainDb.has_value(), c.gain.has_value());
        if (c.gain)
        {
            EXPECT_NEAR (*v.gainDb, *c.gain, 1.0e-4f);
        }
        ASSERT_EQ (v.q.has_value(), c.q.has_value());
        if (c.q)
        {
            EXPECT_NEAR (*v.q, *c.q, 0.001f);
        }
    }
}

BandSet bands (std::initializer_list<int> indices)
{
    BandSet s;
    for (int i : indices)
        s.set ((size_t) i);
    return s;
}

TEST (BandEditMaths, ShiftRangesExtendFromTheNearestSelectedBand)
{
    // The clicked band does not count as its own anchor while another is selected, so { 2, 3 }
    // clicked at 2 gives 3. In { 0, 4 } both are two away from 2, and the lower index wins. -1
    // means there is no anchor.
    struct Case { const char* name; BandSet selection; int b, anchor; } cases[] = {
        { "band 1 selected, click 4", bands ({ 1 }), 4, 1 },
        { "0 and 4 selected, click 2: the lower wins", bands ({ 0, 4 }), 2, 0 },
        { "only the clicked band", bands ({ 2 }), 2, 2 },
        { "the clicked band and another", bands ({ 2, 3 }), 2, 3 },
        { "nothing selected", bands ({}), 2, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (rangeAnchor (c.selection, c.b), c.anchor) << c.name;

    // The two ends may come in either order and are both included. The third argument is the set
    // of active bands, so the missing 3 is left out of 1..4.
    EXPECT_EQ (bandRange (4, 1, bands ({ 0, 1, 2, 3, 4 })), bands ({ 1, 2, 3, 4 }));
    EXPECT_EQ (bandRange (1, 4, bands ({ 1, 2, 4 })), bands ({ 1, 2, 4 }));
}

TEST (BandEditMaths, NeighboursWrapAroundTheActiveBands)
{
    // The search runs past the ends and comes round to the start, so a lone band is its own
    // neighbour. The current band need not be active: from 4 the next is 1, and from -1 it is 2.
    // Without active bands the answer is -1.
    struct Case { int current, direction; BandSet active; int next; } cases[] = {
        { 0, -1, bands ({ 0, 3 }), 3 }, { 0, 1, bands ({ 0, 3 }), 3 }, { 3, 1, bands ({ 0, 3 }), 0 },
        { 0, 1, bands ({ 0 }), 0 },     { -1, 1, bands ({ 2 }), 2 },    { 2, -1, bands ({}), -1 },
        { 4, 1, bands ({ 1, 2 }), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (neighbourBand (c.current, c.direction, c.active), c.next) << c.current << " " << c.direction;
}

TEST (BandEditMaths, HitTestsFindTheNearestHandleOrACutLine)
{
    const std::array<juce::Point<float>, 5> handles { { { 100.0f, 100.0f }, { 120.0f, 100.0f }, { 300.0f, 150.0f }, { 500.0f, 60.0f }, { 700.0f, 155.0f } } };
    const auto all = bands ({ 0, 1, 2, 3, 4 });
    // A handle is hit at less than 11 px, and a tie goes to the higher index. A cut can also be
    // hit along its vertical line, at any of these heights: 4 px beside x = 700 hits, 5 px does
    // not.
    struct Case { const char* name; BandSet active, cut; juce::Point<float> p; int band; } cases[] = {
        { "on a handle", all, {}, { 300.0f, 150.0f }, 2 },
        { "10.9 px away", all, {}, { 310.9f, 150.0f }, 2 },
        { "11 px away", all, {}, { 311.0f, 150.0f }, -1 },
        { "half-way between two: the higher", all, {}, { 110.0f, 100.0f }, 1 },
        { "nearer the lower", all, {}, { 109.0f, 100.0f }, 0 },
        { "inactive band", bands ({ 0, 1, 3, 4 }), {}, { 300.0f, 150.0f }, -1 },
        { "a cut's line far below its handle", all, bands ({ 4 }), { 704.0f, 270.0f }, 4 },
        { "5 px beside a cut's line", all, bands ({ 4 }), { 705.0f, 270.0f }, -1 },
        { "a handle wins over a cut's line", all, bands ({ 0 }), { 103.0f, 100.0f + 0.0f }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hitTestBand (handles, c.active, c.cut, c.p), c.band) << c.name;
}

TEST (BandPanelLayout, CutTypesShowTheSlopeInPlaceOfTheGain)
{
    // Widths of the texts for frequency, gain, Q and slope. Without a cut the gain starts at 64 +
    // 60 + 4 = 128 and the Q at 128 + 55 + 4 = 187.
    const BandPanelWidths w { 60, 55, 50, 70 };
    const auto other = layoutBandPanel (w, false);
    EXPECT_EQ (other.freq, 64);
    EXPECT_EQ (other.gain, 128);
    EXPECT_EQ (other.q, 187);
    EXPECT_EQ (other.previous, 245);
    EXPECT_EQ (other.next, 277);
    EXPECT_EQ (other.remove, 297);
    EXPECT_EQ (other.width, 50 + 60 + 55 + 156);

    const auto cut = layoutBandPanel (w, true);
    EXPECT_EQ (cut.slope, 60);
    EXPECT_EQ (cut.freq, 138);
    EXPECT_EQ (cut.q, 202);
    EXPECT_EQ (cut.width, 50 + 60 + 70 + 156);
    // Swapping the gain for the slope changes the total by 70 - 55 = 15 and by nothing else.
    EXPECT_EQ (cut.width - other.width, w.slope - w.gain);
}

TEST (BandPanelLayout, ThePanelFollowsItsHandleInsideThePlotAndSlidesEasedOut)
{
    // The panel is centred on its handle, 480 - 150 = 330, unless it would leave the plot. At 20
    // it would start at -130 and is held at 38; at 900 it would end at 1050 and is held at 954 -
    // 300 - 4 = 650.
    struct Case { float anchor; int width; int x; } cases[] = { { 480.0f, 300, 330 }, { 20.0f, 300, 38 }, { 900.0f, 300, 650 } };
    for (const auto& c : cases)
        EXPECT_EQ (bandPanelX (c.anchor, c.width, 954.0f), c.x) << c.anchor;

    EXPECT_FLOAT_EQ (bandPanelSlideX (100.0f, 300.0f, 0.0), 100.0f);
    // Half the time covers 1 - 0.5 ^ 3 = 0.875 of the way: 100 + 0.875 * 200 = 275. Progress
    // beyond 1 stays at the target.
    EXPECT_FLOAT_EQ (bandPanelSlideX (100.0f, 300.0f, 0.5), 275.0f);
    EXPECT_FLOAT_EQ (bandPanelSlideX (100.0f, 300.0f, 1.0), 300.0f);
    EXPECT_FLOAT_EQ (bandPanelSlideX (100.0f, 300.0f, 2.0), 300.0f);
}

TEST (BandResponse, CachedDesignsGiveTheEnginesResponseAndSumTheCountedBands)
{
    const EqBandSettings set[] = { { lowCut, 40.0f, 0.0f, 2.0f, 3 }, { lowShelf, 120.0f, -4.0f, 0.7f, 1 },
                                   { bell, 1000.0f, 6.0f, 2.0f, 1 }, { 3, 3000.0f, 3.0f, 1.0f, 1 },
                                   { highCut, 12000.0f, 0.0f, 1.0f, 8 } };
    BandResponse response;
    // The last argument says whether the band counts in the total. Band 3 is left out of the sum,
    // yet its own response must still be available below.
    for (int i = 0; i < 5; ++i)
        response.setBand (i, set[i], i != 3);

    for (const float hz : { 20.0f, 40.0f, 300.0f, 1000.0f, 2500.0f, 12000.0f, 19000.0f })
    {
        SCOPED_TRACE (hz);
        const auto p = responsePoint (48000.0, hz);
        float expected = 0.0f;
        for (int i = 0; i < 5; ++i)
        {
            const float engine = bandResponseDb (set[i], 48000.0, hz);
            EXPECT_FLOAT_EQ (response.bandDb (i, p), engine);
            if (i != 3)
                expected += engine;
        }
        EXPECT_NEAR (response.totalDb (p), expected, 1.0e-4f);
    }
    // The comparisons above rest on the engine's function alone. This one is absolute: a bell
    // reaches its full gain at its centre.
    EXPECT_NEAR (response.bandDb (2, responsePoint (48000.0, 1000.0f)), 6.0f, 0.05f);
}

TEST (ShapeIcon, EachTypeDrawsInsideItsRectangleAndOtherTypesDrawNothing)
{
    // The rectangle lies away from the origin, so an icon that ignored the position would fall
    // outside it.
    const juce::Rectangle<float> r (5.0f, 6.0f, 16.0f, 10.0f);
    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE (type);
        const auto p = makeShapeIcon (type, r);
        EXPECT_FALSE (p.isEmpty());
        EXPECT_TRUE (r.expanded (0.01f).contains (p.getBounds()));
    }
    // 6 and -1 are the nearest numbers outside the six types.
    EXPECT_TRUE (makeShapeIcon (6, r).isEmpty());
    EXPECT_TRUE (makeShapeIcon (-1, r).isEmpty());
    // The Bell reaches the top; the Low Cut rises from the bottom edge.
    EXPECT_FLOAT_EQ (makeShapeIcon (bell, r).getBounds().getY(), r.getY());
    EXPECT_FLOAT_EQ (makeShapeIcon (lowCut, r).getBounds().getBottom(), r.getBottom());
}

} // namespace
} // namespace quorvel::ui
