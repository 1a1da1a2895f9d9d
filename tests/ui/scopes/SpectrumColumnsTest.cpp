/*
 * Holds the column reader to bit-exact agreement with SpectrumAnalyser::levelAt: each level it
 * returns for a whole row is compared with the one the analyser gives for that frequency alone.
 * The read calls take a logarithmic view and a column count, the readAt calls a ready list of
 * frequencies. Spectra come from generators with fixed seeds, so a failure repeats. One test
 * passes the same SpectrumColumns through several reads, so that a result kept from an earlier
 * spectrum or view would show up as a mismatch.
 */
#include "ui/scopes/SpectrumColumns.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::ui
{
namespace
{
/** A spectrum with ragged levels from -130 to 0 dB, so that averages and interpolations both matter. */
void fillRagged (std::vector<float>& spectrum, int seed)
{
    // A fixed seed gives the same levels on each run, and another seed gives another spectrum of
    // the same size.
    juce::Random random (seed);
    for (auto& level : spectrum)
        level = -130.0f + 130.0f * random.nextFloat();
}

TEST (SpectrumColumns, EveryColumnReadsExactlyWhatLevelAtReads)
{
    struct Case
    {
        const char* name;
        double rate;
        int resolution;
        float loHz, hiHz, width;
    } cases[] = {
        { "full view at 48 kHz, High", 48000.0, 2, 20.0f, 20000.0f, 948.0f },
        { "full view at 44.1 kHz, Low", 44100.0, 0, 20.0f, 20000.0f, 948.0f },
        { "zoomed at 96 kHz, Medium", 96000.0, 1, 141.4f, 4472.0f, 474.0f },
        { "narrow scope at 192 kHz", 192000.0, 2, 20.0f, 20000.0f, 37.0f },
        { "one column", 48000.0, 2, 1000.0f, 2000.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyser analyser;
        analyser.resolution = c.resolution;
        analyser.prepare (c.rate);
        fillRagged (analyser.inputSpectrum, 3);

        SpectrumColumns columns;
        std::vector<float> levels;
        // Both edges of the view are read, so n steps give n + 1 levels: a width of 948 gives 949,
        // and the width of 1 gives two, at 1000 and 2000 Hz.
        const int n = juce::roundToInt (c.width);
        columns.read (analyser, analyser.inputSpectrum, c.loHz, c.hiHz, c.width, n, levels);
        ASSERT_EQ (levels.size(), (size_t) n + 1);
        for (int i = 0; i <= n; ++i)
        {
            // Columns are evenly spaced in octaves: halfway across 20 to 20000 Hz lies 632.5 Hz,
            // not 10010. The comparison below has no tolerance, so this must stay in float and in
            // this form; another rounding could move the interpolated level.
            const float f = c.loHz * std::pow (c.hiHz / c.loHz, (float) i / c.width);
            ASSERT_EQ (levels[(size_t) i], analyser.levelAt (analyser.inputSpectrum, f)) << "column " << i;
        }
    }
}

TEST (SpectrumColumns, ANewSpectrumOrViewIsReadAfreshAndAnUnpreparedAnalyserReadsSilence)
{
    SpectrumAnalyser analyser;
    SpectrumColumns columns;
    std::vector<float> levels;
    // prepare has not run yet, and the read must still fill all 101 columns, with -120 dB.
    columns.read (analyser, analyser.inputSpectrum, 20.0f, 20000.0f, 100.0f, 100, levels);
    ASSERT_EQ (levels.size(), 101u);
    for (const float level : levels)
        EXPECT_EQ (level, -120.0f);

    analyser.prepare (48000.0);
    // Uses the one SpectrumColumns and the one levels vector for all its reads, so whatever they
    // hold from the read before has to be replaced or still be right.
    const auto expectRead = [&] (float lo, float hi)
    {
        columns.read (analyser, analyser.inputSpectrum, lo, hi, 100.0f, 100, levels);
        for (int i = 0; i <= 100; ++i)
            ASSERT_EQ (levels[(size_t) i], analyser.levelAt (analyser.inputSpectrum, lo * std::pow (hi / lo, (float) i / 100.0f)));
    };
    fillRagged (analyser.inputSpectrum, 1);
    expectRead (20.0f, 20000.0f);
    // The same spectrum again, then a changed one, then another view of it.
    expectRead (20.0f, 20000.0f);
    // The refill changes the values in place: the vector stays the same object with the same size,
    // so neither its address nor its length tells that the spectrum is new.
    fillRagged (analyser.inputSpectrum, 2);
    expectRead (20.0f, 20000.0f);
    expectRead (200.0f, 2000.0f);
}

std::vector<float> logColumns (int n)
{
    // Runs from 20 to 20000 Hz with both ends included, so n must be at least 2 for the division
    // by n - 1. Five columns give about 20, 112, 632, 3557 and 20000 Hz.
    std::vector<float> hz;
    for (int i = 0; i < n; ++i)
        hz.push_back (20.0f * std::pow (1000.0f, (float) i / (float) (n - 1)));
    return hz;
}

TEST (SpectrumColumns, ColumnsAtAnyFrequenciesReadExactlyWhatLevelAtReadsAtEachResolution)
{
    for (const int resolution : { 0, 1, 2 })
    {
        SCOPED_TRACE (resolution);
        SpectrumAnalyser analyser;
        analyser.resolution = resolution;
        analyser.prepare (48000.0);
        // Seeded afresh for each resolution. Bins 0, 97, 194 and so on get -120 dB while the
        // others lie between -100 and 0, which puts steep drops between neighbouring bins.
        juce::Random random (7);
        // Levels from silence to full scale, with bins far below the rest, as after a hit.
        for (size_t k = 0; k < analyser.inputSpectrum.size(); ++k)
            analyser.inputSpectrum[k] = k % 97 == 0 ? -120.0f : -100.0f * random.nextFloat();

        const auto hz = logColumns (949);
        std::vector<float> levels;
        SpectrumColumns columns;
        columns.readAt (analyser, analyser.inputSpectrum, hz, levels);
        ASSERT_EQ (levels.size(), hz.size());
        for (size_t i = 0; i < hz.size(); ++i)
            ASSERT_EQ (levels[i], analyser.levelAt (analyser.inputSpectrum, hz[i])) << hz[i] << " Hz";
    }
}

TEST (SpectrumColumns, ColumnsAtAnyFrequenciesReadSilenceFromAnUnpreparedAnalyser)
{
    const SpectrumAnalyser analyser;
    std::vector<float> levels;
    SpectrumColumns columns;
    columns.readAt (analyser, analyser.inputSpectrum, logColumns (5), levels);
    EXPECT_EQ (levels, std::vector<float> (5, -120.0f));
}

} // namespace
} // namespace quorvel::ui
