#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>

namespace quorvel::test
{
inline int samplesFor (double seconds, double sampleRate) { return (int) std::lround (seconds * sampleRate); }

/** A buffer of zeros. */
inline juce::AudioBuffer<float> makeSilence (int channels, int numSamples)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    return buffer;
}

/** Adds a sine to every channel from start for length samples. */
inline void addSine (juce::AudioBuffer<float>& buffer, double sampleRate, double frequency, float amplitude,
                     int start = 0, int length = -1)
{
    const int end = length < 0 ? buffer.getNumSamples() : std::min (buffer.getNumSamples(), start + length);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = start; i < end; ++i)
            buffer.addSample (c, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (i - start) / sampleRate));
}

/** Adds a burst of noise with an exponential decay, independent per channel. */
inline void addNoiseBurst (juce::AudioBuffer<float>& buffer, double sampleRate, int start, double seconds,
                           double decaySeconds, float amplitude, int seed = 1)
{
    juce::Random random (seed);
    const int end = std::min (buffer.getNumSamples(), start + samplesFor (seconds, sampleRate));
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = start; i < end; ++i)
            buffer.addSample (c, i, amplitude * (float) std::exp (-(i - start) / (decaySeconds * sampleRate))
                                        * (random.nextFloat() * 2.0f - 1.0f));
}

/** Fills every channel with full-scale white noise. */
inline void fillNoise (juce::AudioBuffer<float>& buffer, int seed = 7)
{
    juce::Random random (seed);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
}

inline double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double) samples[i] * samples[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

/** The largest |output - input delayed by delay samples| over every channel, from sample delay on; where,
    when given, receives the sample it occurred at. */
inline float largestDelayedDeviation (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                      int delay, int* where = nullptr)
{
    float largest = 0.0f;
    for (int c = 0; c < input.getNumChannels(); ++c)
        for (int i = delay; i < input.getNumSamples(); ++i)
        {
            const float deviation = std::abs (output.getSample (c, i) - input.getSample (c, i - delay));
            if (deviation > largest)
            {
                largest = deviation;
                if (where != nullptr)
                    *where = i;
            }
        }
    return largest;
}

/** Runs process over the signal in place, block by block, on views into the signal's own memory. */
inline void processInBlocks (juce::AudioBuffer<float>& signal, int blockSize,
                             const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        std::min (blockSize, signal.getNumSamples() - start));
        process (block);
    }
}
} // namespace quorvel::test
