/*
 * Checks the design of EQ bands into biquad sections from three sides: the response against the
 * analog prototype, the coefficients themselves, and the behaviour at the limits of the input.
 * designEqBand() fills an array with up to eight sections and returns their number, and
 * bandResponseDb() gives the level such a design has at a frequency. Where two designs must be the
 * same the coefficients are compared exactly; responses get a tolerance in dB.
 */
#include "dsp/AnalogResponse.h"
#include "engine/dsp/EqBandDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace quorvel;
using namespace quorvel::test;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };

bool allFinite (const BiquadSection& s)
{
    return std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2) && std::isfinite (s.a1)
           && std::isfinite (s.a2);
}

// Compares without tolerance, so it suits designs that must take the same arithmetic path. A
// section holding NaN equals nothing, not even itself.
bool sameSection (const BiquadSection& x, const BiquadSection& y)
{
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

// Coefficients run from the s squared term down, numerator first: this is 1 / (s^2 + s / q + 1).
AnalogBiquad butterworthLowPass (double q) { return { 0.0, 0.0, 1.0, 1.0, 1.0 / q, 1.0 }; }
} // namespace

TEST (AnalogMagnitudeSquared, EvaluatesThePrototypeOnTheImaginaryAxis)
{
    // With q = sqrt (1/2) the squared magnitude is 1 / (1 + w^4): 1/2 at w = 1 and 1/17 at w = 2.
    EXPECT_NEAR (analogMagnitudeSquared (butterworthLowPass (std::sqrt (0.5)), 1.0), 0.5, 1e-12);
    EXPECT_NEAR (analogMagnitudeSquared (butterworthLowPass (std::sqrt (0.5)), 2.0), 1.0 / 17.0, 1e-12);
    // s / (s + 1) at w = 3: 9 / 10.
    EXPECT_NEAR (analogMagnitudeSquared ({ 0.0, 1.0, 0.0, 0.0, 1.0, 1.0 }, 3.0), 0.9, 1e-12);
    // A default prototype is unity; designs and tests use it as the neutral element.
    EXPECT_DOUBLE_EQ (analogMagnitudeSquared ({}, 0.0), 1.0);
}

