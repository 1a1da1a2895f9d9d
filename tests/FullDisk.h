#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <sys/resource.h>
#endif

/** A full disk, as the process sees it while this lives: no file may grow beyond maxBytes. Only where
    the system has per-process file size limits; elsewhere supported() is false and nothing changes. */
class FullDisk
{
public:
    explicit FullDisk (long maxBytes = 300)
    {
       #if ! JUCE_WINDOWS
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = (rlim_t) maxBytes;
        setrlimit (RLIMIT_FSIZE, &small);
       #else
        juce::ignoreUnused (maxBytes);
       #endif
    }

    ~FullDisk()
    {
       #if ! JUCE_WINDOWS
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
       #endif
    }

    static constexpr bool supported() { return hasFileSizeLimits; }

private:
   #if JUCE_WINDOWS
    static constexpr bool hasFileSizeLimits = false;
   #else
    static constexpr bool hasFileSizeLimits = true;
   #endif

   #if ! JUCE_WINDOWS
    void (*previousHandler) (int) = nullptr;
    rlimit previous {};
   #endif

    JUCE_DECLARE_NON_COPYABLE (FullDisk)
};
