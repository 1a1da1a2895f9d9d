#pragma once

#include <atomic>

namespace quorvel
{
/** A peak level handed from the audio thread to one reader: the audio thread raises it, the reader
    takes it and leaves 0 with one exchange, so no peak between two reads is lost. */
class PeakMeter
{
public:
    /** Audio thread: keeps the larger of the held peak and this one. */
    void raise (float peak) noexcept
    {
        if (peak > value.load (std::memory_order_relaxed))
            value.store (peak, std::memory_order_relaxed);
    }

    /** Reader: the peak since the last take, leaving 0. */
    float take() noexcept { return value.exchange (0.0f, std::memory_order_relaxed); }

    /** The held peak, left in place. */
    float peek() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<float> value { 0.0f };
};
} // namespace quorvel
