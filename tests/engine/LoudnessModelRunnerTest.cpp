#include "engine/LoudnessModelRunner.h"

#include "engine/ParameterIds.h"

#include "ParameterHost.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using quorvel::LoudnessModelRunner;
using namespace quorvel::test;

// The model's thread. These run in the engine test program, which the CI also builds under ThreadSanitizer.
namespace
{
constexpr double rate = 48000.0;

// The shapes' indices in the band Type choice.
constexpr float highShelf = 4.0f;

// A runner reading real parameters; the test thread plays the audio thread.
struct Runner
{
    ParameterHost host;
    quorvel::ParameterBinder binder { host.parameters };
    LoudnessModelRunner runner { binder };
    int ticket = 0;
    float hitLevel = 0.5f, hitLength = 0.125f;

    void set (const juce::String& id, float value) { host.set (id, value); }

    // Bands from band 1 on as broad-band gains: a high shelf at 20 Hz moves everything above 40 Hz.
    void broadGain (const char* side, float decibels)
    {
        namespace ids = quorvel::parameterIds;
        set (quorvel::makeBandParamId (side, 0, ids::bandOn), 1.0f);
        set (quorvel::makeBandParamId (side, 0, ids::bandType), highShelf);
        set (quorvel::makeBandParamId (side, 0, ids::bandFrequency), 20.0f);
        set (quorvel::makeBandParamId (side, 0, ids::bandGain), decibels);
    }

    int request()
    {
        quorvel::EngineSettings settings;
        binder.read (settings);
        runner.request (++ticket, hitLevel, hitLength, quorvel::defaultModuleOrder, settings);
        return ticket;
    }

    bool answered (int t) const { return runner.getAnsweredTicket() - t >= 0; }
};
} // namespace

TEST (LoudnessModelRunner, AnswersARequestWithTheCurrentSettings)
{
    Runner m;
    m.runner.prepare (rate);
    ASSERT_TRUE (m.runner.isRunning());
    ASSERT_EQ (m.runner.getGain(), 1.0f);

    m.broadGain ("out", 6.0f);
    m.hitLevel = 0.8f;
    const int ticket = m.request();
    ASSERT_TRUE (waitFor ([&] { return m.answered (ticket); }));
    EXPECT_NEAR (m.runner.getGain(), 0.5012f, 0.01f);
}

TEST (LoudnessModelRunner, AnswersARequestMadeBeforeItFirstLooks)
{
    Runner m;
    m.runner.prepare (rate);
    // The audio thread may ask between the preparation's measurement and the thread's first look.
    m.runner.stop();
    m.broadGain ("out", 6.0f);
    const int ticket = m.request();
    m.runner.start();

    ASSERT_TRUE (waitFor ([&] { return m.runner.getAnsweredTicket() == ticket; }));
    EXPECT_NEAR (m.runner.getGain(), 0.5012f, 0.01f);
}

TEST (LoudnessModelRunner, RequestsDuringAMeasurementLeadToExactlyOneMore)
{
    Runner m;
    // Every module on and the longest hits: a measurement long enough to ask twice during it.
    for (const char* id : quorvel::parameterIds::modulePower)
        m.set (id, 1.0f);
    m.hitLength = 0.25f;
    m.request(); // so that the preparation measures the longest hits
    m.runner.prepare (rate);

    // After a measurement the thread rests for up to six times its length before it looks again.
    quorvel::EngineSettings settings;
    m.binder.read (settings);
    const auto request = LoudnessModelRunner::makeRequest (settings, quorvel::defaultModuleOrder, 0.5f, 0.25f);
    quorvel::LoudnessModel probe;
    probe.prepare (rate, request);
    const auto start = std::chrono::steady_clock::now();
    probe.measure (request);
    const auto rest = 10 * (std::chrono::steady_clock::now() - start) + std::chrono::milliseconds (100);

    const int before = m.runner.getMeasurementCount();
    const int first = m.request();
    while (m.runner.getMeasurementCount() == before)
        std::this_thread::yield();
    m.request();
    const int last = m.request();

    ASSERT_TRUE (waitFor ([&] { return m.runner.getAnsweredTicket() == last; }));
    std::this_thread::sleep_for (rest);
    EXPECT_EQ (m.runner.getMeasurementCount(), before + 2);
    EXPECT_EQ (m.runner.getAnsweredTicket(), last);
    EXPECT_EQ (last, first + 2);
}

