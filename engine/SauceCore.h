#pragma once

// The per-sample shaping of every sauce and circuit. Plain C++: no JUCE here, so the core
// builds, tests and benchmarks on its own.

#include "engine/LinearGlide.h"
#include "engine/Sauce.h"
#include "engine/ShapePasses.h"

namespace sauce
{

/** The largest input magnitude the processing takes (+120 dBFS): the processor limits its
    input to this, so no filter or curve downstream can overflow a float. */
constexpr float kLargestInput = 1.0e6f;

/** Drive, amount, warmth, brightness and thickness glide over this time when they change. */
constexpr double kGlideSeconds = 0.01;
/** A new sauce or circuit fades in from the old curve over this time: both curves run meanwhile. */
constexpr double kSwitchFadeSeconds = 0.02;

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
    double adaaPrevRaw = 0.0; // the previous sample before limiting and gain, to redo the pair for a new curve
    float heldSample = 0.0f;
    int holdCounter = 0;

    /** Zeroes every field that is NaN, infinite or finite but absurd (beyond 1e15, which no
        signal within +-kLargestInput reaches), leaving real state alone. */
    void resetNonFinite() noexcept;
};

/** The base-rate filter coefficients of one sample: fixed while the settings are steady, moving
    while warmth, brightness or thickness glide. */
struct FilterSetup
{
    double warmthCoeff = 1.0;
    double warmthMix = 0.0;
    double brightCoeff = 1.0;
    double brightMix = 0.0;
    double thickCoeff = 1.0;
    double thickMix = 0.0;
    double dcCoeff = 1.0;
};

class SauceCore
{
public:
    /** Stores the host sample rate (Hz), zeroes both channel states and ends any glide or fade. */
    void prepare(double newSampleRate) noexcept;

    /** Takes a new settings snapshot at once, ending any glide or fade, and recomputes everything
        derived from it. */
    void setSettings(const SauceSettings& newSettings) noexcept;

    /** Heads for newSettings over the block of numSamples base-rate samples that follows: drive,
        amount, warmth, brightness and thickness glide (kGlideSeconds); a new sauce or circuit fades
        in from the old curve (kSwitchFadeSeconds), taking its drive and amount at once. A switch
        that comes while a fade runs waits for it to end. Settings that do not move leave the core
        steady: it then shapes exactly as after setSettings. Call once per block, before the block's
        filters and shaping. */
    void glideTo(const SauceSettings& newSettings, int numSamples) noexcept;

