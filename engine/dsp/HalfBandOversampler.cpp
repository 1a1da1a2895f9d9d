#include "engine/dsp/HalfBandOversampler.h"

#include <algorithm>

namespace quorvel
{
namespace
{
    constexpr float transitionWidth = 0.03f;
    constexpr float stopbandDb = -90.0f;

    // Host samples of room after the history, so that short blocks move it back to the start rarely.
    constexpr int minimumSpan = 1024;

    // Outputs summed at a time: short enough for their sums to stay in the first-level cache while
    // every tap passes over them.
    constexpr int chunk = 256;

    // out[t] = sum over j of taps[j] (x[t + j] + x[t + M - j]), M = 2 pairs - 1: the even-position taps
    // of a half-band filter over a window that starts M samples before output 0. The taps pass over
    // the outputs in turn, so that the loops vectorise across outputs and every sum adds in the order
    // of j, as the framework's stage does: both round alike.
    void convolve (const float* x, const float* taps, int pairs, float* out, int count) noexcept
    {
        const int last = 2 * pairs - 1;

        for (int start = 0; start < count; start += chunk)
        {
            const int n = std::min (chunk, count - start);
            float* sums = out + start;
            const float* window = x + start;

            // Starting from 0 + the first product, as the framework's sum does, keeps even a zero's sign.
            const float first = taps[0];
            const float* newest = window + last;
            for (int t = 0; t < n; ++t)
                sums[t] = 0.0f + (window[t] + newest[t]) * first;

            // Four taps a pass spare three quarters of the traffic through the sums; added left to
            // right, they still come in order.
            int j = 1;
            for (; j + 3 < pairs; j += 4)
            {
                const float c0 = taps[j], c1 = taps[j + 1], c2 = taps[j + 2], c3 = taps[j + 3];
                const float* older = window + j;
                const float* newer = window + last - j;
                for (int t = 0; t < n; ++t)
                    sums[t] = sums[t] + (older[t] + newer[t]) * c0 + (older[t + 1] + newer[t - 1]) * c1
                            + (older[t + 2] + newer[t - 2]) * c2 + (older[t + 3] + newer[t - 3]) * c3;
            }

            for (; j < pairs; ++j)
            {
                const float c = taps[j];
                const float* older = window + j;
                const float* newer = window + last - j;
                for (int t = 0; t < n; ++t)
                    sums[t] += (older[t] + newer[t]) * c;
            }
        }
    }
} // namespace

void HalfBandOversampler::Filter::design()
{
    const auto coefficients =
        juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandDb);
    const float* fir = coefficients->getRawCoefficients();
    const int order = (int) coefficients->getFilterOrder();

    // The design's length is 4 n + 3, so the centre sits at an odd position and the other odd ones are zero.
    jassert (order % 4 == 2);
    halfOrder = order / 2;
    pairs = (halfOrder + 1) / 2;
    taps.resize ((size_t) pairs);
    for (int j = 0; j < pairs; ++j)
        taps[(size_t) j] = fir[2 * j];
    centre = fir[halfOrder];
}

HalfBandOversampler::HalfBandOversampler()
{
    // Both directions use the same design. The framework counts the latency as both orders over two
    // at the oversampled rate, over the factor: M host samples, a whole number, so its allpass for a
    // fractional remainder is never needed.
    filter.design();
}

void HalfBandOversampler::prepare (int numChannels, int maximumBlockSize)
{
    channels = juce::jmax (1, numChannels);
    maximumBlock = juce::jmax (1, maximumBlockSize);
    capacity = filter.halfOrder + juce::jmax (maximumBlock, minimumSpan);

    memory.assign ((size_t) (3 * channels * capacity), 0.0f);
    state.assign ((size_t) channels, Channel {});
    for (int ch = 0; ch < channels; ++ch)
    {
        auto& s = state[(size_t) ch];
        s.up = memory.data() + (size_t) (3 * ch * capacity);
        s.even = s.up + capacity;
        s.odd = s.even + capacity;
    }

    evenOutputs.assign ((size_t) maximumBlock, 0.0f);
    oversampled.setSize (channels, 2 * maximumBlock, false, true, false);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    std::fill (memory.begin(), memory.end(), 0.0f);
    for (auto& s : state)
    {
        s.upFill = filter.halfOrder;
        s.downFill = filter.halfOrder;
    }
    oversampled.clear();
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    jassert ((int) input.getNumChannels() <= channels && (int) input.getNumSamples() <= maximumBlock);
    const int numChannels = juce::jmin ((int) input.getNumChannels(), channels);
    const int numSamples = juce::jmin ((int) input.getNumSamples(), maximumBlock);
    const int M = filter.halfOrder;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = state[(size_t) ch];
        if (s.upFill + numSamples > capacity)
        {
            std::copy (s.up + s.upFill - M, s.up + s.upFill, s.up);
            s.upFill = M;
        }

        // Zero-stuffing halves the level; the framework's stage doubles the input to make up for it.
        float* newest = s.up + s.upFill;
        const float* in = input.getChannelPointer ((size_t) ch);
        for (int i = 0; i < numSamples; ++i)
            newest[i] = 2.0f * in[i];
        s.upFill += numSamples;

        const float* window = newest - M;
        convolve (window, filter.taps.data(), filter.pairs, evenOutputs.data(), numSamples);

        // The odd outputs see only the centre tap: the input (M - 1) / 2 host samples back.
        const float* centreInputs = window + filter.pairs;
        float* out = oversampled.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            out[2 * i] = evenOutputs[(size_t) i];
            out[2 * i + 1] = centreInputs[i] * filter.centre;
        }
    }

    return juce::dsp::AudioBlock<float> (oversampled)
        .getSubsetChannelBlock (0, (size_t) numChannels)
        .getSubBlock (0, (size_t) (2 * numSamples));
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    jassert ((int) output.getNumChannels() <= channels && (int) output.getNumSamples() <= maximumBlock);
    const int numChannels = juce::jmin ((int) output.getNumChannels(), channels);
    const int numSamples = juce::jmin ((int) output.getNumSamples(), maximumBlock);
    const int M = filter.halfOrder;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = state[(size_t) ch];
        if (s.downFill + numSamples > capacity)
        {
            std::copy (s.even + s.downFill - M, s.even + s.downFill, s.even);
            std::copy (s.odd + s.downFill - M, s.odd + s.downFill, s.odd);
            s.downFill = M;
        }

        float* even = s.even + s.downFill;
        float* odd = s.odd + s.downFill;
        const float* in = oversampled.getReadPointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            even[i] = in[2 * i];
            odd[i] = in[2 * i + 1];
        }
        s.downFill += numSamples;

        float* out = output.getChannelPointer ((size_t) ch);
        convolve (even - M, filter.taps.data(), filter.pairs, out, numSamples);

        // The odd samples meet only the centre tap, (M + 1) / 2 host samples back.
        const float* centreInputs = odd - filter.pairs;
        for (int i = 0; i < numSamples; ++i)
            out[i] += centreInputs[i] * filter.centre;
    }
}
} // namespace quorvel
