#pragma once

#include "engine/ParameterIds.h"
#include "engine/dsp/EqStage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace quorvel
{
/** One EQ band's seven parameters, read raw and lock-free as the binder reads them for the engine, so
    that the editor's graph and tiles see each band as the equaliser filters it. */
class EqBandParameters
{
public:
    EqBandParameters() = default;
    /** Finds the band's parameters of a side ("in" or "out"); the tree must outlive this. */
    EqBandParameters (juce::AudioProcessorValueTreeState& tree, const char* side, int band);

    /** The band's raw values; a parameter the tree lacks keeps its default. */
    EqStage::BandControls read() const noexcept;

    /** The band as the equaliser designs it at a rate, with the equaliser's clamps. */
    EqBandSettings settings (double sampleRate) const noexcept { return EqStage::bandSettings (read(), sampleRate); }

private:
    /** In the order of bandSuffixes: On, Byp, Type, Freq, Gain, Q, Slope. */
    std::array<const std::atomic<float>*, std::size (bandSuffixes)> values {};
};
} // namespace quorvel
