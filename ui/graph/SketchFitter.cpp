/*
 * Passes one stroke at a time to a worker thread and its bands back. post() fills the request and
 * signals; run() moves it out, fits with the lock released and stores the answer for take().
 * requestPending spans all of that, so a waiting stroke is never overwritten.
 */
#include "ui/graph/SketchFitter.h"

namespace quorvel::ui
{

SketchFitter::SketchFitter() : juce::Thread ("EQ sketch fit") {}

SketchFitter::~SketchFitter()
{
    signalThreadShouldExit();
    wakeEvent.signal();
    stopThread (2000);
}

bool SketchFitter::post (std::vector<SketchPoint> points, int generation)
{
    const juce::ScopedLock sl (lock);
    if (requestPending)
        return false;
    request = std::move (points);
    requestGeneration = generation;
    requestPending = true;
    wakeEvent.signal();
    return true;
}

std::optional<std::vector<EqBandSettings>> SketchFitter::take (int generation)
{
    const juce::ScopedLock sl (lock);
    if (! result || answeredGeneration != generation)
        return std::nullopt;
    auto taken = std::move (result);
    // A moved-from optional still holds a value, so without the reset the next take() would return
    // emptied bands.
    result.reset();
    return taken;
}

void SketchFitter::run()
{
    while (! threadShouldExit())
    {
        wakeEvent.wait (-1);
        if (threadShouldExit())
            return;

        std::vector<SketchPoint> points;
        int generation = 0;
        {
            const juce::ScopedLock sl (lock);
            points = std::move (request);
            request.clear();
            generation = requestGeneration;
        }

        // A killed thread would go on running over freed members, so the fit itself watches for exit.
        auto bands = fitSketch (points, [this] { return threadShouldExit(); });
        // A stopped fit returns no bands; leaving here keeps that from passing as an answer.
        if (threadShouldExit())
            return;

        const juce::ScopedLock sl (lock);
        result = std::move (bands);
        answeredGeneration = generation;
        requestPending = false;
    }
}

} // namespace quorvel::ui
