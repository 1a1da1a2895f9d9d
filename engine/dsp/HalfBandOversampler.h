#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace quorvel
{
/** Twice the host rate through one linear-phase half-band stage (equiripple, transition width 0.03,
    -90 dB stop band, both ways), with its latency made a whole number of host samples. Same filters,
    output alignment and latency as the framework's Oversampling<float> in that configuration, without
    shifting a delay line every sample. */
class HalfBandOversampler
{
public:
    HalfBandOversampler();

    /** Sizes every buffer for numChannels and blocks of up to maximumBlock host samples, and clears them. */
    void prepare (int numChannels, int maximumBlock);
    /** Clears the filter memories. */
    void reset() noexcept;

    /** Upsamples a block of at most maximumBlock samples; the returned block, twice as long, is the
        oversampler's own buffer and may be processed in place until processSamplesDown. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;
    /** Filters the oversampled block back down into output, which has the upsampled input's length. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    /** Host samples from input to output through both directions, a whole number. */
    float getLatencyInSamples() const noexcept { return (float) filter.halfOrder; }

private:
    /** The half-band filter of both directions in polyphase form: the taps at even positions, paired by
        symmetry, and the centre tap, which is the only non-zero one at an odd position. */
    struct Filter
    {
        void design();

        std::vector<float> taps; // taps[j] is the impulse response at 2 j and at order - 2 j
        float centre = 0.5f;
        int halfOrder = 0; // M: the centre tap's position, odd for a half-band design
        int pairs = 0;     // (M + 1) / 2
    };

    /** A channel's input histories, each contiguous from M samples before the newest block to its end. */
    struct Channel
    {
        float* up = nullptr;             // twice the host input
        float* even = nullptr;           // the oversampled block's even samples
        float* odd = nullptr;            // and its odd ones
        int upFill = 0, downFill = 0;    // where the next block is written
    };

    Filter filter;
    int channels = 0;
    int maximumBlock = 0;
    int capacity = 0;

    std::vector<float> memory;
    std::vector<Channel> state;
    std::vector<float> evenOutputs;
    juce::AudioBuffer<float> oversampled;
};
} // namespace quorvel
