/*
 * Runs the message queue by hand and reads or presses popup-menu entries through their
 * accessibility handlers. A menu window is recognised by its menuWindowMark property, whether it
 * is a child of some component or a desktop window. entriesOf turns it into a list, and
 * chooseEntryOf presses a match and pumps messages so that the menu can react. The handlers in the
 * list belong to the live menu items, so a list must not be kept once the menu may have closed.
 */
#include "UiTestSupport.h"

#include "RealWindow.h"
#include "ui/look/ComponentProperties.h"

namespace juce
{
// One step of the framework's message loop; the tests run no application loop of their own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace quorvel::ui::test
{

void pumpMessages (int maxMessages)
{
    // An empty queue ends the loop early; the limit ends it when messages keep posting new ones.
    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

juce::Component* findMenuWindow (const juce::Component& root)
{
    for (auto* c : root.getChildren())
        if (property::isSet (*c, property::menuWindowMark))
            return c;
    return nullptr;
}

std::vector<juce::Component*> topLevelMenuWindows()
{
    std::vector<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && property::isSet (*c, property::menuWindowMark))
            windows.push_back (c);
    return windows;
}

std::vector<MenuEntry> entriesOf (const juce::Component* menuWindow)
{
    std::vector<MenuEntry> entries;
    if (menuWindow != nullptr)
        for (auto* item : menuWindow->getChildren())
            if (auto* h = item->getAccessibilityHandler(); h != nullptr && h->getTitle().isNotEmpty())
                entries.push_back ({ h->getTitle(), h->getCurrentState().isChecked(), h });
    return entries;
}

std::vector<MenuEntry> menuEntries (const juce::Component& root) { return entriesOf (findMenuWindow (root)); }

bool chooseEntryOf (const juce::Component* menuWindow, const juce::String& text)
{
    for (auto& e : entriesOf (menuWindow))
        if (e.text == text)
        {
            e.handler->getActions().invoke (juce::AccessibilityActionType::press);
            RealWindow::pump (20);
            // Return without another look at the list: the pump may have closed the menu and
            // deleted the items behind the handlers.
            return true;
        }
    return false;
}

bool chooseMenuEntry (const juce::Component& root, const juce::String& text) { return chooseEntryOf (findMenuWindow (root), text); }

bool pumpUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages();
        juce::Thread::sleep (5);
    }
    // Asks once more, so a condition met by the last batch of messages still counts when the time
    // is up.
    return done();
}

} // namespace quorvel::ui::test
