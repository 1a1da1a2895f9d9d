#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <iterator>

namespace quorvel
{
/** The two-section loudness weighting of ITU-R BS.1770 (a high shelf, then a high-pass), in 64-bit
    floats, transposed direct form II, with state for up to two channels. */
struct KWeightingFilter
{
    struct Section
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    struct State
    {
        double s1 = 0.0, s2 = 0.0;
    };

    static constexpr int maxChannels = 2;

    /** Weights one sample of a channel below maxChannels; the result is used squared. */
    double process (int channel, double x) noexcept
    {
        return run (highPass, highPassState[channel], run (shelf, shelfState[channel], x));
    }

    /** Weights a block of the first numChannels (at most maxChannels) channels and hands each sample's
        sum of the squared weighted values to take (index, sum) in sample order; the numbers are those of
        process() sample by sample, summed in channel order. */
    template <typename Take>
    void sumSquares (const float* const* input, int numChannels, int numSamples, Take&& take) noexcept;

    void clear() noexcept
    {
        for (int c = 0; c < maxChannels; ++c)
            shelfState[c] = highPassState[c] = {};
    }

    Section shelf, highPass;
    State shelfState[maxChannels], highPassState[maxChannels];

private:
    static double run (const Section& k, State& s, double x) noexcept
    {
        const double y = k.b0 * x + s.s1;
        s.s1 = k.b1 * x - k.a1 * y + s.s2;
        s.s2 = k.b2 * x - k.a2 * y;
        return y;
    }
};

// The channels side by side in the lanes of one register, and the two sections as a wavefront: in each
// step the high-pass takes the sample the shelf finished in the step before, so the four recursions
// overlap instead of waiting on each other, and so does the caller's work on each sum. Per lane the
// arithmetic is that of run() one after the other; the lanes of missing channels run on zeros.
template <typename Take>
void KWeightingFilter::sumSquares (const float* const* input, int numChannels, int numSamples, Take&& take) noexcept
{
    using Lanes = juce::dsp::SIMDRegister<double>;
    constexpr int laneCount = (int) Lanes::SIMDNumElements;
    static_assert (laneCount >= maxChannels);
    jassert (numChannels <= maxChannels);
    numChannels = std::clamp (numChannels, 0, maxChannels);

    struct LaneSection
    {
        Lanes b0, b1, b2, a1, a2;
    };
    const auto spread = [] (const Section& k) noexcept
    {
        return LaneSection { Lanes::expand (k.b0), Lanes::expand (k.b1), Lanes::expand (k.b2),
                             Lanes::expand (k.a1), Lanes::expand (k.a2) };
    };
    const LaneSection first = spread (shelf), second = spread (highPass);
    const auto run = [] (const LaneSection& k, Lanes& s1, Lanes& s2, Lanes x) noexcept
    {
        const Lanes y = k.b0 * x + s1;
        s1 = k.b1 * x - k.a1 * y + s2;
        s2 = k.b2 * x - k.a2 * y;
        return y;
    };

    alignas (Lanes::SIMDRegisterSize) double memory[4][laneCount] {};
    for (int c = 0; c < numChannels; ++c)
    {
        memory[0][c] = shelfState[c].s1;
        memory[1][c] = shelfState[c].s2;
        memory[2][c] = highPassState[c].s1;
        memory[3][c] = highPassState[c].s2;
    }
    Lanes s1a = Lanes::fromRawArray (memory[0]), s2a = Lanes::fromRawArray (memory[1]);
    Lanes s1b = Lanes::fromRawArray (memory[2]), s2b = Lanes::fromRawArray (memory[3]);

    constexpr int chunkLength = 128;
    alignas (Lanes::SIMDRegisterSize) double lanes[chunkLength][laneCount];
    if (numChannels < laneCount)
        for (auto& row : lanes)
            std::fill (std::begin (row) + numChannels, std::end (row), 0.0);

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        for (int c = 0; c < numChannels; ++c)
            for (int n = 0; n < length; ++n)
                lanes[n][c] = (double) input[c][start + n];

        Lanes pipe = run (first, s1a, s2a, Lanes::fromRawArray (lanes[0]));
        for (int n = 1; n < length; ++n)
        {
            const Lanes x = Lanes::fromRawArray (lanes[n]);
            const Lanes y = run (second, s1b, s2b, pipe);
            pipe = run (first, s1a, s2a, x);
            take (start + n - 1, (y * y).sum());
        }
        const Lanes y = run (second, s1b, s2b, pipe);
        take (start + length - 1, (y * y).sum());
    }

    s1a.copyToRawArray (memory[0]);
    s2a.copyToRawArray (memory[1]);
    s1b.copyToRawArray (memory[2]);
    s2b.copyToRawArray (memory[3]);
    for (int c = 0; c < numChannels; ++c)
    {
        shelfState[c] = { memory[0][c], memory[1][c] };
        highPassState[c] = { memory[2][c], memory[3][c] };
    }
}

/** Designs both sections for a sample rate and clears the state. */
void kWeighting (KWeightingFilter& filter, double sampleRate) noexcept;
} // namespace quorvel
