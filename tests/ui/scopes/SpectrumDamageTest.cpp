#include "ui/scopes/SpectrumDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

/** Traces over area with the input at inY (i) and the output at outY (i). */
SpectrumTraces tracesOf (juce::Rectangle<float> area, const std::function<float (int)>& inY, const std::function<float (int)>& outY)
{
    SpectrumTraces t;
    t.left = area.getX();
    t.bottom = area.getBottom();
    t.showInput = true;
    t.areaColour = juce::Colours::white.withAlpha ((juce::uint8) 0x17);
    t.lineColour = juce::Colours::orange;
    t.addedFill = juce::ColourGradient::vertical (juce::Colours::orange.withAlpha ((juce::uint8) 0x99), area.getY(),
                                                  juce::Colours::orange.withAlpha ((juce::uint8) 0x38), area.getBottom());
    for (int i = 0; i <= (int) area.getWidth(); ++i)
    {
        t.inputY.push_back (inY (i));
        t.outputY.push_back (outY (i));
    }
    return t;
}

TEST (SpectrumDamage, EveryPixelTwoFramesPaintDifferentlyLiesInsideTheMovedTracesDamage)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 300.0f, 200.0f);
    const auto before = tracesOf (area, [] (int i) { return 120.0f + 60.0f * std::sin ((float) i * 0.04f); },
                                  [] (int i) { return 100.0f + 50.0f * std::sin ((float) i * 0.07f); });
    // Only points 100 to 140 move, the output below the input in places.
    const auto after = tracesOf (area, [] (int i) { return 120.0f + 60.0f * std::sin ((float) i * 0.04f) + (i >= 100 && i <= 140 ? 25.0f : 0.0f); },
                                 [] (int i) { return 100.0f + 50.0f * std::sin ((float) i * 0.07f) + (i >= 100 && i <= 140 ? 70.0f : 0.0f); });

    const auto paint = [&] (const SpectrumTraces& t)
    {
        juce::Image image (juce::Image::ARGB, 320, 260, true);
        juce::Graphics g (image);
        g.reduceClipRegion (0, 0, 320, 260);
        SpectrumPicture picture;
        picture.paint (g, { 320, 260 }, {}, [] (juce::Graphics& sg) { sg.fillAll (juce::Colours::black); }, t);
        return image;
    };
    const auto a = paint (before), b = paint (after);
    const auto damage = movedTraceDamage (before, after, 24, 3.0f);
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                ++changed;
                ASSERT_TRUE (damage.containsPoint (juce::Point<int> (x, y))) << x << ", " << y;
            }
    EXPECT_GT (changed, 0);
    // The strips where nothing moved are left alone.
    EXPECT_LT (damage.getBounds().getWidth(), 120);
    EXPECT_TRUE (movedTraceDamage (before, before, 24, 3.0f).isEmpty());
}

TEST (SpectrumDamage, TracesOfAnotherLengthDamageTheirWholeWidth)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 300.0f, 200.0f);
    const auto wide = tracesOf (area, [] (int) { return 100.0f; }, [] (int) { return 90.0f; });
    const auto narrow = tracesOf (area.withWidth (150.0f), [] (int) { return 100.0f; }, [] (int) { return 90.0f; });
    const auto damage = movedTraceDamage (wide, narrow, 24, 3.0f).getBounds();
    EXPECT_LE (damage.getX(), 6);
    EXPECT_GE (damage.getRight(), 306);
    EXPECT_GE (damage.getBottom(), 232);
}

TEST (SpectrumDamage, AnUnpreparedAnalyserBoundsNothing)
{
    const juce::Rectangle<float> area (6.0f, 32.0f, 948.0f, 246.0f);
    const ViewRange full { -90.0f, 0.0f, 12.0f, -108.0f, 6.0f, 20.0f, 20000.0f, -90.0f, 0.0f };
    EXPECT_EQ (highestSpectrumY (SpectrumAnalyser {}, full, area), area.getY());
}

} // namespace
} // namespace quorvel::ui
