#pragma once

#include "ui/scopes/SpectrumAnalyser.h"

#include <vector>

namespace quorvel::ui
{

/** The analyser's levelAt for every pixel column at once: the 1/12-octave power averages come from
    running sums of power over the bins, so a column costs two look-ups instead of a sum over its bins,
    and the bins' powers are made once per spectrum instead of once per column that covers them. */
class ColumnLevels
{
public:
    /** levels[i] = analyser.levelAt (spectrum, hz[i]), to within the rounding of the sums. */
    void compute (const SpectrumAnalyser& analyser, const std::vector<float>& spectrum, const std::vector<float>& hz,
                  std::vector<float>& levels);

private:
    std::vector<double> runningPower;
};

} // namespace quorvel::ui
