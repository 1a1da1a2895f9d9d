#pragma once

namespace quorvel::ui
{

/** The miniature response plot of an EQ end tile of w x h: the curve spans x 12 to 12 + width and
    y 56 to 56 + 2 halfHeight around the zero line. */
struct EqEndPlot
{
    float halfHeight = 0.0f;
    float zeroY = 56.0f;
    float width = 0.0f;
    /** The curve's last point index: points 0..points, none when 0. */
    int points = 0;

    /** The frequency of point i, logarithmic from 20 Hz to 20 kHz. */
    float frequencyAt (int i) const noexcept;
    /** The y of a response in dB: tanh keeps every gain inside the plot. */
    float yFor (float db) const noexcept;
};

EqEndPlot eqEndPlot (int w, int h) noexcept;

} // namespace quorvel::ui
