#include "UiTestSupport.h"

#include "ui/graph/SketchFitter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::ui
{
namespace
{
std::vector<SketchPoint> bump (float db)
{
    return { { 100.0f, 0.0f }, { 300.0f, 0.0f }, { 1000.0f, db }, { 3000.0f, 0.0f }, { 10000.0f, 0.0f } };
}

bool sameBands (const std::vector<EqBandSettings>& a, const std::vector<EqBandSettings>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const EqBandSettings& x, const EqBandSettings& y)
                       { return x.type == y.type && x.frequency == y.frequency && x.gainDb == y.gainDb && x.q == y.q && x.slope == y.slope; });
}

TEST (SketchFitter, OneRequestIsInFlightAndOnlyTheAnswerOfTheAskedStrokeIsTaken)
{
    FilterGraph::SketchFitter fitter;
    EXPECT_TRUE (fitter.post (bump (9.0f), 1));
    EXPECT_FALSE (fitter.post (bump (-9.0f), 2)); // the first is not answered yet
    fitter.startThread (juce::Thread::Priority::low);

    std::optional<std::vector<EqBandSettings>> answer;
    const auto answered = [&] (int asked, int other)
    {
        answer.reset();
        return test::pumpUntil ([&]
                                {
                                    if (answer)
                                        return true;
                                    EXPECT_FALSE (fitter.take (other).has_value());
                                    answer = fitter.take (asked);
                                    return answer.has_value();
                                },
                                10000);
    };

    ASSERT_TRUE (answered (1, 2));
    EXPECT_TRUE (sameBands (*answer, fitSketch (bump (9.0f))));
    EXPECT_FALSE (fitter.take (1).has_value()); // taking empties it

    // An answer to an older stroke is never handed to a newer one.
    EXPECT_TRUE (fitter.post (bump (-9.0f), 2));
    ASSERT_TRUE (answered (2, 3));
    ASSERT_FALSE (answer->empty());
    EXPECT_LT (answer->front().gainDb, 0.0f);
}

} // namespace
} // namespace quorvel::ui
