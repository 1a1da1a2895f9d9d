/*
 * Builds the two shared curves, filling each table by summing the integral outwards from zero,
 * where both curve and integral are 0.
 */
#include "engine/dsp/TapeCurve.h"

#include <cmath>

namespace quorvel
{
const TapeCurve& TapeCurve::get (int index) noexcept
{
    // Function-local statics are built once even when several threads arrive first together.
    static const TapeCurve curves[2] = { TapeCurve (2.5), TapeCurve (1.3) };
    return curves[index != 0 ? 1 : 0];
}

// The exponent must exceed 1, since tailScale divides by exponent - 1. b is set before the loop
// below calls value.
TapeCurve::TapeCurve (double exponent)
    : b (exponent), tailScale (1.0 / ((exponent - 1.0) * exponent)), tailAtEnd (std::pow (tableEnd, 1.0 - exponent))
{
    constexpr double h = 1.0 / stepsPerUnit;
    double previous = 0.0;

    for (int i = 1; i <= numSteps; ++i)
    {
        const double t = i * h;
        const double current = value (t);
        // Simpson's rule over one step.
        points[(size_t) i].integral =
            points[(size_t) i - 1].integral + (previous + 4.0 * value (t - 0.5 * h) + current) * h / 6.0;
        // Scaled by the step because the Hermite fraction runs from 0 to 1 across it.
        points[(size_t) i].slope = current * h;
        previous = current;
    }
}

double TapeCurve::value (double t) const noexcept { return t / std::pow (1.0 + std::pow (t, b), 1.0 / b); }
} // namespace quorvel
