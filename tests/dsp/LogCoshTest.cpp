/*
 * Holds logCosh to a long double reference within a rounding bound, then checks that the form for
 * two values matches the single one, and what infinities, NaN and zero give.
 */
#include "engine/dsp/LogCosh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorvel::DoublePair;
using quorvel::logCosh;

namespace
{
long double exactLogCosh (long double x)
{
    // cosh x = e^|x| (1 + e^(-2|x|)) / 2, so its logarithm splits into these three terms, and no
    // growing exponential is there to overflow.
    const long double a = std::fabs (x);
    return a + std::log1p (std::exp (-2.0L * a)) - 0.693147180559945309417232121458176568L;
}
} // namespace

TEST (LogCosh, StaysWithinItsBoundOverTheWholeRange)
{
    // Dense where both parts of the approximation change (|x| below 20), then out to the largest doubles.
    double worst = 0.0, worstAt = 0.0;
    const auto check = [&] (double x)
    {
        const long double error = std::fabs ((long double) logCosh (x) - exactLogCosh (x));
        // Absolute near zero and relative for large |x|: 2^-51 at 0, 2^-50 at 1.
        const double bound = std::ldexp (1.0, -51) * (1.0 + std::abs (x));
        if ((double) error / bound > worst)
        {
            worst = (double) error / bound;
            worstAt = x;
        }
    };

    // Steps of 1e-5 from -20 to 20, shifted by up to 1.8e-7 to move most points off the even grid.
    for (int i = -2000000; i <= 2000000; ++i)
        check (i * 1.0e-5 + 3.0e-8 * (i % 7));
    for (double x = 20.0; x < 1.0e300; x *= 1.01)
    {
        check (x);
        check (-x);
    }
    for (const double x : { 0.0, -0.0, 1.0e-300, 5.0e-324, 0.34657359027997264, 0.8813735870195430, 40.0, 40.5 })
        check (x);

    EXPECT_LE (worst, 1.0) << "at " << worstAt;
}

TEST (LogCosh, PairsAgreeWithSingleValuesBitForBit)
{
    for (int i = -20000; i <= 20000; ++i)
    {
        // Opposite signs and different sizes, so a mix-up of the two halves would show.
        const double a = i * 1.3e-3, b = -a * 0.37 + 1.0e-9 * i;
        const DoublePair pair = logCosh (DoublePair { a, b });
        ASSERT_EQ (pair.get (0), logCosh (a)) << a;
        ASSERT_EQ (pair.get (1), logCosh (b)) << b;
    }
}

TEST (LogCosh, InfinityGivesInfinityAndNaNStaysNaN)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ (logCosh (inf), inf);
    EXPECT_EQ (logCosh (-inf), inf);
    EXPECT_TRUE (std::isnan (logCosh (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ (logCosh (0.0), 0.0);
}
