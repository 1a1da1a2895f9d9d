#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quorvel
{
/** The bar phase: a value in [0, 1) that runs once through four bars of the host's tempo and time
    signature, and free-runs at the last tempo (120 BPM in 4/4 without a host) when the transport
    stops. */
class BarPhase
{
public:
    struct Block
    {
        double phaseStart = 0.0;
        double increment = 0.0;
    };

    /** The phase of the block's first sample and its increment per sample. */
    Block advance (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, double sampleRate,
                   int numSamples) noexcept;

    /** The phase carried over to the next block. */
    double getCarried() const noexcept { return carried; }

private:
    double carried = 0.0;
};
} // namespace quorvel
