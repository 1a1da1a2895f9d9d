#include "Bench.h"

#include "ui/graph/SketchFit.h"

#include <cmath>
#include <vector>

namespace
{
using quorvel::ui::SketchPoint;

/** A stroke as the graph hands it over: one point per column of a 949 px plot, 20 Hz to 20 kHz. */
std::vector<SketchPoint> strokeOf (float (*level) (float octaves))
{
    std::vector<SketchPoint> points;
    for (int c = 0; c <= 948; ++c)
    {
        const float octaves = std::log2 (1000.0f) * (float) c / 948.0f;
        points.push_back ({ 20.0f * std::exp2 (octaves), std::clamp (level (octaves), -18.0f, 18.0f) });
    }
    return points;
}

// Peaks and dips of uneven height and width all the way across: every round finds a new residual.
float jagged (float octaves)
{
    return 11.0f * std::sin (2.1f * octaves) + 6.0f * std::sin (5.3f * octaves + 1.0f) + 3.0f * std::sin (13.0f * octaves);
}

// The same between two deep ends, so both cuts try all nine slopes first.
float jaggedDeepEnds (float octaves)
{
    const float hz = 20.0f * std::exp2 (octaves);
    return hz < 60.0f || hz > 12000.0f ? -18.0f : jagged (octaves);
}

// From the floor at the left, a presence bump and a gentle top.
float typical (float octaves)
{
    const float hz = 20.0f * std::exp2 (octaves);
    const float lowEnd = hz < 40.0f ? -18.0f : (hz < 160.0f ? -18.0f + 18.0f * std::log2 (hz / 40.0f) / 2.0f : 0.0f);
    const float bump = 5.0f * std::exp (-std::pow (std::log2 (hz / 3000.0f) / 0.6f, 2.0f));
    return lowEnd + bump + (hz > 8000.0f ? 2.0f : 0.0f);
}
} // namespace

QUORVEL_BENCHMARK ("Sketch fit: one fit of a drawn stroke, as the fitter thread and the release run it")
{
    const struct
    {
        const char* name;
        std::vector<SketchPoint> points;
    } cases[] = { { "worst case, a jagged stroke across the whole width", strokeOf (jagged) },
                  { "jagged between deep ends", strokeOf (jaggedDeepEnds) },
                  { "typical, a low cut, a bump and a top lift", strokeOf (typical) } };
    for (const auto& c : cases)
    {
        const auto bands = quorvel::ui::fitSketch (c.points);
        reporter.duration (std::string (c.name) + " (" + std::to_string (bands.size()) + " bands)",
                           bench::medianSeconds (15, [&] { quorvel::ui::fitSketch (c.points); }));
    }
}
