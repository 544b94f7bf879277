#pragma once

/** While alive, counts heap allocations and mutex locks made by the current thread. */
class ScopedRealtimeWatch
{
public:
    ScopedRealtimeWatch();
    ~ScopedRealtimeWatch();
    long allocations() const;
    long locks() const;
};

/** The current thread's next heap allocation through operator new throws std::bad_alloc. */
void failNextAllocation();
/** How many allocations failNextAllocation() has made fail so far, on any thread. */
long failedAllocations();
