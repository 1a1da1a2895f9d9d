#pragma once

#include "engine/dsp/Module.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <initializer_list>

namespace quorvel::test
{
/** Runs a module over a whole signal in blocks of at most blockSize samples, in place. */
inline void processInBlocks (Module& module, juce::AudioBuffer<float>& signal, int blockSize)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        juce::jmin (blockSize, signal.getNumSamples() - start));
        module.process (block);
    }
}

/** A sum of sines of equal amplitude, with a different phase on each channel. */
inline juce::AudioBuffer<float> makeSines (double sampleRate, int length, std::initializer_list<double> frequencies,
                                           float amplitude, int channels = 2)
{
    juce::AudioBuffer<float> signal (channels, length);
    signal.clear();
    for (int c = 0; c < channels; ++c)
        for (const double f : frequencies)
            for (int i = 0; i < length; ++i)
                signal.addSample (c, i,
                                  amplitude
                                      * (float) std::sin (juce::MathConstants<double>::twoPi * f * i / sampleRate
                                                          + 0.7 * c));
    return signal;
}

/** Uniform white noise in [-amplitude, amplitude]. */
inline juce::AudioBuffer<float> makeNoise (int length, float amplitude, int seed, int channels = 2)
{
    juce::AudioBuffer<float> signal (channels, length);
    juce::Random random (seed);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            signal.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return signal;
}
} // namespace quorvel::test
