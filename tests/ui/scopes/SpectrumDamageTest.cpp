#include "ui/scopes/SpectrumDamage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr double rate = 48000.0;

/** The y of the trace at each column of area, as the spectrum scope draws it. */
float highestDrawnY (const SpectrumAnalyser& a, const ViewRange& v, juce::Rectangle<float> area)
{
    const int n = juce::roundToInt (area.getWidth());
    float highest = area.getBottom();
    for (int i = 0; i <= n; ++i)
    {
        const float f = v.freqLoHz * std::pow (v.freqHiHz / v.freqLoHz, (float) i / area.getWidth());
        for (const auto* spectrum : { &a.inputSpectrum, &a.outputSpectrum })
        {
            const float db = juce::jlimit (v.bottomDb, v.topDb, a.levelAt (*spectrum, f));
            highest = juce::jmin (highest, area.getY() + (v.topDb - db) * area.getHeight() / (v.topDb - v.bottomDb));
        }
    }
    return highest;
}

TEST (SpectrumDamage, NoTraceRisesAboveTheBoundAndAPeakOutOfViewLowersIt)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 948.0f, 246.0f);
    const ViewRange full { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };
    auto zoomed = full;
    zoomed.freqLoHz = 141.4f;
    zoomed.freqHiHz = 4472.0f;
    zoomed.bottomDb = -60.0f;
    zoomed.topDb = -20.0f;

    struct Case
    {
        const char* name;
        const ViewRange& view;
        double peakHz;
        bool inOutput;
        bool peakShown;
    } cases[] = {
        { "peak mid-range", full, 1000.0, false, true },
        { "peak in the output only", full, 3000.0, true, true },
        { "peak at the lowest column", full, 20.0, false, true },
        { "peak at the highest column", full, 20000.0, true, true },
        { "peak just inside a zoomed view", zoomed, 141.4 * 0.98, false, true },
        { "peak at a zoomed view's top", zoomed, 4472.0 * 1.02, true, true },
        { "peak well below a zoomed view", zoomed, 60.0, false, false },
        { "peak well above a zoomed view", zoomed, 9000.0, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyser a;
        a.prepare (rate);
        std::fill (a.inputSpectrum.begin(), a.inputSpectrum.end(), -100.0f);
        std::fill (a.outputSpectrum.begin(), a.outputSpectrum.end(), -100.0f);
        const auto bin = (size_t) std::lround (c.peakHz * a.fftSize / rate);
        (c.inOutput ? a.outputSpectrum : a.inputSpectrum)[bin] = -30.0f;

        const float bound = highestSpectrumY (a, c.view, area);
        EXPECT_LE (bound, highestDrawnY (a, c.view, area) + 1.0e-3f);
        if (c.peakShown)
            EXPECT_LT (bound, area.getBottom());
        else
            EXPECT_EQ (bound, area.getBottom()) << "a peak no column reads leaves the whole area unchanged";
    }
}

TEST (SpectrumDamage, AnUnpreparedAnalyserBoundsNothing)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 948.0f, 246.0f);
    const ViewRange full { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };
    EXPECT_EQ (highestSpectrumY (SpectrumAnalyser {}, full, area), area.getY());
}

} // namespace
} // namespace quorvel::ui
