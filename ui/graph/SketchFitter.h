#pragma once

#include "ui/graph/FilterGraph.h"
#include "ui/graph/SketchFit.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace quorvel::ui
{

/** The thread "EQ sketch fit": fits the latest stroke it is given while the graph keeps drawing. The
    stroke and the answer pass only under the lock, each tagged with the stroke's number, and at most
    one request is in flight. The graph knows it as FilterGraph::SketchFitter. */
class SketchFitter : public juce::Thread
{
public:
    SketchFitter();
    /** Asks the thread to exit, wakes it and waits at most 2000 ms; a fit in progress stops at its next pass. */
    ~SketchFitter() override;

    /** Hands a stroke over unless one is still being fitted; whether it was taken. Message thread. */
    bool post (std::vector<SketchPoint> points, int generation);

    /** The latest answer when it belongs to that stroke; taking it empties it. Message thread. */
    std::optional<std::vector<EqBandSettings>> take (int generation);

    void run() override;

private:
    juce::CriticalSection lock;
    juce::WaitableEvent wakeEvent;
    std::vector<SketchPoint> request;
    std::optional<std::vector<EqBandSettings>> result;
    int requestGeneration = 0;
    int answeredGeneration = 0;
    bool requestPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SketchFitter)
};

} // namespace quorvel::ui
