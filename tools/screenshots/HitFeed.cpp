/*
 * Plays decaying noise hits through a processor at the pace of real time, so that an editor
 * watching it updates as it would in use. The sample position carries on from block to block and
 * from one play to the next, which keeps the hits evenly spaced.
 */
#include "HitFeed.h"

#include "UiTestSupport.h"

#include <cmath>

namespace screenshots
{
namespace
{
// An eighth note at the free-running 120 beats per minute, so that hits land on the level scope's grid.
constexpr double hitSpacingSeconds = 0.25;
constexpr double decaySeconds = 0.04;
constexpr float peak = 0.7f;
} // namespace

HitFeed::HitFeed (juce::AudioProcessor& p, double rate, int blockSize)
    : processor (p), sampleRate (rate), buffer (2, blockSize)
{
}

void HitFeed::fillNextBlock()
{
    const auto spacing = (juce::int64) std::llround (hitSpacingSeconds * sampleRate);
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
    {
        const double t = (double) (position % spacing) / sampleRate;
        const float envelope = peak * (float) std::exp (-t / decaySeconds);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, envelope * (random.nextFloat() * 2.0f - 1.0f));
    }
}

void HitFeed::play (double seconds)
{
    // With 512 samples at 48 kHz a block lasts 10.67 ms, so one second takes 94 blocks; zero
    // seconds still play one.
    const double blockMs = 1000.0 * buffer.getNumSamples() / sampleRate;
    const int blocks = juce::jmax (1, (int) std::ceil (seconds * 1000.0 / blockMs));
    const double start = juce::Time::getMillisecondCounterHiRes();
    for (int k = 1; k <= blocks; ++k)
    {
        fillNextBlock();
        processor.processBlock (buffer, midi);
        // Counted from the start, not from the previous block, so small delays don't add up.
        const double due = start + k * blockMs;
        quorvel::ui::test::pumpUntil ([due] { return juce::Time::getMillisecondCounterHiRes() >= due; },
                                      juce::roundToInt (blockMs) + 1);
    }
}
} // namespace screenshots
