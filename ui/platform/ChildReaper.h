#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace quorvel
{

/** Starts programs that go on by themselves (a browser, a file manager) and keeps every one until it
    has ended, so that none is left a zombie in the host, whatever component started it has gone
    since. One per process, deleted with the framework. Message thread. */
class ChildReaper : public juce::DeletedAtShutdown, private juce::Timer
{
public:
    ~ChildReaper() override;

    /** Starts the program command[0] with the other items as its arguments, without a shell; false
        when it could not be started. */
    bool launch (const juce::StringArray& command);
    /** Lets go of every started program that has ended; runs by itself while any is kept. */
    void reapEnded();
    /** The started programs not yet seen to end. */
    int keptCount() const noexcept { return (int) children.size(); }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ChildReaper)

private:
    ChildReaper() = default;
    void timerCallback() override { reapEnded(); }

    std::vector<std::unique_ptr<juce::ChildProcess>> children;
};

} // namespace quorvel
