#include "engine/dsp/TapeCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using quorvel::TapeCurve;

namespace
{
double softClip (double t, double b) { return t / std::pow (1.0 + std::pow (t, b), 1.0 / b); }

// Five-point Gauss-Legendre over segments of the given width: an integral that shares nothing with the table.
double integrate (double b, double from, double to, double width)
{
    static constexpr double nodes[] = { 0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                        0.9061798459386640 };
    static constexpr double weights[] = { 0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                          0.2369268850561891, 0.2369268850561891 };
    double sum = 0.0;
    for (double a = from; a < to; a += width)
    {
        const double e = std::min (a + width, to);
        const double half = 0.5 * (e - a), middle = 0.5 * (e + a);
        for (int k = 0; k < 5; ++k)
            sum += weights[k] * half * softClip (middle + half * nodes[k], b);
    }
    return sum;
}

double reference (double b, double t)
{
    if (t <= 64.0)
        return integrate (b, 0.0, t, 1.0 / 1024.0);
    return integrate (b, 0.0, 64.0, 1.0 / 1024.0) + integrate (b, 64.0, t, 0.25);
}
} // namespace

TEST (TapeCurve, TheTwoSharedCurvesHaveExponentsTwoPointFiveAndOnePointThree)
{
    EXPECT_EQ (TapeCurve::get (0).getExponent(), 2.5);
    EXPECT_EQ (TapeCurve::get (1).getExponent(), 1.3);
    EXPECT_EQ (&TapeCurve::get (0), &TapeCurve::get (0));
}

TEST (TapeCurve, AntiderivativeMatchesTheIntegralOfTheCurve)
{
    // Inside the table only the Simpson sums and the Hermite reads err (for b = 1.3 mostly a constant
    // 1e-9 from the first step, where the curve's higher derivatives are unbounded); past 64 the closed
    // form drops the t^(-2b) term of the expansion, worth at most about 6e-4 for b = 1.3.
    struct Case
    {
        double t, tolerance;
    } cases[] = { { 0.0, 1e-12 }, { 0.001, 1e-8 }, { 0.25, 1e-8 }, { 0.9, 1e-8 },  { 1.0, 1e-8 },
                  { 1.7, 1e-8 },  { 5.3, 1e-8 },   { 20.0, 1e-8 }, { 63.99, 1e-8 }, { 64.0, 1e-8 },
                  { 64.5, 1e-5 }, { 100.0, 1e-3 }, { 1000.0, 1e-3 } };

    for (const int index : { 0, 1 })
    {
        const auto& curve = TapeCurve::get (index);
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("b = " + std::to_string (curve.getExponent()) + ", t = " + std::to_string (c.t));
            EXPECT_NEAR (curve.antiderivative (c.t), reference (curve.getExponent(), c.t), c.tolerance);
            EXPECT_NEAR (curve.value (c.t), softClip (c.t, curve.getExponent()), 1e-15);
        }
    }
}

TEST (TapeCurve, AntiderivativeIsSmoothAndItsSlopeIsTheCurve)
{
    // The anti-aliasing takes the slope of F between neighbouring inputs, so that slope must be the
    // curve: closely between table points, and within the closed form's dropped t^(-2b) term (about
    // 1.4e-5 at t = 64 for b = 1.3) from 64 on.
    struct Case
    {
        double t, tolerance;
    } cases[] = { { 0.01, 2e-6 },  { 0.3, 2e-6 },    { 1.0, 2e-6 },     { 2.0, 2e-6 },
                  { 10.0, 2e-6 },  { 63.99, 2e-6 },  { 64.0, 2e-5 },    { 64.001, 2e-5 }, { 200.0, 2e-5 } };

    for (const int index : { 0, 1 })
    {
        const auto& curve = TapeCurve::get (index);
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("b = " + std::to_string (curve.getExponent()) + ", t = " + std::to_string (c.t));
            const double h = 1e-4;
            const double slope = (curve.antiderivative (c.t + h) - curve.antiderivative (c.t - h)) / (2.0 * h);
            EXPECT_NEAR (slope, curve.value (c.t), c.tolerance);
        }
    }
}

TEST (TapeCurve, PairsAgreeWithSingleValuesBitForBitInsideAndBeyondTheTable)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double left, right;
    } cases[] = {
        { "both in the table", 0.3, 17.25 },     { "table ends", 0.0, 63.999999 },
        { "one beyond the table", 2.0, 64.0 },  { "both beyond", 100.0, 1.0e6 },
        { "NaN beside a value", nan, 1.5 },
    };

    for (int index = 0; index < 2; ++index)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + ", curve " + std::to_string (index));
            const auto& curve = TapeCurve::get (index);
            const auto pair = curve.antiderivative (quorvel::DoublePair { c.left, c.right });
            const auto same = [] (double a, double b) { return a == b || (std::isnan (a) && std::isnan (b)); };
            EXPECT_TRUE (same (pair.get (0), curve.antiderivative (c.left)));
            EXPECT_TRUE (same (pair.get (1), curve.antiderivative (c.right)));
        }

    // Every table step, in both lanes at once.
    const auto& curve = TapeCurve::get (0);
    for (int i = 0; i < TapeCurve::numSteps * 4; ++i)
    {
        const double t = i / (4.0 * TapeCurve::stepsPerUnit) + 1.0e-4;
        const auto pair = curve.antiderivative (quorvel::DoublePair { t, 0.5 * t });
        ASSERT_EQ (pair.get (0), curve.antiderivative (t));
        ASSERT_EQ (pair.get (1), curve.antiderivative (0.5 * t));
    }
}