TEST (LoudnessModelRunner, OfflineTheCallerMeasuresAndTheThreadLeavesRequestsAlone)
{
    Runner m;
    m.runner.prepare (rate);
    const int before = m.runner.getMeasurementCount();

    m.runner.setOffline (true);
    m.broadGain ("out", 6.0f);
    const int ticket = m.request();
    // Answered within the call, on the calling thread.
    EXPECT_EQ (m.runner.getAnsweredTicket(), ticket);
    EXPECT_NEAR (m.runner.getGain(), 0.5012f, 0.01f);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (m.runner.getMeasurementCount(), before + 1);

    m.runner.setOffline (false);
    const int next = m.request();
    ASSERT_TRUE (waitFor ([&] { return m.runner.getAnsweredTicket() == next; }));
    EXPECT_EQ (m.runner.getMeasurementCount(), before + 2);
}

// The audio thread switches between real time and offline while the thread is in the middle of
// measurements: it never shares a model with the thread, so it never waits for one, and its offline
// answers are those of a runner whose thread never measured at all.
TEST (LoudnessModelRunner, SwitchingTheModeWhileTheThreadMeasuresKeepsOfflineAnswersRepeatable)
{
    const auto offlineGains = [] (bool busyThread)
    {
        Runner m;
        m.set (quorvel::parameterIds::satOn, 1.0f);
        m.set (quorvel::parameterIds::crushOn, 1.0f);
        m.runner.prepare (rate);

        std::vector<float> gains;
        for (int round = 0; round < 12; ++round)
        {
            m.set (quorvel::parameterIds::satDrive, 2.0f * (float) round);
            if (busyThread)
            {
                // Ask the thread, then switch to offline while its measurement is likely under way.
                m.runner.setOffline (false);
                m.request();
                std::this_thread::sleep_for (std::chrono::microseconds (300 * (round % 4)));
            }
            m.runner.setOffline (true);
            const int ticket = m.request();
            EXPECT_EQ (m.runner.getAnsweredTicket(), ticket);
            gains.push_back (m.runner.getGain());
        }
        return gains;
    };

    const auto quiet = offlineGains (false);
    EXPECT_EQ (offlineGains (true), quiet);
    EXPECT_EQ (offlineGains (true), quiet);
}

TEST (LoudnessModelRunner, PreparingAgainAtANewRateLeavesTheThreadRunning)
{
    Runner m;
    m.runner.prepare (44100.0);
    m.request();
    m.request();
    m.runner.prepare (96000.0);
    EXPECT_TRUE (m.runner.isRunning());

    m.broadGain ("out", 6.0f);
    const int ticket = m.request();
    ASSERT_TRUE (waitFor ([&] { return m.answered (ticket); }));
    EXPECT_NEAR (m.runner.getGain(), 0.5012f, 0.01f);

    m.runner.stop();
    EXPECT_EQ (m.runner.getModel().getLeadIn(), 12000);
}

#if JUCE_LINUX
namespace
{
// The process's threads, as the system lists them.
int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
} // namespace
#endif

TEST (LoudnessModelRunner, StopsWhenDestroyedWhileItWorks)
{
    // ThreadSanitizer starts a helper thread of its own with the process's first thread: one started
    // and joined here first leaves the counts below to the model's thread.
    std::thread ([] {}).join();

    for (int k = 0; k < 3; ++k)
    {
       #if JUCE_LINUX
        const int threadsBefore = threadCount();
       #endif
        {
            Runner m;
            m.set (quorvel::parameterIds::satOn, 1.0f);
            m.runner.prepare (rate);
           #if JUCE_LINUX
            ASSERT_EQ (threadCount(), threadsBefore + 1) << "the model's thread runs";
           #endif
            // Requests at different paces, so that the runner goes while the thread measures or rests.
            for (int i = 0; i < 5; ++i)
            {
                m.set (quorvel::parameterIds::satDrive, 3.0f * (float) i);
                m.request();
                std::this_thread::sleep_for (std::chrono::milliseconds (k * 3));
            }
        }
       #if JUCE_LINUX
        // The destructor let the thread go; the system takes a moment to remove a thread that has ended.
        EXPECT_TRUE (waitFor ([&] { return threadCount() == threadsBefore; }, 2000)) << "the model's thread outlived its runner";
       #endif
    }
}
