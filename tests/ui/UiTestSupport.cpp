#include "UiTestSupport.h"

namespace juce
{
// One step of the framework's message loop; the tests run no application loop of their own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace quorvel::ui::test
{

void pumpMessages (int maxMessages)
{
    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

bool pumpUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages();
        juce::Thread::sleep (5);
    }
    return done();
}

} // namespace quorvel::ui::test
