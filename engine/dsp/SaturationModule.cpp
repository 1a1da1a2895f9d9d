#include "engine/dsp/SaturationModule.h"

#include "engine/dsp/GainMath.h"
#include "engine/dsp/LogCosh.h"
#include "engine/dsp/SaturationCompensation.h"
#include "engine/dsp/Smoothstep.h"

#include <cmath>
#include <utility>

namespace quorvel
{
namespace
{
    // Negative-side scales of the two tape curves: softer and larger below zero.
    constexpr double tapeScale1 = 0.95;
    constexpr double tapeScale2 = 0.75;
    constexpr double inverseSquare1 = 1.0 / (tapeScale1 * tapeScale1);
    constexpr double inverseSquare2 = 1.0 / (tapeScale2 * tapeScale2);

    using Shape = SaturationModule::Shape;

    forcedinline double tapeSide (const TapeCurve& curve, double scale, double t) noexcept
    {
        return t >= 0.0 ? curve.value (t) : -curve.value (-scale * t) / scale;
    }

    double curveAt (const Shape& shape, double u) noexcept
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

    // Everything below reads the same for one channel and a channel pair: Sample is float or FloatPair,
    // Wide the curve's double or DoublePair.
    template <typename Sample>
    using Memory = SaturationModule::Memory<Sample>;

    /** A shape's numbers in every lane, made once for a stretch of samples that share the shape, so that
        the sample loop neither reloads nor spreads them. */
    template <typename Sample>
    struct Spread
    {
        using Wide = lanes::Wide<Sample>;

        explicit Spread (const Shape& s) noexcept
            : shape (s), serial (s.serial), tape (s.type != 0), tonePole (s.tonePole),
              poleTimesGain (s.tonePole * s.emphasisGain), emphasisDirect (s.emphasisDirect),
              emphasisInverse (s.emphasisInverse), tapePole (s.tapePole), tapePreDirect (s.tapePreDirect),
              tapePreDelayed (s.tapePreDelayed), tapePostScale (s.tapePostScale), normaliser (s.normaliser),
              drive (s.drive), bias (s.bias), offset (s.offset), inverseDrive (s.inverseDrive),
              inverseAsymmetry (s.inverseAsymmetry), asymmetrySquared (s.asymmetry * s.asymmetry),
              hardWeight (1.0 - s.character), softWeight (s.character)
        {
        }

        const Shape& shape;
        uint32_t serial;
        bool tape;
        Sample tonePole, poleTimesGain, emphasisDirect, emphasisInverse;
        Sample tapePole, tapePreDirect, tapePreDelayed, tapePostScale, normaliser;
        Wide drive, bias, offset, inverseDrive, inverseAsymmetry, asymmetrySquared, hardWeight, softWeight;
    };

    // Both sides through one table read, chosen without a branch: noise flips the sign at random.
    template <typename Wide>
    forcedinline Wide tapeSideIntegral (const TapeCurve& curve, double scale, double inverseScaleSquared, Wide t) noexcept
    {
        const auto positive = t >= Wide (0.0);
        return curve.antiderivative (lanes::select (positive, t, Wide (-scale) * t))
             * lanes::select (positive, Wide (1.0), Wide (inverseScaleSquared));
    }

    // The direct curve is needed only where two inputs nearly meet, so a pair takes it lane by lane.
    template <typename Wide>
    Wide curveInLanes (const Shape& shape, Wide u) noexcept
    {
        if constexpr (lanes::single<Wide>)
            return curveAt (shape, u);
        else
            return lanes::make (curveAt (shape, lanes::get (u, 0)), curveAt (shape, lanes::get (u, 1)));
    }

    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide antiderivativeAt (const Spread<Sample>& k, Wide u) noexcept
    {
        if (! k.tape)
        {
            const Wide j = k.drive * u + k.bias;
            const auto positive = j >= Wide (0.0);
            const Wide l = logCosh (lanes::select (positive, j, j * k.inverseAsymmetry))
                         * lanes::select (positive, Wide (1.0), k.asymmetrySquared);
            return l * k.inverseDrive - k.offset * u;
        }

        const Wide t = k.drive * u;
        return (k.hardWeight * tapeSideIntegral (*k.shape.hardTape, tapeScale1, inverseSquare1, t)
                + k.softWeight * tapeSideIntegral (*k.shape.softTape, tapeScale2, inverseSquare2, t))
             * k.inverseDrive;
    }

