#pragma once

#include "engine/dsp/EqBandDesign.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

namespace quorvel
{
/** A five-band equaliser bound to the parameters of one side ("in" or "out"). Adds no latency. */
class EqStage
{
public:
    /** One band: its parameters, glides, design and filter memory. */
    struct Band
    {
        std::atomic<float>* on = nullptr;
        std::atomic<float>* bypass = nullptr;
        std::atomic<float>* type = nullptr;
        std::atomic<float>* frequency = nullptr;
        std::atomic<float>* gain = nullptr;
        std::atomic<float>* q = nullptr;
        std::atomic<float>* slope = nullptr;

        /** The values the sections are designed from (once designPending is clear). */
        EqBandSettings settings;
        int targetType = 2;
        int targetSlope = 1;

        BiquadSection sections[8];
        int sectionCount = 0;
        /** The settings moved while the band was silent; the sections are redesigned before use. */
        bool designPending = false;

        /** {s1, s2} per section and channel, at [section * numChannels + channel]. */
        std::vector<std::array<float, 2>> state;

        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> frequencySmoother, qSmoother;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainSmoother, mix;
    };

    static constexpr int numBands = 5;
    /** Coefficients of a gliding band are redesigned once per chunk of this many samples. */
    static constexpr int chunkLength = 16;

    /** Binds the stage to prefix + "EqOn" and the 35 band parameters of that side. */
    EqStage (juce::AudioProcessorValueTreeState& parameters, const char* prefix);

    /** Sets the rate, sizes the filter memory, snaps every glide and designs every band. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the filter memory; glides and designs stay. */
    void reset();
    /** Filters the buffer's channels (up to the number prepared) in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** A band's current glides and design, band 1 at index 0. */
    const Band& getBand (int index) const noexcept { return bands[(size_t) index]; }

private:
    void readTargets (Band& band) noexcept;
    void redesign (Band& band) noexcept;
    void clearState (Band& band) noexcept;
    void filterChunk (Band& band, juce::AudioBuffer<float>& buffer, int numChannels, int start, int length) noexcept;

    std::atomic<float>* eqOn = nullptr;
    std::array<Band, numBands> bands;

    double sampleRate = 44100.0;
    float maxFrequency = 20000.0f;
    int numChannels = 0;
};
} // namespace quorvel
