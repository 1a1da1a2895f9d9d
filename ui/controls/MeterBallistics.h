#pragma once

namespace quorvel::ui
{

/** The level in dB of a linear peak, between -60 and +6 dB; silence, and a peak that is not a finite
    number, read -60. */
float peakLevelDb (float peak) noexcept;

/** A peak meter's bar and peak-hold line, advanced once per meter tick (33 ms). */
struct MeterBallistics
{
    /** One tick with the peak taken since the last: the bar rises at once and falls 0.7 dB a tick; the
        hold line keeps a new peak for 30 ticks, then falls 1 dB a tick, never below the bar. */
    void tick (float peak) noexcept;

    float meterDb = -60.0f;
    float peakDb = -60.0f;
    int holdTicks = 0;
};

} // namespace quorvel::ui
