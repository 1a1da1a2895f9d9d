#pragma once

#include "ui/controls/ChoiceSelector.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ValueField.h"
#include "ui/graph/ShapePicker.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel::ui
{

class FilterGraph;

/** The one-row editor of the single selected band of an EQ graph: power, type, slope (cut types),
    frequency, gain (other types), Q, Previous, the band's badge, Next and Delete. It sizes itself to
    its contents and asks the graph to place it again when its width changes. */
class BandPanel : public juce::Component
{
public:
    /** The small button of Previous (kind 0), Next (1) and Delete (2). */
    class GlyphButton : public juce::Button
    {
    public:
        explicit GlyphButton (int kind);
        const int kind;

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    BandPanel (FilterGraph& graph, juce::AudioProcessorValueTreeState& tree, const char* prefix, int band, juce::Colour colour);
    ~BandPanel() override;

    /** A 9 px bold font without added kerning: band numbers in the panel's badge and on the graph's handles. */
    static juce::Font badgeFont();
    /** A band number in box: a filled disc with the number in badgeText, or for a bypassed band a
        1.5 px ring (box inset by ringInset) with the number in colour. */
    static void drawBadge (juce::Graphics&, juce::Rectangle<float> box, int number, juce::Colour colour, bool bypassed, float ringInset);

    /** Re-fits the panel after the band's type or bypass changed. */
    void updateLayout();
    /** The preferred width; with place also positions the children. */
    int layoutChildren (bool place);
    bool isCutType() const;
    /** The text's width in the value font, rounded, + 4. */
    static int textWidth (const juce::String& text);

    void paint (juce::Graphics&) override;
    void resized() override;

    FilterGraph& graph;
    const int index;
    GlyphButton previousButton { 0 }, nextButton { 1 };
    PowerButton powerButton;
    std::unique_ptr<ShapePicker> typePicker;
    std::unique_ptr<ChoiceSelector> slopeSelector;
    std::unique_ptr<ValueField> freqField, gainField, qField;
    GlyphButton deleteButton { 2 };

private:
    juce::Colour colour;
    juce::RangedAudioParameter* typeParam = nullptr;
    juce::RangedAudioParameter* bypassParam = nullptr;
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment, typeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandPanel)
};

} // namespace quorvel::ui
