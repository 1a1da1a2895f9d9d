#include "ui/graph/DeviceLayer.h"

#include "ui/scopes/DevicePixels.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
float withinPixel (float v) noexcept
{
    return std::round ((v - std::floor (v)) * 4096.0f);
}
} // namespace

void appendPlacement (LayerKey& key, const juce::AffineTransform& t)
{
    key.insert (key.end(), { t.mat00, t.mat11, withinPixel (t.mat02), withinPixel (t.mat12) });
}

bool DeviceLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, const LayerKey& key, bool opaque,
                        const std::function<void (juce::Graphics&)>& paint)
{
    // Only where the context's pixels can be reached: the software renderer, upright.
    const auto t = deviceTransformOf (g);
    if (! t || area.isEmpty())
        return false;
    // An opaque picture is made in the target's own format, so that it can be copied byte for byte.
    const auto format = opaque ? deviceFormatOf (g) : juce::Image::ARGB;

    // The pixels the area covers, and the transform that puts them at the picture's origin.
    const auto pixels = area.transformedBy (*t).getSmallestIntegerContainer();
    if (pixels.isEmpty())
        return false;
    const auto toPicture = t->translated (-(float) pixels.getX(), -(float) pixels.getY());

    auto fullKey = key;
    appendPlacement (fullKey, *t);
    fullKey.insert (fullKey.end(), { area.getX(), area.getY(), area.getWidth(), area.getHeight(), opaque ? 1.0f : 0.0f, (float) format });

    if (image.isNull() || fullKey != madeFrom || image.getWidth() != pixels.getWidth() || image.getHeight() != pixels.getHeight())
    {
        image = juce::Image (format, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics pg (image);
        pg.addTransform (toPicture);
        pg.reduceClipRegion (area.getSmallestIntegerContainer());
        paint (pg);
        madeFrom = std::move (fullKey);
        ++paints;
    }

    if (opaque)
    {
        drawAtDevicePixel (g, image, pixels.getPosition());
        return true;
    }

    // Back through the inverse: together with g's own transform a whole-pixel shift, a plain copy.
    juce::Graphics::ScopedSaveState save (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, toPicture.inverted());
    return true;
}

void DeviceLayer::clear()
{
    image = {};
    madeFrom.clear();
}

} // namespace quorvel::ui
