#include "engine/WaveRing.h"

#include <algorithm>

// Each side loads the other side's position with acquire before touching data, and publishes its
// own position (sequentially consistent) only after its copy, so a slot is never read and written
// at the same time.

void WaveRing::push(const float* samples, int count) noexcept
{
    if (samples == nullptr || count <= 0)
        return;

    const int r = readPos.load(std::memory_order_acquire);
    const int w = writePos.load(std::memory_order_acquire);
    const int freeSpace = r > w ? r - w - 1 : capacity - w + r - 1;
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
    if (dest == nullptr || maxCount <= 0)
        return 0;

    const int w = writePos.load(std::memory_order_acquire);
    const int r = readPos.load(std::memory_order_acquire);
    const int available = w >= r ? w - r : capacity - (r - w);
    const int n = std::min(available, maxCount);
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
    const int w = writePos.load(std::memory_order_acquire);
    const int r = readPos.load(std::memory_order_acquire);
    return w >= r ? w - r : capacity - (r - w);
}

void WaveRing::clear() noexcept
{
    writePos.exchange(0);
    readPos.exchange(0);
}
