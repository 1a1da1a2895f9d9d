#pragma once

#include "engine/dsp/EqBandDesign.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace quorvel
{
/** A five-band equaliser, one side of the plug-in. Adds no latency. */
class EqStage
{
public:
    static constexpr int numBands = 5;

    /** One band's controls as the parameters show them. */
    struct BandControls
    {
        bool on = false;
        bool bypass = false;
        /** Index of the shape, 0 "Low Cut" .. 5 "High Cut". */
        float type = 2.0f;
        float frequency = 1000.0f;
        float gain = 0.0f;
        float q = 1.0f;
        /** Index of the slope, 0 "6 dB/oct" .. 8 "96 dB/oct". */
        float slope = 1.0f;

        /** On and not bypassed. */
        bool sounds() const noexcept { return on && ! bypass; }
    };

    /** A band's controls as the stage designs them at a rate: type and slope rounded into 0..5 and
        0..8, frequency held inside 10 Hz to 0.45 times the rate. The editor's graph and tiles read the
        bands through this too, so that they show what the stage filters. */
    static EqBandSettings bandSettings (const BandControls& controls, double sampleRate) noexcept;

    /** The side's switch and its bands' controls. */
    struct Settings
    {
        bool eqOn = true;
        std::array<BandControls, numBands> bands;
    };

    using Lanes = juce::dsp::SIMDRegister<float>;

    /** A section's coefficients in every lane. */
    struct LaneSection
    {
        Lanes b0, b1, b2, a1, a2;
    };

    /** A section's memory {s1, s2} for two channels, the first in lane 0 and the second in lane 1. */
    struct PairMemory
    {
        Lanes s1 = Lanes::expand (0.0f), s2 = Lanes::expand (0.0f);
    };

    /** One band: its glides, design and filter memory. */
    struct Band
    {
        /** The values the sections are designed from (once designPending is clear). */
        EqBandSettings settings;
        int targetType = 2;
        int targetSlope = 1;

        BiquadSection sections[8];
        /** The same coefficients, spread over the lanes. */
        LaneSection laneSections[8];
        int sectionCount = 0;
        /** The settings moved while the band was silent; the sections are redesigned before use. */
        bool designPending = false;

        /** Per section and channel pair, at [section * number of pairs + pair]. */
        std::vector<PairMemory> state;

        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> frequencySmoother, qSmoother;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainSmoother, mix;
    };

    /** Coefficients of a gliding band are redesigned once per chunk of this many samples. */
    static constexpr int chunkLength = 16;
    /** Blocks in which no band glides or fades are filtered in chunks of this many. */
    static constexpr int restingChunkLength = 128;

    /** Takes the controls that the next block glides to. */
    void setSettings (const Settings& newSettings) noexcept { settings = newSettings; }

    /** Sets the rate, sizes the filter memory, snaps every glide and designs every band. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the filter memory; glides and designs stay. */
    void reset();
    /** Filters the buffer's channels (up to the number prepared) in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** A band's current glides and design, band 1 at index 0. */
    const Band& getBand (int index) const noexcept { return bands[(size_t) index]; }

private:
    void readTargets (Band& band, const BandControls& controls) noexcept;
    void redesign (Band& band) noexcept;
    void clearState (Band& band) noexcept;
    void filterChunk (Band* const* audible, int count, juce::AudioBuffer<float>& buffer, int numChannels, int start,
                      int length) noexcept;

    Settings settings;
    std::array<Band, numBands> bands;

    double sampleRate = 44100.0;
    int numChannels = 0;
    int numPairs = 0;
};
} // namespace quorvel
