#include "ui/graph/DeviceLayer.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
// The software renderer keeps its transform in a protected stack; a member pointer formed through a
// derived class reads it without copying the renderer.
struct RendererTransform : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform of (juce::LowLevelGraphicsSoftwareRenderer& r)
    {
        return (r.*(&RendererTransform::stack))->transform.getTransform();
    }
};

float withinPixel (float v) noexcept
{
    return std::round ((v - std::floor (v)) * 4096.0f);
}
} // namespace

std::optional<juce::AffineTransform> deviceTransformOf (juce::Graphics& g)
{
    if (auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()))
        return RendererTransform::of (*renderer);
    return std::nullopt;
}

bool canCopyThrough (const juce::AffineTransform& t) noexcept
{
    return t.mat01 == 0.0f && t.mat10 == 0.0f && t.mat00 > 0.0f && t.mat11 > 0.0f;
}

void appendPlacement (LayerKey& key, const juce::AffineTransform& t)
{
    key.insert (key.end(), { t.mat00, t.mat11, withinPixel (t.mat02), withinPixel (t.mat12) });
}

bool DeviceLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, const LayerKey& key, bool opaque,
                        const std::function<void (juce::Graphics&)>& paint)
{
    const auto t = deviceTransformOf (g);
    if (! t || ! canCopyThrough (*t) || area.isEmpty())
        return false;

    // The pixels the area covers, and the transform that puts them at the picture's origin.
    const auto pixels = area.transformedBy (*t).getSmallestIntegerContainer();
    if (pixels.isEmpty())
        return false;
    const auto toPicture = t->translated (-(float) pixels.getX(), -(float) pixels.getY());

    auto fullKey = key;
    appendPlacement (fullKey, *t);
    fullKey.insert (fullKey.end(), { area.getX(), area.getY(), area.getWidth(), area.getHeight(), opaque ? 1.0f : 0.0f });

    if (image.isNull() || fullKey != madeFrom || image.getWidth() != pixels.getWidth() || image.getHeight() != pixels.getHeight())
    {
        image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true,
                             juce::SoftwareImageType());
        juce::Graphics pg (image);
        pg.addTransform (toPicture);
        pg.reduceClipRegion (area.getSmallestIntegerContainer());
        paint (pg);
        madeFrom = std::move (fullKey);
        ++paints;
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
