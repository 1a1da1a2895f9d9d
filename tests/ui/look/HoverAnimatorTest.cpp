/*
 * Checks how a hover value moves between 0 and 1 on a fake clock. setTarget starts a move and
 * refresh brings the value up to the present time, so a test advances the clock before it
 * refreshes. Expected values come from easeOut, which gives 0.578 at a quarter of the time and
 * 0.875 at half.
 */
#include "UiTestSupport.h"

#include "ui/look/HoverAnimator.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
double easeOut (double q)
{
    return 1.0 - std::pow (1.0 - q, 3.0);
}

struct HoverAnimatorTest : ::testing::Test
{
    test::FakeClock clock;
    juce::Component owner;
    HoverAnimator hover { owner, 0.12 };

    void refreshAfter (double seconds)
    {
        clock.advance (seconds);
        hover.refresh();
    }
};

TEST_F (HoverAnimatorTest, RisesWithEaseOutCubicOverItsDuration)
{
    hover.setTarget (true);
    refreshAfter (0.03);
    EXPECT_NEAR (hover.value, easeOut (0.25), 1e-6);
    refreshAfter (0.03);
    EXPECT_NEAR (hover.value, easeOut (0.5), 1e-6);
    refreshAfter (0.06);
    EXPECT_EQ (hover.value, 1.0f);
    refreshAfter (0.5);
    EXPECT_EQ (hover.value, 1.0f);
}

TEST_F (HoverAnimatorTest, RepeatedTargetDoesNotRestartTheMove)
{
    hover.setTarget (true);
    refreshAfter (0.03);
    hover.setTarget (true);
    refreshAfter (0.03);
    // A restart from 0.578 would give only 0.822 here instead of 0.875.
    EXPECT_NEAR (hover.value, easeOut (0.5), 1e-6);
}

TEST_F (HoverAnimatorTest, FallsFromTheReachedValueInTwoThirdsOfTheTime)
{
    hover.setTarget (true);
    refreshAfter (0.06);
    const float reached = hover.value;

    // 0.65 x 0.12 s = 0.078 s for the way down.
    hover.setTarget (false);
    EXPECT_EQ (hover.from, reached);
    refreshAfter (0.039);
    // Half of 0.078 s has passed, so the value is 0.875 x 0.125 = 0.109.
    EXPECT_NEAR (hover.value, reached * (1.0 - easeOut (0.5)), 1e-6);
    refreshAfter (0.03);
    EXPECT_GT (hover.value, 0.0f);
    refreshAfter (0.01);
    EXPECT_EQ (hover.value, 0.0f);
}

TEST_F (HoverAnimatorTest, ZeroDurationJumpsToTheTarget)
{
    hover.duration = 0.0;
    hover.setTarget (true);
    // No time has passed and the duration is zero, so progress cannot be found by dividing one by
    // the other.
    hover.refresh();
    EXPECT_EQ (hover.value, 1.0f);

    hover.setTarget (false);
    refreshAfter (0.0);
    EXPECT_EQ (hover.value, 0.0f);
}

TEST_F (HoverAnimatorTest, OwnerCanJumpWithoutAnimating)
{
    // The three fields are written together so that the next refresh finds no move left to make.
    hover.value = hover.target = hover.from = 1.0f;
    refreshAfter (0.01);
    EXPECT_EQ (hover.value, 1.0f);

    // A later fall starts from the value written.
    hover.setTarget (false);
    refreshAfter (0.039);
    EXPECT_NEAR (hover.value, 1.0 - easeOut (0.5), 1e-6);
}

} // namespace
} // namespace quorvel::ui
