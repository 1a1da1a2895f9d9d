#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quorvel
{
/** A linear fade between off (0) and on (1) over a fixed number of samples, for switches that must not
    click. The three ways of applying it below each keep the exact arithmetic of the switch they serve;
    each works on samples startSample to startSample + numSamples - 1 of both buffers. */
class CrossFade
{
public:
    /** Sets the length of a whole fade and jumps to on or off. */
    void reset (int lengthInSamples, bool on) noexcept
    {
        ramp.reset (lengthInSamples);
        ramp.setCurrentAndTargetValue (on ? 1.0f : 0.0f);
    }

    /** Heads for on or off; a fade under way turns round from where it is. */
    void setTarget (bool on) noexcept { ramp.setTargetValue (on ? 1.0f : 0.0f); }

    bool isMoving() const noexcept { return ramp.isSmoothing(); }
    /** At rest, fully on or fully off. */
    bool isOn() const noexcept { return ! isMoving() && ramp.getCurrentValue() == 1.0f; }
    bool isOff() const noexcept { return ! isMoving() && ramp.getCurrentValue() == 0.0f; }

    /** x + (other - x) r: the signal while off, other while on. */
    void fadeToOther (juce::AudioBuffer<float>& signal, const juce::AudioBuffer<float>& other, int channels,
                      int startSample, int numSamples) noexcept
    {
        if (isMoving())
            apply (signal, other, channels, startSample, numSamples, [] (float x, float o, float r) { return x + (o - x) * r; });
        else if (isOn())
            for (int c = 0; c < channels; ++c)
                signal.copyFrom (c, startSample, other, c, startSample, numSamples);
    }

    /** other + (x - other) r: other while off, the signal while on. */
    void fadeInSignal (juce::AudioBuffer<float>& signal, const juce::AudioBuffer<float>& other, int channels,
                       int startSample, int numSamples) noexcept
    {
        if (isMoving())
            apply (signal, other, channels, startSample, numSamples, [] (float x, float o, float r) { return (x - o) * r + o; });
        else if (isOff())
            for (int c = 0; c < channels; ++c)
                signal.copyFrom (c, startSample, other, c, startSample, numSamples);
    }

    /** x - r other: other taken away while on. */
    void subtractOther (juce::AudioBuffer<float>& signal, const juce::AudioBuffer<float>& other, int channels,
                        int startSample, int numSamples) noexcept
    {
        if (isMoving())
            apply (signal, other, channels, startSample, numSamples, [] (float x, float o, float r) { return x - r * o; });
        else if (isOn())
            for (int c = 0; c < channels; ++c)
                signal.addFrom (c, startSample, other, c, startSample, numSamples, -1.0f);
    }

private:
    template <typename Mix>
    void apply (juce::AudioBuffer<float>& signal, const juce::AudioBuffer<float>& other, int channels,
                int startSample, int numSamples, Mix mix) noexcept
    {
        jassert (channels <= signal.getNumChannels() && channels <= other.getNumChannels());
        for (int i = startSample; i < startSample + numSamples; ++i)
        {
            const float r = ramp.getNextValue();
            for (int c = 0; c < channels; ++c)
                signal.setSample (c, i, mix (signal.getSample (c, i), other.getSample (c, i), r));
        }
    }

    juce::SmoothedValue<float> ramp;
};
} // namespace quorvel
