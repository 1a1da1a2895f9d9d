#include "ui/graph/GraphRepaint.h"

namespace quorvel::ui
{

FrameRepaint frameRepaint (bool overlayChanged, bool animating, bool spectraChanged) noexcept
{
    if (overlayChanged || animating)
        return FrameRepaint::whole;
    return spectraChanged ? FrameRepaint::plot : FrameRepaint::none;
}

juce::Rectangle<int> spectraRepaintArea (const GraphGeometry& geometry) noexcept
{
    // The stroker limits a mitre to three times the line's width.
    return geometry.plot.expanded (4.0f).getSmallestIntegerContainer();
}

} // namespace quorvel::ui
