#include "ui/scopes/LevelAnalysis.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
constexpr double silenceAfterMs = 150.0;
constexpr double releaseSeconds = 0.006;
constexpr double scrollLagColumns = 40.0;
constexpr double scrollJumpColumns = 250.0;

LevelColumn maxOf (const LevelColumn& a, const LevelColumn& b) noexcept
{
    return { juce::jmax (a.in, b.in), juce::jmax (a.out, b.out), juce::jmax (a.delta, b.delta) };
}

LevelColumn lerp (const LevelColumn& a, const LevelColumn& b, float t) noexcept
{
    return { a.in + (b.in - a.in) * t, a.out + (b.out - a.out) * t, a.delta + (b.delta - a.delta) * t };
}
/** The bin of the bar window that a transport phase falls in, the window repeating windowsPerPhase
    times per phase. */
int binForPhase (float phase, double windowsPerPhase) noexcept
{
    const double s = (double) phase * windowsPerPhase;
    return juce::jlimit (0, StaticBins::size - 1, (int) ((s - std::floor (s)) * StaticBins::size));
}
} // namespace

void LevelHistory::appendCurrent() noexcept
{
    columns[(size_t) (count % capacity)] = current;
    ++count;
    current = {};
}

void LevelHistory::addPeaks (const LevelColumn& peaks, double samplesPerColumn) noexcept
{
    current = maxOf (current, peaks);
    sampleCount += 1.0;
    if (sampleCount >= samplesPerColumn)
    {
        appendCurrent();
        sampleCount -= samplesPerColumn;
    }
}

void StaticBins::clear() noexcept
{
    std::fill (bins.begin(), bins.end(), LevelColumn {});
    lastBin = -1;
}

void StaticBins::enter (int b, const LevelColumn& peaks) noexcept
{
    if (b != lastBin)
    {
        const int k = ((b - lastBin) % size + size) % size;
        // A short step forward clears what the phase passed over; a first bin, a step back or a
        // jump (a transport move) clears only the bin entered.
        if (lastBin >= 0 && k >= 1 && k <= 1023)
            for (int j = 1; j <= k; ++j)
                bins[(size_t) ((lastBin + j) % size)] = {};
        else
            bins[(size_t) b] = {};
        lastBin = b;
    }
    bins[(size_t) b] = maxOf (bins[(size_t) b], peaks);
}

LevelAnalysis::LevelAnalysis()
{
    reset (0.0);
}

void LevelAnalysis::reset (double nowMs)
{
    history.columnsPerSecond = 1000.0;
    history.columns.assign ((size_t) LevelHistory::capacity, LevelColumn {});
    history.count = 0;
    history.current = {};
    history.sampleCount = 0.0;
    staticBins.clear();
    envIn = envOut = envDelta = 0.0f;
    releaseCoef = 0.0f;
    scrollPos = 0.0;
    inputDelay.clear();
    phaseDelay.clear();
    delayPos = 0;
    // Silence is counted from the reset, not from whenever samples last came.
    lastPushMs = nowMs;
    filledColumns = 0;
    filledUntilMs = nowMs;
}

void LevelAnalysis::appendSilence (double nowMs)
{
    const auto d = (juce::int64) juce::jmin ((double) LevelHistory::capacity, std::round (nowMs - lastPushMs));
    if (d <= 0)
        return;

    // The first column closes the one being filled; the silent rest may be taken back.
    for (juce::int64 i = 0; i < d; ++i)
        history.appendCurrent();
    filledColumns += d - 1;
    filledUntilMs = nowMs;
    lastPushMs = nowMs;
}

void LevelAnalysis::retractSilence (double coveredFromMs)
{
    // Samples that arrive late, in host blocks longer than the silence wait, stand for time that
    // silence was already filled in for: take that silence back so the history keeps real time.
    const double msPerColumn = 1000.0 / history.columnsPerSecond;
    const auto overlap = (juce::int64) std::ceil ((filledUntilMs - coveredFromMs) / msPerColumn);
    history.count -= juce::jlimit ((juce::int64) 0, juce::jmin (filledColumns, history.count), overlap);
    filledColumns = 0;
}

void LevelAnalysis::push (const std::vector<float>& input, const std::vector<float>& output,
                          const std::vector<float>& phase, double fs, int latency, double bars, double nowMs)
{
    if (! (fs > 0.0) || ! (bars > 0.0))
        return;

    if (history.columns.empty())
        reset (nowMs);
    if (releaseCoef == 0.0f)
        releaseCoef = (float) std::exp (-1.0 / (fs * releaseSeconds));

    const auto n = juce::jmin (input.size(), output.size());
    if (n == 0)
    {
        if (nowMs - lastPushMs > silenceAfterMs)
            appendSilence (nowMs);
        return;
    }

    retractSilence (nowMs - (double) n / fs * 1000.0);
    lastPushMs = nowMs;
    resizeLatencyDelays ((size_t) juce::jmax (0, latency));

    const double samplesPerColumn = fs / history.columnsPerSecond;
    const double windowsPerPhase = 4.0 / bars;
    for (size_t i = 0; i < n; ++i)
    {
        float in = input[i];
        float ph = i < phase.size() ? phase[i] : 0.0f;
        delayForLatency (in, ph);
        const auto peaks = followPeaks (in, output[i]);
        history.addPeaks (peaks, samplesPerColumn);
        staticBins.enter (binForPhase (ph, windowsPerPhase), peaks);
    }
}

