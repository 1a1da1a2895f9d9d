/*
 * Drives PresetImportJob with work functions that the tests hold back, and checks which thread
 * runs the work and the report and when the report is dropped. The work talks to the test through
 * atomics and events, while the report callback writes plain variables that the test reads. The
 * job is declared after all that its callbacks capture by reference, so it is destroyed before
 * those variables.
 */
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "ui/presets/PresetImportJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace quorvel::ui
{
namespace
{
using ShouldStop = std::function<bool()>;

TEST (PresetImportJob, MessageLoopRunsWhileTheWorkRunsAndTheReportArrivesOnTheMessageThread)
{
    juce::Component owner;
    juce::WaitableEvent released;
    std::atomic<bool> workOnMessageThread { true };
    PresetReport report;
    bool ended = false, endedOnMessageThread = false;

    // The work ends only once a callback of the message loop has run, so it must run elsewhere.
    PresetImportJob job ([&] (const ShouldStop&)
                         {
                             workOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                             // The 20 s limit lies under the 30 s of the pump below, so work that
                             // blocks the loop ends in an error report whose text fails the check,
                             // not in a hang.
                             return released.wait (20000) ? PresetReport::notice ("released by the message loop")
                                                          : PresetReport::error ("the message loop stood still");
                         },
                         owner,
                         [&] (const PresetReport& r)
                         {
                             report = r;
                             ended = true;
                             endedOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
                         });
    juce::MessageManager::callAsync ([&] { released.signal(); });

    ASSERT_TRUE (test::pumpUntil ([&] { return ended; }, 30000));
    EXPECT_EQ (report.text, "released by the message loop");
    EXPECT_FALSE (workOnMessageThread.load());
    EXPECT_TRUE (endedOnMessageThread);
}

TEST (PresetImportJob, DestroyingTheJobStopsTheWorkAtItsNextCandidateAndDropsTheReport)
{
    juce::Component owner;
    std::atomic<bool> started { false }, sawStop { false };
    bool ended = false;
    {
        PresetImportJob job ([&] (const ShouldStop& shouldStop)
                             {
                                 started = true;
                                 // Candidates without end, unless the job is told to stop.
                                 for (int i = 0; i < 20000 && ! shouldStop(); ++i)
                                     juce::Thread::sleep (1);
                                 // Asked again after the loop, because the count of 20000 could
                                 // have ended it too.
                                 sawStop = shouldStop();
                                 return PresetReport::notice ("ended");
                             },
                             owner, [&] (const PresetReport&) { ended = true; });
        // Without this wait the job could be destroyed before its work began, and sawStop would
        // stay false for the wrong reason.
        ASSERT_TRUE (quorvel::test::waitFor ([&] { return started.load(); }));
    }
    EXPECT_TRUE (sawStop.load()) << "the job waited for its work, which was told to stop";
    // Gives a report posted in spite of the stop its chance to arrive and set ended.
    test::pumpMessages();
    EXPECT_FALSE (ended);
}

TEST (PresetImportJob, ReportIsDroppedWhenItsOwnerIsGoneBeforeItArrives)
{
    auto owner = std::make_unique<juce::Component>();
    juce::WaitableEvent released;
    bool ended = false;
    // Every copy of onEnd holds this: the report's message adds one until it has been delivered.
    const auto inFlight = std::make_shared<int> (0);

    PresetImportJob job ([&] (const ShouldStop&)
                         {
                             released.wait (20000);
                             return PresetReport::notice ("ended");
                         },
                         *owner, [&ended, inFlight] (const PresetReport&) { ended = true; });
    // Counted while the work is still held back, so this is the level without a report under way.
    const auto holders = inFlight.use_count();
    // The owner has to go before the signal, or the report could be posted while the owner still
    // exists.
    owner.reset();
    released.signal();

    ASSERT_TRUE (quorvel::test::waitFor ([&] { return inFlight.use_count() > holders; })) << "the report was posted";
    ASSERT_TRUE (test::pumpUntil ([&] { return inFlight.use_count() == holders; }, 20000)) << "and delivered";
    EXPECT_FALSE (ended);
}
} // namespace
} // namespace quorvel::ui
