#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel::ui
{

/** Peaks of the input, the output and their difference (what the module added). */
struct LevelColumn
{
    float in = 0.0f;
    float out = 0.0f;
    float delta = 0.0f;
};

/** One column of peaks per millisecond in a ring of 16 s plus 256 columns. */
struct LevelHistory
{
    static constexpr int capacity = 16256;

    double columnsPerSecond = 1000.0;
    std::vector<LevelColumn> columns;
    /** Columns written since reset; column k lives at k mod capacity. */
    juce::int64 count = 0;
    /** Maxima of the column being filled. */
    LevelColumn current;
    /** Samples in the current column. */
    double sampleCount = 0.0;

    /** Writes current as the next column and clears it. */
    void appendCurrent() noexcept;
    /** One sample's peaks into the current column, which is appended once it holds samplesPerColumn. */
    void addPeaks (const LevelColumn& peaks, double samplesPerColumn) noexcept;
    /** The oldest column still held. */
    juce::int64 firstHeld() const noexcept { return juce::jmax ((juce::int64) 0, count - capacity + 1); }
    const LevelColumn& at (juce::int64 k) const noexcept { return columns[(size_t) (k % capacity)]; }
};

/** Peaks folded onto one bar window: each bin holds the latest pass of the transport over its place. */
struct StaticBins
{
    static constexpr int size = 8192;

    std::vector<LevelColumn> bins = std::vector<LevelColumn> ((size_t) size);
    /** The bin entered last; -1 when none. */
    int lastBin = -1;

    /** Every bin empty, no last bin. */
    void clear() noexcept;
    /** The phase enters bin b: bins passed over since the last one are cleared first. */
    void enter (int b, const LevelColumn& peaks) noexcept;
};

/** One value per pixel of a trace, drawn from x = start with a step per value. */
struct LevelTrace
{
    std::vector<LevelColumn> columns;
    float start = 0.0f;
    float step = 1.0f;
};

/** The level scope's analysis: peak envelopes of the input and output aligned by the module's
    latency, a history of one column per millisecond, the fold onto the bar window, the scroll
    position, and the per-pixel reduction of both. A plain object; message thread. */
class LevelAnalysis
{
public:
    LevelAnalysis();

    /** Forgets everything; the silence clock starts at nowMs. */
    void reset (double nowMs);

    /** One frame's samples (phase may be shorter than input), with the output lagging the input by
        latency samples, folded onto a window of bars. A frame without samples fills the history
        with silence once more than 150 ms have passed without any. */
    void push (const std::vector<float>& input, const std::vector<float>& output, const std::vector<float>& phase,
               double sampleRate, int latency, double bars, double nowMs);

    /** Moves the scroll position towards 40 ms behind the newest column. */
    void animate (double dtSeconds) noexcept;

    /** Per-pixel values of the dynamic view over n pixels of a trace of width w at x. */
    void dynamicTrace (double windowSeconds, float x, float w, int n, LevelTrace& trace) const;

    /** Per-pixel values of the static view over n pixels of a trace of width w at x. */
    void staticTrace (float x, float w, int n, LevelTrace& trace) const;

    /** A peak on the scale from floorDb (0) to +12 dB (1). */
    static float levelToHeight (float peak, float floorDb) noexcept;

    LevelHistory history;
    StaticBins staticBins;
    /** Position shown at the right edge of the dynamic view, in columns. */
    double scrollPos = 0.0;

private:
    void appendSilence (double nowMs);
    void retractSilence (double coveredFromMs);
    /** Delays of latency samples for the input and the phase, emptied when their length changes. */
    void resizeLatencyDelays (size_t latency);
    /** Swaps a sample of the input and of the phase for the ones from latency samples ago. */
    void delayForLatency (float& input, float& phase) noexcept;
    /** The three peak envelopes after one sample, with their release. */
    LevelColumn followPeaks (float input, float output) noexcept;

    float envIn = 0.0f, envOut = 0.0f, envDelta = 0.0f;
    float releaseCoef = 0.0f;
    std::vector<float> inputDelay, phaseDelay;
    int delayPos = 0;
    double lastPushMs = 0.0;
    // Silent columns appended since the last samples, and the time they reach.
    juce::int64 filledColumns = 0;
    double filledUntilMs = 0.0;
};

} // namespace quorvel::ui
