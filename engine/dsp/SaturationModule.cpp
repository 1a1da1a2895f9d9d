#include "engine/dsp/SaturationModule.h"

#include "engine/dsp/GainMath.h"
#include "engine/dsp/SaturationCompensation.h"
#include "engine/dsp/Smoothstep.h"

#include <cmath>

namespace quorvel
{
namespace
{
    constexpr double ln2 = 0.69314718055994530941723212145818;

    // Negative-side scales of the two tape curves: softer and larger below zero.
    constexpr double tapeScale1 = 0.95;
    constexpr double tapeScale2 = 0.75;

    double logCosh (double x) noexcept
    {
        const double a = std::abs (x);
        return a + std::log1p (std::exp (-2.0 * a)) - ln2;
    }

    forcedinline double tapeSide (const TapeCurve& curve, double scale, double t) noexcept
    {
        return t >= 0.0 ? curve.value (t) : -curve.value (-scale * t) / scale;
    }

    // Both sides through one table read, chosen without a branch: noise flips the sign at random.
    forcedinline double tapeSideIntegral (const TapeCurve& curve, double scale, double inverseScaleSquared,
                                          double t) noexcept
    {
        const bool positive = t >= 0.0;
        return curve.antiderivative (positive ? t : -scale * t) * (positive ? 1.0 : inverseScaleSquared);
    }

    using Shape = SaturationModule::Shape;
    using ChannelState = SaturationModule::ChannelState;

    forcedinline double curveAt (const Shape& shape, double u) noexcept
    {
        if (shape.type == 0)
        {
            const double j = shape.drive * u + shape.bias;
            return (j >= 0.0 ? std::tanh (j) : shape.asymmetry * std::tanh (j / shape.asymmetry)) - shape.offset;
        }

        const double t = shape.drive * u;
        return (1.0 - shape.character) * tapeSide (*shape.hardTape, tapeScale1, t)
             + shape.character * tapeSide (*shape.softTape, tapeScale2, t);
    }

    forcedinline double antiderivativeAt (const Shape& shape, double u) noexcept
    {
        if (shape.type == 0)
        {
            const double j = shape.drive * u + shape.bias;
            const bool positive = j >= 0.0;
            const double l = logCosh (positive ? j : j * shape.inverseAsymmetry)
                           * (positive ? 1.0 : shape.asymmetry * shape.asymmetry);
            return l * shape.inverseDrive - shape.offset * u;
        }

        constexpr double inverseSquare1 = 1.0 / (tapeScale1 * tapeScale1);
        constexpr double inverseSquare2 = 1.0 / (tapeScale2 * tapeScale2);
        const double t = shape.drive * u;
        return ((1.0 - shape.character) * tapeSideIntegral (*shape.hardTape, tapeScale1, inverseSquare1, t)
                + shape.character * tapeSideIntegral (*shape.softTape, tapeScale2, inverseSquare2, t))
             * shape.inverseDrive;
    }

    forcedinline double antialiased (ChannelState& state, const Shape& shape, double u) noexcept
    {
        const double previous = state.curveIn;
        const double integral = antiderivativeAt (shape, u);
        const double previousIntegral =
            state.shapeSerial == shape.serial ? state.curveInAntiderivative : antiderivativeAt (shape, previous);
        const double difference = u - previous;

        state.curveIn = u;
        state.curveInAntiderivative = integral;
        state.shapeSerial = shape.serial;

        return std::abs (difference) >= 0.00001 ? (integral - previousIntegral) / difference
                                                : curveAt (shape, 0.5 * (u + previous));
    }

