/*
 * Builds the graph's two context menus and manages the small panel that belongs to a single
 * selected band. Each menu is filled with numbered items, and its callback turns the chosen number
 * into an edit, so the numbers and the branches must agree. syncBandPanel decides whether the
 * panel is hidden, kept or rebuilt, placeBandPanel works out where it belongs, and
 * animateBandPanel moves it there over time. They share panelBand and the slide's start position,
 * target and start time.
 */
#include "ui/graph/FilterGraph.h"

#include "ui/graph/BandPanel.h"
#include "ui/graph/BandPanelLayout.h"
#include "ui/scopes/PlotMenu.h"

namespace quorvel::ui
{
namespace
{
// The position in this table is the type number, so the menu's ids, its ticked item and setType
// all depend on the order.
const char* const typeNames[] = { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" };
}

//==============================================================================
void FilterGraph::showPointMenu (int band)
{
    juce::PopupMenu menu;
    const int type = bandValues (band).type;
    menu.addItem (1, isBandBypassed (band) ? "Enable band" : "Bypass band");
    menu.addSeparator();
    menu.addSectionHeader ("Shape");
    for (int t = 0; t < 6; ++t)
        menu.addItem (10 + t, typeNames[t], true, t == type);
    menu.addSeparator();
    menu.addItem (3, "Copy band");
    menu.addItem (2, "Delete band");

    // The callback holds its own copy of band, so the choice applies to the band the menu was
    // built for. Picking Tilt returns 13, and 13 - 10 sets type 3.
    showPlotMenu (menu, *this, { lastMouse.x, lastMouse.y, 1.0f, 1.0f }, [this, band] (int result)
                  {
                      if (result == 1)
                          toggleBypass (band);
                      else if (result >= 10 && result <= 15)
                          setType (band, result - 10);
                      else if (result == 3)
                          model.copyBand (band);
                      else if (result == 2)
                          removePoint (band);
                  });
}

void FilterGraph::showBackgroundMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Paste band", bandClipboard().has_value());
    menu.addItem (2, "Select all bands");
    menu.addSeparator();
    menu.addItem (3, "Reset zoom", view.isZoomed());

    showPlotMenu (menu, *this, { lastMouse.x, lastMouse.y, 1.0f, 1.0f }, [this] (int result)
                  {
                      if (result == 1)
                          pasteBand();
                      else if (result == 2)
                          selectAllActive();
                      else if (result == 3)
                      {
                          resetView();
                          resized();
                          repaint();
                      }
                  });
}

//==============================================================================
void FilterGraph::syncBandPanel()
{
    const int b = singleSelectedBand();
    if (b < 0)
    {
        if (bandPanel != nullptr)
            bandPanel->setVisible (false);
        // With the band forgotten, selecting it again builds a new panel, which appears in place
        // because the hidden one gives no slide to start from.
        panelBand = -1;
        return;
    }
    if (bandPanel != nullptr && panelBand == b)
    {
        bandPanel->setVisible (true);
        resized();
        return;
    }

    bool slide = false;
    float fromCentre = 0.0f;
    if (bandPanel != nullptr && bandPanel->isVisible())
    {
        // The old panel's centre has to be read here, before the new panel replaces it.
        fromCentre = (float) (bandPanel->getX() + bandPanel->getWidth() / 2);
        slide = true;
    }
    auto panel = std::make_unique<BandPanel> (*this, apvts, prefix, b, colour);
    bandPanel = std::move (panel);
    addAndMakeVisible (*bandPanel);
    panelBand = b;
    panelAnimating = slide;
    // An old centre of 300 and a new width of 200 start the left edge at 200, so the centres line
    // up even if the widths differ. Without a slide this value is not read.
    panelFromX = fromCentre - (float) (bandPanel->getWidth() / 2);
    panelAnimStartMs = nowMs();
    resized();
}

void FilterGraph::placeBandPanel()
{
    if (bandPanel == nullptr)
        return;
    const auto geo = geometry();
    // With no band the anchor is the middle of the plot, 6 + 600 / 2 = 306 for a plot 600 wide.
    const float anchor = panelBand >= 0 ? handlePosition (panelBand).x : 6.0f + geo.plot.getWidth() / 2.0f;
    panelToX = (float) bandPanelX (anchor, bandPanel->getWidth(), 6.0f + geo.plot.getWidth());
    if (panelAnimating)
        animateBandPanel();
    else
        bandPanel->setBounds ((int) panelToX, juce::roundToInt (geo.plotBottom()) - bandPanel->getHeight() - 6,
                              bandPanel->getWidth(), bandPanel->getHeight());
}

void FilterGraph::animateBandPanel()
{
    if (bandPanel == nullptr)
        return;
    // The slide lasts 160 ms, so 40 ms in gives t = 0.25. From t = 1 the flag drops and the panel
    // lands exactly on panelToX.
    const double t = (nowMs() - panelAnimStartMs) / 160.0;
    if (t >= 1.0)
        panelAnimating = false;
    const float x = panelAnimating ? bandPanelSlideX (panelFromX, panelToX, t) : panelToX;
    bandPanel->setBounds (juce::roundToInt (x), juce::roundToInt (geometry().plotBottom()) - bandPanel->getHeight() - 6,
                          bandPanel->getWidth(), bandPanel->getHeight());
}

} // namespace quorvel::ui