    /** The anti-aliased curve for the curve input u, given the antiderivative there; advances the
        memory's curve input. */
    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide differenceQuotient (Memory<Sample>& state, const Spread<Sample>& k, Wide u, Wide integral) noexcept
    {
        const Wide previous = state.curveIn;
        const Wide previousIntegral =
            state.shapeSerial == k.serial ? state.curveInAntiderivative : antiderivativeAt (k, previous);
        const Wide difference = u - previous;

        state.curveIn = u;
        state.curveInAntiderivative = integral;
        state.shapeSerial = k.serial;

        const auto apart = lanes::abs (difference) >= Wide (0.00001);
        const Wide quotient = (integral - previousIntegral) / difference;
        if (lanes::all (apart))
            return quotient;
        return lanes::select (apart, quotient, curveInLanes (k.shape, Wide (0.5) * (u + previous)));
    }

    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Wide antialiased (Memory<Sample>& state, const Spread<Sample>& k, Wide u) noexcept
    {
        return differenceQuotient (state, k, u, antiderivativeAt (k, u));
    }

    // The three steps of saturating one sample. Only the middle one is costly, and it carries no
    // result from one sample to the next, so a block can take each step for all its samples in turn.

    /** Tone pre-emphasis, and for Tape the pre-filter: the curve input. */
    template <typename Sample>
    forcedinline Sample emphasise (Memory<Sample>& state, const Spread<Sample>& k, Sample x) noexcept
    {
        const Sample e = k.emphasisDirect * x - k.poleTimesGain * state.emphasisIn + k.tonePole * state.emphasisOut;
        state.emphasisIn = x;
        state.emphasisOut = e;

        if (! k.tape)
            return e;

        const Sample u = k.tapePreDirect * e - k.tapePreDelayed * state.tapePreIn + k.tapePole * state.tapePreOut;
        state.tapePreIn = e;
        state.tapePreOut = u;
        return u;
    }

    /** The anti-aliased curve's output through the correction, the Tape post-filter, the normaliser and
        the de-emphasis. */
    template <typename Sample, typename Wide = lanes::Wide<Sample>>
    forcedinline Sample restore (Memory<Sample>& state, const Spread<Sample>& k, Wide y) noexcept
    {
        // Restores part of the top octave that the averaging of the antiderivative step takes away.
        Sample w = lanes::narrow (Wide (1.25) * y - Wide (0.25) * state.curveOut);
        state.curveOut = y;

        if (k.tape)
        {
            const Sample z = (w - k.tapePole * state.tapePostIn + k.tapePreDelayed * state.tapePostOut) * k.tapePostScale;
            state.tapePostIn = w;
            state.tapePostOut = z;
            w = z;
        }

        const Sample v = k.normaliser * w;
        const Sample out = (v - k.tonePole * state.deemphasisIn + k.poleTimesGain * state.deemphasisOut) * k.emphasisInverse;
        state.deemphasisIn = v;
        state.deemphasisOut = out;
        return out;
    }

    template <typename Sample>
    forcedinline Sample saturateSample (Memory<Sample>& state, const Spread<Sample>& k, Sample x) noexcept
    {
        return restore (state, k, antialiased (state, k, lanes::widen (emphasise (state, k, x))));
    }

    /** How much of the saturated band reaches the output, for a stretch of unchanged settings. */
    struct Blend
    {
        FloatPair wet, comp, on;
        FloatPair::batch_bool_type highLanes = lanes::make (1.0f, 1.0f) != FloatPair (0.0f);
    };

