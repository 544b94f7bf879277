#pragma once

#include <atomic>

/** Lock-free single-producer, single-consumer FIFO of float samples: the audio thread pushes,
    the editor's tick pops. One slot always stays free, so at most capacity - 1 are pending.
    Samples that do not fit are dropped, never the pending ones.

    Each position has exactly one writer: writePos the producer, readPos the consumer. Clearing
    therefore never stores readPos, or a pop in flight would put its old position back over the
    reset; it leaves a request instead that the next pop carries out. */
class WaveRing
{
public:
    static constexpr int capacity = 32768;

    /** Producer: appends up to count samples; what does not fit is dropped. */
    void push(const float* samples, int count) noexcept;
    /** Consumer: moves up to maxCount pending samples into dest and returns how many. */
    int pop(float* dest, int maxCount) noexcept;
    /** Number of samples the next pop can take, as seen from either side. */
    int pending() const noexcept;
    /** Producer side, while no push runs (preparation): empties the ring. A pop running at the
        same time may still return samples from before the clear; every later pop sees only
        newer ones. The discarded samples keep their slots until that next pop. */
    void clear() noexcept;

    std::atomic<int> readPos { 0 };
    std::atomic<int> writePos { 0 };
    float data[capacity] = {};

private:
    static constexpr int noRequest = -1;
    /** Set by clear: the write position at the clear, where the next pop restarts reading. */
    std::atomic<int> restartAt { noRequest };
};
