#pragma once

#include "engine/ModuleChain.h"
#include "engine/dsp/EqStage.h"
#include "engine/dsp/KWeighting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>

namespace quorvel
{
/** Background thread that measures how much louder or quieter the current settings make a typical hit:
    it renders a synthetic reference of four decaying noise bursts through its own copies of the input
    equaliser, the module chain and the output equaliser, and compares the K-weighted energy before and
    after.

    The audio thread writes hitLevel and hitLength, then increments requestCounter; each measurement
    writes modelGain, then the request count it started from into doneCounter. */
class LoudnessModel : public juce::Thread
{
public:
    /** Samples per block of the private chain. */
    static constexpr int blockLength = 256;

    LoudnessModel (juce::AudioProcessorValueTreeState& parameters, ModuleChain& liveChain);
    /** Stops the thread before the private chain goes. */
    ~LoudnessModel() override;

    /** Stops the thread, prepares the private chain for the rate, measures once on the calling thread
        and starts the thread again at low priority. */
    void prepare (double sampleRate);

    /** One measurement, under the model's lock; any thread. */
    void measure();

    void run() override;

    std::atomic<int> requestCounter { 0 };
    std::atomic<int> doneCounter { 0 };
    std::atomic<float> hitLevel { 0.5f };
    std::atomic<float> hitLength { 0.125f };
    std::atomic<float> modelGain { 1.0f };

    /** Set by the audio thread while the host renders offline: the audio thread then measures every
        request itself, and the thread leaves them alone so that a render does not depend on timing. */
    std::atomic<bool> offline { false };

    /** Measurements made since construction. */
    std::atomic<int> measurementCount { 0 };

    //==============================================================================
    /** Samples in use for a reference of bursts of burstLength samples behind a chain latency. */
    static int referenceTotalLength (int burstLength, int latency) noexcept;
    /** Samples each buffer holds: enough for the longest reference (0.25 s bursts). */
    static int bufferLength (double sampleRate, int latency) noexcept;

    // Read while no measurement runs (thread stopped), for inspection.
    const juce::AudioBuffer<float>& getReference() const noexcept { return reference; }
    int getLeadIn() const noexcept { return leadIn; }
    int getTotalLength() const noexcept { return totalLength; }
    double getReferenceLength() const noexcept { return referenceLength; }
    int getChainLatency() const noexcept { return chain.getTotalLatency(); }

private:
    void buildReference (double seconds);
    double weightedEnergy (int weightedUpTo, int measuredFrom) noexcept;

    ModuleChain& liveChain;

    EqStage inputEq;
    ModuleChain chain;
    EqStage outputEq;
    KWeightingFilter weighting;

    double sampleRate = 48000.0;
    juce::AudioBuffer<float> reference, work;
    int leadIn = 0;
    int totalLength = 0;
    double referenceLength = 0.0;

    std::mutex mutex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessModel)
};
} // namespace quorvel
