/*
 * Carries samples from one producer to one consumer through three rings that share a single fifo,
 * so one index addresses the same moment in all of them. The push side copies a block in and
 * advances a running total; the drain side discards what a prepare has marked stale, then copies
 * out the rest and advances its own total. Comparing the two totals shows how much is stale
 * without either side touching the other's ring position. A separate helper averages a buffer's
 * channels into one.
 */
#include "engine/dsp/ScopeTap.h"

#include <cmath>

namespace quorvel
{
ScopeTap::ScopeTap()
    : beforeRing ((size_t) capacity, 0.0f), afterRing ((size_t) capacity, 0.0f), phaseRing ((size_t) capacity, 0.0f)
{
}

void ScopeTap::push (const float* before, const float* after, int n, double phaseStart, double phaseIncrement) noexcept
{
    if (n <= 0)
        return;

    int start1, size1, start2, size2;
    fifo.prepareToWrite (n, start1, size1, start2, size2);

    // The free space may wrap past the ring's end, so a block lands in up to two runs; blockOffset
    // is where the run begins in the block.
    const auto writePart = [&] (int ringIndex, int count, int blockOffset)
    {
        std::copy (before + blockOffset, before + blockOffset + count, beforeRing.begin() + ringIndex);
        std::copy (after + blockOffset, after + blockOffset + count, afterRing.begin() + ringIndex);

        for (int j = 0; j < count; ++j)
        {
            const double x = phaseStart + (double) (blockOffset + j) * phaseIncrement;
            // Keeps only the fraction of a bar: start 0.9 and increment 0.05 give 1.1 at the fifth
            // sample, stored as 0.1.
            phaseRing[(size_t) (ringIndex + j)] = (float) (x - std::floor (x));
        }
    };

    writePart (start1, size1, 0);
    writePart (start2, size2, size1);
    // Must follow the copies, since it is what makes the samples visible to the reader. Counts the
    // samples accepted, which can be fewer than n.
    fifo.finishedWrite (size1 + size2);
    pushedTotal.store (pushedTotal.load (std::memory_order_relaxed) + (std::uint64_t) (size1 + size2),
                       std::memory_order_relaxed);
}

int ScopeTap::staleSamples() const noexcept
{
    const auto until = staleUntil.load (std::memory_order_acquire);
    const auto done = drainedTotal.load (std::memory_order_relaxed);
    // With 1000 pushed at the prepare and 600 drained, 400 are stale. The comparison keeps the
    // unsigned subtraction from wrapping.
    return until > done ? (int) juce::jmin<std::uint64_t> (until - done, (std::uint64_t) capacity) : 0;
}

int ScopeTap::drain (std::vector<float>& before, std::vector<float>& after, std::vector<float>* phase)
{
    int start1, size1, start2, size2;
    // Every stale sample was written before the prepare that marked it, so the ring holds them all.
    if (const int stale = juce::jmin (staleSamples(), fifo.getNumReady()); stale > 0)
    {
        fifo.prepareToRead (stale, start1, size1, start2, size2);
        // Releases the stale span without copying it.
        fifo.finishedRead (size1 + size2);
        drainedTotal.store (drainedTotal.load (std::memory_order_relaxed) + (std::uint64_t) (size1 + size2),
                            std::memory_order_relaxed);
    }

    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);

    const auto readPart = [&] (int ringIndex, int count)
    {
        before.insert (before.end(), beforeRing.begin() + ringIndex, beforeRing.begin() + ringIndex + count);
        after.insert (after.end(), afterRing.begin() + ringIndex, afterRing.begin() + ringIndex + count);
        if (phase != nullptr)
            phase->insert (phase->end(), phaseRing.begin() + ringIndex, phaseRing.begin() + ringIndex + count);
    };

    readPart (start1, size1);
    readPart (start2, size2);
    fifo.finishedRead (size1 + size2);
    drainedTotal.store (drainedTotal.load (std::memory_order_relaxed) + (std::uint64_t) (size1 + size2),
                        std::memory_order_relaxed);
    return size1 + size2;
}

void ScopeTap::prepare (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate);
    // Resetting the positions here would move the reader's under a drain that is copying out.
    staleUntil.store (pushedTotal.load (std::memory_order_relaxed), std::memory_order_release);
}
} // namespace quorvel

namespace quorvel
{
void mixToMono (const juce::AudioBuffer<float>& buffer, std::vector<float>& mono) noexcept
{
    const int m = juce::jmin (buffer.getNumSamples(), (int) mono.size());
    const int channels = buffer.getNumChannels();
    const float scale = 1.0f / (float) juce::jmax (1, channels);

    // Elements past m keep their old values; a buffer without channels leaves zeros.
    std::fill (mono.begin(), mono.begin() + m, 0.0f);
    for (int c = 0; c < channels; ++c)
    {
        const float* in = buffer.getReadPointer (c);
        for (int i = 0; i < m; ++i)
            mono[(size_t) i] += in[i] * scale;
    }
}
} // namespace quorvel
