/*
 * Adds generated noise to the first two channels of a buffer, scaled by a level follower that
 * listens to the channel itself. prepare builds the loudness table and ends by snapping the
 * smoothers, which also designs the tone filter, so it has to run before process. In process a
 * sample is drawn from the generators, passes the two-section tilt and is multiplied by the
 * follower's gate, the smoothed level and the table's gain. Both channels share the tone sections
 * but keep their own filter memory and follower.
 */
#include "engine/dsp/NoiseModule.h"

#include "engine/dsp/GainMath.h"

#include <cmath>
#include <vector>

namespace quorvel
{
namespace
{
    constexpr float toneFrequency = 800.0f;
    constexpr float toneQ = 0.68f;
    constexpr int chunkLength = 16;

    // The compensation table measures each noise type through each tilt on 16 segments of 4096 samples,
    // skipping each segment's first 1024 while the filter settles.
    constexpr int tableSegments = 16;
    constexpr int tableSegmentLength = 4096;
    constexpr int tableSettle = 1024;

    // The band's gain is twice the tone, so -12..12 dB becomes -24..24 dB. The table and the
    // playing filter are both designed from here, which keeps the measured gains matched to what
    // is heard.
    EqBandSettings tilt (float toneDb) noexcept
    {
        EqBandSettings band;
        band.type = (int) EqPointType::tilt;
        band.frequency = toneFrequency;
        band.gainDb = 2.0f * toneDb;
        band.q = toneQ;
        band.slope = 1;
        return band;
    }

    // Transposed direct form II; state holds {s1, s2}.
    inline float runSection (const BiquadSection& s, float* state, float x) noexcept
    {
        const float y = s.b0 * x + state[0];
        // This line needs the old state[1], so it has to come before the next one overwrites it.
        state[0] = s.b1 * x - s.a1 * y + state[1];
        state[1] = s.b2 * x - s.a2 * y;
        return y;
    }

    inline float runTone (const BiquadSection* sections, float (&state)[2][2], float x) noexcept
    {
        return runSection (sections[1], state[1], runSection (sections[0], state[0], x));
    }
} // namespace

void NoiseModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto tapeLoops = TapeLoops::get (sampleRate);

    const double start = std::min (startRandom.nextDouble(), 0.9999999);
    generators[0].prepare (19088743u, (float) start, tapeLoops);
    // Separate seeds keep the two random streams apart, and half a loop separates the tape
    // positions: a start of 0.7 gives 1.2 here, which tape() wraps to 0.2 of the loop.
    generators[1].prepare (144358622u, (float) (start + 0.5), tapeLoops);

    for (auto& follower : followers)
    {
        follower.prepare (sampleRate);
        // The follower's prepare forgets its last parameters, so this call recomputes the
        // coefficients at the new rate.
        follower.setParameters (settings.attack, settings.length);
    }

    // Allocates and filters about three million samples, and designs its tilts from sampleRate, so
    // it belongs here, after the rate is set.
    buildToneCompensation (tapeLoops);

    levelSmoother.reset (sampleRate, 0.02);
    toneSmoother.reset (sampleRate, 0.05);
    snapToTargets();
    std::fill (&toneState[0][0][0], &toneState[0][0][0] + 8, 0.0f);
}

// Clears the signal memory but leaves the smoothers, the tilt and the table as they are. A tape
// starts again from the generator's stored phase.
void NoiseModule::reset()
{
    for (auto& generator : generators)
        generator.reset();
    for (auto& follower : followers)
        follower.reset();
    std::fill (&toneState[0][0][0], &toneState[0][0][0] + 8, 0.0f);
}

// process redesigns the tilt only while the tone is ramping, and a jump leaves no ramp, so the
// sections are designed here from the value just set.
void NoiseModule::snapToTargets()
{
    levelSmoother.setCurrentAndTargetValue (levelTarget());
    toneSmoother.setCurrentAndTargetValue (settings.tone);
    designTone (toneSmoother.getCurrentValue());
}

float NoiseModule::levelTarget() const noexcept
{
    // Intensity scales the gain linearly: at 50, a level of -20 dB (0.1) gives 0.05.
    return intensity / 100.0f * gainFromDecibels (settings.level);
}

void NoiseModule::designTone (float toneDb) noexcept
{
    // A tilt always writes both sections runTone reads.
    designEqBand (tilt (toneDb), sampleRate, toneSections);
}

