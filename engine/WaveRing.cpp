#include "engine/WaveRing.h"

#include <algorithm>

// Each side loads the other side's position with acquire before touching data, and publishes its
// own position (sequentially consistent) only after its copy, so a slot is never read and written
// at the same time.

namespace
{
int distance(int from, int to) noexcept
{
    return to >= from ? to - from : WaveRing::capacity - (from - to);
}
} // namespace

void WaveRing::push(const float* samples, int count) noexcept
{
    if (samples == nullptr || count <= 0)
        return;

    // Until the consumer has carried out a clear, the discarded samples still hold their slots:
    // the consumer may be copying them right now.
    const int r = readPos.load(std::memory_order_acquire);
    const int w = writePos.load(std::memory_order_acquire);
    const int freeSpace = capacity - 1 - distance(r, w);
    // What does not fit is dropped: the consumer keeps the oldest pending samples.
    const int n = std::min(count, freeSpace);
    if (n <= 0)
        return;

    const int first = std::min(capacity - w, n);
    std::copy_n(samples, first, data + w);
    std::copy_n(samples + first, n - first, data);

    int next = w + n;
    if (next >= capacity)
        next -= capacity;
    writePos.store(next, std::memory_order_seq_cst);
}

int WaveRing::pop(float* dest, int maxCount) noexcept
{
    // writePos is loaded before the request is taken: a position pushed after a clear carries
    // that clear's request with it, so a pop that finds no request never reads past the point
    // the clear emptied to, and the slots it copies are not the ones pushed after the clear.
    int w = writePos.load(std::memory_order_acquire);
    int r = readPos.load(std::memory_order_relaxed);

    const int restart = restartAt.exchange(noRequest, std::memory_order_acq_rel);
    if (restart != noRequest)
    {
        r = restart;
        w = writePos.load(std::memory_order_acquire); // at or past the restart point
        readPos.store(r, std::memory_order_seq_cst);
    }

    if (dest == nullptr || maxCount <= 0)
        return 0;

    const int n = std::min(distance(r, w), maxCount);
    if (n <= 0)
        return 0;

    const int first = std::min(capacity - r, n);
    std::copy_n(data + r, first, dest);
    std::copy_n(data, n - first, dest + first);

    readPos.store((r + n) % capacity, std::memory_order_seq_cst);
    return n;
}

int WaveRing::pending() const noexcept
{
    const int restart = restartAt.load(std::memory_order_acquire);
    const int w = writePos.load(std::memory_order_acquire);
    const int r = restart != noRequest ? restart : readPos.load(std::memory_order_acquire);
    return distance(r, w);
}

void WaveRing::clear() noexcept
{
    // One store, and the positions stay where they are: resetting writePos as well would let a
    // pop see the new position without the request, or the request without the new position.
    restartAt.store(writePos.load(std::memory_order_relaxed), std::memory_order_seq_cst);
}
