#pragma once

#include "engine/dsp/Module.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/EqBandDesign.h"
#include "engine/dsp/TapeLoops.h"

#include <array>
#include <cstdint>
#include <memory>

namespace quorvel
{
/** Adds noise that follows each hit of the input: white, pink or one of two tape-hiss loops, coloured by a
    tilt tone filter, spread in stereo and gated by an envelope whose attack and length the user sets.
    Module index 0 of the chain; no latency. Adds to channels 0 and 1 only. */
class NoiseModule final : public Module
{
public:
    static constexpr int numTypes = 4;
    static constexpr int numToneSteps = 13;

    /** One noise source: xorshift white noise, Voss-McCartney pink noise or a tape loop read round and round. */
    class Generator
    {
    public:
        /** Sets the random state (0 becomes 1), the tape start as a fraction of the loop and the loops to play,
            and clears the rest as reset() does. */
        void prepare (uint32_t newState, float newPhase, std::shared_ptr<const TapeLoops> newLoops);
        /** Clears the pink rows and the tape position; the random state runs on. */
        void reset() noexcept;
        /** One sample of noise type 0 (white), 1 (pink), 2 ("Cassette") or 3 ("Old Cassette"). */
        float next (int type) noexcept;

    private:
        float white() noexcept;
        float pink() noexcept;
        float tape (int type) noexcept;

        uint32_t state = 2654435769u;
        float rows[12] {};
        float rowSum = 0.0f;
        int counter = 0;
        std::shared_ptr<const TapeLoops> loops;
        float phase = 0.0f;
        uint64_t position = 0;
        bool started = false;
    };

    /** The gate of one channel: the input's envelope, made to rise with the attack time and to end sooner or
        later than the hit itself. */
    class LevelFollower
    {
    public:
        /** Sets the sub-block length and the fixed coefficients for the rate and clears the state. */
        void prepare (double newSampleRate) noexcept;
        /** Takes the attack time in ms and the length in percent (-100..100). */
        void setParameters (float attackMs, float lengthPercent) noexcept;
        /** Clears the whole state, keeping the coefficients. */
        void reset() noexcept;
        /** Takes the magnitude of one input sample and returns the gate. */
        float process (float magnitude) noexcept;

    private:
        static constexpr int ringSize = 16;

        double sampleRate = 44100.0;

        float peaks[ringSize] {};
        float blockPeak = 0.0f;
        float heldPeak = 0.0f;
        int blockLength = 22;
        int blockCount = 0;
        int ringIndex = 0;

        EnvelopeFollower detector;

        float attack = 0.0f, release = 0.0f, dropSmoothing = 0.0f, gainSmoothing = 0.0f, tailDecay = 0.0f,
              referenceRise = 0.0f;
        float attackMsSet = -1.0f, lengthPercentSet = -1000.0f;
        float length = 0.0f;
        float tailLength = 1.0f;
        // dB of tail per dB the input has dropped, negative: shallower the longer the length.
        float tailSlope = -1.0f;

        float envelope = 0.0f, hitPeak = 0.0f, drop = 0.0f, shortening = 0.0f, tail = 0.0f, reference = 0.0f;
        // 64 bits: the count runs on through any length of silence after a hit without wrapping round.
        int64_t tailCount = 0;
    };

    /** The controls, as the parameters show them: type 0..3, level -80..18 dB, tone -12..12 dB, attack
        0.1..50 ms, length -100..100 %, width 0..100 %. */
    struct Settings
    {
        float type = 0.0f;
        float level = -12.0f;
        float tone = 0.0f;
        float attack = 1.0f;
        float length = 0.0f;
        float width = 50.0f;
    };

    NoiseModule() = default;

    /** Takes the controls that the next block follows. */
    void setSettings (const Settings& newSettings) noexcept { settings = newSettings; }

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void snapToTargets() override;
    void process (juce::AudioBuffer<float>& buffer) noexcept override;

    /** The loudness compensation of a noise type at a tone in dB, interpolated from the table built in prepare. */
    float getToneCompensation (int type, float toneDb) const noexcept;

private:
    void buildToneCompensation (const std::shared_ptr<const TapeLoops>& tapeLoops);
    void designTone (float toneDb) noexcept;
    float levelTarget() const noexcept;

    Settings settings;

    std::array<Generator, 2> generators;
    std::array<LevelFollower, 2> followers;
    float toneCompensation[numTypes][numToneSteps] {};
    BiquadSection toneSections[8];
    float toneState[2][2][2] {};

    juce::SmoothedValue<float> levelSmoother;
    juce::SmoothedValue<float> toneSmoother;

    // Owned, not the process-wide generator: several instances and the loudness model prepare at once.
    juce::Random startRandom { juce::Time::getHighResolutionTicks() };

    double sampleRate = 44100.0;
};
} // namespace quorvel
