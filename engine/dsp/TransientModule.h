#pragma once

#include "engine/dsp/IntegerDelay.h"
#include "engine/dsp/Module.h"
#include "engine/dsp/EnvelopeFollower.h"

namespace quorvel
{
/** Transient shaper for single hits: boosts or cuts the attack by up to 24 dB with a raised-cosine
    envelope and lifts or lowers the tail with the time since the hit. Looks 0.5 ms ahead, which it
    reports as its latency. */
class TransientModule final : public Module
{
public:
    explicit TransientModule (juce::AudioProcessorValueTreeState& parameters);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the look-ahead, the follower and the hit history; the parameter ramps keep their values. */
    void reset() override;
    void snapToTargets() override;
    void process (juce::AudioBuffer<float>& buffer) override;
    int getLatencySamples() const override { return lookahead; }

private:
    void setTargets() noexcept;

    std::atomic<float>* attack = nullptr;
    std::atomic<float>* release = nullptr;

    double sampleRate = 44100.0;
    int lookahead = 22;
    IntegerDelay delay;

    EnvelopeFollower follower;
    bool armed = true;
    bool decayMeasured = false;
    /** Fast over slow envelope at the previous sample (1 when below the floor). */
    float previousJump = 1.0f;
    float sinceOnset = 1.0e9f, sinceJump = 1.0e9f;
    float hitPeak = 0.0f, attackPeak = 0.0f;
    /** A re-arm that happened inside a tail: a new onset must rise above twice this level. */
    float rearmLevel = 0.0f;
    float decayTime = 4410.0f;
    float attackSamples = 13.23f, holdSamples = 132.3f, minGap = 661.5f;

    enum State
    {
        idle,
        attacking,
        holding,
        decaying
    };
    int state = idle;
    float stateCount = 0.0f;
    float envelope = 0.0f, envelopeStart = 0.0f;
    float attackWeight = 0.0f;
    float gainCoefficient = 0.0f;
    float smoothedGainDb = 0.0f;

    juce::SmoothedValue<float> attackAmount, releaseAmount;
};
} // namespace quorvel