// Each band type, and cuts of several slopes, against its analog prototype. With exact matching the digital
// magnitude equals the analog one at DC, at the band frequency and at Nyquist; in between it stays close while
// the band sits well below Nyquist.
TEST (EqBandDesign, ResponsesFollowTheAnalogPrototypes)
{
    struct Case
    {
        const char* name;
        // The fields are type, frequency, gain in dB, Q and slope. The slope is an index into the
        // orders 1, 2, 3, 4, 5, 6, 8, 12 and 16, at 6 dB per octave for each order, so 6 means 48
        // dB/oct. The cuts here have a gain of 0.
        EqBandSettings band;
        bool matchedAtBandFrequency; // a first-order section is matched at DC and Nyquist only
    };

    const Case cases[] = {
        { "Bell +6 dB 1 kHz", { bell, 1000.0f, 6.0f, 1.0f, 1 }, true },
        { "Bell -12 dB 3 kHz Q 4", { bell, 3000.0f, -12.0f, 4.0f, 1 }, true },
        { "Low Shelf +12 dB 200 Hz", { lowShelf, 200.0f, 12.0f, 1.0f, 1 }, true },
        { "Low Shelf -8 dB 500 Hz Q 2", { lowShelf, 500.0f, -8.0f, 2.0f, 1 }, true },
        { "High Shelf -9 dB 4 kHz", { highShelf, 4000.0f, -9.0f, 1.0f, 1 }, true },
        { "High Shelf +15 dB 2 kHz Q 0.5", { highShelf, 2000.0f, 15.0f, 0.5f, 1 }, true },
        { "Tilt +12 dB 1 kHz", { tilt, 1000.0f, 12.0f, 1.0f, 1 }, true },
        { "Tilt -6 dB 700 Hz", { tilt, 700.0f, -6.0f, 1.0f, 1 }, true },
        { "Low Cut 6 dB/oct 100 Hz", { lowCut, 100.0f, 0.0f, 1.0f, 0 }, false },
        { "Low Cut 12 dB/oct 100 Hz", { lowCut, 100.0f, 0.0f, 1.0f, 1 }, true },
        { "Low Cut 18 dB/oct 250 Hz", { lowCut, 250.0f, 0.0f, 1.0f, 2 }, false },
        { "Low Cut 48 dB/oct 300 Hz", { lowCut, 300.0f, 0.0f, 1.0f, 6 }, true },
        { "Low Cut 96 dB/oct 400 Hz", { lowCut, 400.0f, 0.0f, 1.0f, 8 }, true },
        { "High Cut 6 dB/oct 2 kHz", { highCut, 2000.0f, 0.0f, 1.0f, 0 }, false },
        { "High Cut 12 dB/oct 2 kHz", { highCut, 2000.0f, 0.0f, 1.0f, 1 }, true },
        { "High Cut 30 dB/oct 1.5 kHz", { highCut, 1500.0f, 0.0f, 1.0f, 4 }, false },
        { "High Cut 72 dB/oct 3 kHz", { highCut, 3000.0f, 0.0f, 1.0f, 7 }, true },
        { "High Cut 96 dB/oct 2 kHz", { highCut, 2000.0f, 0.0f, 1.0f, 8 }, true },
    };

    for (const double fs : rates)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string ((int) fs) + " Hz");
            const double f = c.band.frequency;
            // The prototype is scaled to its band frequency, so Nyquist becomes a ratio: 24 for a
            // band at 1 kHz and a rate of 48 kHz.
            const double nyquistW = (fs / 2.0) / f;

            // A low cut has no gain at all at DC, which is minus infinity in dB and cannot be
            // compared with a tolerance.
            if (c.band.type != lowCut)
            {
                EXPECT_NEAR (bandResponseDb (c.band, fs, 0.0f), analogDb (c.band, 0.0), 0.01) << "DC";
            }
            EXPECT_NEAR (bandResponseDb (c.band, fs, (float) f), analogDb (c.band, 1.0),
                         c.matchedAtBandFrequency ? 0.03 : 0.05) << "band frequency";

            // Deep stopbands at Nyquist are compared in relative terms.
            const double nyquistDb = analogDb (c.band, nyquistW);
            // A high cut of 96 dB/oct at 2 kHz is about 442 dB down at 48 kHz, where the relative
            // part allows 0.044 dB; above -100 dB the fixed 0.01 dB applies.
            EXPECT_NEAR (bandResponseDb (c.band, fs, (float) (fs / 2.0)), nyquistDb,
                         std::max (0.01, 1e-4 * std::abs (nyquistDb))) << "Nyquist";

            // Off the matched points the mapping only approximates the prototype; a wide shelf an octave
            // above 2 kHz at 44.1 kHz is about 0.12 dB off.
            for (const double ratio : { 0.5, 2.0 })
            {
                EXPECT_NEAR (bandResponseDb (c.band, fs, (float) (ratio * f)), analogDb (c.band, ratio), 0.15)
                    << "at " << ratio << " x the band frequency";
            }
        }
    }
}

TEST (EqBandDesign, BellOfZeroGainIsAUnitySection)
{
    for (const double fs : rates)
    {
        for (const float f : { 40.0f, 1000.0f, 15000.0f })
        {
            for (const float q : { 0.1f, 1.0f, 18.0f })
            {
                SCOPED_TRACE (std::to_string (f) + " Hz, Q " + std::to_string (q) + " at " + std::to_string (fs));
                // Eight sections is the most a band needs: order 16 in pairs.
                BiquadSection s[8];
                ASSERT_EQ (designEqBand ({ bell, f, 0.0f, q, 1 }, fs, s), 1);
                // With no gain the numerator and denominator are the same polynomial and cancel.
                // So b1 and b2 need not be 0, they have to equal a1 and a2, at any Q.
                EXPECT_NEAR (s[0].b0, 1.0f, 1e-6f);
                EXPECT_NEAR (s[0].b1, s[0].a1, 1e-6f);
                EXPECT_NEAR (s[0].b2, s[0].a2, 1e-6f);
            }
        }
    }
}

