/*
 * Checks how a freehand curve becomes a handful of EQ bands. A stroke is first resampled to a
 * fixed grid of levels, then bands are fitted to that grid, and sketchError measures how far their
 * summed response is from it. Some tests go through fitSketch with a drawn stroke; others start at
 * fitBands with a target rendered from known bands, so the right answer is known beforehand. The
 * helpers build those strokes and targets and measure finished bands with the fit's own error.
 */
#include "ui/graph/SketchFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr int lowCut = 0, lowShelf = 1, bell = 2, highShelf = 4, highCut = 5;

SketchCurve render (const std::vector<EqBandSettings>& bands)
{
    SketchCurve target {};
    // Bands in series add in decibels, so the target at a grid point is the plain sum of their
    // responses. The 48 kHz rate matches the one the fit's own responses are compared with below.
    for (int j = 0; j < sketchGridSize; ++j)
        for (const auto& b : bands)
            target[(size_t) j] += bandResponseDb (b, 48000.0, sketchGridHz (j));
    return target;
}

/** The fit's own error of finished bands against a target. */
double errorOf (const SketchCurve& target, const std::vector<EqBandSettings>& bands)
{
    const auto rendered = render (bands);
    FitBand total;
    total.response = rendered;
    return sketchError (target, { total });
}

/** A stroke through (hz, dB) corners, one point per 1/24 octave from 20 Hz to 20 kHz, linear in log frequency between them. */
std::vector<SketchPoint> stroke (std::vector<SketchPoint> corners)
{
    std::vector<SketchPoint> points;
    // The frequency is multiplied at each step, which spaces the points evenly in octaves: about
    // 240 of them over the range.
    for (float hz = 20.0f; hz <= 20000.0f; hz *= std::exp2 (1.0f / 24.0f))
    {
        // Finds the segment holding hz and stops at the last one, so corners[k + 1] exists. The
        // corners must be at least two, in rising frequency.
        size_t k = 0;
        while (k + 2 < corners.size() && corners[k + 1].hz < hz)
            ++k;
        const auto a = corners[k], b = corners[k + 1];
        // Between (60, -18) and (300, 0) the point at 134.2 Hz is half-way in octaves, so t = 0.5
        // and the level is -9 dB. The clamp holds the end levels outside the corners.
        const float t = std::clamp (std::log2 (hz / a.hz) / std::log2 (b.hz / a.hz), 0.0f, 1.0f);
        points.push_back ({ hz, a.db + (b.db - a.db) * t });
    }
    return points;
}

