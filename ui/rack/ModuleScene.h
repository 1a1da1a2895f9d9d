#pragma once

#include "ui/controls/ChoiceSelector.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace quorvel::ui
{

/** The panel under the rack that shows the selected item's view, with its title and, for the modules
    that have a type choice, a segmented selector. Every view stays alive while hidden, so its zoom and
    settings survive switching; views run their frame clocks only while shown. */
class ModuleScene : public juce::Component
{
public:
    struct Scene
    {
        std::unique_ptr<juce::Component> view;
        juce::String title;
        juce::Colour colour;
        /** Shown in a selector over the view, or null. */
        juce::RangedAudioParameter* choice = nullptr;
        /** The item's on parameter, or null: then the title is always bright. */
        std::atomic<float>* enabled = nullptr;
    };

    explicit ModuleScene (std::array<Scene, 6> scenes);
    ~ModuleScene() override;

    /** Shows a rack item (clamped to 0..5). */
    void setScene (int index);
    int getCurrent() const noexcept { return current; }
    juce::Component& getView (int index) const { return *scenes[(size_t) index].view; }
    /** The selector of an item, or null when it has none. */
    ChoiceSelector* getSelector (int index) const { return selectors[(size_t) index].get(); }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void placeCurrent();
    int headerHeight() const noexcept;

    std::array<Scene, 6> scenes;
    std::array<std::unique_ptr<ChoiceSelector>, 6> selectors;
    int current = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleScene)
};

} // namespace quorvel::ui
