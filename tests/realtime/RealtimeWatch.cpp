// Replaces the global allocator and wraps pthread_mutex_lock in this test binary, so a test can
// see whether the watched thread allocates or takes a lock, or make an allocation fail.
#include "realtime/RealtimeWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Thread-local, so work on other threads neither shows up in a watch nor uses up a requested
// failure; only failedCount is shared.
thread_local bool watching = false;
thread_local long allocationCount = 0;
thread_local long lockCount = 0;
thread_local bool failNext = false;
std::atomic<long> failedCount { 0 };

// Counts before it can fail, so a failed request is counted too. The flag is cleared before the
// throw, which limits the failure to one allocation. A size of 0 becomes 1 because malloc (0) may
// return null, which would look like exhausted memory.
void* allocate (std::size_t size)
{
    if (watching)
        ++allocationCount;
    if (failNext)
    {
        failNext = false;
        ++failedCount;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

using MutexLock = int (*) (pthread_mutex_t*);

// RTLD_NEXT finds the definition after this one in the search order; a plain call by name would
// recurse into the wrapper below.
MutexLock realMutexLock()
{
    static const auto real = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return real;
}
} // namespace

// One watch at a time per thread: a nested one would zero the outer counts and, when destroyed,
// stop the counting.
ScopedRealtimeWatch::ScopedRealtimeWatch()
{
    realMutexLock(); // resolve outside the watched section
    allocationCount = 0;
    lockCount = 0;
    watching = true;
}

ScopedRealtimeWatch::~ScopedRealtimeWatch() { watching = false; }
long ScopedRealtimeWatch::allocations() const { return allocationCount; }
long ScopedRealtimeWatch::locks() const { return lockCount; }

void failNextAllocation() { failNext = true; }
long failedAllocations() { return failedCount.load(); }

// Counts each call whether or not the mutex is contended, then takes the real lock.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (watching)
        ++lockCount;
    return realMutexLock() (mutex);
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// A failure requested by failNextAllocation() arrives here as a null pointer, since nothing may
// leave a noexcept function.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
