#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quorvel::test
{
/** Polls until the condition holds or the time is up, for work another thread does at its own pace. */
inline bool waitFor (const std::function<bool()>& condition, int milliseconds = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace quorvel::test
