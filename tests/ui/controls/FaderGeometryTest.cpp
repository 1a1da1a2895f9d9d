/*
 * Checks the fader's arithmetic without a window: the layout that FaderGeometry derives from
 * width, height and meter side, and the free functions that turn drag and wheel movement into a
 * target in dB.
 */
#include "ui/controls/FaderGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::ui
{
namespace
{

TEST (FaderGeometry, TravelIsHeightLessCaptionAndReadout)
{
    // The travel is the height less 54 px and stops at 0. On the 200 px fader the track runs from
    // y 26 to y 172.
    struct Case
    {
        float height, travel;
    } cases[] = { { 200.0f, 146.0f }, { 360.0f, 306.0f }, { 55.0f, 1.0f }, { 54.0f, 0.0f },
                  { 30.0f, 0.0f },   { 0.0f, 0.0f },     { -10.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        EXPECT_FLOAT_EQ (FaderGeometry (46.0f, c.height, false).travel, c.travel);
    }
}

TEST (FaderGeometry, ValuesSpanTheTrackTopToBottom)
{
    const FaderGeometry g (46.0f, 200.0f, false);
    EXPECT_FLOAT_EQ (g.yForNormalised (1.0f), 26.0f);  // +24 dB
    EXPECT_FLOAT_EQ (g.yForNormalised (0.5f), 99.0f);  // 0 dB
    EXPECT_FLOAT_EQ (g.yForNormalised (0.0f), 172.0f); // -24 dB
    EXPECT_FLOAT_EQ (g.yForNormalised (1.5f), 26.0f);
    EXPECT_FLOAT_EQ (g.yForNormalised (-1.0f), 172.0f);

    // The meter's scale of -60..+6 dB over the same track.
    EXPECT_FLOAT_EQ (g.yForLevel (-60.0f), 172.0f);
    EXPECT_FLOAT_EQ (g.yForLevel (6.0f), 26.0f);
    // 0 dB on the meter is 60 / 66 of the way up, y 39.3, and so does not line up with the fader's
    // own 0 dB at y 99.
    EXPECT_FLOAT_EQ (g.yForLevel (0.0f), 172.0f - 146.0f * 60.0f / 66.0f);
    EXPECT_FLOAT_EQ (g.yForLevel (-90.0f), 172.0f);
    EXPECT_FLOAT_EQ (g.yForLevel (20.0f), 26.0f);
}

TEST (FaderGeometry, MeterSitsOnTheSideItIsAskedFor)
{
    const FaderGeometry right (46.0f, 360.0f, false), left (46.0f, 360.0f, true);
    EXPECT_FLOAT_EQ (right.trackX, 23.0f - 4.0f - 2.5f);
    EXPECT_FLOAT_EQ (right.meterX, right.trackX + 9.0f);
    EXPECT_FLOAT_EQ (left.trackX, 23.0f + 4.0f - 2.5f);
    EXPECT_FLOAT_EQ (left.meterX, left.trackX - 11.0f);
}

TEST (FaderGeometry, DragMovesTheRangeOverTheTravel)
{
    // 146 px down on the 200 px fader: the whole 48 dB span, or 0.15 of it with Shift.
    EXPECT_FLOAT_EQ (*dragTargetDb (0.0f, 146, 146.0f, 48.0f, false), -48.0f);
    EXPECT_FLOAT_EQ (*dragTargetDb (0.0f, 146, 146.0f, 48.0f, true), -7.2f);
    EXPECT_FLOAT_EQ (*dragTargetDb (-6.0f, -73, 146.0f, 48.0f, false), 18.0f);
    EXPECT_FLOAT_EQ (*dragTargetDb (3.0f, 0, 146.0f, 48.0f, false), 3.0f);
}

TEST (FaderGeometry, DragWithoutTravelGivesNothing)
{
    // A travel of 0 would divide by zero. The result is empty even for dy 0, so callers must test
    // it before use.
    for (const float travel : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
        for (const int dy : { 0, 1, -40 })
            EXPECT_FALSE (dragTargetDb (0.0f, dy, travel, 48.0f, false).has_value());
}

TEST (FaderGeometry, WheelMovesSixDbPerUnitRoundedToATenth)
{
    EXPECT_FLOAT_EQ (wheelTargetDb (0.0f, 0.25f), 1.5f);
    // 1.04 + 6 x 0.25 = 2.54, rounded to 2.5: the sum is rounded, not the step.
    EXPECT_FLOAT_EQ (wheelTargetDb (1.04f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ (wheelTargetDb (-3.0f, -0.195f), -4.2f);
    EXPECT_FLOAT_EQ (wheelTargetDb (-3.0f, 0.234f), -1.6f);
}

} // namespace
} // namespace quorvel::ui
