/*
 * Places a fader's track and meter, and works out the gain that a drag or a wheel turn asks for.
 * Results in dB are not limited to the parameter's range, so the caller has to clamp them.
 */
#include "ui/controls/FaderGeometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
// The readout strip of 20 px and the thumb's half-heights above and below the track.
constexpr float spaceBelowTrack = 28.0f;
// The meter's scale, bottom to top.
constexpr float meterFloorDb = -60.0f;
constexpr float meterSpanDb = 66.0f;
constexpr float fineScale = 0.15f;
constexpr float dbPerWheelUnit = 6.0f;
} // namespace

// meterX is derived from trackX, so the members must stay declared in this order. At width 60 with
// the meter on the left, the track starts at 31.5 and the meter at 20.5, which leaves 4 px between
// them.
FaderGeometry::FaderGeometry (float w, float h, bool meterOnLeft) noexcept
    : travel (std::max (std::max (h - trackTop, 0.0f) - spaceBelowTrack, 0.0f)),
      trackX (w / 2.0f + (meterOnLeft ? 4.0f : -4.0f) - 2.5f),
      meterX (meterOnLeft ? trackX - 11.0f : trackX + 9.0f)
{
}

float FaderGeometry::yForNormalised (float normalised) const noexcept
{
    return trackTop + travel - travel * std::clamp (normalised, 0.0f, 1.0f);
}

float FaderGeometry::yForLevel (float levelDb) const noexcept
{
    // -27 dB is 33 of the 66 dB above the floor, so it lies halfway up.
    return trackTop + travel - travel * std::clamp ((levelDb - meterFloorDb) / meterSpanDb, 0.0f, 1.0f);
}

std::optional<float> dragTargetDb (float startDb, int dy, float travel, float rangeSpanDb, bool fine) noexcept
{
    // Written as a negation so that a NaN travel is turned away too.
    if (! (travel > 0.0f))
        return std::nullopt;

    // Moving up 50 px on a 200 px track with a 48 dB span adds 12 dB, or 1.8 dB when fine.
    return startDb - (float) dy / travel * rangeSpanDb * (fine ? fineScale : 1.0f);
}

float wheelTargetDb (float shownDb, float deltaY) noexcept
{
    return std::round ((shownDb + dbPerWheelUnit * deltaY) * 10.0f) / 10.0f;
}

} // namespace quorvel::ui
