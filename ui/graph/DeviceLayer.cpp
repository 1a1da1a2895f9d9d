#include "ui/graph/DeviceLayer.h"

#include <cmath>
#include <cstring>

namespace quorvel::ui
{
namespace
{
using RendererState = juce::RenderingHelpers::SoftwareRendererSavedState;
using RectangleClip = juce::RenderingHelpers::ClipRegions<RendererState>::RectangleListRegion;

// The software renderer keeps its transform, target and clip in a protected stack; a member pointer
// formed through a derived class reads them without copying the renderer.
struct RendererStack : juce::LowLevelGraphicsSoftwareRenderer
{
    static RendererState& of (juce::LowLevelGraphicsSoftwareRenderer& r)
    {
        return *(r.*(&RendererStack::stack));
    }
};

RendererState* rendererStateOf (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? &RendererStack::of (*renderer) : nullptr;
}

/** Copies an opaque picture of the target's format to position in the target, row by row within a
    clip of whole rectangles; false when the clip is of another kind. The renderer's own blit would
    blend every pixel through an edge table for the same result. */
bool copyInto (RendererState& state, const juce::Image& picture, juce::Point<int> position)
{
    auto* rects = dynamic_cast<RectangleClip*> (state.clip.get());
    if (rects == nullptr || state.image.getFormat() != picture.getFormat())
        return false;

    const juce::Rectangle<int> placed (position.x, position.y, picture.getWidth(), picture.getHeight());
    const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (state.image, juce::Image::BitmapData::readWrite);
    const auto targetBounds = state.image.getBounds();
    for (const auto& r : rects->clip)
    {
        const auto area = r.getIntersection (placed).getIntersection (targetBounds);
        if (area.isEmpty())
            continue;
        const auto bytes = (size_t) (area.getWidth() * from.pixelStride);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (area.getX(), y), from.getPixelPointer (area.getX() - placed.getX(), y - placed.getY()), bytes);
    }
    return true;
}

float withinPixel (float v) noexcept
{
    return std::round ((v - std::floor (v)) * 4096.0f);
}
} // namespace

std::optional<juce::AffineTransform> deviceTransformOf (juce::Graphics& g)
{
    if (auto* state = rendererStateOf (g))
        return state->transform.getTransform();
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
    auto* state = rendererStateOf (g);
    if (state == nullptr || area.isEmpty())
        return false;
    const auto t = std::optional<juce::AffineTransform> (state->transform.getTransform());
    if (! canCopyThrough (*t))
        return false;
    // An opaque picture is made in the target's own format, so that it can be copied byte for byte.
    const auto format = opaque ? state->image.getFormat() : juce::Image::ARGB;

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

    if (opaque && copyInto (*state, image, pixels.getPosition()))
        return true;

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
