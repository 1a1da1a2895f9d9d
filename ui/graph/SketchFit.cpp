/*
 * Turns a hand-drawn curve into at most five EQ bands whose summed response follows it. The points
 * are resampled to a fixed logarithmic grid and smoothed, then fitBands places cuts at very deep
 * ends and adds bells or shelves one at a time where the remaining error is largest. Each
 * candidate is refined alone, the best one is kept, and the whole set is refined again. FitBand
 * carries its own response on the grid, so the error is a plain sum; whoever changes a band's
 * values must call computeBandResponse before the error is measured. The stop callback is polled
 * throughout, and a stopped fit returns no bands.
 */
#include "ui/graph/SketchFit.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr double fitRate = 48000.0;
constexpr int last = sketchGridSize - 1;
// A target at or below this level means "at least this deep": a response that goes lower still
// does not count as an error.
constexpr float deepDb = -15.0f;
constexpr double goodEnough = 0.0625; // a residual of 0.25 dB rms

struct Grid
{
    std::array<float, sketchGridSize> hz {}, logHz {};
    std::array<ResponsePoint, sketchGridSize> points {};
};

// The grid's e^-jw terms are the same for every band of every fit.
const Grid& grid()
{
    // Built on first use; C++ makes the initialisation of a local static thread-safe, which
    // matters because fits run on the fitter thread and on the caller's thread.
    static const Grid g = []
    {
        Grid made;
        for (int j = 0; j < sketchGridSize; ++j)
        {
            // Spaces the grid evenly in octaves from 20 Hz to 20 kHz; halfway along it lies about
            // 632 Hz, not 10 kHz.
            made.hz[(size_t) j] = (float) (20.0 * std::pow (1000.0, (double) j / (double) last));
            made.logHz[(size_t) j] = std::log2 (made.hz[(size_t) j]);
            made.points[(size_t) j] = responsePoint (fitRate, made.hz[(size_t) j]);
        }
        return made;
    }();
    return g;
}

bool stopped (const FitStop& stop) { return stop && stop(); }

bool isCut (int type) { return type == (int) EqPointType::lowCut || type == (int) EqPointType::highCut; }

FitBand makeBand (int type, float logFreq, float gainDb, float logQ, int slope)
{
    FitBand b;
    b.type = type;
    b.logFreq = logFreq;
    b.gainDb = gainDb;
    b.logQ = logQ;
    b.slope = slope;
    computeBandResponse (b);
    return b;
}

bool hasType (const std::vector<FitBand>& bands, int type)
{
    return std::any_of (bands.begin(), bands.end(), [type] (const FitBand& b) { return b.type == type; });
}

/** The set with candidate appended and refined alone, and its error. */
struct Trial
{
    std::vector<FitBand> bands;
    double error = 0.0;
};

// Works on a copy of the set and replaces best only when the error is lower. False means stopped,
// not that the candidate was poor.
bool tryCandidate (const SketchCurve& target, const std::vector<FitBand>& set, const FitBand& candidate,
                   const FitStop& stop, Trial& best, bool& haveBest)
{
    Trial t { set, 0.0 };
    t.bands.push_back (candidate);
    if (! refineBands (target, t.bands, { (int) t.bands.size() - 1 }, stop))
        return false;
    t.error = sketchError (target, t.bands);
    if (! haveBest || t.error < best.error)
    {
        best = std::move (t);
        haveBest = true;
    }
    return true;
}

SketchCurve residual (const SketchCurve& target, const std::vector<FitBand>& bands)
{
    SketchCurve r {};
    for (size_t j = 0; j < r.size(); ++j)
    {
        float sum = 0.0f;
        for (const auto& b : bands)
            sum += b.response[j];
        r[j] = target[j] - sum;
        // With a target of -20 dB, a sum of -30 dB leaves 0 instead of +10, so no band is added to
        // fill the cut back in. A sum of -10 dB still leaves -10.
        if (target[j] <= deepDb)
            r[j] = std::min (0.0f, r[j]);
    }
    return r;
}
} // namespace

float sketchGridHz (int j) noexcept
{
    return grid().hz[(size_t) std::clamp (j, 0, last)];
}

std::vector<EqBandSettings> fitSketch (const std::vector<SketchPoint>& points, const FitStop& stop)
{
    // Fewer than three points give no bands at all.
    if (points.size() < 3)
        return {};
    return fitBands (resampleSketch (points), stop);
}

