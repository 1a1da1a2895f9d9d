#pragma once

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
            const double s = x - i;
            const double s2 = s * s;
            const double s3 = s2 * s;
            return (s3 - 2.0 * s2 + s) * slopes[(size_t) i] + (2.0 * s3 - 3.0 * s2 + 1.0) * integrals[(size_t) i]
                 + (3.0 * s2 - 2.0 * s3) * integrals[(size_t) i + 1] + (s3 - s2) * slopes[(size_t) i + 1];
        }

        // f(t) = (1 + t^-b)^(-1/b) ~ 1 - t^-b / b for large t.
        return integrals[numSteps] + (t - tableEnd) - (tailAtEnd - std::pow (t, 1.0 - b)) * tailScale;
    }

    double getExponent() const noexcept { return b; }

private:
    double b;
    double tailScale;     // 1 / ((b - 1) b)
    double tailAtEnd;     // 64^(1 - b)
    std::array<double, numSteps + 1> slopes {};    // f(t_i) / 64, the Hermite tangents for a step of 1/64
    std::array<double, numSteps + 1> integrals {}; // F(t_i)
};
} // namespace quorvel
