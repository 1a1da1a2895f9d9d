/*
 * Measures the loudness gain on a low-priority thread in real time, or directly inside request
 * when rendering offline. Requests and answers pass between the sides through atomics, with a
 * ticket stored last to publish the values written before it. The thread polls for a ticket it has
 * not handled, measures, and publishes gain and ticket; getAnswer then picks the answer that
 * counts. Preparation stops the thread first, because it touches the model and the answers both
 * sides use.
 */
#include "engine/LoudnessModelRunner.h"

#include <algorithm>

namespace quorvel
{
LoudnessModelRunner::LoudnessModelRunner (const ParameterBinder& parameterBinder)
    : juce::Thread ("Quorvel loudness model"), binder (parameterBinder)
{
}

LoudnessModelRunner::~LoudnessModelRunner() { stop(); }

void LoudnessModelRunner::stop() { stopThread (2000); }

void LoudnessModelRunner::start() { startThread (juce::Thread::Priority::low); }

LoudnessModel::Request LoudnessModelRunner::makeRequest (const EngineSettings& settings, const ModuleOrder& runOrder,
                                                         float level, float length) noexcept
{
    LoudnessModel::Request request;
    request.inputEq = settings.sound.inputEq;
    request.chain = settings.sound.chain;
    request.outputEq = settings.sound.outputEq;
    request.order = runOrder;
    request.hitLevel = level;
    request.hitLength = length;
    return request;
}

LoudnessModel::Request LoudnessModelRunner::currentRequest() const noexcept
{
    EngineSettings settings;
    binder.read (settings);
    return makeRequest (settings, unpackOrder (order.load (std::memory_order_relaxed)),
                        hitLevel.load (std::memory_order_relaxed), hitLength.load (std::memory_order_relaxed));
}

void LoudnessModelRunner::prepare (double sampleRate)
{
    stop();

    const auto request = currentRequest();
    threadModel.prepare (sampleRate, request);
    audioModel.prepare (sampleRate, request);

    // Both models measure, so that each starts from the same history.
    const float gain = threadModel.measure (request);
    audioModel.measure (request);
    measurementCount.fetch_add (1, std::memory_order_relaxed);

    // Both answers take the newest ticket, so a request still open at this point counts as
    // answered by the measurement above.
    const int ticket = requested.load (std::memory_order_relaxed);
    threadGain.store (gain, std::memory_order_relaxed);
    answered.store (ticket, std::memory_order_release);
    offlineAnswer = { ticket, gain };

    start();
}

void LoudnessModelRunner::setOffline (bool shouldRenderOffline) noexcept
{
    offline.store (shouldRenderOffline, std::memory_order_relaxed);
}

void LoudnessModelRunner::request (int ticket, float level, float length, const ModuleOrder& runOrder,
                                   const EngineSettings& settings) noexcept
{
    hitLevel.store (level, std::memory_order_relaxed);
    hitLength.store (length, std::memory_order_relaxed);
    order.store (packOrder (runOrder), std::memory_order_relaxed);
    // Stored last with release: a thread that sees this ticket also sees the hits and order above.
    // Stored earlier, it could lead to a measurement of the old hits.
    requested.store (ticket, std::memory_order_release);

    if (isOffline())
    {
        offlineAnswer = { ticket, audioModel.measure (makeRequest (settings, runOrder, level, length)) };
        measurementCount.fetch_add (1, std::memory_order_relaxed);
    }
}

LoudnessModelRunner::Answer LoudnessModelRunner::getAnswer() const noexcept
{
    if (isOffline())
        return offlineAnswer;

    const Answer fromThread { answered.load (std::memory_order_acquire), threadGain.load (std::memory_order_relaxed) };
    // A signed difference, so that the tickets may wrap.
    return (int) ((unsigned) fromThread.ticket - (unsigned) offlineAnswer.ticket) > 0 ? fromThread : offlineAnswer;
}

void LoudnessModelRunner::run()
{
    // Counted from the measurement of the preparation: a request made before this thread first looks
    // is still answered.
    int handled = answered.load (std::memory_order_acquire);
    double lastEnd = 0.0, seriesStart = 0.0;

    while (! threadShouldExit())
    {
        // Only the newest ticket is seen, so requests that arrive during a measurement or a wait
        // collapse into one.
        const int ticket = requested.load (std::memory_order_acquire);
        if (ticket == handled)
        {
            wait (15);
            continue;
        }
        // Marked as handled before the offline check, so a ticket skipped here is not measured
        // again by the thread after the switch back to real time.
        handled = ticket;

        if (isOffline())
            continue;

        const double t0 = juce::Time::getMillisecondCounterHiRes();
        if (t0 - lastEnd > 300.0)
            seriesStart = t0;
        threadGain.store (threadModel.measure (currentRequest()), std::memory_order_relaxed);
        measurementCount.fetch_add (1, std::memory_order_relaxed);
        // Released after the gain, so whoever reads this ticket gets a gain at least as new.
        answered.store (ticket, std::memory_order_release);
        const double t1 = juce::Time::getMillisecondCounterHiRes();
        lastEnd = t1;

        // Answer quickly at the start of a series of changes, then leave most of a core to the host.
        const bool recent = t0 - seriesStart < 500.0;
        // A 5 ms measurement is followed by a wait of 30 ms within the first 500 ms of a series
        // and of 120 ms later, which is about 4 % of one core.
        wait (std::max (recent ? 15 : 60, (int) ((t1 - t0) * (recent ? 6 : 24))));
    }
}
} // namespace quorvel
