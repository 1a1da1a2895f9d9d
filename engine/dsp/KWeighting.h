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

    /** sumSquares of two filters over two blocks of numSamples at once, in sample order, a's sum before
        b's; the numbers are those of each one's own sumSquares. The two recursions are independent, so
        each hides the other's latency. */
    template <typename TakeA, typename TakeB>
    static void sumSquaresOfTwo (KWeightingFilter& a, const float* const* inputA, int numChannelsA,
                                 KWeightingFilter& b, const float* const* inputB, int numChannelsB, int numSamples,
                                 TakeA&& takeA, TakeB&& takeB) noexcept;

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
namespace kWeightingLanes
{
    using Lanes = juce::dsp::SIMDRegister<double>;
    constexpr int laneCount = (int) Lanes::SIMDNumElements;
    static_assert (laneCount >= KWeightingFilter::maxChannels);
    constexpr int chunkLength = 128;

    struct LaneSection
    {
        Lanes b0, b1, b2, a1, a2;
    };

    inline LaneSection spread (const KWeightingFilter::Section& k) noexcept
    {
        return { Lanes::expand (k.b0), Lanes::expand (k.b1), Lanes::expand (k.b2), Lanes::expand (k.a1),
                 Lanes::expand (k.a2) };
    }

    inline Lanes run (const LaneSection& k, Lanes& s1, Lanes& s2, Lanes x) noexcept
    {
        const Lanes y = k.b0 * x + s1;
        s1 = k.b1 * x - k.a1 * y + s2;
        s2 = k.b2 * x - k.a2 * y;
        return y;
    }

    /** A chunk of a block's samples spread over the lanes. */
    using Chunk = double[chunkLength][laneCount];

    /** One filter's coefficients and state in lanes, fed a chunk at a time. The chunk lives apart, so
        that the state stays in registers. */
    struct Pass
    {
        Pass (KWeightingFilter& f, const float* const* in, int numChannels, Chunk& chunk) noexcept
            : filter (f), input (in), channels (std::clamp (numChannels, 0, KWeightingFilter::maxChannels)),
              first (spread (f.shelf)), second (spread (f.highPass)), lanes (chunk)
        {
            jassert (numChannels <= KWeightingFilter::maxChannels);
            alignas (Lanes::SIMDRegisterSize) double memory[4][laneCount] {};
            for (int c = 0; c < channels; ++c)
            {
                memory[0][c] = f.shelfState[c].s1;
                memory[1][c] = f.shelfState[c].s2;
                memory[2][c] = f.highPassState[c].s1;
                memory[3][c] = f.highPassState[c].s2;
            }
            s1a = Lanes::fromRawArray (memory[0]);
            s2a = Lanes::fromRawArray (memory[1]);
            s1b = Lanes::fromRawArray (memory[2]);
            s2b = Lanes::fromRawArray (memory[3]);
            if (channels < laneCount)
                for (auto& row : lanes)
                    std::fill (std::begin (row) + channels, std::end (row), 0.0);
        }

        ~Pass()
        {
            alignas (Lanes::SIMDRegisterSize) double memory[4][laneCount];
            s1a.copyToRawArray (memory[0]);
            s2a.copyToRawArray (memory[1]);
            s1b.copyToRawArray (memory[2]);
            s2b.copyToRawArray (memory[3]);
            for (int c = 0; c < channels; ++c)
            {
                filter.shelfState[c] = { memory[0][c], memory[1][c] };
                filter.highPassState[c] = { memory[2][c], memory[3][c] };
            }
        }

        /** Spreads a chunk of the block over the lanes and starts the wavefront with its first sample. */
        void load (int start, int length) noexcept
        {
            for (int c = 0; c < channels; ++c)
                for (int n = 0; n < length; ++n)
                    lanes[n][c] = (double) input[c][start + n];
            pipe = run (first, s1a, s2a, Lanes::fromRawArray (lanes[0]));
        }

        /** Takes sample n of the chunk into the shelf and returns the weighted square sum of sample n - 1. */
        double step (int n) noexcept
        {
            const Lanes x = Lanes::fromRawArray (lanes[n]);
            const Lanes y = run (second, s1b, s2b, pipe);
            pipe = run (first, s1a, s2a, x);
            return (y * y).sum();
        }

        /** The weighted square sum of the chunk's last sample. */
        double finish() noexcept
        {
            const Lanes y = run (second, s1b, s2b, pipe);
            return (y * y).sum();
        }

        KWeightingFilter& filter;
        const float* const* input;
        const int channels;
        const LaneSection first, second;
        Lanes s1a, s2a, s1b, s2b, pipe;
        Chunk& lanes;

        JUCE_DECLARE_NON_COPYABLE (Pass)
    };
} // namespace kWeightingLanes

template <typename Take>
void KWeightingFilter::sumSquares (const float* const* input, int numChannels, int numSamples, Take&& take) noexcept
{
    using namespace kWeightingLanes;
    alignas (Lanes::SIMDRegisterSize) Chunk chunk;
    Pass pass (*this, input, numChannels, chunk);
    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        pass.load (start, length);
        for (int n = 1; n < length; ++n)
            take (start + n - 1, pass.step (n));
        take (start + length - 1, pass.finish());
    }
}

template <typename TakeA, typename TakeB>
void KWeightingFilter::sumSquaresOfTwo (KWeightingFilter& a, const float* const* inputA, int numChannelsA,
                                        KWeightingFilter& b, const float* const* inputB, int numChannelsB,
                                        int numSamples, TakeA&& takeA, TakeB&& takeB) noexcept
{
    using namespace kWeightingLanes;
    alignas (Lanes::SIMDRegisterSize) Chunk chunkA, chunkB;
    Pass passA (a, inputA, numChannelsA, chunkA), passB (b, inputB, numChannelsB, chunkB);
    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        passA.load (start, length);
        passB.load (start, length);
        for (int n = 1; n < length; ++n)
        {
            const double sumA = passA.step (n), sumB = passB.step (n);
            takeA (start + n - 1, sumA);
            takeB (start + n - 1, sumB);
        }
        const double sumA = passA.finish(), sumB = passB.finish();
        takeA (start + length - 1, sumA);
        takeB (start + length - 1, sumB);
    }
}

/** Designs both sections for a sample rate and clears the state. */
void kWeighting (KWeightingFilter& filter, double sampleRate) noexcept;
} // namespace quorvel
