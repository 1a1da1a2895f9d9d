#pragma once

namespace quorvel::ui
{

/** The zoomable frequency and level range of a plot. Within a plot rectangle the frequency axis runs
    logarithmically from freqLoHz at the left to freqHiHz at the right (inside 20 Hz to 20 kHz), the
    level axis linearly from topDb at the top to bottomDb at the bottom. Each plot sets the defaults
    and limits when it is built. */
struct ViewRange
{
    float defBottomDb = 0.0f;
    float defTopDb = 0.0f;
    float minSpanDb = 0.0f;
    float limitLoDb = 0.0f;
    float limitHiDb = 0.0f;
    float freqLoHz = 20.0f;
    float freqHiHz = 20000.0f;
    float bottomDb = 0.0f;
    float topDb = 0.0f;
};

} // namespace quorvel::ui
