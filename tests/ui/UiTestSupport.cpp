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

} // namespace quorvel::ui::test