TEST (EqBandDesign, ShelfBellAndTiltGainsAtDcBandFrequencyAndNyquist)
{
    const double fs = 48000.0;
    BiquadSection s[8];

    // A Low Shelf of +12 dB: linear gain 3.981 at DC.
    ASSERT_EQ (designEqBand ({ lowShelf, 300.0f, 12.0f, 1.0f, 1 }, fs, s), 1);
    // At DC z is 1, so the gain is the sum of the b coefficients over 1 + a1 + a2; 12 dB is 10^(12
    // / 20) = 3.981.
    EXPECT_NEAR ((s[0].b0 + s[0].b1 + s[0].b2) / (1.0 + s[0].a1 + s[0].a2), 3.981, 0.002);

    struct Case
    {
        const char* name;
        EqBandSettings band;
        // A shelf has half its dB gain at the band frequency: +12 dB gives 12 at DC, 6 at the band
        // and 0 at Nyquist. A bell has its full gain there and none at the two ends.
        double dcDb, bandDb, nyquistDb, tolerance;
    };
    const Case cases[] = {
        { "Bell +6 dB", { bell, 1000.0f, 6.0f, 1.0f, 1 }, 0.0, 6.0, 0.0, 0.03 },
        { "Bell -18 dB Q 8", { bell, 1500.0f, -18.0f, 8.0f, 1 }, 0.0, -18.0, 0.0, 0.03 },
        { "Low Shelf +12 dB", { lowShelf, 300.0f, 12.0f, 1.0f, 1 }, 12.0, 6.0, 0.0, 0.01 },
        { "High Shelf -10 dB", { highShelf, 3000.0f, -10.0f, 1.0f, 1 }, 0.0, -5.0, -10.0, 0.05 },
        // Half the gain on each side, crossing 0 dB at the band frequency.
        { "Tilt +12 dB", { tilt, 1000.0f, 12.0f, 1.0f, 1 }, -6.0, 0.0, 6.0, 0.01 },
        { "Tilt -9 dB", { tilt, 2000.0f, -9.0f, 1.0f, 1 }, 4.5, 0.0, -4.5, 0.02 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (bandResponseDb (c.band, fs, 0.0f), c.dcDb, c.tolerance);
        EXPECT_NEAR (bandResponseDb (c.band, fs, c.band.frequency), c.bandDb, c.tolerance);
        EXPECT_NEAR (bandResponseDb (c.band, fs, (float) (fs / 2)), c.nyquistDb, c.tolerance);
    }
}

TEST (EqBandDesign, CutsAreButterworthWithTheBandQOnTheLastSection)
{
    const double fs = 48000.0;
    struct Case
    {
        const char* name;
        EqBandSettings band;
        // The band's Q multiplies that of one section, so it moves the level at the band frequency
        // by 20 log10 (Q) whatever the order: Q 2 lifts -3.01 dB to +3.01 dB, and Q 0.5 lowers it
        // to -9.03 dB.
        double bandDb, tolerance;
    };
    // At the band frequency a section of Q q_i has magnitude q_i: 0.70711 x 2 and 0.54120 x 1.30656 x 2 are
    // both sqrt (2), +3.01 dB; order 3 adds a first-order section (about -3.01 dB) to one of Q 1.0 x q.
    const Case cases[] = {
        { "Low Cut 12 dB/oct Q 1", { lowCut, 200.0f, 0.0f, 1.0f, 1 }, -3.0103, 0.01 },
        { "Low Cut 24 dB/oct Q 1", { lowCut, 200.0f, 0.0f, 1.0f, 3 }, -3.0103, 0.01 },
        { "Low Cut 12 dB/oct Q 2", { lowCut, 200.0f, 0.0f, 2.0f, 1 }, 3.0103, 0.01 },
        { "Low Cut 24 dB/oct Q 2", { lowCut, 200.0f, 0.0f, 2.0f, 3 }, 3.0103, 0.01 },
        { "High Cut 24 dB/oct Q 2", { highCut, 2000.0f, 0.0f, 2.0f, 3 }, 3.0103, 0.01 },
        { "High Cut 18 dB/oct Q 2", { highCut, 1000.0f, 0.0f, 2.0f, 2 }, 3.0103, 0.05 },
        { "High Cut 96 dB/oct Q 0.5", { highCut, 1000.0f, 0.0f, 0.5f, 8 }, -3.0103 - 6.0206, 0.02 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (bandResponseDb (c.band, fs, c.band.frequency), c.bandDb, c.tolerance);
    }

    // Order 1 has no second-order section and ignores Q.
    BiquadSection plain[8], resonant[8];
    for (const int type : { lowCut, highCut })
    {
        ASSERT_EQ (designEqBand ({ type, 500.0f, 0.0f, 1.0f, 0 }, fs, plain), 1);
        // The Q of 9 would be obvious in a second-order section. Equal coefficients, with b2 and
        // a2 at zero, show that slope 0 yields a true first-order section.
        ASSERT_EQ (designEqBand ({ type, 500.0f, 0.0f, 9.0f, 0 }, fs, resonant), 1);
        EXPECT_TRUE (sameSection (plain[0], resonant[0]));
        EXPECT_EQ (plain[0].b2, 0.0f);
        EXPECT_EQ (plain[0].a2, 0.0f);
    }
}

TEST (EqBandDesign, SectionCountsFollowTypeAndClampedSlope)
{
    struct Case
    {
        // A cut needs one section for every two orders, rounded up: slope 4 is order 5 and takes
        // 3, slope 7 is order 12 and takes 6. Slopes outside 0 to 8 count as the nearest end, so
        // -50 gives 1 and 1000 gives 8. Bells and shelves take one section and a tilt two,
        // whatever the slope.
        int type, slope, count;
    };
    const Case cases[] = {
        { lowCut, 0, 1 },    { lowCut, 1, 1 },    { lowCut, 2, 2 },     { lowCut, 3, 2 },   { lowCut, 4, 3 },
        { lowCut, 5, 3 },    { lowCut, 6, 4 },    { lowCut, 7, 6 },     { lowCut, 8, 8 },   { highCut, 0, 1 },
        { highCut, 4, 3 },   { highCut, 7, 6 },   { highCut, 8, 8 },    { lowCut, -1, 1 },  { highCut, -50, 1 },
        { lowCut, 9, 8 },    { highCut, 1000, 8 }, { lowShelf, 8, 1 },  { bell, 0, 1 },     { tilt, 3, 2 },
        { highShelf, 5, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + " slope " + std::to_string (c.slope));
        BiquadSection out[8];
        // Marks the whole array, so that a write past the returned count can be seen.
        for (auto& s : out)
            s = { 7.0f, 7.0f, 7.0f, 7.0f, 7.0f };

        ASSERT_EQ (designEqBand ({ c.type, 1000.0f, 3.0f, 1.0f, c.slope }, 48000.0, out), c.count);
        // The marker must be gone from sections below the count and still be there from the count
        // on.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (out[i].b0 == 7.0f, i >= c.count) << "section " << i;
    }

    // Out-of-range slopes design exactly what the nearest end of the table designs.
    BiquadSection clamped[8], end[8];
    // Slope 12 and slope 8 must agree in the coefficients too, beyond the matching count.
    designEqBand ({ lowCut, 80.0f, 0.0f, 1.0f, 12 }, 48000.0, clamped);
    designEqBand ({ lowCut, 80.0f, 0.0f, 1.0f, 8 }, 48000.0, end);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (sameSection (clamped[i], end[i]));
}

TEST (EqBandDesign, UnknownTypeDesignsNothingAndLeavesOutUntouched)
{
    // Valid types are 0 to 5, so these lie just below, just above and far above the range.
    for (const int type : { -1, 6, 100 })
    {
        SCOPED_TRACE (type);
        BiquadSection out[8];
        // Values unlike a default section show that the array is not reset to unity either.
        out[0] = { 0.5f, 0.25f, 0.125f, -0.5f, 0.25f };
        EXPECT_EQ (designEqBand ({ type, 1000.0f, 6.0f, 1.0f, 1 }, 48000.0, out), 0);
        EXPECT_TRUE (sameSection (out[0], { 0.5f, 0.25f, 0.125f, -0.5f, 0.25f }));
        EXPECT_TRUE (sameSection (out[1], {}));
        // A band without sections passes the signal unchanged, which is 0 dB.
        EXPECT_EQ (bandResponseDb ({ type, 1000.0f, 6.0f, 1.0f, 1 }, 48000.0, 1000.0f), 0.0f);
    }
}

TEST (EqBandDesign, FrequenciesAboveNinetyFivePercentOfNyquistDesignThere)
{
    struct Case
    {
        double fs;
        // The ceiling is 0.95 of Nyquist: 22800 Hz at 48 kHz and 20947.5 Hz at 44.1 kHz. Cases lie
        // both below and above Nyquist itself.
        float above, ceiling;
    };
    const Case cases[] = { { 48000.0, 23000.0f, 22800.0f }, { 48000.0, 40000.0f, 22800.0f },
                           { 44100.0, 21500.0f, 20947.5f } };

    for (const auto& c : cases)
    {
        for (int type = 0; type <= 5; ++type)
        {
            // These slopes give a cut one first-order section, one second-order section, and a mix
            // of both at order 5.
            for (const int slope : { 0, 1, 4 })
            {
                SCOPED_TRACE (std::to_string (c.above) + " Hz type " + std::to_string (type) + " slope "
                              + std::to_string (slope));
                BiquadSection high[8], top[8];
                const int n = designEqBand ({ type, c.above, 6.0f, 2.0f, slope }, c.fs, high);
                ASSERT_EQ (designEqBand ({ type, c.ceiling, 6.0f, 2.0f, slope }, c.fs, top), n);
                // Exact equality requires that the whole design works from the limited frequency;
                // one term still using the requested one would differ.
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE (sameSection (high[i], top[i])) << "section " << i;
            }
        }
    }
}

TEST (EqBandDesign, CutsHaveUnityOrZeroGainAtDc)
{
    for (const double fs : rates)
    {
        for (int slope = 0; slope <= 8; ++slope)
        {
            SCOPED_TRACE ("slope " + std::to_string (slope) + " at " + std::to_string (fs));
            EXPECT_NEAR (bandResponseDb ({ highCut, 1000.0f, 0.0f, 1.0f, slope }, fs, 0.0f), 0.0, 1e-3);
            // Near the top the fit trades exactness for the shape below the corner.
            EXPECT_NEAR (bandResponseDb ({ highCut, 20000.0f, 0.0f, 1.0f, slope }, fs, 0.0f), 0.0, 0.02);
            // The ideal value is minus infinity, so the test sets an upper bound instead of an
            // expected level.
            EXPECT_LT (bandResponseDb ({ lowCut, 100.0f, 0.0f, 1.0f, slope }, fs, 0.0f), -120.0f);
        }
    }
}

TEST (EqBandDesign, HighCutsNearTheTopAreFittedWithASmoothstepWeight)
{
    const double fs = 48000.0;
    // This Q is 0.70711, the Butterworth value for order 2. Passing it through float drops the
    // digits a float Q cannot hold; the sections are compared exactly below, so a Q with full
    // double precision could change their last bits.
    const auto prototype = butterworthLowPass ((double) (float) (0.5 / std::cos (pi / 4.0)));

    struct Case
    {
        float frequency;
        // At 12000 Hz, half of Nyquist, s is 0.3 / 0.4 = 0.75 and the weight 0.5625 x 1.5 =
        // 0.84375. At 2400 Hz s would be -0.25 and is held at 0; at 20000 Hz it is held at 1.
        double weight;
    };
    // s = (f / 24000 - 0.2) / 0.4, weight s^2 (3 - 2 s); 20000 Hz is above 0.6 of Nyquist.
    const Case cases[] = { { 2400.0f, 0.0 },  { 4800.0f, 0.0 },      { 9600.0f, 0.5 },
                           { 12000.0f, 0.84375 }, { 14400.0f, 1.0 }, { 20000.0f, 1.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        BiquadSection s[8];
        ASSERT_EQ (designEqBand ({ highCut, c.frequency, 0.0f, 1.0f, 1 }, fs, s), 1);
        // Calling the matching directly with the expected weight tests the choice of weight apart
        // from the quality of the fit.
        EXPECT_TRUE (sameSection (s[0], matchBiquad (prototype, fs, c.frequency, c.weight)));
    }

    // With weight 1 the fit goes through DC, the corner and 0.65 of the corner (Nyquist drops out).
    const EqBandSettings top { highCut, 20000.0f, 0.0f, 1.0f, 1 };
    EXPECT_NEAR (bandResponseDb (top, fs, 0.0f), 0.0, 1e-3);
    EXPECT_NEAR (bandResponseDb (top, fs, 20000.0f), -3.0103, 1e-3);
    // 13000 / 20000 is 0.65, where the order 2 prototype is about 0.71 dB down.
    EXPECT_NEAR (bandResponseDb (top, fs, 13000.0f), dbFromSquared (1.0 / (1.0 + std::pow (0.65, 4.0))), 1e-3);
}

TEST (EqBandDesign, UnityPrototypeIsTheUnitySection)
{
    // The known kinds are 0 to 2; others give the default section, which passes the signal
    // unchanged.
    for (const int kind : { -1, 3, 99 })
    {
        SCOPED_TRACE (kind);
        EXPECT_TRUE (sameSection (designPrototypeSection (kind, 48000.0, 1000.0f, 6.0f, 1.0f), {}));
    }

    // Mapped directly, prototypes of lower order keep finite coefficients.
    const BiquadSection unity = matchBiquad ({}, 48000.0, 1000.0, 0.0);
    EXPECT_TRUE (allFinite (unity));
    // The mapping goes through its usual arithmetic here, so the result is unity within rounding
    // and not exactly, unlike the sections above.
    EXPECT_NEAR (unity.b0, 1.0f, 1e-6f);
    EXPECT_NEAR (unity.a1, 0.0f, 1e-6f);

    const BiquadSection firstOrder = matchBiquad ({ 0.0, 1.0, 0.0, 0.0, 1.0, 1.0 }, 48000.0, 1000.0, 0.0);
    EXPECT_TRUE (allFinite (firstOrder));
    // s / (s + 1) is zero at DC, so its digital numerator must add up to zero at z = 1.
    EXPECT_NEAR (firstOrder.b0 + firstOrder.b1 + firstOrder.b2, 0.0f, 1e-6f);
}

TEST (EqBandDesign, IllegalInputsNeverGiveNonFiniteCoefficients)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        double fs;
        // Each case spoils one value and keeps the others ordinary, apart from the last, which
        // spoils them together. A frequency at Nyquist is included because a design placed exactly
        // there is degenerate.
        float frequency, gainDb, q;
    };
    const Case cases[] = {
        { "NaN frequency", 48000.0, nan, 6.0f, 1.0f },     { "infinite frequency", 48000.0, inf, 6.0f, 1.0f },
        { "-inf frequency", 48000.0, -inf, 6.0f, 1.0f },   { "negative frequency", 48000.0, -100.0f, 6.0f, 1.0f },
        { "zero frequency", 48000.0, 0.0f, 6.0f, 1.0f },   { "Nyquist frequency", 48000.0, 24000.0f, 6.0f, 1.0f },
        { "Q 0", 48000.0, 1000.0f, 6.0f, 0.0f },           { "negative Q", 48000.0, 1000.0f, 6.0f, -2.0f },
        { "NaN Q", 48000.0, 1000.0f, 6.0f, nan },          { "infinite Q", 48000.0, 1000.0f, 6.0f, inf },
        { "rate 0", 0.0, 1000.0f, 6.0f, 1.0f },            { "negative rate", -48000.0, 1000.0f, 6.0f, 1.0f },
        { "NaN rate", (double) nan, 1000.0f, 6.0f, 1.0f }, { "infinite rate", (double) inf, 1000.0f, 6.0f, 1.0f },
        { "NaN gain", 48000.0, 1000.0f, nan, 1.0f },       { "infinite gain", 48000.0, 1000.0f, inf, 1.0f },
        { "-inf gain", 48000.0, 1000.0f, -inf, 1.0f },     { "everything wrong", 0.0, nan, -inf, 0.0f },
    };

    for (const auto& c : cases)
    {
        for (int type = 0; type <= 5; ++type)
        {
            // Slopes are run for bells and shelves as well, although they matter only to cuts.
            for (int slope = 0; slope <= 8; ++slope)
            {
                SCOPED_TRACE (std::string (c.name) + ", type " + std::to_string (type) + " slope "
                              + std::to_string (slope));
                const EqBandSettings band { type, c.frequency, c.gainDb, c.q, slope };
                BiquadSection out[8];
                const int n = designEqBand (band, c.fs, out);
                // The type is valid, so bad numbers must still give a usable design and not an
                // empty one. Without this check the loop below could pass by testing nothing.
                EXPECT_GT (n, 0);
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE (allFinite (out[i])) << "section " << i;
                // The response is checked on its own, because finite coefficients can still give
                // an infinite level through a zero magnitude or a rate that cannot be divided by.
                EXPECT_TRUE (std::isfinite (bandResponseDb (band, c.fs, 1000.0f)));
            }
        }

        // The prototype design is also called directly with the raw values, so it has to cope with
        // them without relying on designEqBand() to limit them first.
        for (int kind = 0; kind <= 2; ++kind)
            EXPECT_TRUE (allFinite (designPrototypeSection (kind, c.fs, c.frequency, c.gainDb, c.q))) << c.name;
    }
}
