#pragma once

#include "engine/dsp/IntegerDelay.h"
#include "engine/dsp/Module.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/TransientDetector.h"
#include "engine/dsp/TransientEnvelope.h"

namespace quorvel
{
/** Transient shaper for single hits: boosts or cuts the attack by up to 24 dB with a raised-cosine
    envelope and lifts or lowers the tail with the time since the hit. Looks 0.5 ms ahead, which it
    reports as its latency. */
class TransientModule final : public Module
{
public:
    /** The controls in percent, -100..100. */
    struct Settings
    {
        float attack = 0.0f;
        float release = 0.0f;
    };

    TransientModule() = default;

    /** Takes the controls that the next block ramps to. */
    void setSettings (const Settings& newSettings) noexcept { settings = newSettings; }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the look-ahead, the follower and the hit history; the parameter ramps keep their values. */
    void reset() override;
    void snapToTargets() override;
    void process (juce::AudioBuffer<float>& buffer) override;
    int getLatencySamples() const override { return lookahead; }

private:
    void setTargets() noexcept;
    /** The gain for sample i of the undelayed input, from every stage of the detection. */
    float nextGain (const float* const* data, int channels, int i) noexcept;

    Settings settings;

    double sampleRate = 44100.0;
    int lookahead = 22;
    IntegerDelay delay;

    EnvelopeFollower follower;
    TransientDetector detector;
    TransientEnvelope envelope;
    float gainCoefficient = 0.0f;
    float smoothedGainDb = 0.0f;

    juce::SmoothedValue<float> attackAmount, releaseAmount;
};
} // namespace quorvel
