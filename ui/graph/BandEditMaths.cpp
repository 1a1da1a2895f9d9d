/*
 * Pure arithmetic behind editing equaliser bands with the mouse and keyboard: what a click adds,
 * what a drag writes, and which band a pointer or key means. A drag passes through two steps,
 * dragAmount() turning pixels into octaves and dB and draggedValues() applying those to the values
 * held when the drag began. Nothing here keeps state, so the caller holds the selection and the
 * starting values.
 */
#include "ui/graph/BandEditMaths.h"

#include <cmath>

namespace quorvel::ui
{

int clickBandType (float hz) noexcept
{
    if (hz < 50.0f)
        return (int) EqPointType::lowCut;
    if (hz < 120.0f)
        return (int) EqPointType::lowShelf;
    if (hz < 7000.0f)
        return (int) EqPointType::bell;
    if (hz < 15000.0f)
        return (int) EqPointType::highShelf;
    return (int) EqPointType::highCut;
}

EqBandSettings clickBand (float hz, float db) noexcept
{
    EqBandSettings band;
    // A NaN or infinite frequency becomes 1 kHz before the type is chosen, so type and frequency
    // agree: 5 Hz is raised to 20 Hz and gives a Low Cut.
    band.frequency = juce::jlimit (20.0f, 20000.0f, std::isfinite (hz) ? hz : 1000.0f);
    band.type = clickBandType (band.frequency);
    band.q = 1.0f;
    band.slope = 1;
    band.gainDb = isCutType (band.type) || ! std::isfinite (db) ? 0.0f : juce::jlimit (-18.0f, 18.0f, db);
    return band;
}

DragAmount dragAmount (juce::Point<float> travel, const GraphGeometry& geometry, bool dominantAxisOnly) noexcept
{
    if (! geometry.hasArea())
        return {};

    // Screen y grows downwards, hence the minus sign. On a plot 300 px high spanning 36 dB, 50 px
    // upwards gives +6 dB.
    DragAmount amount { travel.x * geometry.octaveSpan() / geometry.plot.getWidth(),
                        -travel.y * (geometry.topDb - geometry.bottomDb) / geometry.plot.getHeight() };
    if (dominantAxisOnly)
    {
        if (std::abs (travel.x) >= std::abs (travel.y))
            amount.db = 0.0f;
        else
            amount.octaves = 0.0f;
    }
    return amount;
}

DraggedValues draggedValues (const DragStart& start, bool cut, DragAmount amount, bool frequencyOnly, bool levelMoved) noexcept
{
    DraggedValues v;
    // Computed from the start value, not the previous step, so clamping at an edge loses nothing
    // when the pointer comes back.
    v.freq = juce::jlimit (20.0f, 20000.0f, start.freq * std::exp2 (amount.octaves));
    if (frequencyOnly || ! levelMoved)
        return v;

    if (cut)
        v.q = cutQForHandleDb (start.gainOrCutDb + amount.db);
    else
        v.gainDb = juce::jlimit (-18.0f, 18.0f, start.gainOrCutDb + amount.db);
    return v;
}

int rangeAnchor (BandSet selection, int b) noexcept
{
    int anchor = -1, best = 99;
    // b must be 0..4: bitset::set throws for another position, which would end the program in a
    // noexcept function.
    const bool othersSelected = (selection & ~BandSet().set ((size_t) b)).any();
    for (int i = 0; i < 5; ++i)
    {
        if (! selection[(size_t) i] || (i == b && othersSelected))
            continue;
        const int distance = std::abs (i - b);
        // The strict comparison keeps the lower band on a tie: with 1 and 3 selected and b = 2,
        // the anchor is 1.
        if (distance < best)
        {
            best = distance;
            anchor = i;
        }
    }
    return anchor;
}

BandSet bandRange (int a, int b, BandSet active) noexcept
{
    BandSet range;
    for (int i = juce::jmin (a, b); i <= juce::jmax (a, b); ++i)
        if (i >= 0 && i < 5 && active[(size_t) i])
            range.set ((size_t) i);
    return range;
}

int neighbourBand (int current, int direction, BandSet active) noexcept
{
    const int from = current < 0 ? 0 : current;
    for (int i = 1; i <= 5; ++i)
    {
        // % keeps the sign in C++, so 10 is added before the second one: from band 0 backwards, -1
        // becomes 9 and then band 4.
        const int b = ((direction * i + from) % 5 + 10) % 5;
        if (active[(size_t) b])
            return b;
    }
    return -1;
}

int hitTestBand (const std::array<juce::Point<float>, 5>& handles, BandSet active, BandSet cut, juce::Point<float> p) noexcept
{
    int best = -1;
    float bestDistance = 11.0f;
    // Counting down with a strict comparison lets the higher band win a tie.
    for (int i = 4; i >= 0; --i)
    {
        if (! active[(size_t) i])
            continue;
        const float d = handles[(size_t) i].getDistanceFrom (p);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    if (best >= 0)
        return best;

    for (int i = 0; i < 5; ++i)
        if (active[(size_t) i] && cut[(size_t) i] && std::abs (handles[(size_t) i].x - p.x) < 5.0f)
            return i;
    return -1;
}

} // namespace quorvel::ui
