#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** Calls a per-frame function in step with the display's refresh, at most 72 times a second; a 16 ms
    timer stands in while no refresh has arrived for more than 0.05 s. Clients own it through a
    unique pointer and destroy it to stop it. Message thread only. */
class FrameClock : public juce::Timer
{
public:
    FrameClock (juce::Component& client, std::function<void (double seconds)> onFrame);
    ~FrameClock() override;

    /** One display refresh at time t in seconds. */
    void refresh (double t);

    /** One tick of the stand-in timer. */
    void timerCallback() override;

private:
    std::function<void (double)> onFrame;
    double lastVBlankSeconds = 0.0;
    double seenVBlankSeconds = 0.0;
    double vblankSeenAtSeconds = 0.0;
    double lastFrameSeconds = 0.0;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameClock)
};

} // namespace quorvel::ui
