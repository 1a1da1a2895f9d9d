#pragma once

#include "engine/dsp/EqBandDesign.h"
#include "ui/graph/GraphGeometry.h"

#include <array>
#include <vector>

namespace quorvel::ui
{

/** The five bands' designed sections at 48 kHz, the rate the graph draws at, redesigned only when a
    band's values change, so a curve costs one cascade evaluation per band and column. */
class BandResponse
{
public:
    static constexpr double sampleRate = 48000.0;

    /** Stores a band's values and whether it counts towards the total; redesigns when they changed. */
    void setBand (int index, const EqBandSettings& band, bool inTotal) noexcept;

    /** One band's response in dB at a point of responsePoint (sampleRate, hz). */
    float bandDb (int index, const ResponsePoint& p) const noexcept;

    /** The sum over the bands that count towards the total. */
    float totalDb (const ResponsePoint& p) const noexcept;

private:
    struct Designed
    {
        EqBandSettings band;
        BiquadSection sections[8];
        int count = -1;
        bool inTotal = false;
    };
    std::array<Designed, 5> bands;
};

/** The frequencies of a plot's pixel columns x = plot.x + i, i = 0..round(plot width), with their
    response points; rebuilt only when the axis or the width changed. */
class ColumnFrequencies
{
public:
    void update (const GraphGeometry& geometry);

    std::vector<float> hz;
    std::vector<ResponsePoint> points;

private:
    float width = -1.0f, loHz = 0.0f, hiHz = 0.0f;
};

} // namespace quorvel::ui