    // A channel pair's clean and saturated sample mixed, split at 200 Hz and compensated. The mix
    // takes the high-pass stages in lanes 0 and 1 while the clean signal takes the low-pass stages in
    // lanes 2 and 3 of the same register.
    forcedinline FloatPair blendAndSplit (CrossoverOf<FloatPair>& crossover, const Blend& blend, FloatPair clean,
                                          FloatPair saturated) noexcept
    {
        const FloatPair blended = clean + (saturated - clean) * blend.wet;
        const FloatPair high = crossover.splitLanes (lanes::stack (blended, clean), blend.highLanes);
        const FloatPair low = lanes::upper (high);
        return clean + blend.on * ((high * blend.comp + low) - clean);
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
    return antialiased (state, Spread<float> (shape), u);
}

float SaturationModule::saturate (ChannelState& state, const Shape& shape, float x) noexcept
{
    return saturateSample (state, Spread<float> (shape), x);
}

SaturationModule::SaturationModule (juce::AudioProcessorValueTreeState& parameters)
    : Module (parameters, "satOn"),
      type (parameters.getRawParameterValue ("satType")),
      drive (parameters.getRawParameterValue ("satDrive")),
      character (parameters.getRawParameterValue ("satCharacter")),
      tone (parameters.getRawParameterValue ("satTone")),
      mix (parameters.getRawParameterValue ("satMix"))
{
    jassert (type != nullptr && drive != nullptr && character != nullptr && tone != nullptr && mix != nullptr);
}

SaturationModule::~SaturationModule() = default;

void SaturationModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    numChannels = juce::jmax (1, (int) spec.numChannels);
    maximumBlock = juce::jmax (1, (int) spec.maximumBlockSize);

    oversampler = std::make_unique<HalfBandOversampler>();
    oversampler->prepare (numChannels, maximumBlock);
    latency = juce::roundToInt (oversampler->getLatencyInSamples());

    const double oversampledRate = 2.0 * spec.sampleRate;
    shape.setRate (oversampledRate);

    if (compensation == nullptr || compensation->rate != oversampledRate)
        compensation = SaturationCompensation::forRate (oversampledRate);

    const auto numPairs = (size_t) (numChannels + 1) / 2;
    pairs.assign (numPairs, PairState {});
    crossovers.assign (numPairs, PairCrossover {});
    curveScratch.assign ((size_t) (2 * maximumBlock), DoublePair (0.0));
    for (auto& crossover : crossovers)
        crossover.setCorner (200.0, oversampledRate);

    const int steps = (int) std::floor (0.03 * oversampledRate);
    driveGain.reset (steps);
    characterAmount.reset (steps);
    toneDb.reset (steps);
    mixAmount.reset (steps);
    fade.reset (steps);
    active.reset (steps);
    setTargets (true);

    shape.setCurve (currentType, driveGain.getCurrentValue(), characterAmount.getCurrentValue());
    shape.setTone (toneDb.getCurrentValue());
    updateCompensation();
}

double SaturationModule::getCompensationRate() const noexcept { return compensation ? compensation->rate : 0.0; }

void SaturationModule::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();
    for (auto& state : pairs)
        state = {};
    for (auto& crossover : crossovers)
        crossover.clear();
}

void SaturationModule::setTargets (bool snap) noexcept
{
    const float intensityAmount = intensity->load (std::memory_order_relaxed) / 100.0f;
    const float driveDb = drive->load (std::memory_order_relaxed) * intensityAmount;
    const float fadeTarget = smoothstep (intensityAmount / 0.1f);

    currentType = juce::roundToInt (type->load (std::memory_order_relaxed)) != 0 ? 1 : 0;

    const auto set = [snap] (auto& smoother, float target)
    {
        if (snap)
            smoother.setCurrentAndTargetValue (target);
        else
            smoother.setTargetValue (target);
    };

    set (driveGain, gainFromDecibels (driveDb));
    set (characterAmount, character->load (std::memory_order_relaxed) / 100.0f);
    set (toneDb, tone->load (std::memory_order_relaxed));
    set (mixAmount, mix->load (std::memory_order_relaxed) / 100.0f);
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

    const int channelsUsed = juce::jmin (buffer.getNumChannels(), numChannels);
    const int numSamples = buffer.getNumSamples();
    if (channelsUsed == 0)
        return;

    // A host block longer than promised is taken in pieces the oversampler was sized for.
    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) channelsUsed, (size_t) start,
                                            (size_t) juce::jmin (maximumBlock, numSamples - start));
        auto oversampled = oversampler->processSamplesUp (block);
        processOversampled (oversampled);
        oversampler->processSamplesDown (block);
    }
}

