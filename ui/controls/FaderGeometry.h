#pragma once

#include <optional>

namespace quorvel::ui
{

/** Where a gain fader of a given size draws its track, meter and marks. */
struct FaderGeometry
{
    /** Top of the track: below the 18 px caption and a gap. */
    static constexpr float trackTop = 26.0f;

    /** The layout of a fader w by h pixels, with its meter left of the track when meterOnLeft. */
    FaderGeometry (float w, float h, bool meterOnLeft) noexcept;

    /** Length of the track; 0 for faders up to 54 px high. */
    float travel = 0.0f;
    /** Left edge of the 5 px wide track. */
    float trackX = 0.0f;
    /** Left edge of the 7 px wide meter well. */
    float meterX = 0.0f;

    /** Height of a normalised value (0..1, clamped) on the track: 1 at the top. */
    float yForNormalised (float normalised) const noexcept;

    /** Height of a level on the meter's scale of -60 to +6 dB, clamped to it. */
    float yForLevel (float levelDb) const noexcept;
};

/** The shown gain after a drag of dy whole pixels (down positive) from a press at startDb, over a track
    of the given travel for a range span in dB; fine movement is 0.15 as large. Nothing without travel. */
std::optional<float> dragTargetDb (float startDb, int dy, float travel, float rangeSpanDb, bool fine) noexcept;

/** The shown gain after a wheel movement: 6 dB per unit of deltaY, rounded to 0.1 dB. */
float wheelTargetDb (float shownDb, float deltaY) noexcept;

} // namespace quorvel::ui
