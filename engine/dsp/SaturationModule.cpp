/*
 * Saturates the band above 200 Hz at twice the sample rate and adds back the clean band below it.
 * process sets the smoother targets once per call, then upsamples, hands the piece to
 * processOversampled and downsamples. There, settled settings take a fast pass per channel pair,
 * while moving ones take a loop that updates the shared Shape sample by sample. prepare has to
 * come first, since it makes the oversampler, the pair memories and the compensation tables the
 * rest depends on.
 */
#include "engine/dsp/SaturationModule.h"

#include "engine/dsp/GainMath.h"
#include "engine/dsp/SaturationCompensation.h"
#include "engine/dsp/SaturationSteps.h"
#include "engine/dsp/Smoothstep.h"

#include <cmath>
#include <utility>

namespace quorvel
{
namespace
{
    using namespace saturationSteps;

    /** How much of the saturated band reaches the output, for a stretch of unchanged settings. */
    struct Blend
    {
        // wet is the saturated share of the mix, comp the gain on the high band, and on crossfades
        // from the untouched input to the whole processed path.
        FloatPair wet, comp, on;
        FloatPair::batch_bool_type highLanes = lanes::make (1.0f, 1.0f) != FloatPair (0.0f);
    };

    // A channel pair's clean and saturated sample mixed, split at 200 Hz and compensated. The mix
    // takes the high-pass stages in lanes 0 and 1 while the clean signal takes the low-pass stages in
    // lanes 2 and 3 of the same register.
    forcedinline FloatPair blendAndSplit (CrossoverOf<FloatPair>& crossover, const Blend& blend, FloatPair clean,
                                          FloatPair saturated) noexcept
    {
        // Only the high band of this mix is kept. The low band comes from the clean signal, so the
        // saturation does not reach it.
        const FloatPair blended = clean + (saturated - clean) * blend.wet;
        const FloatPair high = crossover.splitLanes (lanes::stack (blended, clean), blend.highLanes);
        const FloatPair low = lanes::upper (high);
        // With on at 0 the correction vanishes and the clean sample passes without the crossover's
        // phase shift; at 1 the result is the compensated high band plus the clean low band.
        return clean + blend.on * ((high * blend.comp + low) - clean);
    }
} // namespace

void SaturationModule::Shape::setRate (double oversampledRate) noexcept
{
    tonePole = (float) std::exp (-juce::MathConstants<double>::twoPi * 5000.0 / oversampledRate);
    tapePole = (float) std::exp (-juce::MathConstants<double>::twoPi * 3000.0 / oversampledRate);
    // NaN compares unequal to everything, so the next setTone cannot return early and recomputes
    // the emphasis from the new tonePole. A setTone call therefore has to follow before the shape
    // is used.
    tone = std::numeric_limits<float>::quiet_NaN();
    setCurve (type, drive, character);
}

// Derives the constants that depend on type, drive and character. It divides by drive, so drive
// must not be zero. Each call takes a new serial, even for unchanged values, which is why the
// gliding loop calls it only on a change.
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
    // 1 - offset * offset is the slope of tanh at the bias. With type 0, character 0 and drive 2,
    // the bias is 0.25, the offset about 0.245 and the normaliser about 1 / (0.94 * 2) = 0.532.
    // Type 1 at character 0.5 and drive 2 gives 1 / 3.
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
    // At 0 dB the gain, emphasisDirect and emphasisInverse are all 1, so the tone has no effect.
    // At +12 dB the gain is 10^-0.3, about 0.501, and its reciprocal about 1.995.
    emphasisGain = std::pow (10.0f, -toneDb / 40.0f);
    emphasisDirect = (1.0f / emphasisGain - emphasisGain) * (1.0f - tonePole) + emphasisGain;
    emphasisInverse = 1.0f / emphasisDirect;
}

double SaturationModule::Shape::curve (double u) const noexcept { return curveAt (*this, u); }

double SaturationModule::antialiasedCurve (ChannelState& state, const Shape& shape, double u) noexcept
{
    return antialiased (state, Spread<float> (shape), u);
}

// The single-channel path that SaturationCompensation measures with. It runs the same
// saturateSample template as the gliding loop, so the tables describe the sound that is played.
float SaturationModule::saturate (ChannelState& state, const Shape& shape, float x) noexcept
{
    return saturateSample (state, Spread<float> (shape), x);
}

SaturationModule::SaturationModule() = default;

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

    // The tables depend on the rate alone, so they are kept when it has not changed; forRate takes
    // a lock and may have to measure. They must be in place before snapToTargets below looks up a
    // value.
    if (compensation == nullptr || compensation->rate != oversampledRate)
        compensation = SaturationCompensation::forRate (oversampledRate);

    // Rounds up, so three channels get two pairs.
    const auto numPairs = (size_t) (numChannels + 1) / 2;
    pairs.assign (numPairs, PairState {});
    crossovers.assign (numPairs, PairCrossover {});
    // Twice the block length, because the curve runs on the oversampled samples.
    curveScratch.assign ((size_t) (2 * maximumBlock), DoublePair (0.0));
    for (auto& crossover : crossovers)
        crossover.setCorner (200.0, oversampledRate);

    // The smoothers advance once per oversampled sample, so 30 ms is counted at that rate: 2880
    // steps for a 48 kHz host.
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

