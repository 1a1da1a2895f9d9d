#include "ui/scopes/SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quorvel::ui
{
namespace
{
constexpr double rate = 48000.0;
constexpr int size = 8192; // High resolution at 48 kHz

/** A continuous sine of given frequency and amplitude, handed out frame by frame. */
struct Sine
{
    double frequency;
    float amplitude;
    double phase = 0.0;

    std::vector<float> next (int n)
    {
        std::vector<float> v ((size_t) n);
        for (auto& x : v)
        {
            x = amplitude * (float) std::sin (phase);
            phase += juce::MathConstants<double>::twoPi * frequency / rate;
        }
        return v;
    }
};

/** Bin 100 at 48 kHz with 8192 points: a whole number of periods fits the window. */
constexpr int bin = 100;
constexpr double binHz = bin * rate / size;

void feed (SpectrumAnalyser& a, Sine& s, int frames, int frameSize)
{
    for (int i = 0; i < frames; ++i)
    {
        const auto v = s.next (frameSize);
        a.push (v, v, rate);
    }
}

TEST (SpectrumAnalyser, FftSizeFollowsRateAndResolution)
{
    struct Case
    {
        double rate;
        int resolution;
        int size;
    } cases[] = {
        { 44100.0, 2, 8192 },  { 48000.0, 2, 8192 },  { 64000.0, 2, 8192 },  { 88200.0, 2, 16384 },
        { 96000.0, 2, 16384 }, { 192000.0, 2, 32768 }, { 192000.0, 0, 8192 }, { 48000.0, 0, 2048 },
        { 48000.0, 1, 4096 },  { 22050.0, 2, 8192 },  { 384000.0, 2, 65536 }, { 768000.0, 2, 65536 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, resolution " + juce::String (c.resolution));
        SpectrumAnalyser a;
        a.resolution = c.resolution;
        a.prepare (c.rate);
        EXPECT_EQ (a.fftSize, c.size);
        EXPECT_EQ (a.inputSpectrum.size(), (size_t) c.size / 2 + 1);
    }
}

TEST (SpectrumAnalyser, FullScaleSineAtABinCentreReadsZeroDecibels)
{
    SpectrumAnalyser a;
    Sine s { binHz, 1.0f };
    feed (a, s, 40, 1024);

    ASSERT_EQ (a.fftSize, size);
    EXPECT_NEAR (a.inputSpectrum[bin], 0.0f, 0.05f);
    EXPECT_NEAR (a.outputSpectrum[bin], 0.0f, 0.05f);
    // Neighbours on the Hann window's main lobe read -6 dB; beyond it the level drops away.
    EXPECT_NEAR (a.inputSpectrum[bin + 1], -6.02f, 0.1f);
    EXPECT_NEAR (a.inputSpectrum[bin - 1], -6.02f, 0.1f);
    EXPECT_LT (a.inputSpectrum[bin + 3], -35.0f);
    EXPECT_LT (a.inputSpectrum[bin + 20], -50.0f);
    EXPECT_TRUE (a.hasSignal);
}

TEST (SpectrumAnalyser, ABinRisesByEightyEightPercentOfAJumpInOneHop)
{
    SpectrumAnalyser a;
    Sine s { binHz, 1.0f };
    feed (a, s, 40, 1024);

    // Frames without audio sink the levels by 1.5 dB every second frame and leave the ring as it was.
    for (int i = 0; i < 80; ++i)
        a.push ({}, {}, rate);
    EXPECT_NEAR (a.inputSpectrum[bin], -60.0f, 0.1f);

    // The ring still holds the sine, so the next hop measures 0 dB again: 1 - exp (-21.3 ms / 10 ms) of the jump.
    feed (a, s, 1, 1024);
    EXPECT_NEAR (a.inputSpectrum[bin], -60.0f + 60.0f * (1.0f - std::exp (-1024.0f / 48.0f / 10.0f)), 0.2f);
    EXPECT_NEAR (a.inputSpectrum[bin], -7.1f, 0.2f);
}

TEST (SpectrumAnalyser, LevelsFallAtTheSpeedsRatePerSecondOfAudio)
{
    struct Case
    {
        int speed;
        float dbPerSecond;
    } cases[] = { { 0, 70.0f }, { 1, 28.0f }, { 2, 12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.speed);
        SpectrumAnalyser a;
        a.speed = c.speed;
        Sine s { binHz, 1.0f };
        feed (a, s, 40, 1024);

        // A whole window of silence first, so that every later hop measures nothing and only the fall counts.
        Sine silence { binHz, 0.0f };
        feed (a, silence, 8, 1024);
        const float start = a.inputSpectrum[bin];

        // Display frames of 60 Hz bring 800 samples, so an analysis happens every second frame,
        // 1600 samples apart rather than one hop: one second of audio still falls by the rate.
        feed (a, silence, 60, 800);
        EXPECT_NEAR (start - a.inputSpectrum[bin], c.dbPerSecond, 0.02f * c.dbPerSecond);
    }
}

TEST (SpectrumAnalyser, SilentFramesSinkBelowTheFloor)
{
    SpectrumAnalyser a;
    a.prepare (rate);
    for (int i = 0; i < 4; ++i)
        a.push ({}, {}, rate);
    EXPECT_FLOAT_EQ (a.inputSpectrum[10], -123.0f);
    EXPECT_FLOAT_EQ (a.outputSpectrum[10], -123.0f);
    EXPECT_FALSE (a.hasSignal);
}

TEST (SpectrumAnalyser, LevelAtAveragesATwelfthOfAnOctaveOrInterpolatesWhereBinsAreFew)
{
    SpectrumAnalyser a;
    a.prepare (rate);
    auto& s = a.inputSpectrum;

    // 10 kHz: bins 1658 to 1757 averaged in power; their neighbours must not count.
    std::fill (s.begin(), s.end(), -120.0f);
    std::fill (s.begin() + 1658, s.begin() + 1758, -20.0f);
    s[1657] = s[1758] = 40.0f;
    EXPECT_NEAR (a.levelAt (s, 10000.0f), -20.0f, 0.01f);

    // Half the band 10 dB lower: the mean of the powers, not of the decibels.
    std::fill (s.begin() + 1708, s.begin() + 1758, -30.0f);
    EXPECT_NEAR (a.levelAt (s, 10000.0f), 10.0f * std::log10 ((0.01f + 0.001f) / 2.0f), 0.01f);

    // 20 Hz lies at bin 3.41 with only bins 3 and 4 in its band: straight interpolation.
    s[3] = -60.0f;
    s[4] = -40.0f;
    EXPECT_NEAR (a.levelAt (s, 20.0f), -60.0f + 20.0f * (20.0f * 8192.0f / 48000.0f - 3.0f), 0.01f);
}

TEST (SpectrumAnalyser, ReadsSilenceUntilPreparedAndAfterAResolutionChange)
{
    SpectrumAnalyser a;
    EXPECT_FLOAT_EQ (a.levelAt (a.inputSpectrum, 1000.0f), -120.0f);

    Sine s { binHz, 1.0f };
    feed (a, s, 40, 1024);
    ASSERT_GT (a.levelAt (a.inputSpectrum, (float) binHz), -20.0f);

    // What the menu does on a new resolution: the next push prepares at the new size.
    a.resolution = 0;
    a.sampleRate = 0.0;
    EXPECT_FLOAT_EQ (a.levelAt (a.inputSpectrum, (float) binHz), -120.0f);
    EXPECT_FLOAT_EQ (a.levelAt (a.outputSpectrum, 20.0f), -120.0f);

    a.push ({}, {}, rate);
    EXPECT_EQ (a.fftSize, 2048);
    EXPECT_FLOAT_EQ (a.levelAt (a.inputSpectrum, (float) binHz), -120.0f);
    feed (a, s, 20, 1024);
    EXPECT_GT (a.levelAt (a.inputSpectrum, (float) binHz), -20.0f);
}

TEST (SpectrumAnalyser, ResetClearsSpectraAndANewRatePreparesAgain)
{
    SpectrumAnalyser a;
    Sine s { binHz, 1.0f };
    feed (a, s, 40, 1024);
    a.reset();
    EXPECT_FALSE (a.hasSignal);
    EXPECT_FLOAT_EQ (a.inputSpectrum[bin], -120.0f);

    a.push ({}, {}, 96000.0);
    EXPECT_EQ (a.fftSize, 16384);
    EXPECT_EQ (a.sampleRate, 96000.0);
}

} // namespace
} // namespace quorvel::ui
