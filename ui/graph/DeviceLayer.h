#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace quorvel::ui
{

/** What a cached picture was made from: the values its painter reads. */
using LayerKey = std::vector<float>;

/** The parts of a user-to-pixel transform that a picture depends on: the scale and the position
    within a pixel (in 1/4096 px, which the rasteriser's 1/256 px cannot tell apart). */
void appendPlacement (LayerKey& key, const juce::AffineTransform& t);

/** A picture of an area of a component at the pixel size and position of the context it is drawn
    into, made again only when its key or the context's scale or position within a pixel change.
    Drawing it back is a plain copy of pixels, so it looks as the painter's own drawing would. */
class DeviceLayer
{
public:
    /** Draws the layer into g, first painting it anew when needed; false, with nothing drawn, when g's
        transform allows no copy (the caller then paints directly). */
    bool draw (juce::Graphics& g, juce::Rectangle<float> area, const LayerKey& key, bool opaque,
               const std::function<void (juce::Graphics&)>& paint);

    /** Forgets the picture. */
    void clear();

    /** How often the picture was painted; for tests. */
    int paintCount() const noexcept { return paints; }

private:
    juce::Image image;
    LayerKey madeFrom;
    int paints = 0;
};

} // namespace quorvel::ui
