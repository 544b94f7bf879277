#pragma once

#include <vector>

/** A whole-sample delay for block processing: out[i] = in[i - delay], with the samples before the
    first block taken as silence. Sized by prepare(); process() never allocates. */
class SampleDelay
{
public:
    /** Sets the delay in samples (at least 0) and clears the history. */
    void prepare(int delaySamples);
    /** Forgets the history: the next block is delayed against silence. */
    void reset() noexcept;

    /** Writes the delayed block to out; in and out must not overlap. */
    void process(const float* in, float* out, int numSamples) noexcept;

    /** Zeroes any NaN or infinity left in the history, so a bad block does not reach the next. */
    void clearNonFinite() noexcept;

    int getDelay() const noexcept { return static_cast<int>(history.size()); }

private:
    std::vector<float> history; // the last getDelay() inputs, oldest first
};
