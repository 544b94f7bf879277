/*
 * Turns raw parameter values into the numbers the audio code works with: decibels become linear
 * gains, percentages become fractions held between 0 and 1, and switches become flags. Each struct
 * is filled by a static read and then holds plain copies, so the values stay fixed while a caller
 * uses them.
 */
#pragma once

#include "processor/ParameterHandles.h"

#include <cmath>

/** The block-rate values derived from the parameters, computed one way for preparation and for
    every block. */
struct GlobalValues
{
    float inGain, outGain, mixFrac, amountFrac;
    bool bypassed, multiband;

    /* Twenty decibels is a factor of ten in amplitude: 0 dB gives 1, -12 dB about 0.25 and 12 dB
       about 3.98. */
    static float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, decibels / 20.0f); }
    static bool isOn (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed) > 0.5f; }

    /* The initialiser order must follow the field order. The loads are separate, so one result may
       pair a new value of one parameter with an old value of another. */
    static GlobalValues read (const ParameterHandles& p) noexcept
    {
        const auto load = [] (const std::atomic<float>* value) { return value->load (std::memory_order_relaxed); };
        return { decibelsToGain (load (p.inputGain)),
                 decibelsToGain (load (p.single.output)),
                 juce::jlimit (0.0f, 1.0f, load (p.mix) / 100.0f),
                 juce::jlimit (0.0f, 1.0f, load (p.single.amount) / 100.0f),
                 isOn (p.bypass) || p.hostBypass.load (std::memory_order_relaxed),
                 isOn (p.multiband) };
    }
};

/** One band's wet share and output gain. */
struct BandValues
{
    double amountFrac, gain;

    static BandValues read (const sauce::SauceSettings& settings) noexcept
    {
        return { juce::jlimit (0.0, 1.0, settings.amount / 100.0), std::pow (10.0, settings.output / 20.0) };
    }
    static BandValues read (const ShapingHandles& handles) noexcept { return read (handles.read()); }
};