// Clears the signal memory and leaves the settings, the smoothers and the shape alone.
void SaturationModule::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();
    for (auto& state : pairs)
        state = {};
    for (auto& crossover : crossovers)
        crossover.clear();
}

// Brings the shape and the compensation to the settings without a ramp. The lookup reads the
// shape, so it comes last.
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
    // Intensity scales the drive in decibels, not as a gain: 24 dB at intensity 50 becomes 12 dB.
    const float driveDb = settings.drive * intensityAmount;
    // The argument reaches 1 at an intensity of 10, so the effect fades in over the first tenth of
    // the control while the drive goes on rising beyond it.
    const float fadeTarget = smoothstep (intensityAmount / 0.1f);

    // The type has no ramp. A change makes the next processOversampled call take the gliding loop,
    // which switches the curve at its first sample.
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
    // Aims at 1 for any fade above zero, so only a fade target of 0 leads back to the untouched
    // input.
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

    // Channels beyond those prepared for are left as they came.
    const int channelsUsed = juce::jmin (buffer.getNumChannels(), numChannels);
    const int numSamples = buffer.getNumSamples();
    if (channelsUsed == 0)
        return;

    // A host block longer than promised is taken in pieces the oversampler was sized for.
    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        // With a maximum of 512, a block of 1000 samples is taken as 512 and 488.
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
        // Estimates the mix's gain as m * compensationValue + 1 - m and divides it out. For a
        // table value of 2 and a full fade, a mix of 1 gives 0.5 and a mix of 0.5 gives 1 / 1.5,
        // about 0.667. With the fade at 0 the gain is 1.
        const float comp = 1.0f + f * (1.0f / (m * compensationValue + 1.0f - m) - 1.0f);
        return Blend { FloatPair (f * m), FloatPair (comp), FloatPair (on) };
    };
    const int numPairs = (channelsUsed + 1) / 2;

    // Once nothing moves, the shape already holds the settled values, because the gliding loop
    // writes its ramps into it up to their last step. The fast pass relies on that and never
    // updates the shape.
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
            // Working copies: both are written back after the three loops, or the next block would
            // start from stale memory.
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
                // An antiderivative needs only the shape and its own sample. The difference
                // quotients also take the pair's memory, so they have to run in sample order,
                // first before second.
                const auto first = antiderivativeAt (spread, curve[i]);
                const auto second = antiderivativeAt (spread, curve[i + 1]);
                curve[i] = differenceQuotient (state, spread, curve[i], first);
                curve[i + 1] = differenceQuotient (state, spread, curve[i + 1], second);
            }
            // An odd count leaves one sample over: with 5, index 4 goes through the one-step form.
            if (i < numSamples)
                curve[i] = antialiased (state, spread, curve[i]);

            for (int i = 0; i < numSamples; ++i)
            {
                // Still the input, since the loops above wrote only to the scratch buffer.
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
        // Drawn once per sample, outside the pair loop, so all pairs follow the same ramp. This is
        // also why samples form the outer loop here: the pairs share one shape.
        const float a = driveGain.getNextValue();
        const float c = characterAmount.getNextValue();
        const float t = toneDb.getNextValue();
        const float m = mixAmount.getNextValue();
        const float f = fade.getNextValue();
        const float on = active.getNextValue();

        // Skips the costly updates when only mix, fade or active is moving. The floats widen to
        // double exactly, so an unchanged value compares equal.
        if (shape.type != currentType || shape.drive != (double) a || shape.character != (double) c || shape.tone != t)
        {
            // A tone change alone keeps the curve and its serial.
            if (shape.type != currentType || shape.drive != (double) a || shape.character != (double) c)
                shape.setCurve (currentType, a, c);
            shape.setTone (t);
            // Comes after both setters, because the lookup uses the shape's new drive, character
            // and tone.
            updateCompensation();
        }

        const auto blend = blendFor (m, f, on);
        const Spread<FloatPair> spread (shape);
        for (int p = 0; p < numPairs; ++p)
        {
            const auto [left, right] = lanePointers (p);
            const auto clean = lanes::make (left[i], right[i]);
            // Runs emphasis, curve and restore in one go on the stored memory itself, so nothing
            // has to be written back.
            const auto out = blendAndSplit (crossovers[(size_t) p], blend, clean,
                                            saturateSample (pairs[(size_t) p], spread, clean));
            right[i] = (float) lanes::get (out, 1);
            left[i] = (float) lanes::get (out, 0);
        }
    }
}
} // namespace quorvel
