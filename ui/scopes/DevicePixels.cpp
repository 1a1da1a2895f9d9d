#include "ui/scopes/DevicePixels.h"

namespace quorvel::ui
{
namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The framework offers no way to read a context's transform. Its software renderer keeps it in a
// protected member: a pointer to that member, named through a derived class, reads it legally.
struct RendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* stateOf (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        if (renderer == nullptr)
            return nullptr;
        constexpr auto stack = &RendererAccess::stack;
        return &*(renderer->*stack);
    }
};
} // namespace

std::optional<juce::AffineTransform> deviceTransformOf (juce::Graphics& g)
{
    const auto* state = RendererAccess::stateOf (g.getInternalContext());
    if (state == nullptr || state->transform.isRotated)
        return {};
    const auto t = state->transform.getTransform();
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || ! (t.mat00 > 0.0f) || ! (t.mat11 > 0.0f))
        return {};
    return t;
}

juce::Image::PixelFormat deviceFormatOf (juce::Graphics& g)
{
    const auto* state = RendererAccess::stateOf (g.getInternalContext());
    return state != nullptr ? state->image.getFormat() : juce::Image::ARGB;
}

void drawAtDevicePixel (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft)
{
    auto& context = g.getInternalContext();
    auto* state = RendererAccess::stateOf (context);
    if (state == nullptr || state->clip == nullptr)
        return;

    // An opaque image (the caller's promise) of the target's format inside a clip of rectangles is a copy
    // of rows; the renderer would build and clip an edge table of the whole image against every rectangle first.
    using Rectangles = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;
    const auto* rectangles = dynamic_cast<const Rectangles*> (state->clip.get());
    if (rectangles != nullptr && image.getFormat() == state->image.getFormat())
    {
        const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (state->image, juce::Image::BitmapData::readWrite);
        const auto imageArea = image.getBounds() + topLeft;
        for (auto r : rectangles->clip)
        {
            r = r.getIntersection (imageArea).getIntersection (state->image.getBounds());
            for (int y = r.getY(); y < r.getBottom(); ++y)
                std::memcpy (target.getPixelPointer (r.getX(), y), source.getPixelPointer (r.getX() - topLeft.x, y - topLeft.y),
                             (size_t) (r.getWidth() * source.pixelStride));
        }
        return;
    }

    // The context's own save, not the Graphics' deferred one, so that the state changed below is a copy.
    // The clip is kept in device pixels: with the transform set to none, the image lands pixel for pixel.
    context.saveState();
    RendererAccess::stateOf (context)->transform = juce::RenderingHelpers::TranslationOrTransform();
    context.setFill (juce::Colours::black);
    context.drawImage (image, juce::AffineTransform::translation ((float) topLeft.x, (float) topLeft.y));
    context.restoreState();
}

} // namespace quorvel::ui
