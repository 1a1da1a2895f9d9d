#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{

/** A mouse listener on the editor's root, for all nested children: reports the component under the
    mouse at every move and entry, and nullptr when the mouse leaves one. */
class HintWatcher : public juce::MouseListener
{
public:
    std::function<void (juce::Component*)> onHover;

    void mouseMove (const juce::MouseEvent& e) override { hover (e.eventComponent); }
    void mouseEnter (const juce::MouseEvent& e) override { hover (e.eventComponent); }
    void mouseExit (const juce::MouseEvent&) override { hover (nullptr); }

private:
    void hover (juce::Component* c)
    {
        if (onHover)
            onHover (c);
    }
};

/** The hint of a component: walking from c through its parents, the first "hintParam" decides (through
    the hint table, even when that is empty), else the first non-empty tooltip. Reaching null, root or
    updateLink gives the empty string. */
juce::String hintForComponent (const juce::Component* c, const juce::Component* root, const juce::Component* updateLink,
                               juce::AudioProcessorValueTreeState& tree);

} // namespace quorvel::ui
