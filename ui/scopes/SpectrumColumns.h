#pragma once

#include "ui/scopes/SpectrumAnalyser.h"

#include <vector>

namespace quorvel::ui
{

/** Reads a spectrum at every pixel column of a view at once, with exactly levelAt's result: the
    columns' frequencies and bins are found once per view, the bins' powers once per spectrum, so a
    frame costs one short sum per column. Message thread only. */
class SpectrumColumns
{
public:
    /** levels[i] = analyser.levelAt (spectrum, loHz * (hiHz / loHz)^(i / width)) for i = 0 ... n. */
    void read (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, float loHz, float hiHz, float width,
               int n, std::vector<float>& levels);

private:
    struct Column
    {
        int lo = 0, hi = 0, m = 0;
        float frac = 0.0f;
        bool averaged = false;
    };

    struct Key
    {
        float loHz = 0.0f, hiHz = 0.0f, width = 0.0f;
        int n = -1, fftSize = 0, bins = 0;
        double sampleRate = 0.0;
        bool operator== (const Key& o) const noexcept;
    };

    void layOut (const Key& key);

    Key key;
    std::vector<Column> columns;
    std::vector<float> power;
    /** The spectrum last read and its levels, returned again while neither changes. */
    std::vector<float> lastSpectrum, lastLevels;
};

} // namespace quorvel::ui
