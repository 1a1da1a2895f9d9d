/*
 * Turns elapsed time into a slide position and a remaining lift, both on one cubic curve clamped
 * to rackSlideMs.
 */
#include "ui/rack/RackMotion.h"

#include <algorithm>

namespace quorvel::ui
{
namespace
{
double progress (double elapsedMs) noexcept
{
    return std::clamp (elapsedMs / rackSlideMs, 0.0, 1.0);
}
} // namespace

float rackSlideX (float fromX, float toX, double elapsedMs) noexcept
{
    const double t = progress (elapsedMs);
    if (t >= 1.0)
        return toX;
    const double u = 1.0 - t;
    // At 140 ms u is 0.5, so 0.875 of the way is done.
    return fromX + (toX - fromX) * (float) (1.0 - u * u * u);
}

float rackLiftAmount (double elapsedMs) noexcept
{
    const double u = 1.0 - progress (elapsedMs);
    return (float) (u * u * u);
}

} // namespace quorvel::ui
