#pragma once

#include "engine/ParameterBinder.h"
#include "engine/dsp/LoudnessModel.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace quorvel
{
/** Runs the loudness model behind Auto Gain: on a background thread while the host plays in real time,
    on the audio thread while it renders offline, so that a render never depends on timing.

    Each side owns its own model, so neither ever waits for the other: the audio thread publishes a
    request (hits, order, ticket) and the thread answers with the gain and the ticket it measured for.
    Offline, the audio thread measures itself, the thread leaves requests alone and only the audio
    thread's answers count; in real time the newer answer of the two counts, so that an offline answer
    serves until the thread has a newer one. */
class LoudnessModelRunner : private juce::Thread
{
public:
    /** The thread reads the current parameters through binder, which must outlive the runner. */
    explicit LoudnessModelRunner (const ParameterBinder& binder);
    /** Stops the thread. */
    ~LoudnessModelRunner() override;

    /** Stops the thread, prepares both models for the rate with the current parameters and the hits last
        asked about, measures once and starts the thread again at low priority. Not on the audio thread. */
    void prepare (double sampleRate);
    /** Stops the thread; prepare or start starts it again. */
    void stop();
    /** Starts the thread at low priority, without preparing. */
    void start();
    bool isRunning() const noexcept { return isThreadRunning(); }

    //==============================================================================
    // The audio thread's side.

    /** Sets whether the audio thread measures (offline) or the thread does (real time). */
    void setOffline (bool shouldRenderOffline) noexcept;
    bool isOffline() const noexcept { return offline.load (std::memory_order_relaxed); }

    /** Asks for a measurement of these hits and order with the current parameters, as ticket. In real
        time the thread measures it later; offline it is measured now from settings, on the caller's
        own model. */
    void request (int ticket, float hitLevel, float hitLength, const ModuleOrder& order,
                  const EngineSettings& settings) noexcept;

    /** The newest ticket asked for. */
    int getRequestedTicket() const noexcept { return requested.load (std::memory_order_relaxed); }
    /** A measurement's ticket and the gain it gave. */
    struct Answer
    {
        int ticket = 0;
        float gain = 1.0f;
    };

    /** The newest answer that counts in the current mode. */
    Answer getAnswer() const noexcept;
    int getAnsweredTicket() const noexcept { return getAnswer().ticket; }
    float getGain() const noexcept { return getAnswer().gain; }

    //==============================================================================
    /** Measurements made since construction, on either side. */
    int getMeasurementCount() const noexcept { return measurementCount.load (std::memory_order_relaxed); }
    /** The thread's model, for inspection while the thread is stopped. */
    const LoudnessModel& getModel() const noexcept { return threadModel; }

    /** The request of the given settings, order and hits. */
    static LoudnessModel::Request makeRequest (const EngineSettings& settings, const ModuleOrder& order,
                                               float hitLevel, float hitLength) noexcept;

private:
    void run() override;
    LoudnessModel::Request currentRequest() const noexcept;

    const ParameterBinder& binder;
    LoudnessModel threadModel;
    LoudnessModel audioModel;

    // Written by the audio thread before it publishes requested; read by the thread after.
    std::atomic<float> hitLevel { 0.5f };
    std::atomic<float> hitLength { 0.125f };
    std::atomic<uint32_t> order { packOrder (defaultModuleOrder) };
    std::atomic<int> requested { 0 };

    // Written by the thread: its newest answer.
    std::atomic<int> answered { 0 };
    std::atomic<float> threadGain { 1.0f };

    std::atomic<bool> offline { false };
    // The audio thread's own newest answer.
    Answer offlineAnswer;

    std::atomic<int> measurementCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessModelRunner)
};
} // namespace quorvel