    /** The settings the core is heading for (or holding). */
    const SauceSettings& getSettings() const noexcept { return settings; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** True while the filter coefficients move within the planned block, so the stages must take
        filtersAt(index) instead of steadyFilters(). */
    bool isFilterGliding() const noexcept { return filtersMoving; }
    const FilterSetup& steadyFilters() const noexcept { return derived.filters; }
    /** The filter coefficients at a base-rate sample of the planned block. */
    FilterSetup filtersAt(int index) const noexcept;
    /** True while the shaping curve moves or fades within the planned block. */
    bool isShapingChanging() const noexcept { return shapingMoving || fading; }

    /** Channel 0 uses state 0, every other channel index state 1. */
    ChannelState& channelState(int channel) noexcept { return channels[channel == 0 ? 0 : 1]; }

    /** Base rate, before shaping: warmth darkening and brightness lift. Inline, like postShape,
        so a caller's loop over both channels runs their filters side by side. */
    double preShape(double s, ChannelState& state) const noexcept { return preShape(s, state, derived.filters); }
    static double preShape(double s, ChannelState& state, const FilterSetup& filters) noexcept;
    /** Oversampled rate: the anti-aliased nonlinearity of the sauce and circuit, limited to +-2. */
    double shapeSample(double x, ChannelState& state) const noexcept;
    /** Base rate, after shaping: thickness bass lift and a 10 Hz DC blocker. */
    double postShape(double w, ChannelState& state) const noexcept { return postShape(w, state, derived.filters); }
    static double postShape(double w, ChannelState& state, const FilterSetup& filters) noexcept;

    /** shapeSample over a block in place with the steady settings. Gives the same values as
        shapeSample per sample, whatever the block size. */
    void shapeBlock(float* samples, int numSamples, ChannelState& state) const noexcept;

    /** The oversampled shaping of the planned block, every channel in place (channel c with
        channelState(c)): numSamples is the block's base-rate length times the oversampling factor.
        While drive or the BBQ amount glide, the curve moves once per base-rate sample; while a
        switch fades, the old curve runs beside the new one. */
    void shapeChannels(float* const* samples, int numChannels, int numSamples) noexcept;

    /** Zeroes any state that is not finite or absurd, in both channels and the fading curve's. */
    void resetNonFiniteState() noexcept;

    /** Chooses the instruction-set build of the shaping; an unsupported level takes the baseline.
        A new core uses the best one the processor supports. */
    void useSimdLevel(SimdLevel level) noexcept { passes = &shapePasses(level); }
    /** The name of the build in use ("baseline", "avx2" or "avx512"), for tests and diagnostics. */
    const char* shapingBuildName() const noexcept { return passes->name; }

    ChannelState channels[2];

private:
    struct Scratch;

    /** The curve of the oversampled stage and the BBQ hold span. */
    struct Shaping
    {
        ShapeSetup shape = {};
        int holdLength = 0; // extra samples each crushed value is held
    };

    /** Everything that depends only on the settings and the sample rate, so the per-sample code
        runs no exp() or pow() and no dispatch logic. */
    struct Derived
    {
        Shaping shaping;
        FilterSetup filters;
    };

    static Shaping deriveShaping(const SauceSettings& s) noexcept;
    static FilterSetup deriveFilters(const SauceSettings& s, double rate) noexcept;
    static Derived derive(const SauceSettings& s, double rate) noexcept;

    /** The shaping at a base-rate sample of the planned block, from the gliding drive and amount. */
    Shaping shapingAt(int index) const noexcept;
    /** Everything setSettings promises, unconditionally. */
    void takeAtOnce(const SauceSettings& newSettings) noexcept;
    /** Moves the glides and the fade on past the block planned last. */
    void finishPlannedBlock() noexcept;
    /** Starts the fade from the current curve to the sauce and circuit of newSettings. */
    void startSwitchFade(const SauceSettings& newSettings) noexcept;
    /** Both ends of an anti-aliasing quotient must come from one curve, or the difference of two
        curves is divided by a tiny step: the previous point is taken again on the new curve. */
    void takePreviousPointAgain(const ShapeSetup& shape) noexcept;
    /** Shapes count samples into scratch.out, in time order after state. */
    void shapeChunk(const Shaping& shaping, const float* chunk, int count, ChannelState& state, Scratch& scratch) const noexcept;
    /** Shapes the first count arguments held in the scratch, in time order after state. */
    void shapeScratch(const Shaping& shaping, Scratch& scratch, int count, ChannelState& state) const noexcept;
    /** The BBQ sample-and-hold: quantised[] (the crushed values) becomes the values held. */
    static void hold(const Shaping& shaping, double* quantised, int count, ChannelState& state) noexcept;

    double sampleRate = 48000.0;
    SauceSettings settings;
    Derived derived = derive(settings, sampleRate);
    const ShapePasses* passes = &shapePasses(bestSimdLevel());

    // Glides of the block planned last (planned samples long), in the units the stages use.
    LinearGlide drive, amount;                                     // dB and percent: the curve
    LinearGlide warmthCoeff, warmthMix, brightMix, thickMix;       // the filters' coefficients
    int planned = 0;
    bool filtersMoving = false;
    bool shapingMoving = false;
    bool shapingStale = false; // derived.shaping holds a glide's step, not the settings' curve

    // The fade from the curve before a sauce or circuit switch.
    Shaping outgoing;
    ChannelState fadeStates[2]; // the outgoing curve's anti-aliasing and hold state
    bool fading = false;
    double fadeDone = 0.0;      // base-rate samples of the fade before the planned block
    double fadeLength = 1.0;
};

inline double SauceCore::preShape(double s, ChannelState& state, const FilterSetup& p) noexcept
{
    state.warmthState += p.warmthCoeff * (s - state.warmthState);
    const double t = s + p.warmthMix * (state.warmthState - s);
    state.brightState += p.brightCoeff * (t - state.brightState);
    return t + p.brightMix * (t - state.brightState);
}

inline double SauceCore::postShape(double w, ChannelState& state, const FilterSetup& p) noexcept
{
    state.thickState += p.thickCoeff * (w - state.thickState);
    const double u = w + p.thickMix * state.thickState;
    const double y = u - state.dcPrevIn + p.dcCoeff * state.dcPrevOut;
    state.dcPrevIn = u;
    state.dcPrevOut = y;
    return y;
}

} // namespace sauce
