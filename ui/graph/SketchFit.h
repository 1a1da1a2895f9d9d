#pragma once

#include "engine/dsp/EqBandDesign.h"

#include <array>
#include <functional>
#include <vector>

namespace quorvel::ui
{

/** One point of a drawn stroke. */
struct SketchPoint
{
    float hz = 1000.0f;
    float db = 0.0f;
};

/** The fit's grid: 96 frequencies from 20 Hz to 20 kHz, logarithmically spaced. */
constexpr int sketchGridSize = 96;
using SketchCurve = std::array<float, sketchGridSize>;

/** g_j = 20 x 1000^(j / 95) Hz. */
float sketchGridHz (int j) noexcept;

/** A band under fitting, with its dB response on the grid. */
struct FitBand
{
    int type = 2;
    float logFreq = 0.0f;
    float gainDb = 0.0f;
    float logQ = 0.0f;
    int slope = 1;
    SketchCurve response {};
};

/** Asked between refinement passes; true abandons the fit. */
using FitStop = std::function<bool()>;

/** Up to five bands following the stroke; none for fewer than three points, or when stopped. Pure, any thread. */
std::vector<EqBandSettings> fitSketch (const std::vector<SketchPoint>& points, const FitStop& stop = {});

/** The stroke on the grid: interpolated over log frequency, held beyond its ends, smoothed over five points. */
SketchCurve resampleSketch (std::vector<SketchPoint> points);

/** Clamps the band's values into the fit's ranges, then evaluates it at 48 kHz on the grid. */
void computeBandResponse (FitBand& band);

/** The mean squared residual; below -15 dB a target may be undershot for free. */
double sketchError (const SketchCurve& target, const std::vector<FitBand>& bands);

/** Coordinate descent on the listed bands (frequency, and gain and Q of non-cut bands) with halving steps.
    Returns false when stopped. */
bool refineBands (const SketchCurve& target, std::vector<FitBand>& bands, const std::vector<int>& indices,
                  const FitStop& stop = {});

/** Cuts for deep ends, then Bells and shelves where the residual is largest, at most five bands. */
std::vector<EqBandSettings> fitBands (const SketchCurve& target, const FitStop& stop = {});

} // namespace quorvel::ui
