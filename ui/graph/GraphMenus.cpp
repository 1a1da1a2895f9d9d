/*
 * Builds the two context menus of the EQ graph and turns the chosen item back into a call on the
 * graph. Item ids are plain numbers that the callback compares again, so an item and its branch
 * have to change together. Ticks, labels and disabled items reflect the state at opening, while
 * the edits run in the callback.
 */
#include "ui/graph/GraphMenus.h"

#include "ui/graph/FilterGraph.h"
#include "ui/scopes/PlotMenu.h"

namespace quorvel::ui
{
namespace
{
// Indexed by band type number, so the order must follow it: entry 2, Bell, becomes item 12 and
// comes back as setType (band, 2).
const char* const typeNames[] = { "Low Cut", "Low Shelf", "Bell", "Tilt", "High Shelf", "High Cut" };
}

void showBandMenu (FilterGraph& graph, int band, juce::Point<float> at)
{
    juce::PopupMenu menu;
    const int type = graph.bandValues (band).type;
    menu.addItem (1, graph.isBandBypassed (band) ? "Enable band" : "Bypass band");
    menu.addSeparator();
    menu.addSectionHeader ("Shape");
    for (int t = 0; t < 6; ++t)
        menu.addItem (10 + t, typeNames[t], true, t == type);
    menu.addSeparator();
    menu.addItem (3, "Copy band");
    menu.addItem (2, "Delete band");

    showPlotMenu (menu, graph, { at.x, at.y, 1.0f, 1.0f }, [&graph, band] (int result)
                  {
                      if (result == 1)
                          graph.toggleBypass (band);
                      else if (result >= 10 && result <= 15)
                          graph.setType (band, result - 10);
                      else if (result == 3)
                          graph.copyBand (band);
                      else if (result == 2)
                          graph.removePoint (band);
                  });
}

void showBackgroundMenu (FilterGraph& graph, juce::Point<float> at)
{
    juce::PopupMenu menu;
    // Stays listed but disabled while no band has been copied.
    menu.addItem (1, "Paste band", bandClipboard().has_value());
    menu.addItem (2, "Select all bands");
    menu.addSeparator();
    menu.addItem (3, "Reset zoom", graph.view.isZoomed());

    showPlotMenu (menu, graph, { at.x, at.y, 1.0f, 1.0f }, [&graph] (int result)
                  {
                      if (result == 1)
                          graph.pasteBand();
                      else if (result == 2)
                          graph.selectAllActive();
                      else if (result == 3)
                          graph.resetZoom();
                  });
}

} // namespace quorvel::ui
