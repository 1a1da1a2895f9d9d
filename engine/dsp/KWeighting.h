#pragma once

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

/** Designs both sections for a sample rate and clears the state. */
void kWeighting (KWeightingFilter& filter, double sampleRate) noexcept;
} // namespace quorvel
