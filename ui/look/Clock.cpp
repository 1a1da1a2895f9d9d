/*
 * Gives the UI its time in seconds, from a replaceable function when one is set and otherwise from
 * the platform's monotonic counter.
 */
#include "ui/look/Clock.h"

#include <juce_core/juce_core.h>

#include <atomic>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <chrono>
#endif

namespace quorvel::ui
{
namespace
{
double counterSeconds()
{
   #if JUCE_WINDOWS
    // The counter's frequency is fixed at boot: read it once.
    static const double ticksPerSecond = []
    {
        LARGE_INTEGER f;
        QueryPerformanceFrequency (&f);
        return (double) f.QuadPart;
    }();

    LARGE_INTEGER now;
    QueryPerformanceCounter (&now);
    return (double) now.QuadPart / ticksPerSecond;
   #else
    using namespace std::chrono;
    return duration<double> (steady_clock::now().time_since_epoch()).count();
   #endif
}

// Atomic so that one thread may swap the source while another reads the clock; relaxed order
// suffices because the pointer carries no other data with it.
std::atomic<ClockSource> source { nullptr };
} // namespace

double clockSeconds() noexcept
{
    if (auto* s = source.load (std::memory_order_relaxed))
        return s();

    return counterSeconds();
}

void setClockSource (ClockSource newSource) noexcept
{
    source.store (newSource, std::memory_order_relaxed);
}

} // namespace quorvel::ui
