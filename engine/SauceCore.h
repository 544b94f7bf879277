#pragma once

// The per-sample shaping of every sauce and circuit. Plain C++: no JUCE here, so the core
// builds, tests and benchmarks on its own.

#include "engine/Sauce.h"
#include "engine/ShapePasses.h"

namespace sauce
{

/** The largest input magnitude the processing takes (+120 dBFS): the processor limits its
    input to this, so no filter or curve downstream can overflow a float. */
constexpr float kLargestInput = 1.0e6f;

/** The shaping parameters of one signal path, refreshed once per block. */
struct SauceSettings
{
    int sauce = 0;            // a Sauce's index, as the parameter stores it
    int circuit = 0;          // 0..2 within the sauce
    float amount = 62.0f;     // percent
    float drive = 8.5f;       // dB, 0..24
    float warmth = 70.0f;     // percent
    float brightness = 55.0f; // percent
    float thickness = 68.0f;  // percent
    float output = 0.0f;      // dB
};

/** Filter, anti-aliasing and hold state of one channel of one core; all zero after preparation. */
struct ChannelState
{
    double warmthState = 0.0;
    double brightState = 0.0;
    double thickState = 0.0;
    double dcPrevIn = 0.0;
    double dcPrevOut = 0.0;
    double adaaPrevIn = 0.0;
    double adaaPrevF = 0.0;
    float heldSample = 0.0f;
    int holdCounter = 0;

    /** Zeroes every field that is NaN, infinite or finite but absurd (beyond 1e15, which no
        signal within +-kLargestInput reaches), leaving real state alone. */
    void resetNonFinite() noexcept;
};

class SauceCore
{
public:
    /** Stores the host sample rate (Hz) and zeroes both channel states. */
    void prepare(double newSampleRate) noexcept;

    /** Takes a new settings snapshot and recomputes everything derived from it. */
    void setSettings(const SauceSettings& newSettings) noexcept;
    const SauceSettings& getSettings() const noexcept { return settings; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Channel 0 uses state 0, every other channel index state 1. */
    ChannelState& channelState(int channel) noexcept { return channels[channel == 0 ? 0 : 1]; }

    /** Base rate, before shaping: warmth darkening and brightness lift. Inline, like postShape,
        so a caller's loop over both channels runs their filters side by side. */
    double preShape(double s, ChannelState& state) const noexcept;
    /** Oversampled rate: the anti-aliased nonlinearity of the sauce and circuit, limited to +-2. */
    double shapeSample(double x, ChannelState& state) const noexcept;
    /** Base rate, after shaping: thickness bass lift and a 10 Hz DC blocker. */
    double postShape(double w, ChannelState& state) const noexcept;

    /** shapeSample over a block in place. Gives the same values as shapeSample per sample,
        whatever the block size. */
    void shapeBlock(float* samples, int numSamples, ChannelState& state) const noexcept;

    /** Chooses the instruction-set build of the shaping; an unsupported level takes the baseline.
        A new core uses the best one the processor supports. */
    void useSimdLevel(SimdLevel level) noexcept { passes = &shapePasses(level); }
    /** The name of the build in use ("baseline", "avx2" or "avx512"), for tests and diagnostics. */
    const char* shapingBuildName() const noexcept { return passes->name; }

    ChannelState channels[2];

private:
    struct Scratch;

    /** Everything that depends only on the settings and the sample rate, so the per-sample code
        runs no exp() or pow() and no dispatch logic. */
    struct Derived
    {
        ShapeSetup shape = {};
        int holdLength = 0;          // extra samples each crushed value is held

        double warmthCoeff = 1.0;
        double warmthMix = 0.0;
        double brightCoeff = 1.0;
        double brightMix = 0.0;
        double thickCoeff = 1.0;
        double thickMix = 0.0;
        double dcCoeff = 1.0;
    };

    static Derived derive(const SauceSettings& s, double rate) noexcept;

    /** Shapes the first count arguments held in the scratch, in time order after state. */
    void shapeScratch(Scratch& scratch, int count, ChannelState& state) const noexcept;
    /** The BBQ sample-and-hold: quantised[] (the crushed values) becomes the values held. */
    void hold(double* quantised, int count, ChannelState& state) const noexcept;

    double sampleRate = 48000.0;
    SauceSettings settings;
    Derived derived = derive(settings, sampleRate);
    const ShapePasses* passes = &shapePasses(bestSimdLevel());
};

inline double SauceCore::preShape(double s, ChannelState& state) const noexcept
{
    const Derived& p = derived;
    state.warmthState += p.warmthCoeff * (s - state.warmthState);
    const double t = s + p.warmthMix * (state.warmthState - s);
    state.brightState += p.brightCoeff * (t - state.brightState);
    return t + p.brightMix * (t - state.brightState);
}

inline double SauceCore::postShape(double w, ChannelState& state) const noexcept
{
    const Derived& p = derived;
    state.thickState += p.thickCoeff * (w - state.thickState);
    const double u = w + p.thickMix * state.thickState;
    const double y = u - state.dcPrevIn + p.dcCoeff * state.dcPrevOut;
    state.dcPrevIn = u;
    state.dcPrevOut = y;
    return y;
}

} // namespace sauce
