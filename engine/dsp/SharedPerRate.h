#pragma once

#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace quorvel
{
/** The process-wide immutable T built from a sample rate, shared while anyone holds it and built
    again once all have let go. Builds under the lock, so callers asking for the same rate together
    build once; never call it on the audio thread. */
template <typename T>
std::shared_ptr<const T> sharedPerRate (double rate)
{
    static std::mutex mutex;
    static std::map<double, std::weak_ptr<const T>> cache;

    const std::lock_guard<std::mutex> lock (mutex);

    // Dead entries go first, so that a host trying many rates does not grow the map.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.expired() ? cache.erase (it) : std::next (it);

    if (const auto found = cache.find (rate); found != cache.end())
        if (auto shared = found->second.lock())
            return shared;

    auto made = std::make_shared<const T> (rate);
    cache[rate] = made;
    return made;
}
} // namespace quorvel
