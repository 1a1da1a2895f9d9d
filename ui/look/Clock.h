#pragma once

namespace quorvel::ui
{

/** Seconds from the platform's steady high-resolution counter: the time base of animations, frame
    clocks and wheel steps. Its origin is arbitrary (typically the system's start). */
double clockSeconds() noexcept;

/** A replacement source of seconds. */
using ClockSource = double (*)();

/** Makes clockSeconds() read the given source instead of the counter (tests drive animations with
    it); nullptr restores the counter. */
void setClockSource (ClockSource source) noexcept;

} // namespace quorvel::ui
