#pragma once

/** One second-order section, transposed direct form II, double precision; identity until designed. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    double process(double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct BandSplit
{
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};

/** Splits a signal into low, mid and high bands with fourth-order Linkwitz-Riley filters
    (two Butterworth sections per filter). No all-pass compensation: the band sum is flat only
    while the two corners are far apart. */
class ThreeBandCrossover
{
public:
    /** Sets the sample rate, redesigns from the stored corners and zeroes every filter state. */
    void prepare(double newSampleRate) noexcept;
    /** Limits both corners to 20..20000 Hz, raises high to low if needed, redesigns; keeps states. */
    void setFrequencies(double lowHz, double highHz) noexcept;
    /** Channel 0 or 1. */
    BandSplit splitSample(float x, int channel) noexcept;
    /** numSamples of one or two channels at once, the channels in the two lanes of a vector: the
        same values as splitSample sample by sample, at about half the cost for stereo. With one
        channel, channel 1 keeps its state. */
    void splitBlock(const float* const* in, int numChannels, int numSamples, float* const* low, float* const* mid,
                    float* const* high) noexcept;
    /** Zeroes the memory of every section that turned NaN or infinite; finite sections keep theirs. */
    void resetNonFiniteState() noexcept;

    double getLowFrequency() const noexcept { return lowFrequency; }
    double getHighFrequency() const noexcept { return highFrequency; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    void design() noexcept;

    // Per channel: LP low x2, HP low x2, LP high x2, HP high x2.
    Biquad sections[2][8];
    bool designed = false; // sections stay the identity until the first design
    double sampleRate = 48000.0;
    double lowFrequency = 250.0;
    double highFrequency = 4000.0;
};
