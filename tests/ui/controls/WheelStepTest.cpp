/*
 * Feeds sequences of wheel and trackpad events to wheelStep and compares the step each event
 * gives: 1 for down, -1 for up, 0 for none. The events of a sequence share one WheelState, which
 * carries the gesture from call to call. The fake clock supplies the pauses, because time decides
 * whether a trackpad movement continues a gesture or starts a new one.
 */
#include "UiTestSupport.h"

#include "ui/controls/WheelStep.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::ui
{
namespace
{
// The defaults describe a plain vertical wheel notch.
struct Event
{
    double afterMs; // since the previous event
    float deltaY;
    bool smooth = false;
    bool inertial = false;
    float deltaX = 0.0f;
};

struct Case
{
    const char* name;
    std::vector<Event> events;
    // One entry for each event, 0 included.
    std::vector<int> steps;
};

TEST (WheelStep, TurnsWheelAndTrackpadSequencesIntoSteps)
{
    // The step that opens a gesture leaves the sum at 0: after it three movements of 0.03 make
    // 0.09, and only the last passes 0.08. In the inertial case the final event comes 210 ms after
    // the first, so it opens a new gesture; had the inertial events moved the clock, the gap would
    // be 10 ms and the result 0. In the last case the sum of 0.05 must be dropped, or the final
    // 0.05 would make 0.10 and step.
    const Case cases[] = {
        { "two quick wheel notches down give two steps", { { 0, -0.1f }, { 10, -0.1f } }, { 1, 1 } },
        { "a notch up steps back", { { 0, 0.1f } }, { -1 } },
        { "tiny notches still step", { { 0, -0.01f }, { 5, 0.01f } }, { 1, -1 } },
        { "first trackpad event after a pause steps at once, then movements add up to 0.08",
          { { 0, 0.03f, true }, { 20, 0.03f, true }, { 20, 0.03f, true }, { 20, 0.03f, true } }, { -1, 0, 0, -1 } },
        { "downward trackpad movement adds up the same way",
          { { 0, -0.05f, true }, { 30, -0.05f, true }, { 30, -0.05f, true } }, { 1, 0, 1 } },
        { "a gap of exactly 120 ms still belongs to the gesture",
          { { 0, 0.03f, true }, { 120, 0.03f, true } }, { -1, 0 } },
        { "a gap of more than 120 ms starts a new gesture",
          { { 0, 0.03f, true }, { 121, 0.03f, true } }, { -1, -1 } },
        { "movements in opposite directions cancel",
          { { 0, 0.1f, true }, { 10, 0.05f, true }, { 10, -0.05f, true }, { 10, 0.05f, true } }, { -1, 0, 0, 0 } },
        { "inertial events give nothing and keep the gesture's clock",
          { { 0, 0.03f, true }, { 100, 0.5f, true, true }, { 100, 0.5f, true, true }, { 10, 0.03f, true } },
          { -1, 0, 0, -1 } },
        { "no movement gives nothing", { { 0, 0.0f }, { 10, 0.0f, true } }, { 0, 0 } },
        { "horizontal movement counts when there is no vertical movement",
          { { 0, 0.0f, false, false, -0.2f }, { 10, 0.0f, false, false, 0.2f } }, { 1, -1 } },
        { "a notch inside a trackpad gesture steps at once and clears the sum",
          { { 0, 0.03f, true }, { 10, 0.05f, true }, { 10, -0.1f }, { 10, 0.05f, true } }, { -1, 0, 1, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::FakeClock clock (1000.0);
        // A fresh state for each case, so that no gesture or sum leaks into the next.
        WheelState state;
        std::vector<int> steps;
        for (const auto& e : c.events)
        {
            clock.advance (e.afterMs / 1000.0);
            juce::MouseWheelDetails w {};
            w.deltaX = e.deltaX;
            w.deltaY = e.deltaY;
            w.isSmooth = e.smooth;
            w.isInertial = e.inertial;
            w.isReversed = false;
            steps.push_back (wheelStep (state, w));
        }
        EXPECT_EQ (steps, c.steps);
    }
}

} // namespace
} // namespace quorvel::ui
