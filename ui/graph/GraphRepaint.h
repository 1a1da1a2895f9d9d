#pragma once

#include "ui/graph/GraphGeometry.h"

namespace quorvel::ui
{

/** How much of the EQ graph a display frame repaints. */
enum class FrameRepaint
{
    none,  ///< nothing on the graph changed
    plot,  ///< only the spectra moved
    whole  ///< the curves, handles, labels, sketch or layout may have changed
};

/** The frame's repaint: the whole graph while anything besides the spectra changed or moves by itself,
    the plot when only the spectra changed, nothing otherwise. */
FrameRepaint frameRepaint (bool overlayChanged, bool animating, bool spectraChanged) noexcept;

/** What a spectra-only frame repaints: the plot widened by 4 px, as the mitred joints of a 1 px trace
    reach up to 3 px past its points, rounded out to whole pixels. */
juce::Rectangle<int> spectraRepaintArea (const GraphGeometry& geometry) noexcept;

} // namespace quorvel::ui
