#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** A card with the product's name, maker and version over a dimmed editor. Hidden until opened; any
    click on it closes it. Fades in and out over 120 ms. */
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay();
    ~AboutOverlay() override;

    /** Brings it to the front and fades it in; nothing when it is already fully shown. */
    void open();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};

} // namespace quorvel::ui