    forcedinline float saturateSample (ChannelState& state, const Shape& shape, float x) noexcept
    {
        const float p = shape.tonePole;
        const float g = shape.emphasisGain;

        const float e = shape.emphasisDirect * x - p * g * state.emphasisIn + p * state.emphasisOut;
        state.emphasisIn = x;
        state.emphasisOut = e;

        const bool tape = shape.type != 0;
        float u = e;
        if (tape)
        {
            u = shape.tapePreDirect * e - shape.tapePreDelayed * state.tapePreIn + shape.tapePole * state.tapePreOut;
            state.tapePreIn = e;
            state.tapePreOut = u;
        }

        const double y = antialiased (state, shape, u);

        // Restores part of the top octave that the averaging of the antiderivative step takes away.
        float w = (float) (1.25 * y - 0.25 * state.curveOut);
        state.curveOut = y;

        if (tape)
        {
            const float z = (w - shape.tapePole * state.tapePostIn + shape.tapePreDelayed * state.tapePostOut)
                          * shape.tapePostScale;
            state.tapePostIn = w;
            state.tapePostOut = z;
            w = z;
        }

        const float v = shape.normaliser * w;
        const float out = (v - p * state.deemphasisIn + p * g * state.deemphasisOut) * shape.emphasisInverse;
        state.deemphasisIn = v;
        state.deemphasisOut = out;
        return out;
    }
} // namespace

void SaturationModule::Shape::setRate (double oversampledRate) noexcept
{
    tonePole = (float) std::exp (-juce::MathConstants<double>::twoPi * 5000.0 / oversampledRate);
    tapePole = (float) std::exp (-juce::MathConstants<double>::twoPi * 3000.0 / oversampledRate);
    tone = std::numeric_limits<float>::quiet_NaN();
    setCurve (type, drive, character);
}

void SaturationModule::Shape::setCurve (int newType, double newDrive, double newCharacter) noexcept
{
    type = newType;
    drive = newDrive;
    character = newCharacter;

    inverseDrive = 1.0 / drive;
    bias = 0.35 * character + 0.25;
    asymmetry = character + 1.5;
    inverseAsymmetry = 1.0 / asymmetry;
    offset = std::tanh (bias);
    normaliser = (float) (type == 0 ? 1.0 / ((1.0 - offset * offset) * drive) : 1.0 / ((1.0 + character) * drive));

    const float c = (float) character;
    tapePreDirect = 1.0f + c * tapePole;
    tapePreDelayed = (1.0f + c) * tapePole;
    tapePostScale = 1.0f / tapePreDirect;

    // Zero is the serial of a fresh channel memory.
    if (++serial == 0)
        serial = 1;
}

void SaturationModule::Shape::setTone (float toneDb) noexcept
{
    if (toneDb == tone)
        return;

    tone = toneDb;
    emphasisGain = std::pow (10.0f, -toneDb / 40.0f);
    emphasisDirect = (1.0f / emphasisGain - emphasisGain) * (1.0f - tonePole) + emphasisGain;
    emphasisInverse = 1.0f / emphasisDirect;
}

double SaturationModule::Shape::curve (double u) const noexcept { return curveAt (*this, u); }

double SaturationModule::antialiasedCurve (ChannelState& state, const Shape& shape, double u) noexcept
{
    return antialiased (state, shape, u);
}

float SaturationModule::saturate (ChannelState& state, const Shape& shape, float x) noexcept
{
    return saturateSample (state, shape, x);
}

SaturationModule::SaturationModule() = default;

SaturationModule::~SaturationModule() = default;

void SaturationModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    const int numChannels = juce::jmax (1, (int) spec.numChannels);
    maximumBlock = juce::jmax (1, (int) spec.maximumBlockSize);

    oversampler = std::make_unique<HalfBandOversampler>();
    oversampler->prepare (numChannels, maximumBlock);
    latency = juce::roundToInt (oversampler->getLatencyInSamples());

    const double oversampledRate = 2.0 * spec.sampleRate;
    shape.setRate (oversampledRate);

    if (compensation == nullptr || compensation->rate != oversampledRate)
        compensation = SaturationCompensation::forRate (oversampledRate);

    channels.assign ((size_t) numChannels, ChannelState {});
    crossovers.assign ((size_t) numChannels, Crossover {});
    for (auto& crossover : crossovers)
        crossover.setCorner (200.0, oversampledRate);

    const int steps = (int) std::floor (0.03 * oversampledRate);
    driveGain.reset (steps);
    characterAmount.reset (steps);
    toneDb.reset (steps);
    mixAmount.reset (steps);
    fade.reset (steps);
    active.reset (steps);
    snapToTargets();
}

double SaturationModule::getCompensationRate() const noexcept { return compensation ? compensation->rate : 0.0; }

void SaturationModule::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();
    for (auto& state : channels)
        state = {};
    for (auto& crossover : crossovers)
        crossover.clear();
}

