/*
 * Computes each sample from its index alone and keeps no state between calls, so blocks of any
 * length join without a seam.
 */
#include "tools/common/PluckedSignal.h"

#include <cmath>

float pluckedSignal (int index, double sampleRate)
{
    static const double notes[] = { 110.0, 164.81, 220.0, 130.81, 196.0, 261.63 };
    constexpr double twoPi = 6.283185307179586;
    constexpr double notePeriod = 0.5;

    const double t = index / sampleRate;
    const int note = (int) (t / notePeriod);
    // At 48 kHz, index 60000 gives t = 1.25, note 2 (220 Hz) and since = 0.25.
    const double since = t - note * notePeriod;
    const double f = notes[note % 6];

    double pluck = 0.0;
    for (int harmonic = 1; harmonic <= 6; ++harmonic)
        pluck += std::sin (twoPi * f * harmonic * since) * std::exp (-since * (3.0 + 2.0 * harmonic)) / harmonic;

    const double sine = 0.15 * std::sin (twoPi * 440.0 * t);
    return (float) (0.6 * pluck + sine);
}
