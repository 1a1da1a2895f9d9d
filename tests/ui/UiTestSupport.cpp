#include "UiTestSupport.h"

#include "RealWindow.h"
#include "ui/ComponentProperties.h"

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

juce::Component* findMenuWindow (const juce::Component& root)
{
    for (auto* c : root.getChildren())
        if (property::isSet (*c, property::menuWindowMark))
            return c;
    return nullptr;
}

std::vector<MenuEntry> menuEntries (const juce::Component& root)
{
    std::vector<MenuEntry> entries;
    if (auto* w = findMenuWindow (root))
        for (auto* item : w->getChildren())
            if (auto* h = item->getAccessibilityHandler(); h != nullptr && h->getTitle().isNotEmpty())
                entries.push_back ({ h->getTitle(), h->getCurrentState().isChecked(), h });
    return entries;
}

bool chooseMenuEntry (const juce::Component& root, const juce::String& text)
{
    for (auto& e : menuEntries (root))
        if (e.text == text)
        {
            e.handler->getActions().invoke (juce::AccessibilityActionType::press);
            RealWindow::pump (20);
            return true;
        }
    return false;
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
