// Counts the gallery's heap allocations by replacing the global operator new; kept in a file of its
// own so that the compiler never sees the replacement inlined beside its callers.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
 // GCC announces AddressSanitizer with a macro, Clang through __has_feature, so both are asked.
 #define QUORVEL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QUORVEL_COUNT_ALLOCATIONS 0
 #endif
#endif
#ifndef QUORVEL_COUNT_ALLOCATIONS
 #define QUORVEL_COUNT_ALLOCATIONS 1
#endif

namespace
{
std::atomic<long> count { 0 };
}

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// is otherwise local to its file.
const bool countsAllocations = QUORVEL_COUNT_ALLOCATIONS != 0;

long allocationsSoFar() noexcept
{
    return count.load (std::memory_order_relaxed);
}

#if QUORVEL_COUNT_ALLOCATIONS
void* operator new (std::size_t n)
{
    count.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null, which would pass for a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc (n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t n)
{
    // Counts through the scalar form, so an array adds one and not two.
    return operator new (n);
}

void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    count.fetch_add (1, std::memory_order_relaxed);
    return std::malloc (n > 0 ? n : 1);
}

void* operator new[] (std::size_t n, const std::nothrow_t& t) noexcept
{
    return operator new (n, t);
}

// The memory comes from malloc above, so the delete forms are replaced along with new and hand it
// back to free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
#endif
