#include "ui/scopes/SpectrumAnalyser.h"

#include "engine/dsp/ScopeTap.h"
#include "ui/scopes/PlotMenu.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr float riseMs = 10.0f;
// 2^(-1/24) and 2^(1/24): a band 1/12 octave wide centred on the frequency read.
constexpr float bandLow = 0.97153f;
constexpr float bandHigh = 1.0293f;
} // namespace

int SpectrumAnalyser::orderFor (double fs, int res) noexcept
{
    const int extra = (int) std::lround (std::log2 (std::max (fs / 48000.0, 1.0)));
    return std::min (11 + res + extra, 16);
}

float SpectrumAnalyser::fallRate (int s) noexcept
{
    return s == 0 ? 70.0f : s == 2 ? 12.0f : 28.0f;
}

void SpectrumAnalyser::prepare (double fs)
{
    sampleRate = fs;
    order = orderFor (fs, resolution);
    fftSize = 1 << order;
    fft = std::make_unique<juce::dsp::FFT> (order - 1);

    const auto n = (size_t) fftSize;
    window.resize (n);
    for (size_t i = 0; i < n; ++i)
        window[i] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) (n - 1));

    twiddles.resize (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        twiddles[k] = std::polar (1.0f, -juce::MathConstants<float>::twoPi * (float) k / (float) n);

    inputRing.assign (n, 0.0f);
    outputRing.assign (n, 0.0f);
    packed.assign (n / 2, {});
    transformed.assign (n / 2, {});
    reset();
}

void SpectrumAnalyser::reset()
{
    const auto bins = fftSize > 0 ? (size_t) (fftSize / 2 + 1) : 0;
    inputSpectrum.assign (bins, silentDb);
    outputSpectrum.assign (bins, silentDb);
    std::fill (inputRing.begin(), inputRing.end(), 0.0f);
    std::fill (outputRing.begin(), outputRing.end(), 0.0f);
    writePos = 0;
    hopCounter = 0;
    hasSignal = false;
}

void SpectrumAnalyser::push (const std::vector<float>& input, const std::vector<float>& output, double fs)
{
    // A rate of 0 or less has no bins; stay silent rather than size the transform for it.
    if (! (fs > 0.0))
        return;

    if (fft == nullptr || fs != sampleRate)
        prepare (fs);

    const int n = fftSize;
    const auto count = std::min (input.size(), output.size());
    for (size_t i = 0; i < count; ++i)
    {
        inputRing[(size_t) writePos] = input[i];
        outputRing[(size_t) writePos] = output[i];
        writePos = (writePos + 1) & (n - 1);
    }

    hopCounter += count > 0 ? (int) std::min (count, (size_t) ScopeTap::capacity) : n / 16;

    if (hopCounter >= n / 8)
    {
        const int elapsed = hopCounter;
        hopCounter = 0;
        if (count == 0)
        {
            for (auto* spectrum : { &inputSpectrum, &outputSpectrum })
                for (auto& level : *spectrum)
                    level -= 1.5f;
        }
        else
        {
            analyse (inputRing, inputSpectrum, elapsed);
            analyse (outputRing, outputSpectrum, elapsed);
        }
    }

    hasSignal = ! inputSpectrum.empty() && *std::max_element (inputSpectrum.begin(), inputSpectrum.end()) > -80.0f;
}

