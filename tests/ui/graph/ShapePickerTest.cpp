/*
 * Sends wheel events to a ShapePicker bound to a type parameter and records the types it reports
 * through onChange, including none at the ends of the list.
 */
#include "UiTestSupport.h"

#include "ParameterHost.h"
#include "ui/graph/ShapePicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::ui
{
namespace
{
juce::MouseEvent eventOn (juce::Component& c)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             juce::Time(), {}, juce::Time(), 1, false };
}

TEST (ShapePicker, TheWheelStepsThroughTheTypesAndStopsAtBothEnds)
{
    quorvel::test::ParameterHost host;
    auto* type = host.parameters.getParameter ("inP1Type");
    ShapePicker picker (type);
    std::vector<int> chosen;
    picker.onChange = [&] (int t) { chosen.push_back (t); };

    struct Case { float current; float wheel; std::vector<int> calls; } cases[] = {
        { 2.0f, -0.25f, { 3 } },  // a step down the wheel moves to the next type
        { 2.0f, 0.25f, { 1 } },
        { 5.0f, -0.25f, {} },     // past High Cut
        { 0.0f, 0.25f, {} },      // before Low Cut
    };
    double t = 1000.0;
    test::FakeClock clock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        host.set ("inP1Type", c.current);
        chosen.clear();
        // Time moves on before each event, so no two cases share a moment.
        clock.set (t += 1.0);
        picker.mouseWheelMove (eventOn (picker), test::wheelBy (c.wheel));
        EXPECT_EQ (chosen, c.calls);
        // The picker reports a choice but does not write it: the current type still follows the
        // host's parameter, even after a step was reported.
        EXPECT_EQ (picker.currentType(), (int) c.current);
    }
}

} // namespace
} // namespace quorvel::ui
