#pragma once

#include "engine/dsp/EqStage.h"
#include "engine/dsp/KWeighting.h"
#include "engine/dsp/ModuleChain.h"
#include "engine/dsp/ModuleOrder.h"

namespace quorvel
{
/** Measures how much louder or quieter a set of settings makes a typical hit: it renders a synthetic
    reference of four decaying noise bursts through its own input equaliser, module chain and output
    equaliser, and compares the K-weighted energy before and after. One thread at a time uses a model. */
class LoudnessModel
{
public:
    /** Samples per block of the private chain. */
    static constexpr int blockLength = 256;

    /** What a measurement is about: the settings of the stages, the run order and the hits. */
    struct Request
    {
        EqStage::Settings inputEq;
        ModuleChain::Settings chain;
        EqStage::Settings outputEq;
        ModuleOrder order = defaultModuleOrder;
        /** Peak of a typical hit (linear) and the spacing of hits in seconds. */
        float hitLevel = 0.5f;
        float hitLength = 0.125f;
    };

    LoudnessModel() = default;

    /** Prepares the private stages for the rate with the request's settings and builds the reference;
        allocates, so never on the audio thread. */
    void prepare (double sampleRate, const Request& request);

    /** One measurement: the gain (-24..+24 dB) that brings the request's hits back to their own loudness;
        1 before preparation. Neither locks nor allocates. */
    float measure (const Request& request) noexcept;

    /** Measurements made since construction. */
    int getMeasurementCount() const noexcept { return measurementCount; }

    //==============================================================================
    /** Samples in use for a reference of bursts of burstLength samples behind a chain latency. */
    static int referenceTotalLength (int burstLength, int latency) noexcept;
    /** Samples each buffer holds: enough for the longest reference (0.25 s bursts). */
    static int bufferLength (double sampleRate, int latency) noexcept;

    const juce::AudioBuffer<float>& getReference() const noexcept { return reference; }
    int getLeadIn() const noexcept { return leadIn; }
    int getTotalLength() const noexcept { return totalLength; }
    double getReferenceLength() const noexcept { return referenceLength; }
    int getChainLatency() const noexcept { return chain.getTotalLatency(); }

private:
    void apply (const Request& request) noexcept;
    void buildReference (double seconds) noexcept;
    double weightedEnergy (int weightedUpTo, int measuredFrom) noexcept;

    EqStage inputEq;
    ModuleChain chain;
    EqStage outputEq;
    KWeightingFilter weighting;

    double sampleRate = 48000.0;
    juce::AudioBuffer<float> reference, work;
    int leadIn = 0;
    int totalLength = 0;
    double referenceLength = 0.0;
    int measurementCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessModel)
};
} // namespace quorvel
