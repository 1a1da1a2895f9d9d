/*
 * Looks up the host's own menu for a parameter and opens it at the mouse. The lookup runs from
 * component to editor, host context, parameter and menu, and returns false at the first link that
 * is absent, before anything is shown.
 */
#include "ui/controls/HostMenu.h"

namespace quorvel::ui
{
namespace
{
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            return ranged;
    return nullptr;
}

int countItems (const juce::PopupMenu& menu)
{
    // Separators do not count, so a menu of two separators gives 0 and stays closed.
    int n = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            ++n;
    return n;
}
} // namespace

bool showHostMenu (juce::Component& component, const juce::String& parameterId)
{
    auto* editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();
    // The parent search starts above the component, so an editor passed in itself needs this cast.
    if (editor == nullptr)
        editor = dynamic_cast<juce::AudioProcessorEditor*> (&component);
    if (editor == nullptr)
        return false;

    auto* context = editor->getHostContext();
    if (context == nullptr)
        return false;

    auto* parameter = findParameter (editor->processor, parameterId);
    if (parameter == nullptr)
        return false;

    const auto menu = context->getContextMenuForParameter (parameter);
    if (menu == nullptr || countItems (menu->getEquivalentPopupMenu()) == 0)
        return false;

    menu->showNativeMenu (editor->getMouseXYRelative());
    return true;
}

} // namespace quorvel::ui
