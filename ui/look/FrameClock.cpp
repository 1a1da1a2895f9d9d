/*
 * Passes display refreshes on to one client function, skipping any that come too soon after the
 * last frame. The refresh path and the timer path both write lastFrameSeconds, so a frame made by
 * the timer also holds back a refresh close behind it.
 */
#include "ui/look/FrameClock.h"

#include "ui/look/Clock.h"

namespace quorvel::ui
{
namespace
{
constexpr double minFrameInterval = 1.0 / 72.0;
constexpr double refreshTimeout = 0.05;
constexpr int timerMs = 16;
} // namespace

FrameClock::FrameClock (juce::Component& client, std::function<void (double)> onFrameIn)
    : onFrame (std::move (onFrameIn)),
      // The framework's refresh callback carries no time stamp: read the clock in it.
      vblank (&client, [this] { refresh (clockSeconds()); })
{
    startTimer (timerMs);
}

FrameClock::~FrameClock()
{
    vblank = juce::VBlankAttachment();
    stopTimer();
    onFrame = nullptr;
}

void FrameClock::refresh (double t)
{
    lastVBlankSeconds = t;
    // At 120 Hz refreshes are 8.3 ms apart, under the 13.9 ms minimum, so every second one passes.
    if (t - lastFrameSeconds >= minFrameInterval)
    {
        lastFrameSeconds = t;
        if (onFrame)
            onFrame (t);
    }
}

void FrameClock::timerCallback()
{
    const double now = clockSeconds();

    if (now - vblankSeenAtSeconds > refreshTimeout && lastVBlankSeconds == seenVBlankSeconds)
    {
        lastFrameSeconds = now;
        if (onFrame)
            onFrame (now);
    }

    if (lastVBlankSeconds != seenVBlankSeconds)
        vblankSeenAtSeconds = now;

    // Updated last, because both tests above compare with the refresh time known at the previous
    // tick.
    seenVBlankSeconds = lastVBlankSeconds;
}

} // namespace quorvel::ui
