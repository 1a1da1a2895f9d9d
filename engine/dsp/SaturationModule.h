#pragma once

#include "engine/dsp/Module.h"
#include "engine/dsp/Crossover.h"
#include "engine/dsp/HalfBandOversampler.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/TapeCurve.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quorvel
{
class SaturationCompensation;

/** Drives the band above 200 Hz into a "Tube" or "Tape" curve at twice the host rate, with
    antiderivative anti-aliasing, and keeps it as loud as the clean signal with a measured gain table.
    The band below 200 Hz stays clean. */
class SaturationModule final : public Module
{
public:
    /** Memory of one channel (float) or of a channel pair (FloatPair): tone emphasis, tape filters and
        the anti-aliased curve. */
    template <typename Sample>
    struct Memory
    {
        using Wide = lanes::Wide<Sample>;

        Sample emphasisIn = Sample (0.0f), emphasisOut = Sample (0.0f);
        Sample deemphasisIn = Sample (0.0f), deemphasisOut = Sample (0.0f);
        Sample tapePreIn = Sample (0.0f), tapePreOut = Sample (0.0f);
        Sample tapePostIn = Sample (0.0f), tapePostOut = Sample (0.0f);
        Wide curveIn = Wide (0.0), curveOut = Wide (0.0);

        // The antiderivative at curveIn for the shape with this serial, so that a steady shape
        // evaluates it once per sample rather than twice.
        Wide curveInAntiderivative = Wide (0.0);
        uint32_t shapeSerial = 0;
    };

    using ChannelState = Memory<float>;

    /** The curve and tone settings of one oversampled sample, shared by every channel. */
    struct Shape
    {
        Shape() noexcept { setRate (96000.0); }

        /** Fixed poles for an oversampled rate; the tone is recomputed at its next setting. */
        void setRate (double oversampledRate) noexcept;
        /** Type 0 Tube or 1 Tape, drive gain A, character c in 0..1. */
        void setCurve (int newType, double newDrive, double newCharacter) noexcept;
        /** Tone in dB; recomputes the emphasis only when it changed. */
        void setTone (float toneDb) noexcept;

        /** The curve at u, before normalising. */
        double curve (double u) const noexcept;

        int type = 0;
        double drive = 1.0, character = 0.0;
        double bias = 0.25, asymmetry = 1.5, offset = 0.0;
        double inverseDrive = 1.0, inverseAsymmetry = 1.0 / 1.5;
        float normaliser = 1.0f;

        float tonePole = 0.0f, tapePole = 0.0f;
        float tone = std::numeric_limits<float>::quiet_NaN();
        float emphasisGain = 1.0f;    // g, the gain towards high frequencies
        float emphasisDirect = 1.0f;  // q, the DC-side coefficient
        float emphasisInverse = 1.0f; // 1 / q

        float tapePreDirect = 1.0f;  // 1 + c a
        float tapePreDelayed = 0.0f; // (1 + c) a
        float tapePostScale = 1.0f;  // 1 / (1 + c a)

        const TapeCurve* hardTape = &TapeCurve::get (0); // b = 2.5
        const TapeCurve* softTape = &TapeCurve::get (1); // b = 1.3

        uint32_t serial = 1;
    };

    /** One oversampled sample through emphasis, curve, normaliser and de-emphasis. */
    static float saturate (ChannelState& state, const Shape& shape, float x) noexcept;

    /** The anti-aliased curve for the next curve input u, before the 1.25 / -0.25 correction: the
        antiderivative's difference quotient, or the curve at the midpoint when u is within 0.00001
        of the previous input. Advances the state's curve input. */
    static double antialiasedCurve (ChannelState& state, const Shape& shape, double u) noexcept;

    /** The controls, as the parameters show them: type 0 Tube or 1 Tape, drive 0..36 dB, character and
        mix 0..100 %, tone -12..12 dB. */
    struct Settings
    {
        float type = 0.0f;
        float drive = 6.0f;
        float character = 30.0f;
        float mix = 100.0f;
        float tone = 0.0f;
    };

    SaturationModule();
    ~SaturationModule() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the oversampler, the channel memories and the crossovers. */
    void reset() noexcept override;
    void snapToTargets() noexcept override;
    void process (juce::AudioBuffer<float>& buffer) noexcept override;
    /** The oversampler's latency, a whole number of host samples, fixed from prepare on. */
    int getLatencySamples() const noexcept override { return latency; }

    /** The oversampled rate the compensation tables in use were measured at; 0 before preparation. */
    double getCompensationRate() const noexcept;

    /** Takes the controls that the next block glides to. */
    void setSettings (const Settings& newSettings) noexcept { settings = newSettings; }

private:
    void setTargets (bool snap) noexcept;
    void updateCompensation() noexcept;
    void processOversampled (juce::dsp::AudioBlock<float>& block) noexcept;

    using PairState = Memory<FloatPair>;
    using PairCrossover = CrossoverOf<FloatPair>;

    Settings settings;

    std::unique_ptr<HalfBandOversampler> oversampler;
    int latency = 0;
    int maximumBlock = 0;

    std::shared_ptr<const SaturationCompensation> compensation;
    float compensationValue = 1.0f;

    int currentType = 0;
    Shape shape;
    // Channels 2 k and 2 k + 1 share pair k; a lone last channel fills both lanes.
    int numChannels = 0;
    std::vector<PairState> pairs;
    std::vector<PairCrossover> crossovers;
    std::vector<DoublePair> curveScratch; // one pair's curve inputs and outputs for an oversampled block

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> driveGain { 1.0f };
    juce::SmoothedValue<float> characterAmount, toneDb, mixAmount, fade, active;
};
} // namespace quorvel
