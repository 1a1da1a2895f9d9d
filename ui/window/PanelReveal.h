#pragma once

namespace quorvel::ui
{

/** How long the input/output panel takes to slide in and fade up. */
inline constexpr double panelRevealMs = 220.0;

/** The eased progress of a reveal elapsedMs after its start: a cubic ease-out, 0 to 1. */
float panelRevealAmount (double elapsedMs) noexcept;

/** The time after its start at which a reveal reaches amount, so an interrupted reveal resumes there. */
double panelRevealElapsedFor (float amount) noexcept;

/** The panel's opacity at a reveal amount: it starts at a quarter. */
float panelRevealOpacity (float amount) noexcept;

/** The panel's horizontal offset at a reveal amount: it slides in from 16 px to the left. */
float panelRevealOffsetX (float amount) noexcept;

} // namespace quorvel::ui
