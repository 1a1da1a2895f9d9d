#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes image to file as PNG, replacing what was there; false when it could not be written. */
inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
