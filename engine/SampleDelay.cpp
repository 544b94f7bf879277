#include "engine/SampleDelay.h"

#include <algorithm>
#include <cmath>

void SampleDelay::prepare(int delaySamples)
{
    history.assign(static_cast<size_t>(std::max(0, delaySamples)), 0.0f);
}

void SampleDelay::reset() noexcept
{
    std::fill(history.begin(), history.end(), 0.0f);
}

void SampleDelay::process(const float* in, float* out, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const int delay = getDelay();
    float* past = history.data();

    // The first samples come from the history, the rest from this block.
    const int fromHistory = std::min(delay, numSamples);
    std::copy_n(past, fromHistory, out);
    std::copy_n(in, numSamples - fromHistory, out + fromHistory);

    // Keep the newest `delay` inputs: what is left of the history, then this block's tail.
    if (numSamples >= delay)
    {
        std::copy_n(in + numSamples - delay, delay, past);
    }
    else
    {
        std::copy(past + numSamples, past + delay, past);
        std::copy_n(in, numSamples, past + delay - numSamples);
    }
}

void SampleDelay::clearNonFinite() noexcept
{
    for (auto& sample : history)
        if (!std::isfinite(sample))
            sample = 0.0f;
}
