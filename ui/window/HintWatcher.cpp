/*
 * Looks up the hint for a component by climbing its parents, so a plain child inside a control
 * gives that control's hint.
 */
#include "ui/window/HintWatcher.h"

#include "ui/look/ComponentProperties.h"
#include "ui/window/HintTable.h"

namespace quorvel::ui
{

juce::String hintForComponent (const juce::Component* c, const juce::Component* root, const juce::Component* updateLink,
                               juce::AudioProcessorValueTreeState& tree)
{
    for (; c != nullptr && c != root && c != updateLink; c = c->getParentComponent())
    {
        const auto id = c->getProperties()[property::hintParam].toString();
        if (id.isNotEmpty())
            return hintFor (id, tree);
        // The cast is needed because getTooltip() is not a const method, while the walk holds
        // const components.
        if (auto* client = dynamic_cast<const juce::TooltipClient*> (c))
            if (auto tip = const_cast<juce::TooltipClient*> (client)->getTooltip(); tip.isNotEmpty())
                return tip;
    }
    return {};
}

} // namespace quorvel::ui