TEST (SketchFit, FewerThanThreePointsOrAFlatLineGiveNoBands)
{
    const struct
    {
        const char* name;
        std::vector<SketchPoint> points;
    } cases[] = {
        { "no points", {} },
        { "one point", { { 1000.0f, 12.0f } } },
        { "two points", { { 100.0f, -12.0f }, { 5000.0f, 12.0f } } },
        { "flat at 0 dB", stroke ({ { 20.0f, 0.0f }, { 20000.0f, 0.0f } }) },
        { "flat within a quarter dB", stroke ({ { 20.0f, 0.2f }, { 20000.0f, 0.2f } }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (fitSketch (c.points).empty());
    }
}

TEST (SketchFit, ARenderedBellComesBackAsThatBell)
{
    const EqBandSettings drawn { bell, 1000.0f, 6.0f, 1.4f, 1 };
    const auto target = render ({ drawn });
    const auto fitted = fitBands (target);

    ASSERT_EQ (fitted.size(), 1u);
    EXPECT_EQ (fitted[0].type, bell);
    EXPECT_NEAR (std::log2 (fitted[0].frequency / 1000.0f), 0.0f, 0.05f);
    EXPECT_NEAR (fitted[0].gainDb, 6.0f, 0.25f);
    EXPECT_NEAR (std::log2 (fitted[0].q / 1.4f), 0.0f, 0.1f);
    // The error is a mean of squares, so 0.0625 means 0.25 dB of typical deviation.
    EXPECT_LE (errorOf (target, fitted), 0.0625);
}

TEST (SketchFit, ShapesMadeOfShelvesAndBellsAreFollowedWithinTheErrorBound)
{
    const struct
    {
        const char* name;
        std::vector<EqBandSettings> bands;
    } cases[] = {
        { "dip and high shelf", { { bell, 250.0f, -5.0f, 1.0f, 1 }, { highShelf, 6000.0f, 4.0f, 0.8f, 1 } } },
        { "low shelf and narrow peak", { { lowShelf, 120.0f, 6.0f, 1.0f, 1 }, { bell, 3000.0f, 8.0f, 4.0f, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto target = render (c.bands);
        const auto fitted = fitBands (target);
        // One band cannot follow either shape, and an EQ side has room for five.
        EXPECT_GE (fitted.size(), 2u);
        EXPECT_LE (fitted.size(), 5u);
        EXPECT_LE (errorOf (target, fitted), 0.0625);
    }
}

TEST (SketchFit, DeepEndsGetCutsWithQOneAndOneOfTheNineSlopes)
{
    const struct
    {
        const char* name;
        std::vector<SketchPoint> points;
        std::vector<int> cuts;
    } cases[] = {
        { "rising from the floor at the left", stroke ({ { 20.0f, -18.0f }, { 60.0f, -18.0f }, { 300.0f, 0.0f }, { 20000.0f, 0.0f } }), { lowCut } },
        { "falling to the floor at the right", stroke ({ { 20.0f, 0.0f }, { 5000.0f, 0.0f }, { 14000.0f, -18.0f }, { 20000.0f, -18.0f } }), { highCut } },
        { "deep at both ends", stroke ({ { 20.0f, -18.0f }, { 80.0f, 0.0f }, { 8000.0f, 0.0f }, { 20000.0f, -18.0f } }), { lowCut, highCut } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fitted = fitSketch (c.points);
        ASSERT_GE (fitted.size(), c.cuts.size());
        // Cuts come first in the result, the low one before the high one, and the loop after this
        // one makes sure that no further cut follows.
        for (size_t i = 0; i < c.cuts.size(); ++i)
        {
            EXPECT_EQ (fitted[i].type, c.cuts[i]);
            EXPECT_EQ (fitted[i].q, 1.0f);
            EXPECT_GE (fitted[i].slope, 0);
            EXPECT_LE (fitted[i].slope, 8);
        }
        for (size_t i = c.cuts.size(); i < fitted.size(); ++i)
            EXPECT_TRUE (fitted[i].type != lowCut && fitted[i].type != highCut);
    }
}

TEST (SketchFit, ALowCutStartsWhereTheTargetIsBackAtMinusThreeAndMovesOnlyItsFrequency)
{
    // A target that is a plain 12 dB/oct Butterworth cut at 200 Hz comes back as that cut.
    const EqBandSettings drawn { lowCut, 200.0f, 0.0f, 1.0f, 1 };
    auto target = render ({ drawn });
    // The cut's response falls far below what a sketch holds, so it is floored at -18 dB as the
    // strokes above are. The fit must still recognise the slope from the part that remains.
    for (auto& v : target)
        v = std::max (v, -18.0f);
    const auto fitted = fitBands (target);
    ASSERT_FALSE (fitted.empty());
    EXPECT_EQ (fitted[0].type, lowCut);
    EXPECT_EQ (fitted[0].slope, 1);
    EXPECT_NEAR (std::log2 (fitted[0].frequency / 200.0f), 0.0f, 0.05f);
    EXPECT_EQ (fitted[0].gainDb, 0.0f);
}

TEST (SketchFit, BelowMinusFifteenTheBandsMayGoDeeperForFree)
{
    const auto flat = [] (float db)
    {
        SketchCurve c;
        c.fill (db);
        return c;
    };
    const auto bandAt = [&] (float db)
    {
        FitBand b;
        b.response = flat (db);
        return b;
    };
    const struct
    {
        const char* name;
        float target, response;
        // Constant curves make the mean equal to one squared difference. A target of -18 met by
        // -10 gives 8 * 8 = 64, but met by -40 it costs nothing. The free zone includes -15
        // itself: at -14 a response of -20 is charged in full, 6 * 6 = 36.
        double error;
    } cases[] = {
        { "deep target undershot", -18.0f, -40.0f, 0.0 },
        { "deep target overshot", -18.0f, -10.0f, 64.0 },
        { "at -15 undershot", -15.0f, -20.0f, 0.0 },
        { "just above -15 undershot", -14.0f, -20.0f, 36.0 },
        { "shallow target undershot", 0.0f, -3.0f, 9.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_DOUBLE_EQ (sketchError (flat (c.target), { bandAt (c.response) }), c.error);
    }
    // Two bands add up before the residual is taken.
    EXPECT_DOUBLE_EQ (sketchError (flat (0.0f), { bandAt (2.0f), bandAt (-5.0f) }), 9.0);
}

TEST (SketchFit, ResamplingHoldsTheEndLevelsInterpolatesInLogFrequencyAndSmoothsOverFivePoints)
{
    EXPECT_EQ (resampleSketch ({}), SketchCurve {});

    // Out of order on purpose: the points are sorted first.
    const auto held = resampleSketch ({ { 1000.0f, -6.0f }, { 5000.0f, 3.0f }, { 100.0f, 6.0f } });
    // The first and last grid points lie outside the 100 Hz to 5 kHz of the input, so they take
    // the nearest point's level.
    EXPECT_FLOAT_EQ (held[0], 6.0f);
    EXPECT_FLOAT_EQ (held[95], 3.0f);
    // Grid point 38 is 316.98 Hz, between 100 Hz and 1 kHz with its four neighbours: the mean of a line.
    EXPECT_NEAR (sketchGridHz (38), 316.98f, 0.01f);
    EXPECT_NEAR (held[38], 6.0f - 12.0f * std::log10 (316.98f / 100.0f), 1.0e-3f);

    // A ramp of one dB per grid point shows the shorter means at the ends.
    std::vector<SketchPoint> ramp;
    for (int j = 0; j < sketchGridSize; ++j)
        ramp.push_back ({ sketchGridHz (j), (float) j });
    const auto smoothed = resampleSketch (ramp);
    const struct
    {
        // The mean covers up to two neighbours on either side and shrinks at the ends instead of
        // repeating values: point 0 averages 0, 1 and 2 to 1, point 1 averages 0 to 3 to 1.5, and
        // point 94 averages 92 to 95 to 93.5.
        int j;
        float expected;
    } ends[] = { { 0, 1.0f }, { 1, 1.5f }, { 2, 2.0f }, { 50, 50.0f }, { 93, 93.0f }, { 94, 93.5f }, { 95, 94.0f } };
    for (const auto& e : ends)
    {
        SCOPED_TRACE (e.j);
        EXPECT_NEAR (smoothed[(size_t) e.j], e.expected, 1.0e-3f);
    }
}

TEST (SketchFit, BandsAreClampedIntoTheFitsRanges)
{
    const struct
    {
        const char* name;
        FitBand in;
        // Frequency and Q are held as base 2 logarithms, so an input of 20 means 2 ^ 20 Hz and is
        // limited to 20 kHz. The Q limit depends on the type: 8 for a bell, 1.4 for a shelf, and
        // fixed at 1, logarithm 0, for a cut.
        float logFreq, gainDb, logQ;
    } cases[] = {
        { "bell beyond every limit", { bell, 20.0f, 30.0f, 5.0f, 1, {} }, std::log2 (20000.0f), 18.0f, std::log2 (8.0f) },
        { "bell below every limit", { bell, 2.0f, -30.0f, -5.0f, 1, {} }, std::log2 (20.0f), -18.0f, std::log2 (0.2f) },
        { "shelf Q", { lowShelf, 10.0f, 3.0f, 2.0f, 1, {} }, 10.0f, 3.0f, std::log2 (1.4f) },
        { "cut Q is one", { highCut, 10.0f, 0.0f, 2.0f, 3, {} }, 10.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto b = c.in;
        // Limits the band in place and fills its response from the limited values, which is why
        // the exact comparison below uses the fields read back from b.
        computeBandResponse (b);
        EXPECT_FLOAT_EQ (b.logFreq, c.logFreq);
        EXPECT_FLOAT_EQ (b.gainDb, c.gainDb);
        EXPECT_FLOAT_EQ (b.logQ, c.logQ);
        const EqBandSettings settings { b.type, std::exp2 (b.logFreq), b.gainDb, std::exp2 (b.logQ), b.slope };
        for (const int j : { 0, 40, 95 })
            EXPECT_EQ (b.response[(size_t) j], bandResponseDb (settings, 48000.0, sketchGridHz (j)));
    }
}

TEST (SketchFit, AStopRequestAbandonsTheFit)
{
    const auto target = render ({ { bell, 1000.0f, 6.0f, 1.4f, 1 } });
    int asked = 0;
    // The callback answers false three times and true on the fourth call. The count of exactly 4
    // shows that it is not asked again after a stop, and the empty result that no half-finished
    // bands are handed out.
    EXPECT_TRUE (fitBands (target, [&asked] { return ++asked > 3; }).empty());
    EXPECT_EQ (asked, 4);
}

} // namespace
} // namespace quorvel::ui
