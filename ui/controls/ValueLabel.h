#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** Shows a slider's value text and lets the user type a new value, read through the slider's own
    text-to-value conversion (the parameter's, through its attachment) and written as one gesture. The
    owner shows it while editing and hides it again in onEditorHide. */
class ValueLabel : public juce::Label
{
public:
    /** keepPercent keeps a trailing "%" in the shown text; the editor always opens on the full text. */
    ValueLabel (juce::Slider& slider, juce::Colour accent, bool keepPercent);

    /** Re-reads the slider's value text, unless the editor is open. */
    void refresh();

protected:
    /** Every close that keeps the text, by Return, a click away or a loss of focus, ends here; an
        editor the user typed nothing into closes as Escape does. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    void commit (const juce::String& text);

    juce::Slider& slider;
    bool keepPercent;
    // The text the editor opened on, and whether the user has edited it since.
    juce::String openedText;
    bool typed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueLabel)
};

} // namespace quorvel::ui
