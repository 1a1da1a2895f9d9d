#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <complex>
#include <memory>
#include <vector>

namespace quorvel::ui
{

/** Turns the signal before and after a stage into two smoothed magnitude spectra in dB (bin k at
    k x sampleRate / N Hz) and reads them back at any frequency with 1/12-octave averaging. A plain
    member of its owner, fed once per display frame; message thread only. */
class SpectrumAnalyser
{
public:
    /** Sizes everything for the rate and the current resolution, then resets. */
    void prepare (double sampleRate);

    /** Takes one frame's samples (output at least as long as input); an empty input means that no
        audio arrived. Prepares first when the rate changed or nothing is prepared. */
    void push (const std::vector<float>& input, const std::vector<float>& output, double sampleRate);

    /** The level of spectrum (inputSpectrum or outputSpectrum) at a frequency, in dB; -120 while unprepared. */
    float levelAt (const std::vector<float>& spectrum, float frequencyHz) const noexcept;

    /** Where levelAt reads a spectrum of bins bins (at least 2) at a frequency: the mean power of bins lo
        to hi when averaged, else bin m and the next, frac of the way. */
    struct Reading
    {
        int lo = 0, hi = 0, m = 0;
        float frac = 0.0f;
        bool averaged = false;
    };
    Reading readingAt (int bins, float frequencyHz) const noexcept;

    /** The level of bins whose 10^(dB / 10) are summed in powerSum, as levelAt averages them. */
    static float averagedLevel (double powerSum, int count) noexcept;
    /** 10^(dB / 10), as levelAt sums it. */
    static float powerOf (float levelDb) noexcept;
    /** The level levelAt gives while unprepared. */
    static constexpr float silentDb = -120.0f;

    /** Clears spectra and rings. */
    void reset();

    /** The Speed and Resolution menu, at area in owner's coordinates. */
    void showViewMenu (juce::Component& owner, juce::Rectangle<float> area);

    /** FFT order for a rate at a resolution: 11 + resolution, one more per doubling above 48 kHz, at most 16. */
    static int orderFor (double sampleRate, int resolution) noexcept;

    /** Fall rate of a speed setting in dB per second. */
    static float fallRate (int speed) noexcept;

    double sampleRate = 0.0;
    int order = 0;
    int fftSize = 0;
    std::vector<float> inputSpectrum, outputSpectrum;
    bool hasSignal = false;
    /** 0 Fast, 1 Medium, 2 Slow. */
    int speed = 1;
    /** 0 Low, 1 Medium, 2 High. */
    int resolution = 2;

private:
    void analyse (const std::vector<float>& ring, std::vector<float>& spectrum, int elapsedSamples) noexcept;

    // The real transform of N points runs as a complex one of N / 2 (even samples real, odd ones
    // imaginary), split into the N / 2 + 1 bins afterwards with the twiddles of N.
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window, inputRing, outputRing;
    std::vector<std::complex<float>> packed, transformed, twiddles;
    int writePos = 0;
    int hopCounter = 0;
};

} // namespace quorvel::ui
