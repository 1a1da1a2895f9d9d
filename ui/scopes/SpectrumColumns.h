#pragma once

#include "ui/scopes/SpectrumAnalyser.h"

#include <vector>

namespace quorvel::ui
{

/** Reads a spectrum at every pixel column of a view at once, with exactly levelAt's result: the
    columns' bins are found once per view, the bins' powers once per spectrum, so a frame costs one
    short sum per column. One reader per spectrum shown; message thread only. */
class SpectrumColumns
{
public:
    /** levels[i] = analyser.levelAt (spectrum, loHz * (hiHz / loHz)^(i / width)) for i = 0 ... n. */
    void read (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, float loHz, float hiHz, float width,
               int n, std::vector<float>& levels);

    /** levels[i] = analyser.levelAt (spectrum, hz[i]) for every column's frequency. */
    void readAt (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, const std::vector<float>& hz,
                 std::vector<float>& levels);

private:
    struct View
    {
        float loHz = 0.0f, hiHz = 0.0f, width = 0.0f;
        int n = -1;
        bool operator== (const View& o) const noexcept;
    };

    struct Bins
    {
        int fftSize = 0, count = 0;
        double sampleRate = 0.0;
        bool operator== (const Bins& o) const noexcept;
    };

    View view;
    std::vector<float> viewHz;

    Bins bins;
    std::vector<float> laidOutHz;
    std::vector<SpectrumAnalyser::Reading> columns;
    std::vector<float> power;
    /** The spectrum last read and its levels, returned again while neither changes. */
    std::vector<float> lastSpectrum, lastLevels;
};

} // namespace quorvel::ui
