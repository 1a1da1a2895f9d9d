#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel::ui
{
/** The status line's clickable notice of a newer version. */
class UpdateLink : public juce::Component, public juce::SettableTooltipClient
{
public:
    UpdateLink();
    ~UpdateLink() override;

    /** Shows text with its tooltip and click action; visible shows or hides the link. Returns
        false, changing and repainting nothing, when the text and the visibility are as they were. */
    bool show (const juce::String& text, const juce::String& tooltip, std::function<void()> action, bool visible);

    const juce::String& getText() const noexcept { return text; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    std::function<void()> onClick;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateLink)
};
} // namespace quorvel::ui
