#pragma once

#include "ui/scopes/SpectrumPicture.h"
#include "ui/scopes/ViewRange.h"

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** What a frame must repaint when the traces move from before to after (the same number of points):
    for each strip of points in which either trace moved, the strip from the highest to the lowest point
    of both frames' traces there, their neighbours included, widened by margin. Below that a column is
    filled alike in both frames. Traces of other lengths or places differ everywhere: one rectangle of
    their whole width and height. */
juce::RectangleList<int> movedTraceDamage (const SpectrumTraces& before, const SpectrumTraces& after, int strip, float margin);

} // namespace quorvel::ui