void SaturationModule::snapToTargets() noexcept
{
    setTargets (true);
    shape.setCurve (currentType, driveGain.getCurrentValue(), characterAmount.getCurrentValue());
    shape.setTone (toneDb.getCurrentValue());
    updateCompensation();
}

void SaturationModule::setTargets (bool snap) noexcept
{
    const float intensityAmount = intensity / 100.0f;
    const float driveDb = settings.drive * intensityAmount;
    const float fadeTarget = smoothstep (intensityAmount / 0.1f);

    currentType = juce::roundToInt (settings.type) != 0 ? 1 : 0;

    const auto set = [snap] (auto& smoother, float target)
    {
        if (snap)
            smoother.setCurrentAndTargetValue (target);
        else
            smoother.setTargetValue (target);
    };

    set (driveGain, gainFromDecibels (driveDb));
    set (characterAmount, settings.character / 100.0f);
    set (toneDb, settings.tone);
    set (mixAmount, settings.mix / 100.0f);
    set (fade, fadeTarget);
    set (active, fadeTarget > 0.0f ? 1.0f : 0.0f);
}

void SaturationModule::updateCompensation() noexcept
{
    compensationValue = compensation->lookup (shape.type, (float) shape.drive, (float) shape.character, shape.tone);
}

void SaturationModule::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (oversampler == nullptr)
        return;

    const juce::ScopedNoDenormals noDenormals;
    setTargets (false);

    const int numChannels = juce::jmin (buffer.getNumChannels(), (int) channels.size());
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0)
        return;

    // A host block longer than promised is taken in pieces the oversampler was sized for.
    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) start,
                                            (size_t) juce::jmin (maximumBlock, numSamples - start));
        auto oversampled = oversampler->processSamplesUp (block);
        processOversampled (oversampled);
        oversampler->processSamplesDown (block);
    }
}

void SaturationModule::processOversampled (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int numChannels = (int) block.getNumChannels();
    const int numSamples = (int) block.getNumSamples();

    const bool gliding = shape.type != currentType || driveGain.isSmoothing() || characterAmount.isSmoothing()
                      || toneDb.isSmoothing() || mixAmount.isSmoothing() || fade.isSmoothing() || active.isSmoothing();

    if (! gliding)
    {
        // Every setting holds for the whole block: one pass per channel.
        const float m = mixAmount.getCurrentValue();
        const float f = fade.getCurrentValue();
        const float on = active.getCurrentValue();
        const float wet = f * m;
        const float comp = 1.0f + f * (1.0f / (m * compensationValue + 1.0f - m) - 1.0f);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* samples = block.getChannelPointer ((size_t) ch);
            auto& state = channels[(size_t) ch];
            auto& crossover = crossovers[(size_t) ch];

            for (int i = 0; i < numSamples; ++i)
            {
                const float clean = samples[i];
                const float blended = clean + (saturateSample (state, shape, clean) - clean) * wet;
                const float high = crossover.highPass (blended);
                const float low = crossover.lowPass (clean);
                samples[i] = clean + on * ((high * comp + low) - clean);
            }
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float a = driveGain.getNextValue();
        const float c = characterAmount.getNextValue();
        const float t = toneDb.getNextValue();
        const float m = mixAmount.getNextValue();
        const float f = fade.getNextValue();
        const float on = active.getNextValue();

        if (shape.type != currentType || shape.drive != (double) a || shape.character != (double) c || shape.tone != t)
        {
            if (shape.type != currentType || shape.drive != (double) a || shape.character != (double) c)
                shape.setCurve (currentType, a, c);
            shape.setTone (t);
            updateCompensation();
        }

        const float wet = f * m;
        const float comp = 1.0f + f * (1.0f / (m * compensationValue + 1.0f - m) - 1.0f);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* samples = block.getChannelPointer ((size_t) ch);
            auto& crossover = crossovers[(size_t) ch];

            const float clean = samples[i];
            const float saturated = saturateSample (channels[(size_t) ch], shape, clean);
            const float blended = clean + (saturated - clean) * wet;
            const float high = crossover.highPass (blended);
            const float low = crossover.lowPass (clean);
            samples[i] = clean + on * ((high * comp + low) - clean);
        }
    }
}
} // namespace quorvel