void LevelAnalysis::resizeLatencyDelays (size_t latency)
{
    if (inputDelay.size() == latency)
        return;
    inputDelay.assign (latency, 0.0f);
    phaseDelay.assign (latency, 0.0f);
    delayPos = 0;
}

void LevelAnalysis::delayForLatency (float& input, float& phase) noexcept
{
    // Input and phase wait for the output, which left the module latency samples later.
    if (inputDelay.empty())
        return;
    std::swap (input, inputDelay[(size_t) delayPos]);
    std::swap (phase, phaseDelay[(size_t) delayPos]);
    delayPos = (delayPos + 1) % (int) inputDelay.size();
}

LevelColumn LevelAnalysis::followPeaks (float input, float output) noexcept
{
    envIn = juce::jmax (releaseCoef * envIn, std::abs (input));
    envOut = juce::jmax (releaseCoef * envOut, std::abs (output));
    envDelta = juce::jmax (releaseCoef * envDelta, std::abs (output - input));
    return { envIn, envOut, envDelta };
}

void LevelAnalysis::animate (double dt) noexcept
{
    double target = (double) history.count - scrollLagColumns;
    const double c = scrollPos + dt * history.columnsPerSecond;
    if (std::abs (target - c) <= scrollJumpColumns)
        target = c + (target - c) * juce::jmin (3.0 * dt, 1.0);
    scrollPos = juce::jlimit (0.0, (double) history.count, target);
}

void LevelAnalysis::dynamicTrace (double windowSeconds, float x, float w, int n, LevelTrace& trace) const
{
    trace.columns.clear();
    if (n <= 0 || history.count <= 1)
        return;

    const double f = windowSeconds * history.columnsPerSecond / n;
    const auto first = history.firstHeld(), newest = history.count - 1;

    if (f <= 1.0)
    {
        for (int i = 0; i <= n; ++i)
        {
            const double pos = juce::jlimit ((double) first, (double) newest, scrollPos - (double) (n - i) * f);
            const auto m = (juce::int64) std::floor (pos);
            const auto upper = juce::jmin (m + 1, newest);
            trace.columns.push_back (lerp (history.at (m), history.at (upper), (float) (pos - (double) m)));
        }
        trace.start = x;
        trace.step = w / (float) n;
        return;
    }

    // Maxima per pixel, on buckets fixed to the column grid, so that the picture does not shimmer
    // as it scrolls; the fraction of a bucket moves the whole trace instead.
    const double o = scrollPos / f;
    const double q = std::floor (o);
    for (int m = 0; m <= n + 1; ++m)
    {
        const double s = q - (double) (n + 1) + m;
        const auto lo = juce::jmax (first, (juce::int64) std::ceil (s * f));
        const auto hi = juce::jmin (newest, (juce::int64) std::ceil ((s + 1.0) * f) - 1);
        LevelColumn peak;
        for (auto k = lo; k <= hi; ++k)
            peak = maxOf (peak, history.at (k));
        trace.columns.push_back (peak);
    }
    trace.start = x + w - (float) n - 0.5f - (float) (o - q);
    trace.step = 1.0f;
}

void LevelAnalysis::staticTrace (float x, float w, int n, LevelTrace& trace) const
{
    trace.columns.clear();
    if (n <= 0)
        return;

    constexpr int last = StaticBins::size - 1;
    for (int g = 0; g <= n; ++g)
    {
        // The pixel at the right edge has no bins of its own: it shows the last one.
        const int lo = juce::jmin ((int) ((juce::int64) g * StaticBins::size / n), last);
        const int hi = juce::jlimit (lo, last, (int) (((juce::int64) (g + 1) * StaticBins::size + n - 1) / n) - 1);
        LevelColumn peak;
        for (int k = lo; k <= hi; ++k)
            peak = maxOf (peak, staticBins.bins[(size_t) k]);
        trace.columns.push_back (peak);
    }
    trace.start = x;
    trace.step = w / (float) n;
}

float LevelAnalysis::levelToHeight (float peak, float floorDb) noexcept
{
    if (! (peak > 0.0f))
        return 0.0f;

    const float db = juce::jmax (20.0f * std::log10 (peak), floorDb - 1.0f);
    return juce::jlimit (0.0f, 1.0f, (db - floorDb) / (12.0f - floorDb));
}

} // namespace quorvel::ui
