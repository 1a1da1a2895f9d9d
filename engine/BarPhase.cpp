/*
 * Works out where a block starts in a four-bar cycle and how far each sample moves it. While the
 * host plays and gives a position, the phase is taken from that position; otherwise it continues
 * from the value the previous block left behind. Blocks must therefore be passed in order, each
 * with its true sample count.
 */
#include "engine/BarPhase.h"

#include <cmath>

namespace quorvel
{
BarPhase::Block BarPhase::advance (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                   double sampleRate, int numSamples) noexcept
{
    double tempo = 120.0;
    double quartersPerBar = 4.0;
    double phase = carried;

    if (position.hasValue())
    {
        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0 && std::isfinite (*bpm))
            tempo = *bpm;

        // A numerator of 0 is no time signature at all.
        if (const auto signature = position->getTimeSignature(); signature.hasValue() && signature->numerator > 0)
            quartersPerBar = 4.0 * signature->numerator / juce::jmax (1, signature->denominator);

        const auto ppq = position->getPpqPosition();
        if (ppq.hasValue() && std::isfinite (*ppq) && position->getIsPlaying())
        {
            const double p = *ppq;
            const auto lastBar = position->getPpqPositionOfLastBarStart();
            const double barStart = lastBar.hasValue() ? *lastBar : std::floor (p / quartersPerBar) * quartersPerBar;
            // The double modulo keeps bars before zero in range: bar -1 gives 3. In 4/4 at quarter
            // 22 the bar starts at 20, so the index is 5, the bar in the cycle 1 and the phase
            // (0.5 + 1) * 0.25 = 0.375.
            const auto barIndex = (long long) std::llround (barStart / quartersPerBar);
            const auto barInCycle = (double) (((barIndex % 4) + 4) % 4);
            phase = ((p - barStart) / quartersPerBar + barInCycle) * 0.25;
        }
    }

    Block block;
    // At 120 BPM, 4/4 and 48 kHz this is 2 / 48000 / 4 * 0.25 = 1/384000 per sample.
    block.increment = tempo / 60.0 / juce::jmax (sampleRate, 1.0) / quartersPerBar * 0.25;
    block.phaseStart = std::isfinite (phase) ? phase - std::floor (phase) : 0.0;
    carried = block.phaseStart + numSamples * block.increment;
    if (! std::isfinite (carried))
        carried = 0.0;
    return block;
}
} // namespace quorvel
