#include "ui/rack/EqEndPlot.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr float plotTop = 56.0f, plotLeft = 12.0f;
// The pill, accent bar and bottom margin take 72 px; below that the curve lies flat.
constexpr int reserved = 72;
// At 12 dB the curve reaches tanh (1), 76 % of the half-height.
constexpr float dbScale = 12.0f;
} // namespace

EqEndPlot eqEndPlot (int w, int h) noexcept
{
    EqEndPlot p;
    p.halfHeight = (float) std::max (h - reserved, 0) / 2.0f;
    p.zeroY = plotTop + p.halfHeight;
    p.width = (float) std::max (w - 2 * (int) plotLeft, 0);
    p.points = (int) std::lround (p.width);
    return p;
}

float EqEndPlot::frequencyAt (int i) const noexcept
{
    return points > 0 ? 20.0f * std::pow (1000.0f, (float) i / (float) points) : 20.0f;
}

float EqEndPlot::yFor (float db) const noexcept
{
    return zeroY - std::tanh (db / dbScale) * halfHeight;
}

} // namespace quorvel::ui
