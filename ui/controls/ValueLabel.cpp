#include "ui/controls/ValueLabel.h"

#include "ui/controls/ControlLayout.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParameterGesture.h"

namespace quorvel::ui
{

ValueLabel::ValueLabel (juce::Slider& s, juce::Colour accent, bool keep) : slider (s), keepPercent (keep)
{
    setEditable (true, false, false);
    setMouseCursor (juce::MouseCursor::IBeamCursor);
    setColour (juce::Label::textColourId, palette().textPrimary);
    styleEditableLabel (*this, accent);

    onEditorShow = [this]
    {
        if (auto* editor = getCurrentTextEditor())
        {
            editor->setJustification (getJustificationType());
            editor->setIndents (4, 0);
            editor->setBorder ({});
            openedText = slider.getTextFromValue (slider.getValue());
            typed = false;
            editor->setText (openedText, false);
            editor->selectAll();
            editor->onTextChange = [this] { typed = true; };
        }
    };

    onTextChange = [this] { commit (getText()); };
}

void ValueLabel::commit (const juce::String& text)
{
    setValueAsGesture (slider, slider.getValueFromText (text));
    refresh();
}

void ValueLabel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The opening text is rounded: committing it untouched would move the value to the shown step.
    // The text's own change notice comes later than a fast key or click, hence the comparison too.
    const auto text = editor.getText();
    if (! typed && text == openedText)
    {
        juce::Label::textEditorEscapeKeyPressed (editor);
        return;
    }

    // The framework reports only a text that differs from the label's own, but the shown text may
    // stand for a value between two shown steps (after a drag): typing it again must still set it.
    const bool unchanged = text == getText();
    const juce::Component::SafePointer<ValueLabel> self (this);
    juce::Label::textEditorReturnKeyPressed (editor);
    if (unchanged && self != nullptr)
        commit (text);
}

void ValueLabel::refresh()
{
    if (isBeingEdited())
        return;
    setText (shownValueText (slider.getTextFromValue (slider.getValue()), keepPercent), juce::dontSendNotification);
}

} // namespace quorvel::ui
