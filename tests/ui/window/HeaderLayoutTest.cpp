/*
 * Checks the header's text rectangles as plain arithmetic on the root size, the title width and
 * the intensity bar, so no window is opened.
 */
#include "ui/window/HeaderLayout.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
using R = juce::Rectangle<float>;

TEST (HeaderLayout, TitleBylineAndIntensityTextsFollowTheRootAndTheBar)
{
    // The intensity texts depend on this bar alone, 8 px off each end: the caption ends at 631 +
    // 70 = 709 - 8, the value starts at 709 + 120 + 8 = 837.
    const R bar { 709.0f, 18.0f, 120.0f, 16.0f };
    struct Case
    {
        const char* name;
        int width, height;
        float titleWidth;
        R title, byline;
    } cases[] = {
        { "the editor at its design size", 1000, 560, 96.0f, { 16, 4, 968, 44 }, { 116, 5.5f, 868, 44 } },
        { "a root lower than the header", 1000, 30, 96.0f, { 16, 4, 968, 30 }, { 116, 5.5f, 868, 30 } },
        { "a title wider than the room", 100, 560, 96.0f, { 16, 4, 68, 44 }, { 84, 5.5f, 0, 44 } },
        { "a root narrower than the margins", 20, 560, 96.0f, { 16, 4, 0, 44 }, { 16, 5.5f, 0, 44 } },
    };
    // The byline starts 4 px after the title (16 + 96 + 4 = 116) but never past the right margin:
    // a 100 px root stops it at 84 with width 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto t = layoutHeaderTexts (c.width, c.height, c.titleWidth, bar);
        EXPECT_EQ (t.title, c.title);
        EXPECT_EQ (t.byline, c.byline);
        EXPECT_EQ (t.intensityCaption, R (631, 18, 70, 16));
        EXPECT_EQ (t.intensityValue, R (837, 18, 44, 16));
    }
}
} // namespace
} // namespace quorvel::ui
