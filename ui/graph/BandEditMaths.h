#pragma once

#include "engine/dsp/EqBandDesign.h"
#include "ui/graph/GraphGeometry.h"

#include <array>
#include <bitset>
#include <optional>

namespace quorvel::ui
{

/** The five bands of one equaliser as sets of band indices. */
using BandSet = std::bitset<5>;

/** The type a click adds at a frequency: below 50 Hz Low Cut, below 120 Hz Low Shelf, below 7 kHz
    Bell, below 15 kHz High Shelf, else High Cut; never Tilt. */
int clickBandType (float hz) noexcept;

/** The band a click at (hz, db) adds: that type, the frequency within 20 Hz..20 kHz, Q 1, slope
    index 1, and the level within -18..+18 dB as gain (0 for the cuts). */
EqBandSettings clickBand (float hz, float db) noexcept;

/** How far a move takes the bands. */
struct DragAmount
{
    float octaves = 0.0f;
    float db = 0.0f;
};

/** The move for a pointer travel across the plot; with dominantAxisOnly only the axis of the larger
    travel counts. Upwards raises the level. A plot without area gives no move. */
DragAmount dragAmount (juce::Point<float> travel, const GraphGeometry& geometry, bool dominantAxisOnly) noexcept;

/** A band's values when a move began. */
struct DragStart
{
    float freq = 1000.0f;
    float gainOrCutDb = 0.0f;
    float q = 1.0f;
};

/** What a step of a move writes. */
struct DraggedValues
{
    float freq = 1000.0f;
    std::optional<float> gainDb;
    std::optional<float> q;
};

/** The frequency always; a non-cut band's gain and a cut band's Q once levelMoved (the gesture has
    had a vertical part, this step included) and unless frequencyOnly, at the value the current
    offset gives, 0 included: a move back to its starting row restores the level, while a gesture
    that only ever went sideways keeps a Q set elsewhere. */
DraggedValues draggedValues (const DragStart& start, bool cut, DragAmount amount, bool frequencyOnly, bool levelMoved) noexcept;

/** The selected band a Shift-click on band b extends from: the selected band nearest to b by index,
    b itself only when nothing else is selected, the lower at equal distance; -1 when none is. */
int rangeAnchor (BandSet selection, int b) noexcept;

/** The bands from the lower to the higher of a and b that are active. */
BandSet bandRange (int a, int b, BandSet active) noexcept;

/** The first active band after current in direction (-1 or +1), wrapping, current itself last; -1
    when no band is active. A current of -1 starts from band 0. */
int neighbourBand (int current, int direction, BandSet active) noexcept;

/** The band whose handle is under p: the nearest active handle closer than 11 px (the higher band
    at equal distance), else the first active cut band whose handle x is within 5 px; -1 when none. */
int hitTestBand (const std::array<juce::Point<float>, 5>& handles, BandSet active, BandSet cut, juce::Point<float> p) noexcept;

} // namespace quorvel::ui
