#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** A parameter read once per block, turned into one value per sample. A change glides linearly
    to the new value over the ramp time, so automation does not step at block boundaries; while
    the value is steady every sample is exactly that value. */
template <typename Value>
class ParameterRamp
{
public:
    /** Allocates room for blocks of up to maxBlockSize samples and starts at the given value. */
    void prepare (double sampleRate, double rampSeconds, int maxBlockSize, Value initial)
    {
        ramp.reset (sampleRate, rampSeconds);
        ramp.setCurrentAndTargetValue (initial);
        values.assign ((size_t) juce::jmax (1, maxBlockSize), initial);
    }

    /** Heads for target and returns the values of the next numSamples samples. */
    const Value* advance (Value target, int numSamples) noexcept
    {
        ramp.setTargetValue (target);
        if (! ramp.isSmoothing())
        {
            std::fill_n (values.begin(), numSamples, target);
            return values.data();
        }
        for (int i = 0; i < numSamples; ++i)
            values[(size_t) i] = ramp.getNextValue();
        return values.data();
    }

    /** Takes the value at once, for a path that is not running: it resumes without a glide. */
    void jumpTo (Value target) noexcept { ramp.setCurrentAndTargetValue (target); }

    bool isSteadyAt (Value target) const noexcept { return ! ramp.isSmoothing() && ramp.getTargetValue() == target; }

private:
    juce::SmoothedValue<Value, juce::ValueSmoothingTypes::Linear> ramp;
    std::vector<Value> values;
};
