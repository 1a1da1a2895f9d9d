/*
 * Turns plot positions into frequencies and zooms or pans the visible range. Frequency changes are
 * worked out in octaves (log2) and level changes in dB, so that the point under the mouse keeps
 * its fraction of the span. The span is settled first and the low edge clamped to fit it, so a
 * range pushed against a limit slides along it instead of shrinking.
 */
#include "ui/scopes/ViewRange.h"

#include "ui/controls/WheelStep.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
const float log2Lowest = std::log2 (20.0f);
const float log2Highest = std::log2 (20000.0f);
const float maxSpanOctaves = std::log2 (1000.0f);
} // namespace

bool ViewRange::isZoomed() const noexcept
{
    // The tolerances absorb rounding, since the ends come back through log2 and exp2 and may miss
    // 20 or 20000 slightly.
    return freqLoHz > 20.02f || freqHiHz < 19980.0f || std::abs (bottomDb - defBottomDb) > 0.01f
           || std::abs (topDb - defTopDb) > 0.01f;
}

void ViewRange::reset() noexcept
{
    bottomDb = defBottomDb;
    topDb = defTopDb;
    freqLoHz = 20.0f;
    freqHiHz = 20000.0f;
}

float ViewRange::frequencyAt (float x, juce::Rectangle<float> area) const noexcept
{
    if (! (area.getWidth() > 0.0f))
        return freqLoHz;

    return freqLoHz * std::pow (freqHiHz / freqLoHz, (x - area.getX()) / area.getWidth());
}

void ViewRange::zoomFrequency (float factor, float aroundHz) noexcept
{
    const float span = std::log2 (freqHiHz / freqLoHz);
    const float newSpan = juce::jlimit (1.0f, maxSpanOctaves, span * factor);
    // A NaN factor passes through jlimit unchanged and is stopped here, before it can reach the
    // stored range.
    if (! std::isfinite (newSpan) || ! (span > 0.0f) || ! (aroundHz > 0.0f))
        return;

    const float around = std::log2 (aroundHz);
    // Halving 20 Hz to 20 kHz around 632 Hz, the middle, leaves 4.98 octaves with 2.49 on each
    // side: about 112 Hz to 3557 Hz.
    const float lo = juce::jlimit (log2Lowest, log2Highest - newSpan,
                                   around - std::log2 (aroundHz / freqLoHz) / span * newSpan);
    freqLoHz = std::exp2 (lo);
    freqHiHz = std::exp2 (lo + newSpan);
}

void ViewRange::panOctaves (float octaves) noexcept
{
    const float span = std::log2 (freqHiHz / freqLoHz);
    const float lo = juce::jlimit (log2Lowest, log2Highest - span, std::log2 (freqLoHz) + octaves);
    if (! std::isfinite (lo))
        return;

    freqLoHz = std::exp2 (lo);
    freqHiHz = std::exp2 (lo + span);
}

bool ViewRange::wheelZoom (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel,
                           juce::Rectangle<float> area) noexcept
{
    const bool frequency = e.mods.isCommandDown();
    if (! frequency && ! e.mods.isAltDown())
        return false;

    // A plot of no size has no place under the mouse, and a movement that is no number has no size:
    // leave the view alone.
    const float delta = wheelDelta (wheel);
    if (! (area.getWidth() > 0.0f) || ! (area.getHeight() > 0.0f) || ! std::isfinite (delta))
        return true;

    const float zoom = std::exp (-1.2f * delta);

    if (frequency)
    {
        zoomFrequency (zoom, frequencyAt (e.position.x, area));
        return true;
    }

    const float span = topDb - bottomDb;
    // The level under the mouse. With -90 to 0 dB and the mouse halfway, p is -45; a zoom of 0.5
    // then gives -67.5 to -22.5.
    const float p = topDb + (e.position.y - area.getY()) * (bottomDb - topDb) / area.getHeight();
    const float newSpan = juce::jlimit (minSpanDb, limitHiDb - limitLoDb, span * zoom);
    if (! (span > 0.0f))
        return true;

    const float bottom = juce::jlimit (limitLoDb, limitHiDb - newSpan, p - (p - bottomDb) / span * newSpan);
    bottomDb = bottom;
    topDb = bottom + newSpan;
    return true;
}

} // namespace quorvel::ui
