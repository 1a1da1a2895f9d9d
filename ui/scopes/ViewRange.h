#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::ui
{

/** The zoomable frequency and level range of a plot. Within a plot rectangle the frequency axis runs
    logarithmically from freqLoHz at the left to freqHiHz at the right (inside 20 Hz to 20 kHz), the
    level axis linearly from topDb at the top to bottomDb at the bottom. Each plot sets the defaults
    and limits when it is built. */
struct ViewRange
{
    float defBottomDb = 0.0f;
    float defTopDb = 0.0f;
    float minSpanDb = 0.0f;
    float limitLoDb = 0.0f;
    float limitHiDb = 0.0f;
    float freqLoHz = 20.0f;
    float freqHiHz = 20000.0f;
    float bottomDb = 0.0f;
    float topDb = 0.0f;

    /** True when the frequency or level range is away from its default. */
    bool isZoomed() const noexcept;

    /** Back to the default levels and the full 20 Hz to 20 kHz range. */
    void reset() noexcept;

    /** The frequency at x within area; freqLoHz for an area without width. */
    float frequencyAt (float x, juce::Rectangle<float> area) const noexcept;

    /** Scales the frequency span (1 to about 9.97 octaves) around aroundHz, which keeps its place. */
    void zoomFrequency (float factor, float aroundHz) noexcept;

    /** Shifts the frequency range by octaves, never past 20 Hz or 20 kHz. */
    void panOctaves (float octaves) noexcept;

    /** Ctrl-wheel zooms the frequency axis, Alt-wheel the level axis, around the mouse in area; false
        (nothing changed) when neither modifier is held. A wheel movement that is not finite, or an area
        without size, changes nothing. */
    bool wheelZoom (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, juce::Rectangle<float> area) noexcept;
};

} // namespace quorvel::ui
