/*
 * Holds six views in one recessed panel and shows one at a time, with an optional type selector
 * centred above it. The constructor adds every child hidden, then setScene makes the current pair
 * visible and places it. Drawing happens in two passes, the field beneath the children and the
 * title over them, because the view covers nearly the whole panel.
 */
#include "ui/rack/ModuleScene.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace quorvel::ui
{
namespace
{
constexpr int headerTop = 11, headerMax = 24;
} // namespace

ModuleScene::ModuleScene (std::array<Scene, 6> scenesIn) : scenes (std::move (scenesIn))
{
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        auto& s = scenes[i];
        if (s.view != nullptr)
            addChildComponent (*s.view);
        if (s.choice != nullptr)
        {
            auto selector = std::make_unique<ChoiceSelector> (*s.choice, s.colour);
            selector->setSegmented (true);
            selector->setKeepCase (true);
            selector->getProperties().set (property::hintParam, s.choice->getParameterID());
            addChildComponent (*selector);
            selectors[i] = std::move (selector);
        }
    }
    setScene (0);
}

ModuleScene::~ModuleScene()
{
    for (auto& s : selectors)
        s.reset();
}

void ModuleScene::setScene (int index)
{
    // Out-of-range indices are clamped, so -1 shows item 0 and 9 shows item 5.
    current = juce::jlimit (0, 5, index);
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        const bool shown = (int) i == current;
        if (scenes[i].view != nullptr)
            scenes[i].view->setVisible (shown);
        if (selectors[i] != nullptr)
            selectors[i]->setVisible (shown);
    }
    // Only the current pair is ever placed, so a view that was hidden during a resize gets its new
    // bounds here when it is shown.
    placeCurrent();
}

int ModuleScene::headerHeight() const noexcept
{
    const int h = getHeight();
    // The header shrinks with the panel: a height of 20 leaves 9 px, 35 or more gives the full 24,
    // and below 12 it is 0.
    return h < headerTop + 1 ? 0 : juce::jmin (h - headerTop, headerMax);
}

void ModuleScene::placeCurrent()
{
    const int w = getWidth(), h = getHeight();
    if (auto& view = scenes[(size_t) current].view)
        view->setBounds (8, 4, juce::jmax (0, w - 16), juce::jmax (0, h - 8));

    if (auto& selector = selectors[(size_t) current])
    {
        const int width = selector->getIdealWidth();
        // Centred between margins of 16 px: in a panel 400 wide, a selector of 120 starts at 184 -
        // 60 + 16 = 140 and ends at 260.
        selector->setBounds (juce::jmax (0, w - 32) / 2 - width / 2 + 16, headerTop, width, headerHeight());
    }
    repaint();
}

void ModuleScene::resized()
{
    placeCurrent();
}

void ModuleScene::paint (juce::Graphics& g)
{
    drawRecessedField (g, getLocalBounds().toFloat(), 8.0f);
}

void ModuleScene::paintOverChildren (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto& s = scenes[(size_t) current];
    // The flag is read on its own and guards no other data, so relaxed order is enough. It is
    // sampled only when painting, so the title's brightness changes with the next repaint.
    const bool on = s.enabled == nullptr || s.enabled->load (std::memory_order_relaxed) >= 0.5f;
    g.setFont (makeFont (10.0f, 1, 0.14f));
    g.setColour (on ? pal.fieldText : pal.fieldTextFaint);
    g.drawText (s.title.toUpperCase(), juce::Rectangle<int> (16, headerTop, juce::jmax (0, getWidth() - 32), headerHeight()),
                juce::Justification::centredRight, true);
}

} // namespace quorvel::ui
