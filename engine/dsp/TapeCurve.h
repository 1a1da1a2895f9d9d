#pragma once

#include "engine/dsp/Lanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel
{
/** The algebraic soft clip f(t) = t / (1 + t^b)^(1/b) on t >= 0 with its antiderivative F, read from a
    table made once for the whole process. */
class TapeCurve
{
public:
    /** Points at t = i / 64 for i = 0 .. 4096; beyond t = 64 a closed form takes over. */
    static constexpr int numSteps = 4096;
    static constexpr double stepsPerUnit = 64.0;
    static constexpr double tableEnd = numSteps / stepsPerUnit;

    /** The b = 2.5 curve (index 0) or the b = 1.3 curve (index 1); built on first use, thread-safely. */
    static const TapeCurve& get (int index) noexcept;

    explicit TapeCurve (double exponent);

    /** f(t), computed directly; t >= 0. */
    double value (double t) const noexcept;

    /** F(t) = the integral of f from 0 to t: cubic Hermite between table points, closed form from 64 on; t >= 0. */
    double antiderivative (double t) const noexcept
    {
        // Written so that NaN takes the closed form rather than indexing the table.
        if (t < tableEnd)
        {
            const double x = t * stepsPerUnit;
            const int i = std::clamp ((int) x, 0, numSteps - 1);
            const Point& p0 = points[(size_t) i];
            const Point& p1 = points[(size_t) i + 1];
            return hermite (x - i, p0.slope, p0.integral, p1.integral, p1.slope);
        }

        // f(t) = (1 + t^-b)^(-1/b) ~ 1 - t^-b / b for large t.
        return points[numSteps].integral + (t - tableEnd) - (tailAtEnd - std::pow (t, 1.0 - b)) * tailScale;
    }

    /** F for each of a pair, bit for bit as for one; both through the table together while both are inside it. */
    [[gnu::always_inline]] inline DoublePair antiderivative (const DoublePair& t) const noexcept
    {
        if (! lanes::all (t < DoublePair (tableEnd)))
            return lanes::make (antiderivative (lanes::get (t, 0)), antiderivative (lanes::get (t, 1)));

        const DoublePair x = t * DoublePair (stepsPerUnit);
        const auto i = lanes::truncate (x);
        const auto i0 = (size_t) std::clamp (i.first, 0, numSteps - 1);
        const auto i1 = (size_t) std::clamp (i.second, 0, numSteps - 1);

        // Each lane's two points in two loads, then turned into pairs of slopes and of integrals.
        const auto load = [this] (size_t index) { return DoublePair::load_unaligned (&points[index].slope); };
        const DoublePair left0 = load (i0), right0 = load (i1), left1 = load (i0 + 1), right1 = load (i1 + 1);
        return hermite (x - lanes::make ((double) i0, (double) i1), xsimd::zip_lo (left0, right0),
                        xsimd::zip_hi (left0, right0), xsimd::zip_hi (left1, right1), xsimd::zip_lo (left1, right1));
    }

    double getExponent() const noexcept { return b; }

private:
    /** The cubic through F0 and F1 with tangents m0 and m1, at the fraction s of the step. */
    template <typename Sample>
    static Sample hermite (Sample s, Sample m0, Sample f0, Sample f1, Sample m1) noexcept
    {
        const Sample s2 = s * s;
        const Sample s3 = s2 * s;
        return (s3 - Sample (2.0) * s2 + s) * m0 + (Sample (2.0) * s3 - Sample (3.0) * s2 + Sample (1.0)) * f0
             + (Sample (3.0) * s2 - Sample (2.0) * s3) * f1 + (s3 - s2) * m1;
    }

    double b;
    double tailScale;     // 1 / ((b - 1) b)
    double tailAtEnd;     // 64^(1 - b)
    struct Point
    {
        double slope = 0.0;    // f(t_i) / 64, the Hermite tangent for a step of 1/64
        double integral = 0.0; // F(t_i)
    };
    static_assert (sizeof (Point) == 2 * sizeof (double), "a point's slope and integral sit side by side");
    std::array<Point, numSteps + 1> points {};
};
} // namespace quorvel
