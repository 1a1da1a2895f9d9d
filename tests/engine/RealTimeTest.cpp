#include "engine/QuorvelProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QUORVEL_SANITIZED 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QUORVEL_SANITIZED 1
#endif

// The sanitizers bring their own malloc and lock interceptors, which these counters would replace,
// handing them memory they never allocated: there only operator new is counted.
#if ! defined(QUORVEL_SANITIZED) && defined(__linux__)
 #define QUORVEL_COUNT_LOCKS 1
 #include <dlfcn.h>
 #include <pthread.h>
#endif
#if ! defined(QUORVEL_SANITIZED) && defined(__GLIBC__)
 #define QUORVEL_COUNT_C_ALLOCATIONS 1
#else
 #define QUORVEL_COUNT_C_ALLOCATIONS 0
#endif

// Counts heap allocations and mutex locks made by the thread that asks for it, so that a test can
// show that processing takes neither.
namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int locks = 0;

struct Counting
{
    Counting() { allocations = locks = 0, counting = true; }
    ~Counting() { counting = false; }
};
} // namespace

#if QUORVEL_COUNT_C_ALLOCATIONS
// The framework's buffers allocate through the C functions, not operator new. glibc's own entry
// points serve them, as dlsym would itself allocate before it could answer.
extern "C"
{
void* __libc_malloc (std::size_t size);
void* __libc_calloc (std::size_t count, std::size_t size);
void* __libc_realloc (void* p, std::size_t size);

void* malloc (std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    if (counting)
        ++allocations;
    return __libc_realloc (p, size);
}
}
#endif

void* operator new (std::size_t size)
{
    // Through malloc, which counts it where the C functions are counted.
    if (counting && ! QUORVEL_COUNT_C_ALLOCATIONS)
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Memory from the operator new above comes from malloc, so both delete forms must hand it to free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

#if QUORVEL_COUNT_LOCKS
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    // RTLD_NEXT finds the next definition after this one, the real lock function. Calling the name
    // directly would recurse without end.
    static const auto real = (Lock) dlsym (RTLD_NEXT, "pthread_mutex_lock");
    if (counting)
        ++locks;
    return real (mutex);
}
#endif

namespace
{
void setRaw (QuorvelProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterTree().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace

TEST (RealTime, ProcessingAllocatesNothingAndTakesNoLock)
{
    QuorvelProcessor processor;
    for (const char* module : { "noiseOn", "satOn", "crushOn", "trOn", "inP1On", "outP5On", "inP3On" })
        setRaw (processor, module, 1.0f);
    setRaw (processor, "outP5Type", 5.0f);
    setRaw (processor, "outP5Slope", 8.0f);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    processor.getModuleTap().source = 1;
    processor.getEqTap().source = 0;

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);

    int totalAllocations = 0, totalLocks = 0;
    for (int k = 0; k < 200; ++k)
    {
        // Filling the block and setting the parameters happen before the scope opens, so their own
        // allocations and locks are not counted.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

        // Automation between blocks: gains, Delta, Bypass and a gliding band all move.
        setRaw (processor, "inGain", (float) (k % 24) - 12.0f);
        // The switches flip every 20, 30 and 25 blocks, so they drift against each other and many
        // on/off combinations get processed. The band frequency climbs from 100 to 10050.
        setRaw (processor, "delta", (k / 20) % 2 == 0 ? 0.0f : 1.0f);
        setRaw (processor, "bypass", (k / 30) % 2 == 0 ? 0.0f : 1.0f);
        setRaw (processor, "inP1Freq", 100.0f + 50.0f * (float) k);
        setRaw (processor, "satOn", (k / 25) % 2 == 0 ? 1.0f : 0.0f);

        const Counting scope;
        processor.processBlock (block, midi);
        // Added up inside the loop because the next Counting clears the counters.
        totalAllocations += allocations;
        totalLocks += locks;
    }

    EXPECT_EQ (totalAllocations, 0);
    EXPECT_EQ (totalLocks, 0);
    // Auto Gain asked the loudness model for new gains all along, without waiting for it.
    EXPECT_GT (processor.getLoudnessModel().getRequestedTicket(), 100);
}

namespace
{
// Where a case keeps its allocation, so that the compiler cannot elide it.
void* volatile kept = nullptr;
} // namespace

TEST (RealTime, TheCountersSeeEveryWayOfAllocating)
{
    struct Case
    {
        const char* name;
        bool throughC;
        void (*before)();
        void (*allocate)();
        void (*release)();
    } cases[] = {
        { "operator new", false, [] {}, [] { kept = new int (3); }, [] { delete static_cast<int*> (kept); } },
        { "malloc", true, [] {}, [] { kept = std::malloc (16); }, [] { std::free (kept); } },
        { "calloc", true, [] {}, [] { kept = std::calloc (4, 4); }, [] { std::free (kept); } },
        { "realloc", true, [] { kept = std::malloc (8); }, [] { kept = std::realloc (kept, 4096); }, [] { std::free (kept); } },
        { "the framework's audio buffer", true, [] {}, [] { juce::AudioBuffer<float> buffer (2, 64); kept = buffer.getWritePointer (0); }, [] {} },
    };

    for (const auto& c : cases)
    {
        if (c.throughC && ! QUORVEL_COUNT_C_ALLOCATIONS)
            continue;
        c.before();
        int seen = 0;
        {
            const Counting scope;
            c.allocate();
            seen = allocations;
        }
        c.release();
        EXPECT_EQ (seen, 1) << c.name;
    }
}

// Without this check, a replacement that was never called would make the zeros in the test above
// meaningless.
TEST (RealTime, TheCountersSeeAllocationsAndLocks)
{
    std::mutex mutex;
    int seenAllocations = 0, seenLocks = 0;
    {
        const Counting scope;
        // Kept in a volatile so that the compiler cannot elide the pair.
        int* volatile p = new int (3);
        delete p;
        const std::lock_guard<std::mutex> guard (mutex);
        // Copied while the scope is open, so that the checks run after counting has stopped and
        // cannot add to it.
        seenAllocations = allocations;
        seenLocks = locks;
    }
    EXPECT_EQ (seenAllocations, 1);
   #if QUORVEL_COUNT_LOCKS
    EXPECT_EQ (seenLocks, 1);
   #else
    (void) seenLocks;
   #endif
}
