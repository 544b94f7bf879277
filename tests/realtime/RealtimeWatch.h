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
