#pragma once

#include "engine/dsp/EqBandDesign.h"
#include "ui/scopes/ViewRange.h"

#include <juce_graphics/juce_graphics.h>

namespace quorvel::ui
{

/** The EQ graph's plot inside a graph of a given size, and the mapping between its pixels and the
    view's frequency and level axes. A plot without width or height maps every x to the lowest
    frequency and every y to the top level; callers write nothing while hasArea() is false. */
struct GraphGeometry
{
    GraphGeometry (float graphWidth, float graphHeight, const ViewRange& view) noexcept;

    /** {6, 32, max(w - 12, 0), max(h - 56, 0)}. */
    juce::Rectangle<float> plot;
    float freqLoHz = 20.0f, freqHiHz = 20000.0f, topDb = 18.0f, bottomDb = -18.0f;

    /** The plot has positive width and height. */
    bool hasArea() const noexcept;
    float plotBottom() const noexcept { return plot.getBottom(); }
    /** The 16 px strip of frequency labels under the plot. */
    juce::Rectangle<float> frequencyStrip() const noexcept;

    float xFor (float hz) const noexcept;
    float frequencyAt (float x) const noexcept;
    float yFor (float db) const noexcept;
    float dbAt (float y) const noexcept;
    /** Octaves across the plot's width. */
    float octaveSpan() const noexcept;
};

/** Low Cut and High Cut. */
bool isCutType (int type) noexcept;

/** The height a band's handle shows: its gain, or 20 log10 (Q) for a cut band, so that a cut's
    handle shows its resonance. */
float handleValueDb (const EqBandSettings& band) noexcept;

/** The Q of a cut band whose handle sits at db, limited to -3..+18 dB (Q 0.708 to 7.94). */
float cutQForHandleDb (float db) noexcept;

} // namespace quorvel::ui
