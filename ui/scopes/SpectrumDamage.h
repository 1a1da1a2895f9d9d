#pragma once

#include "ui/scopes/SpectrumAnalyser.h"
#include "ui/scopes/ViewRange.h"

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** The highest y in area that a spectrum trace of the view can reach: the level of the loudest bin,
    of either spectrum, that levelAt reads for the view's frequencies. */
float highestSpectrumY (const SpectrumAnalyser& analyser, const ViewRange& view, juce::Rectangle<float> area) noexcept;

} // namespace quorvel::ui
