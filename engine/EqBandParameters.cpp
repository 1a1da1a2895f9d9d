#include "engine/EqBandParameters.h"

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
    float* const fields[] = { &c.on, &c.bypass, &c.type, &c.frequency, &c.gain, &c.q, &c.slope };
    static_assert (std::size (fields) == std::size (bandSuffixes));
    for (size_t k = 0; k < values.size(); ++k)
        if (values[k] != nullptr)
            *fields[k] = values[k]->load (std::memory_order_relaxed);
    return c;
}
} // namespace quorvel