SketchCurve resampleSketch (std::vector<SketchPoint> points)
{
    SketchCurve raw {};
    if (points.empty())
        return raw;

    // Ties in frequency are ordered by level, so the result does not depend on the order in which
    // the points were drawn.
    std::sort (points.begin(), points.end(), [] (const SketchPoint& a, const SketchPoint& b)
               { return a.hz < b.hz || (a.hz == b.hz && a.db < b.db); });
    std::vector<float> keys (points.size());
    for (size_t i = 0; i < points.size(); ++i)
        keys[i] = std::log2 (points[i].hz / 20.0f);

    size_t k = 0;
    for (int j = 0; j < sketchGridSize; ++j)
    {
        const float u = std::log2 (grid().hz[(size_t) j] / 20.0f);
        float& v = raw[(size_t) j];
        // Outside the drawn range the curve holds the level of the nearest end point.
        if (u <= keys.front())
            v = points.front().db;
        else if (u >= keys.back())
            v = points.back().db;
        else
        {
            // u rises with j, so k only ever moves forward. Afterwards keys[k] < u <= keys[k + 1],
            // and k + 1 is a valid index because u lies below the last key. Interpolation is
            // linear in octaves: between 100 Hz at 0 dB and 400 Hz at 6 dB, 200 Hz gets 3 dB.
            while (k + 1 < keys.size() && keys[k + 1] < u)
                ++k;
            const float span = keys[k + 1] - keys[k];
            v = span > 0.0f ? points[k].db + (points[k + 1].db - points[k].db) * (u - keys[k]) / span : points[k].db;
        }
    }

    SketchCurve smooth {};
    for (int j = 0; j < sketchGridSize; ++j)
    {
        float sum = 0.0f;
        int n = 0;
        // Averages five neighbours, and fewer at the ends: j = 0 uses entries 0 to 2 and divides
        // by 3.
        for (int i = std::max (0, j - 2); i <= std::min (last, j + 2); ++i, ++n)
            sum += raw[(size_t) i];
        smooth[(size_t) j] = sum / (float) n;
    }
    return smooth;
}

// The limits are written back into the band, so its values and its response agree. In refineBands
// a step beyond a limit is simply pulled back, brings no gain and is undone.
void computeBandResponse (FitBand& band)
{
    static const float lowestLog = std::log2 (20.0f), highestLog = std::log2 (20000.0f);
    static const float bellLo = std::log2 (0.2f), bellHi = std::log2 (8.0f);
    static const float shelfLo = std::log2 (0.5f), shelfHi = std::log2 (1.4f);

    band.logFreq = std::clamp (band.logFreq, lowestLog, highestLog);
    band.gainDb = std::clamp (band.gainDb, -18.0f, 18.0f);
    if (isCut (band.type))
        band.logQ = 0.0f;
    else if (band.type == (int) EqPointType::bell)
        band.logQ = std::clamp (band.logQ, bellLo, bellHi);
    else
        band.logQ = std::clamp (band.logQ, shelfLo, shelfHi);

    // One design per evaluation; the grid's points are shared.
    const EqBandSettings settings { band.type, std::exp2 (band.logFreq), band.gainDb, std::exp2 (band.logQ), band.slope };
    BiquadSection sections[8];
    const int count = designEqBand (settings, fitRate, sections);
    const auto& g = grid();
    for (size_t j = 0; j < band.response.size(); ++j)
        band.response[j] = cascadeResponseDb (sections, count, g.points[j]);
}

// The mean square difference in dB, measured from the stored responses.
double sketchError (const SketchCurve& target, const std::vector<FitBand>& bands)
{
    double sum = 0.0;
    for (size_t j = 0; j < target.size(); ++j)
    {
        float total = 0.0f;
        for (const auto& b : bands)
            total += b.response[j];
        double r = (double) target[j] - (double) total;
        if (target[j] <= deepDb && r > 0.0)
            r = 0.0;
        sum += r * r;
    }
    return sum / (double) target.size();
}

// Tries a step up and a step down for one value at a time and keeps what lowers the error. Only
// the listed bands move, but the error covers the whole set. On a stop the bands are left partly
// refined, and the callers discard them.
bool refineBands (const SketchCurve& target, std::vector<FitBand>& bands, const std::vector<int>& indices, const FitStop& stop)
{
    double err = sketchError (target, bands);
    float steps[3] = { 0.5f, 2.0f, 0.5f }; // octaves, dB, log2 Q

    // The steps halve after a pass without improvement. The frequency step runs from 0.5 octaves
    // through six sizes to about 0.016 before the loop ends; the pass limit bounds a search that
    // keeps improving slightly.
    for (int pass = 0; pass < 80 && steps[0] > 0.01f; ++pass)
    {
        if (stopped (stop))
            return false;

        bool improved = false;
        for (const int i : indices)
        {
            auto& band = bands[(size_t) i];
            const bool cut = isCut (band.type);
            float* params[3] = { &band.logFreq, &band.gainDb, &band.logQ };
            // For a cut only the frequency is searched: its Q is fixed at 1 and its slope is
            // chosen in fitDeepEnds.
            for (int p = 0; p < (cut ? 1 : 3); ++p)
            {
                for (const float direction : { 1.0f, -1.0f })
                {
                    // The copy includes the response, so undoing a step needs no new design. The
                    // pointers in params stay valid because band is assigned in place.
                    const FitBand kept = band;
                    *params[p] += direction * steps[p];
                    computeBandResponse (band);
                    const double e = sketchError (target, bands);
                    // The small margin keeps rounding noise from counting as progress.
                    if (e < err - 1.0e-6)
                    {
                        err = e;
                        improved = true;
                    }
                    else
                    {
                        band = kept;
                    }
                }
            }
        }
        if (! improved)
            for (auto& s : steps)
                s *= 0.5f;
    }
    return true;
}

