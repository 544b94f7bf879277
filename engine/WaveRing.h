#pragma once

#include <atomic>

/** Lock-free single-producer, single-consumer FIFO of float samples: the audio thread pushes,
    the editor's timer pops. One slot always stays free, so at most capacity - 1 are pending.
    Samples that do not fit are dropped, never the pending ones. */
class WaveRing
{
public:
    static constexpr int capacity = 32768;

    /** Producer: appends up to count samples; what does not fit is dropped. */
    void push(const float* samples, int count) noexcept;
    /** Consumer: moves up to maxCount pending samples into dest and returns how many. */
    int pop(float* dest, int maxCount) noexcept;
    /** Number of pending samples as seen from either side. */
    int pending() const noexcept;
    /** Empties the ring; only while neither side runs (preparation). */
    void clear() noexcept;

    std::atomic<int> readPos { 0 };
    std::atomic<int> writePos { 0 };
    float data[capacity] = {};
};