void SpectrumAnalyser::analyse (const std::vector<float>& ring, std::vector<float>& spectrum, int elapsedSamples) noexcept
{
    const int n = fftSize, half = n / 2;
    for (int i = 0; i < half; ++i)
    {
        const int even = 2 * i;
        packed[(size_t) i] = { ring[(size_t) ((even + writePos) & (n - 1))] * window[(size_t) even],
                               ring[(size_t) ((even + 1 + writePos) & (n - 1))] * window[(size_t) even + 1] };
    }
    fft->perform (packed.data(), transformed.data(), false);

    // Analyses follow the display frames, so they lie further apart than a hop: rise and fall over
    // the time that really passed, or the stated rates would run slow.
    const double hop = (double) elapsedSamples / sampleRate;
    const float a = (float) std::exp (-hop * 1000.0 / riseMs);
    const float fall = (float) hop * fallRate (speed);
    const float scale = 4.0f / (float) n;
    // 20 log10 (scale |X|) = 10 log10 (|X|^2) + 20 log10 (scale): no square root per bin.
    const float offsetDb = 20.0f * std::log10 (scale);
    const float silentPower = std::pow (10.0f, (silentDb - offsetDb) / 10.0f);

    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        // The even and odd halves' spectra from the packed one, then combined into bin k.
        const auto z = transformed[k % (size_t) half];
        const auto mirrored = std::conj (transformed[((size_t) half - k) % (size_t) half]);
        const auto evens = 0.5f * (z + mirrored);
        const auto odds = std::complex<float> (0.0f, -0.5f) * (z - mirrored);
        const float power = std::norm (evens + twiddles[k] * odds);

        const float level = power > silentPower ? 10.0f * std::log10 (power) + offsetDb : silentDb;
        const float old = spectrum[k];
        spectrum[k] = level > old ? old + (level - old) * (1.0f - a) : std::max (old - fall, level);
    }
}

SpectrumAnalyser::Reading SpectrumAnalyser::readingAt (int bins, float f) const noexcept
{
    const int last = bins - 1;
    const float b = (float) ((double) fftSize / sampleRate);
    const float c = juce::jlimit (0.0f, (float) (last - 1), f * b);

    Reading r;
    r.lo = juce::jlimit (0, last, (int) std::floor (f * bandLow * b));
    const int hi = (int) std::ceil (f * bandHigh * b);
    r.hi = hi < r.lo ? r.lo : std::min (hi, last);
    r.averaged = r.hi - r.lo > 2;
    r.m = (int) c;
    r.frac = c - (float) r.m;
    return r;
}

float SpectrumAnalyser::powerOf (float levelDb) noexcept
{
    // 10^(dB / 10) through exp, which costs far less than pow on every bin of every pixel.
    constexpr float dbToLogPower = 0.23025851f; // ln 10 / 10
    return std::exp (levelDb * dbToLogPower);
}

float SpectrumAnalyser::averagedLevel (double powerSum, int count) noexcept
{
    return (float) (10.0 * std::log10 (std::max (powerSum / (double) count, 1e-12)));
}

float SpectrumAnalyser::levelAt (const std::vector<float>& spectrum, float f) const noexcept
{
    // After a resolution change the engine stays until the next push re-prepares it at rate 0: silent.
    if (fft == nullptr || ! (sampleRate > 0.0) || spectrum.size() < 2)
        return silentDb;

    const auto r = readingAt ((int) spectrum.size(), f);
    if (r.averaged)
    {
        double sum = 0.0;
        for (int k = r.lo; k <= r.hi; ++k)
            sum += (double) powerOf (spectrum[(size_t) k]);
        return averagedLevel (sum, r.hi - r.lo + 1);
    }
    return spectrum[(size_t) r.m] + (spectrum[(size_t) r.m + 1] - spectrum[(size_t) r.m]) * r.frac;
}

void SpectrumAnalyser::showViewMenu (juce::Component& owner, juce::Rectangle<float> area)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Speed");
    menu.addItem (1, "Fast", true, speed == 0);
    menu.addItem (2, "Medium", true, speed == 1);
    menu.addItem (3, "Slow", true, speed == 2);
    menu.addSectionHeader ("Resolution");
    menu.addItem (11, "Low", true, resolution == 0);
    menu.addItem (12, "Medium", true, resolution == 1);
    menu.addItem (13, "High", true, resolution == 2);

    // The owner holds this analyser as a member, so a live owner means a live analyser.
    showPlotMenu (menu, owner, area, [this] (int result)
                  {
                      if (result <= 10)
                          speed = juce::jlimit (0, 2, result - 1);
                      else if (result - 11 != resolution)
                      {
                          resolution = juce::jlimit (0, 2, result - 11);
                          sampleRate = 0.0;
                      }
                  });
}

} // namespace quorvel::ui
