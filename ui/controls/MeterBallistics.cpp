#include "ui/controls/MeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr float floorDb = -60.0f;
// The top of the meter's scale: a level above it would only hang out of sight before it fell.
constexpr float ceilingDb = 6.0f;
constexpr float barFallDb = 0.7f;
constexpr float holdFallDb = 1.0f;
constexpr int holdTicksAfterPeak = 30;
} // namespace

float peakLevelDb (float peak) noexcept
{
    if (! (std::isfinite (peak) && peak > 0.0f))
        return floorDb;

    return std::clamp (20.0f * std::log10 (peak), floorDb, ceilingDb);
}

void MeterBallistics::tick (float peak) noexcept
{
    const float level = peakLevelDb (peak);

    meterDb = level > meterDb ? level : std::max (meterDb - barFallDb, level);

    if (level >= peakDb)
    {
        peakDb = level;
        holdTicks = holdTicksAfterPeak;
    }
    else
    {
        holdTicks = std::max (holdTicks - 1, -1);
        if (holdTicks < 0)
            peakDb = std::max (peakDb - holdFallDb, meterDb);
    }
}

} // namespace quorvel::ui
