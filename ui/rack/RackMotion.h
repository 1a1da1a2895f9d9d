#pragma once

namespace quorvel::ui
{

/** How long a column takes to glide to its slot, and a dropped column to sink back into the rack. */
inline constexpr double rackSlideMs = 280.0;

/** Where a slide from fromX to toX stands elapsedMs after its start: a cubic ease-out that ends at toX. */
float rackSlideX (float fromX, float toX, double elapsedMs) noexcept;

/** How far a dropped column is still lifted elapsedMs after its glide began: (1 - t)^3, 0 at the end. */
float rackLiftAmount (double elapsedMs) noexcept;

} // namespace quorvel::ui
