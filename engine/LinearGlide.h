#pragma once

// A value that moves to a new target in a straight line over a fixed number of samples, read at
// any sample of the block ahead without stepping through it. Plain C++, no allocation.

#include <cmath>

namespace sauce
{

class LinearGlide
{
public:
    /** The glide length in samples (0 or less: every change is a jump), starting at value. */
    void reset(int lengthInSamples, double value) noexcept
    {
        length = lengthInSamples;
        jumpTo(value);
    }

    /** Takes value at once: no glide. */
    void jumpTo(double value) noexcept
    {
        current = target = value;
        step = 0.0;
        remaining = 0;
    }

    /** Heads for value from where the glide is now, over the whole length; an unchanged target
        keeps the glide running as it was. */
    void setTarget(double value) noexcept
    {
        if (value == target)
            return;
        // A glide to or from a value that is not finite would be NaN all the way.
        if (length <= 0 || !std::isfinite(value) || !std::isfinite(current))
            return jumpTo(value);
        target = value;
        remaining = length;
        step = (target - current) / double(length);
    }

    bool isMoving() const noexcept { return remaining > 0; }

    /** The value at sample index of the block ahead: the first sample has taken one step, and
        from the last step on the value is the target exactly. */
    double at(int index) const noexcept
    {
        return index + 1 >= remaining ? target : current + step * double(index + 1);
    }

    /** Moves on by a block of numSamples. */
    void advance(int numSamples) noexcept
    {
        if (numSamples >= remaining)
        {
            current = target;
            remaining = 0;
            return;
        }
        current += step * double(numSamples);
        remaining -= numSamples;
    }

private:
    double current = 0.0, target = 0.0, step = 0.0;
    int remaining = 0;
    int length = 0;
};

} // namespace sauce
