#include "ui/platform/ChildReaper.h"

#include <algorithm>

namespace quorvel
{

JUCE_IMPLEMENT_SINGLETON (ChildReaper)

ChildReaper::~ChildReaper()
{
    reapEnded();
    clearSingletonInstance();
}

bool ChildReaper::launch (const juce::StringArray& command)
{
    auto child = std::make_unique<juce::ChildProcess>();
    if (command.isEmpty() || ! child->start (command, 0))
        return false;

    children.push_back (std::move (child));
    startTimer (250);
    return true;
}

void ChildReaper::reapEnded()
{
    // Asking whether a child runs collects the exit status of one that has ended.
    children.erase (std::remove_if (children.begin(), children.end(), [] (const auto& c) { return ! c->isRunning(); }),
                    children.end());
    if (children.empty())
        stopTimer();
}

} // namespace quorvel
