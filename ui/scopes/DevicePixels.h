#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quorvel::ui
{

/** The transform from a context's user space to its device pixels, when the context is the software
    renderer (the only one the editor paints with) and maps without rotation; empty otherwise. */
std::optional<juce::AffineTransform> deviceTransformOf (juce::Graphics& g);

/** The pixel format of the image a software renderer paints into; ARGB for any other context. */
juce::Image::PixelFormat deviceFormatOf (juce::Graphics& g);

/** Draws an opaque image with its top-left pixel at device pixel (x, y), one image pixel per device
    pixel, inside the context's clip. Only for contexts whose deviceTransformOf is not empty. */
void drawAtDevicePixel (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft);

} // namespace quorvel::ui
