/*
 * Looks up one EQ band's parameters once, then reads their current values through the stored
 * atomic pointers without locking.
 */
#include "engine/EqBandParameters.h"

#include "engine/ParameterBinder.h"

namespace quorvel
{
EqBandParameters::EqBandParameters (juce::AudioProcessorValueTreeState& tree, const char* side, int band)
{
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = tree.getRawParameterValue (makeBandParamId (side, band, bandSuffixes[k]));
}

EqStage::BandControls EqBandParameters::read() const noexcept
{
    EqStage::BandControls c;
    const auto raw = [this] (size_t k, float fallback)
    { return values[k] != nullptr ? values[k]->load (std::memory_order_relaxed) : fallback; };

    c.on = isSwitchOn (raw (0, c.on ? 1.0f : 0.0f));
    c.bypass = isSwitchOn (raw (1, c.bypass ? 1.0f : 0.0f));
    float* const fields[] = { &c.type, &c.frequency, &c.gain, &c.q, &c.slope };
    // Slots 0 and 1 are the switches, so the fields start at slot 2: frequency, at k = 1, reads
    // slot 3. A suffix added without its field stops the build.
    static_assert (std::size (fields) + 2 == std::size (bandSuffixes));
    for (size_t k = 0; k < std::size (fields); ++k)
        *fields[k] = raw (k + 2, *fields[k]);
    return c;
}
} // namespace quorvel