// Sends the same stored noise through the tilts and keeps input RMS over output RMS. Noise that
// leaves a tilt with four times its power gets sqrt(1/4) = 0.5.
void NoiseModule::buildToneCompensation (const std::shared_ptr<const TapeLoops>& tapeLoops)
{
    std::vector<float> scratch ((size_t) (tableSegments * tableSegmentLength));

    for (int type = 0; type < numTypes; ++type)
    {
        for (int d = 0; d < tableSegments; ++d)
        {
            Generator generator;
            // Local generators leave the playing ones untouched. Segment 4 starts a tape at 4/16
            // of its loop, so the segments are spread evenly along it.
            generator.prepare ((uint32_t) (d + 24301), (float) d / tableSegments, tapeLoops);
            float* segment = scratch.data() + d * tableSegmentLength;
            for (int n = 0; n < tableSegmentLength; ++n)
                segment[n] = generator.next (type);
        }

        for (int step = 0; step < numToneSteps; ++step)
        {
            float& entry = toneCompensation[type][step];
            entry = 1.0f;
            // Step 6 is 0 dB and keeps a gain of exactly 1; steps 0 and 12 are -12 and +12 dB.
            if (step == numToneSteps / 2)
                continue;

            BiquadSection sections[8];
            designEqBand (tilt ((float) (step - numToneSteps / 2) * 2.0f), sampleRate, sections);

            double inputSum = 0.0, outputSum = 0.0;
            for (int d = 0; d < tableSegments; ++d)
            {
                float state[2][2] {};
                const float* segment = scratch.data() + d * tableSegmentLength;
                for (int n = 0; n < tableSegmentLength; ++n)
                {
                    const float y = runTone (sections, state, segment[n]);
                    if (n >= tableSettle)
                    {
                        inputSum += (double) segment[n] * segment[n];
                        outputSum += (double) y * y;
                    }
                }
            }

            // Silence has no ratio to take, so a tape type without samples keeps 1.
            if (outputSum > 0.0)
                entry = (float) std::sqrt (inputSum / outputSum);
        }
    }
}

// Interpolates between entries 2 dB apart: a tone of 3 dB gives x = 7.5, halfway between entries 7
// and 8. Inputs out of range are clamped. Capping j at 11 keeps row[j + 1] inside the row, so 12
// dB reads entry 12 with a weight of 1.
float NoiseModule::getToneCompensation (int type, float toneDb) const noexcept
{
    const auto& row = toneCompensation[juce::jlimit (0, numTypes - 1, type)];
    const float x = juce::jlimit (0.0f, (float) (numToneSteps - 1), toneDb / 2.0f + 6.0f);
    const int j = std::min ((int) x, numToneSteps - 2);
    return row[j] + (row[j + 1] - row[j]) * (x - (float) j);
}

void NoiseModule::process (juce::AudioBuffer<float>& buffer) noexcept
{
    levelSmoother.setTargetValue (levelTarget());
    toneSmoother.setTargetValue (settings.tone);

    const float attackMs = settings.attack;
    const float lengthPercent = settings.length;
    for (auto& follower : followers)
        follower.setParameters (attackMs, lengthPercent);

    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    if (channels == 0 || numSamples == 0)
        return;

    const int type = juce::jlimit (0, numTypes - 1, juce::roundToInt (settings.type));

    // The mix keeps the noise power constant at every width.
    const float w = settings.width / 100.0f;
    // Width 0 gives a = b = 0.5, the same noise on both sides; width 100 gives a = 0 and b = 1,
    // one generator per side. At 50 they are 0.25 and 0.75, and z is about 1.265.
    const float a = (1.0f - w) * 0.5f;
    const float b = (1.0f + w) * 0.5f;
    const float z = 1.0f / std::sqrt (a * a + b * b);

    float* left = buffer.getWritePointer (0);
    float* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int end = std::min (numSamples, start + chunkLength);

        // Skipping by the chunk's real length keeps the ramp in time when the last chunk is short.
        if (toneSmoother.isSmoothing())
            designTone (toneSmoother.skip (end - start));
        const float compensation = getToneCompensation (type, toneSmoother.getCurrentValue());
        // A settled level is the same number every sample: take it once for the chunk.
        const bool levelMoving = levelSmoother.isSmoothing();
        const float heldLevel = levelSmoother.getCurrentValue() * compensation;

        if (right == nullptr)
        {
            for (int i = start; i < end; ++i)
            {
                const float level = levelMoving ? levelSmoother.getNextValue() * compensation : heldLevel;
                const float noise = runTone (toneSections, toneState[0], generators[0].next (type));
                // The follower takes the sample before noise is added to it, so the noise does not
                // open its own gate.
                left[i] += followers[0].process (std::abs (left[i])) * level * noise;
            }
        }
        else
        {
            for (int i = start; i < end; ++i)
            {
                const float level = levelMoving ? levelSmoother.getNextValue() * compensation : heldLevel;
                const float v = generators[0].next (type);
                const float u = generators[1].next (type);
                const float leftNoise = runTone (toneSections, toneState[0], (u * a + v * b) * z);
                const float rightNoise = runTone (toneSections, toneState[1], (u * b + v * a) * z);
                left[i] += followers[0].process (std::abs (left[i])) * level * leftNoise;
                right[i] += followers[1].process (std::abs (right[i])) * level * rightNoise;
            }
        }
    }
}
} // namespace quorvel
