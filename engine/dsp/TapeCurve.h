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
            return hermite (x - i, slopes[(size_t) i], integrals[(size_t) i], integrals[(size_t) i + 1],
                            slopes[(size_t) i + 1]);
        }

        // f(t) = (1 + t^-b)^(-1/b) ~ 1 - t^-b / b for large t.
        return integrals[numSteps] + (t - tableEnd) - (tailAtEnd - std::pow (t, 1.0 - b)) * tailScale;
    }

    /** F for each of a pair, bit for bit as for one; both through the table together while both are inside it. */
    DoublePair antiderivative (const DoublePair& t) const noexcept
    {
        if (! lanes::all (t < DoublePair (tableEnd)))
            return lanes::make (antiderivative (lanes::get (t, 0)), antiderivative (lanes::get (t, 1)));

        const DoublePair x = t * DoublePair (stepsPerUnit);
        const auto i0 = (size_t) std::clamp ((int) lanes::get (x, 0), 0, numSteps - 1);
        const auto i1 = (size_t) std::clamp ((int) lanes::get (x, 1), 0, numSteps - 1);
        return hermite (x - lanes::make ((double) i0, (double) i1), lanes::make (slopes[i0], slopes[i1]),
                        lanes::make (integrals[i0], integrals[i1]), lanes::make (integrals[i0 + 1], integrals[i1 + 1]),
                        lanes::make (slopes[i0 + 1], slopes[i1 + 1]));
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
    std::array<double, numSteps + 1> slopes {};    // f(t_i) / 64, the Hermite tangents for a step of 1/64
    std::array<double, numSteps + 1> integrals {}; // F(t_i)
};
} // namespace quorvel