namespace
{
/** Gives each deep end a cut, with whichever of the nine slopes follows it best; false when stopped. */
bool fitDeepEnds (const SketchCurve& target, std::vector<FitBand>& set, const FitStop& stop)
{
    const auto& g = grid();
    for (const int end : { 0, last })
    {
        if (target[(size_t) end] > deepDb)
            continue;
        const int inwards = end == 0 ? 1 : -1;
        int d = end;
        // Walks from the deep end to where the curve comes back up to -3 dB, the starting corner
        // for the cut. A curve that never does stops the walk at the opposite end.
        while (d != last - end && target[(size_t) d] < -3.0f)
            d += inwards;

        const int type = end == 0 ? (int) EqPointType::lowCut : (int) EqPointType::highCut;
        Trial best;
        bool haveBest = false;
        for (int s = 0; s <= 8; ++s)
            if (! tryCandidate (target, set, makeBand (type, g.logHz[(size_t) d], 0.0f, 0.0f, s), stop, best, haveBest))
                return false;
        // The first trial always fills best, so it cannot be empty here. The high end is then
        // fitted with the low cut already in the set.
        set = std::move (best.bands);
    }
    return true;
}

/** The bands that may take up the largest residual r: a bell over its peak, and a shelf at each end
    that has no cut. */
std::vector<FitBand> candidatesFor (const SketchCurve& r, const std::vector<FitBand>& set)
{
    const auto& g = grid();
    int p = 0;
    for (int j = 1; j < sketchGridSize; ++j)
        if (std::abs (r[(size_t) j]) > std::abs (r[(size_t) p]))
            p = j;
    const auto magnitude = [&r] (int j) { return std::abs (r[(size_t) j]); };
    int lo = p, hi = p;
    while (lo > 0 && magnitude (lo) > magnitude (p) / 2.0f)
        --lo;
    while (hi < last && magnitude (hi) > magnitude (p) / 2.0f)
        ++hi;
    // Converts grid steps to octaves; the grid spans log2 (1000), about 10 octaves. The bell's Q
    // is 1.4 over this width, so one octave gives 1.4, and the floor of 0.2 octaves gives 7,
    // within the bell's limit of 8.
    const float width = (float) (hi - lo) * std::log2 (1000.0f) / (float) last;

    std::vector<FitBand> candidates;
    candidates.push_back (makeBand ((int) EqPointType::bell, g.logHz[(size_t) p], r[(size_t) p],
                                    std::log2 (1.4f / std::max (width, 0.2f)), 1));
    if (! hasType (set, (int) EqPointType::lowCut))
    {
        // The shelf's corner starts where the residual has fallen to half its value at the end,
        // and its gain is the residual at that end.
        int v = 0;
        while (v < last && magnitude (v) > magnitude (0) / 2.0f)
            ++v;
        candidates.push_back (makeBand ((int) EqPointType::lowShelf, g.logHz[(size_t) v], r[0], 0.0f, 1));
    }
    if (! hasType (set, (int) EqPointType::highCut))
    {
        int v = last;
        while (v > 0 && magnitude (v) > magnitude (last) / 2.0f)
            --v;
        candidates.push_back (makeBand ((int) EqPointType::highShelf, g.logHz[(size_t) v], r[(size_t) last], 0.0f, 1));
    }
    return candidates;
}

/** The fitted bands as settings, without the ones too weak to hear. */
std::vector<EqBandSettings> audibleSettings (const std::vector<FitBand>& set)
{
    std::vector<EqBandSettings> out;
    for (const auto& b : set)
    {
        // Cuts are kept regardless of gain, since their effect does not come from it.
        if (isCut (b.type) || std::abs (b.gainDb) >= 0.3f)
            out.push_back ({ b.type, std::exp2 (b.logFreq), b.gainDb, std::exp2 (b.logQ), b.slope });
    }
    return out;
}
} // namespace

std::vector<EqBandSettings> fitBands (const SketchCurve& target, const FitStop& stop)
{
    std::vector<FitBand> set;
    if (! fitDeepEnds (target, set, stop))
        return {};

    double err = sketchError (target, set);
    while (set.size() < 5 && err > goodEnough)
    {
        Trial best;
        bool haveBest = false;
        for (const auto& c : candidatesFor (residual (target, set), set))
            if (! tryCandidate (target, set, c, stop, best, haveBest))
                return {};
        // A further band has to lower the error by at least 3%: from 1.0, a result of 0.98 ends
        // the fit and 0.96 is accepted.
        if (! haveBest || ! (best.error < err) || best.error > 0.97 * err)
            break;

        set = std::move (best.bands);
        std::vector<int> all (set.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = (int) i;
        // Earlier bands were placed before the new one existed, so all of them are adjusted
        // together before the next residual is taken.
        if (! refineBands (target, set, all, stop))
            return {};
        err = sketchError (target, set);
    }
    return audibleSettings (set);
}

} // namespace quorvel::ui