void SaturationModule::processOversampled (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int channelsUsed = (int) block.getNumChannels();
    const int numSamples = (int) block.getNumSamples();

    // A lone channel fills both lanes of its pair; its copy is written first, so the real lane's
    // result is the one that stays.
    const auto lanePointers = [&] (int pair)
    {
        float* left = block.getChannelPointer ((size_t) (2 * pair));
        float* right = 2 * pair + 1 < channelsUsed ? block.getChannelPointer ((size_t) (2 * pair + 1)) : left;
        return std::pair<float*, float*> { left, right };
    };
    const auto blendFor = [this] (float m, float f, float on)
    {
        const float comp = 1.0f + f * (1.0f / (m * compensationValue + 1.0f - m) - 1.0f);
        return Blend { FloatPair (f * m), FloatPair (comp), FloatPair (on) };
    };
    const int numPairs = (channelsUsed + 1) / 2;

    const bool gliding = shape.type != currentType || driveGain.isSmoothing() || characterAmount.isSmoothing()
                      || toneDb.isSmoothing() || mixAmount.isSmoothing() || fade.isSmoothing() || active.isSmoothing();

    if (! gliding)
    {
        // Every setting holds for the whole block: one pass per pair, its memory held in registers.
        const auto blend = blendFor (mixAmount.getCurrentValue(), fade.getCurrentValue(), active.getCurrentValue());
        const Spread<FloatPair> spread (shape);

        DoublePair* curve = curveScratch.data();
        jassert ((int) curveScratch.size() >= numSamples);

        for (int p = 0; p < numPairs; ++p)
        {
            const auto [left, right] = lanePointers (p);
            auto state = pairs[(size_t) p];
            auto crossover = crossovers[(size_t) p];

            // Step by step over the block: the curve's samples then overlap in the processor instead
            // of each waiting for the filters of the one before.
            for (int i = 0; i < numSamples; ++i)
                curve[i] = lanes::widen (emphasise (state, spread, lanes::make (left[i], right[i])));

            // Two samples at a time: the two antiderivatives share no step, so the processor can
            // interleave their long chains.
            int i = 0;
            for (; i + 1 < numSamples; i += 2)
            {
                const auto first = antiderivativeAt (spread, curve[i]);
                const auto second = antiderivativeAt (spread, curve[i + 1]);
                curve[i] = differenceQuotient (state, spread, curve[i], first);
                curve[i + 1] = differenceQuotient (state, spread, curve[i + 1], second);
            }
            if (i < numSamples)
                curve[i] = antialiased (state, spread, curve[i]);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto clean = lanes::make (left[i], right[i]);
                const auto out = blendAndSplit (crossover, blend, clean, restore (state, spread, curve[i]));
                right[i] = (float) lanes::get (out, 1);
                left[i] = (float) lanes::get (out, 0);
            }

            pairs[(size_t) p] = state;
            crossovers[(size_t) p] = crossover;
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

        const auto blend = blendFor (m, f, on);
        const Spread<FloatPair> spread (shape);
        for (int p = 0; p < numPairs; ++p)
        {
            const auto [left, right] = lanePointers (p);
            const auto clean = lanes::make (left[i], right[i]);
            const auto out = blendAndSplit (crossovers[(size_t) p], blend, clean,
                                            saturateSample (pairs[(size_t) p], spread, clean));
            right[i] = (float) lanes::get (out, 1);
            left[i] = (float) lanes::get (out, 0);
        }
    }
}
} // namespace quorvel
