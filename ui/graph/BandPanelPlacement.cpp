/*
 * Owns the panel and decides when it is made, hidden, placed or slid. sync() follows the
 * selection, place() works out the goal from the handle's position, and animate() moves the panel
 * there over time. While a slide runs, place() only changes its goal and leaves the movement to
 * animate().
 */
#include "ui/graph/BandPanelPlacement.h"

#include "ui/graph/BandPanel.h"
#include "ui/graph/BandPanelLayout.h"
#include "ui/graph/FilterGraph.h"
#include "ui/look/Clock.h"

namespace quorvel::ui
{
namespace
{
double nowMs() { return clockSeconds() * 1000.0; }
}

BandPanelPlacement::BandPanelPlacement (FilterGraph& owner, juce::AudioProcessorValueTreeState& parameters,
                                        const char* sidePrefix, juce::Colour accent)
    : graph (owner), tree (parameters), prefix (sidePrefix), colour (accent)
{
}

BandPanelPlacement::~BandPanelPlacement() = default;

// panelBand may keep its old value, as sync() checks the pointer first and then makes a new panel.
void BandPanelPlacement::removePanel() noexcept { bandPanel.reset(); }

void BandPanelPlacement::sync()
{
    const int b = graph.singleSelectedBand();
    if (b < 0)
    {
        if (bandPanel != nullptr)
            bandPanel->setVisible (false);
        // The hidden panel is kept, but forgetting its band makes the next selection build a new
        // one, which appears without a slide.
        panelBand = -1;
        return;
    }
    if (bandPanel != nullptr && panelBand == b)
    {
        bandPanel->setVisible (true);
        graph.resized();
        return;
    }

    bool slide = false;
    float fromCentre = 0.0f;
    if (bandPanel != nullptr && bandPanel->isVisible())
    {
        // The centre is noted before the old panel is deleted, because the new one may differ in
        // width.
        fromCentre = (float) (bandPanel->getX() + bandPanel->getWidth() / 2);
        slide = true;
    }
    auto panel = std::make_unique<BandPanel> (graph, tree, prefix, b, colour);
    bandPanel = std::move (panel);
    graph.addAndMakeVisible (*bandPanel);
    panelBand = b;
    animating = slide;
    // Lines up the two centres: an old centre of 200 and a new width of 240 start the slide at 80.
    fromX = fromCentre - (float) (bandPanel->getWidth() / 2);
    animStartMs = nowMs();
    // Comes last so that a place() made from the graph's layout finds the new band and slide
    // state.
    graph.resized();
}

void BandPanelPlacement::place()
{
    if (bandPanel == nullptr)
        return;
    const auto geo = graph.geometry();
    const float anchor = panelBand >= 0 ? graph.handlePosition (panelBand).x : 6.0f + geo.plot.getWidth() / 2.0f;
    toX = (float) bandPanelX (anchor, bandPanel->getWidth(), 6.0f + geo.plot.getWidth());
    if (animating)
        animate();
    else
        bandPanel->setBounds ((int) toX, juce::roundToInt (geo.plotBottom()) - bandPanel->getHeight() - 6,
                              bandPanel->getWidth(), bandPanel->getHeight());
}

void BandPanelPlacement::animate()
{
    if (bandPanel == nullptr)
        return;
    const double t = (nowMs() - animStartMs) / 160.0;
    if (t >= 1.0)
        animating = false;
    // Once the time is up the goal itself is used, so the slide ends exactly on it.
    const float x = animating ? bandPanelSlideX (fromX, toX, t) : toX;
    bandPanel->setBounds (juce::roundToInt (x), juce::roundToInt (graph.geometry().plotBottom()) - bandPanel->getHeight() - 6,
                          bandPanel->getWidth(), bandPanel->getHeight());
}

} // namespace quorvel::ui
