#include "engine/SauceCore.h"

#include "engine/ShapeCurves.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sauce
{

namespace
{
constexpr double twoPi = 6.283185307179586476925;

// Samples per pass over the scratch: small enough that the scratch stays in the L1 cache.
constexpr int chunkSize = 256;

double limitSymmetric(double v, double limit) noexcept
{
    return v < -limit ? -limit : (v > limit ? limit : v);
}

double sanitisedRate(double rate) noexcept
{
    return (rate > 0.0 && std::isfinite(rate)) ? rate : 48000.0;
}

/** 1 - e^(-2 pi f / fs): the coefficient of a one-pole low-pass at f Hz. */
double onePoleCoeff(double hz, double rate) noexcept
{
    return 1.0 - std::exp(-twoPi * hz / rate);
}

// Far beyond any state a signal within +-kLargestInput leaves (the gains, curves and filters
// raise it by far less than a billionfold), far below what overflows a float on the way out.
constexpr double largestState = 1.0e15;

void zeroIfUnreachable(double& v) noexcept
{
    if (!(std::fabs(v) <= largestState)) // NaN fails the comparison too
        v = 0.0;
}
} // namespace

void ChannelState::resetNonFinite() noexcept
{
    zeroIfUnreachable(warmthState);
    zeroIfUnreachable(brightState);
    zeroIfUnreachable(thickState);
    zeroIfUnreachable(dcPrevIn);
    zeroIfUnreachable(dcPrevOut);
    zeroIfUnreachable(adaaPrevIn);
    zeroIfUnreachable(adaaPrevF);
    zeroIfUnreachable(adaaPrevRaw);
    if (!(std::fabs(heldSample) <= float(largestState)))
        heldSample = 0.0f;
}

void SauceCore::prepare(double newSampleRate) noexcept
{
    sampleRate = sanitisedRate(newSampleRate);
    channels[0] = ChannelState {};
    channels[1] = ChannelState {};
    const int glideLength = int(std::floor(kGlideSeconds * sampleRate));
    for (LinearGlide* glide : { &drive, &amount, &warmthCoeff, &warmthMix, &brightMix, &thickMix })
        glide->reset(glideLength, 0.0);
    fadeLength = std::max(1.0, std::floor(kSwitchFadeSeconds * sampleRate));
    takeAtOnce(settings);
}

namespace
{
bool sameSettings(const SauceSettings& a, const SauceSettings& b) noexcept
{
    return a.sauce == b.sauce && a.circuit == b.circuit && a.amount == b.amount && a.drive == b.drive
           && a.warmth == b.warmth && a.brightness == b.brightness && a.thickness == b.thickness && a.output == b.output;
}
} // namespace

void SauceCore::setSettings(const SauceSettings& newSettings) noexcept
{
    // An idle path is handed its settings every block: unchanged ones cost nothing.
    const bool steady = planned == 0 && !filtersMoving && !shapingMoving && !shapingStale && !fading;
    if (!(steady && sameSettings(newSettings, settings)))
        takeAtOnce(newSettings);
}

void SauceCore::takeAtOnce(const SauceSettings& newSettings) noexcept
{
    settings = newSettings;
    derived = derive(settings, sampleRate);
    drive.jumpTo(double(settings.drive));
    amount.jumpTo(double(settings.amount));
    warmthCoeff.jumpTo(derived.filters.warmthCoeff);
    warmthMix.jumpTo(derived.filters.warmthMix);
    brightMix.jumpTo(derived.filters.brightMix);
    thickMix.jumpTo(derived.filters.thickMix);
    planned = 0;
    filtersMoving = shapingMoving = shapingStale = fading = false;
}

namespace
{
/** The sauce and circuit a setting shapes with: a change of either is a switch of curve. */
struct CurveChoice
{
    Sauce sauce;
    int circuit;

    static CurveChoice of(const SauceSettings& s) noexcept
    {
        return { shapingSauce(s.sauce), (s.circuit == 1 || s.circuit == 2) ? s.circuit : 0 };
    }
    bool operator!=(const CurveChoice& other) const noexcept { return sauce != other.sauce || circuit != other.circuit; }
};
} // namespace

void SauceCore::finishPlannedBlock() noexcept
{
    for (LinearGlide* glide : { &drive, &amount, &warmthCoeff, &warmthMix, &brightMix, &thickMix })
        glide->advance(planned);
    fadeDone += planned;
    if (fading && fadeDone >= fadeLength)
        fading = false;
    planned = 0;
}

void SauceCore::startSwitchFade(const SauceSettings& newSettings) noexcept
{
    // The old curve goes on where it is, with its own copy of the anti-aliasing and hold state.
    outgoing = shapingAt(-1);
    fadeStates[0] = channels[0];
    fadeStates[1] = channels[1];
    fading = true;
    fadeDone = 0.0;

    const bool intoHold = shapingSauce(newSettings.sauce) == Sauce::bbq && shapingSauce(settings.sauce) != Sauce::bbq;
    settings.sauce = newSettings.sauce;
    settings.circuit = newSettings.circuit;
    // The new curve starts at the new drive and amount: the fade covers their change too.
    drive.jumpTo(double(newSettings.drive));
    amount.jumpTo(double(newSettings.amount));
    settings.drive = newSettings.drive;
    settings.amount = newSettings.amount;
    derived.shaping = deriveShaping(settings);
    shapingStale = false;
    takePreviousPointAgain(derived.shaping.shape);
    // A hold left from an earlier BBQ stretch would hold a stale value: take a new one at once.
    if (intoHold)
        for (ChannelState& state : channels)
            state.holdCounter = 0;
}

void SauceCore::takePreviousPointAgain(const ShapeSetup& shape) noexcept
{
    for (ChannelState& state : channels)
    {
        const CurvePoint previous = curvePointAt(shape, state.adaaPrevRaw);
        state.adaaPrevIn = previous.argument;
        state.adaaPrevF = previous.antiderivative;
    }
}

void SauceCore::glideTo(const SauceSettings& newSettings, int numSamples) noexcept
{
    finishPlannedBlock();
    planned = std::max(0, numSamples);

    if (CurveChoice::of(newSettings) != CurveChoice::of(settings) && !fading)
        startSwitchFade(newSettings);

    // A switch that came during a fade keeps the old sauce and circuit until the fade is over.
    SauceSettings accepted = newSettings;
    accepted.sauce = settings.sauce;
    accepted.circuit = settings.circuit;
    const bool holdShaping = shapingSauce(accepted.sauce) == Sauce::bbq;
    const bool shapingChanged = accepted.drive != settings.drive || (holdShaping && accepted.amount != settings.amount);
    const bool filtersChanged = accepted.warmth != settings.warmth || accepted.brightness != settings.brightness
                                || accepted.thickness != settings.thickness;
    settings = accepted;

    drive.setTarget(double(settings.drive));
    amount.setTarget(double(settings.amount));
    shapingMoving = drive.isMoving() || (holdShaping && amount.isMoving());
    if (shapingMoving)
        shapingStale = true;
    else if (shapingStale || shapingChanged)
    {
        // Arrived (or jumped): the steady curve is the settings' own, bit for bit.
        derived.shaping = deriveShaping(settings);
        shapingStale = false;
        if (shapingChanged)
            takePreviousPointAgain(derived.shaping.shape);
    }

    if (filtersChanged)
    {
        const FilterSetup target = deriveFilters(settings, sampleRate);
        warmthCoeff.setTarget(target.warmthCoeff);
        warmthMix.setTarget(target.warmthMix);
        brightMix.setTarget(target.brightMix);
        thickMix.setTarget(target.thickMix);
    }
    const bool wasMoving = filtersMoving;
    filtersMoving = warmthCoeff.isMoving() || warmthMix.isMoving() || brightMix.isMoving() || thickMix.isMoving();
    if (!filtersMoving && (wasMoving || filtersChanged))
        derived.filters = deriveFilters(settings, sampleRate);
}

FilterSetup SauceCore::filtersAt(int index) const noexcept
{
    FilterSetup f = derived.filters;
    f.warmthCoeff = warmthCoeff.at(index);
    f.warmthMix = warmthMix.at(index);
    f.brightMix = brightMix.at(index);
    f.thickMix = thickMix.at(index);
    return f;
}

SauceCore::Shaping SauceCore::shapingAt(int index) const noexcept
{
    SauceSettings s = settings;
    s.drive = float(drive.at(index));
    s.amount = float(amount.at(index));
    return deriveShaping(s);
}

SauceCore::Derived SauceCore::derive(const SauceSettings& s, double rate) noexcept
{
    return { deriveShaping(s), deriveFilters(s, rate) };
}

SauceCore::Shaping SauceCore::deriveShaping(const SauceSettings& s) noexcept
{
    Shaping p;

    // Drive outside 0..24 dB (or NaN) would flatten or invert the curves (k <= 0 divides by zero).
    const double drive = !(s.drive > 0.0f) ? 0.0 : (s.drive > 24.0f ? 24.0 : double(s.drive));
    const double d = drive / 24.0;

    const int circuit = (s.circuit == 1 || s.circuit == 2) ? s.circuit : 0;

    switch (shapingSauce(s.sauce))
    {
        case Sauce::ketchup: // tube, tape, transistor
        {
            const double k = 1.0 + 3.0 * d;
            if (circuit == 0)
                p.shape = tanhShape(k, 0.55 * k, Finish::plain);
            else if (circuit == 1)
                p.shape = tanhShape(0.7 * k, 0.7 * k, Finish::plain);
            else
                p.shape = tanhShape(k, 0.85 * k, Finish::plain);
            break;
        }
        case Sauce::mustard: // FET, transformer, tube
        {
            const double k = 0.6 + 3.0 * d;
            if (circuit == 0)
                p.shape = asymmetricAtanShape(k);
            else if (circuit == 1)
                p.shape = tanhShape(0.8 * k, 0.8 * k, Finish::transformer);
            else
                p.shape = tanhShape(k, 0.6 * k, Finish::plain);
            break;
        }
        case Sauce::mayo: // soft clip, optical, tube
        {
            const double k = 1.0 + 2.2 * d;
            if (circuit == 0)
                p.shape = tanhShape(k, k, Finish::plain);
            else if (circuit == 1)
                p.shape = tanhShape(0.7 * k, 0.7 * k, Finish::plain);
            else
                p.shape = tanhShape(k, 0.8 * k, Finish::plain);
            break;
        }
        case Sauce::bbq: // tape, Lo-Fi, bitcrusher differ only in crush depth and hold span
        {
            static constexpr double levels[3] = { 4095.0, 1023.0, 255.0 };
            static constexpr double holdSpans[3] = { 3.0, 7.0, 3.0 };
            const double k = 1.0 + 2.5 * d;
            p.shape = tanhShape(k, k, Finish::holdQuantise);
            p.shape.quantiseLevels = levels[circuit];
            p.shape.crushBlend = double(s.amount) / 100.0;
            // Nearest integer, halves away from zero; capped so absurd amounts cannot overflow int.
            const double hold = std::round(holdSpans[circuit] * p.shape.crushBlend);
            p.holdLength = std::isfinite(hold) ? int(limitSymmetric(hold, 1.0e6)) : 0;
            break;
        }
        case Sauce::hotSauce: // hard clip, Fuzz, tube
        {
            const double gain = std::pow(10.0, drive / 20.0);
            if (circuit == 0)
                p.shape = hardClipShape(gain, Finish::hardClip);
            else if (circuit == 1)
                p.shape = hardClipShape(gain, Finish::fuzz);
            else
            {
                const double k = 1.0 + 1.6 * gain; // the tube takes the ungained input; only its curve follows the drive
                p.shape = tanhShape(k, 0.5 * k, Finish::plain);
            }
            break;
        }
    }

    return p;
}

FilterSetup SauceCore::deriveFilters(const SauceSettings& s, double rate) noexcept
{
    FilterSetup p;
    const double warmthHz = 12000.0 - 108.0 * double(s.warmth);
    p.warmthCoeff = warmthHz <= 0.0 ? 1.0 : onePoleCoeff(warmthHz, rate);
    p.warmthMix = 0.85 * (double(s.warmth) / 100.0);
    p.brightCoeff = onePoleCoeff(3000.0, rate);
    p.brightMix = 0.45 * (double(s.brightness) / 100.0);
    p.thickCoeff = onePoleCoeff(250.0, rate);
    p.thickMix = 0.55 * (double(s.thickness) / 100.0);
    p.dcCoeff = std::exp(-twoPi * 10.0 / rate);
    return p;
}

/** Arguments and antiderivatives with one slot before the first sample for the previous pair,
    and room to pad the count to whole vector lanes. */
struct alignas(64) SauceCore::Scratch
{
    double argumentSlots[kShapeLanes + chunkSize];
    double antiderivativeSlots[kShapeLanes + chunkSize];
    double valueNumerator[chunkSize];
    double valueDenominator[chunkSize];
    double out[chunkSize];
    double quantised[chunkSize];

    double* argument() noexcept { return argumentSlots + kShapeLanes; }
    double* antiderivative() noexcept { return antiderivativeSlots + kShapeLanes; }
};

void SauceCore::shapeScratch(const Shaping& shaping, Scratch& scratch, int count, ChannelState& state) const noexcept
{
    const ShapeSetup& shape = shaping.shape;
    const ShapeBuffers buffers { scratch.argument(), scratch.valueNumerator, scratch.valueDenominator,
                                 scratch.antiderivative(), scratch.out, scratch.quantised };
    buffers.argument[-1] = state.adaaPrevIn;
    buffers.antiderivative[-1] = state.adaaPrevF;

    const double lastRaw = buffers.argument[count - 1];
    // Padding lanes repeat the last argument; their results are never used.
    const int padded = (count + kShapeLanes - 1) / kShapeLanes * kShapeLanes;
    std::fill(buffers.argument + count, buffers.argument + padded, buffers.argument[count - 1]);

    passes->curve(shape, buffers, padded);
    passes->adaa(shape, buffers, padded);
    if (shape.finish == Finish::holdQuantise)
    {
        hold(shaping, scratch.quantised, count, state);
        passes->crush(shape, buffers, padded);
    }

    state.adaaPrevIn = buffers.argument[count - 1];
    state.adaaPrevF = buffers.antiderivative[count - 1];
    state.adaaPrevRaw = lastRaw;
}

void SauceCore::hold(const Shaping& p, double* quantised, int count, ChannelState& state) noexcept
{
    const double levels = p.shape.quantiseLevels;

    // Which crushed value each sample holds; quantised[] becomes the held values. A value is
    // taken where the counter has run down (at the sample index it holds), then every
    // holdLength + 1 samples (every sample if holdLength <= 0), and the samples between hold
    // it: whole runs are filled at once.
    const int period = p.holdLength > 0 ? p.holdLength + 1 : 1;
    int counter = state.holdCounter;
    float held = state.heldSample;
    const int firstTake = counter > 0 ? counter : 0;
    std::fill(quantised, quantised + std::min(firstTake, count), double(held));
    if (firstTake >= count)
        counter -= count;
    else
    {
        int take = firstTake;
        for (;; take += period)
        {
            held = static_cast<float>(quantised[take] / levels);
            const int runEnd = std::min(take + period, count);
            std::fill(quantised + take, quantised + runEnd, double(held));
            if (runEnd == count)
                break;
        }
        counter = p.holdLength - (count - 1 - take);
    }
    state.holdCounter = counter;
    state.heldSample = held;
}

void SauceCore::shapeChunk(const Shaping& shaping, const float* chunk, int count, ChannelState& state,
                           Scratch& scratch) const noexcept
{
    std::copy(chunk, chunk + count, scratch.argument());
    shapeScratch(shaping, scratch, count, state);
}

double SauceCore::shapeSample(double x, ChannelState& state) const noexcept
{
    Scratch scratch;
    scratch.argument()[0] = x;
    shapeScratch(derived.shaping, scratch, 1, state);
    return scratch.out[0];
}

void SauceCore::shapeBlock(float* samples, int numSamples, ChannelState& state) const noexcept
{
    if (samples == nullptr || numSamples <= 0)
        return;

    Scratch scratch;
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int count = std::min(chunkSize, numSamples - start);
        float* chunk = samples + start;
        shapeChunk(derived.shaping, chunk, count, state, scratch);
        for (int i = 0; i < count; ++i)
            chunk[i] = static_cast<float>(scratch.out[i]);
    }
}

void SauceCore::shapeChannels(float* const* samples, int numChannels, int numSamples) noexcept
{
    if (samples == nullptr || numSamples <= 0)
        return;
    if (!shapingMoving && !fading)
    {
        for (int c = 0; c < numChannels; ++c)
            shapeBlock(samples[c], numSamples, channelState(c));
        return;
    }

    // Oversampled samples per base-rate sample: a moving curve steps once per base-rate sample,
    // whose staircase has nothing below the base rate for the downsampler to let through.
    const int factor = planned > 0 ? std::max(1, numSamples / planned) : numSamples;
    const int stepLength = shapingMoving ? std::min(factor, chunkSize) : chunkSize;
    Scratch scratch;
    double incoming[chunkSize];
    Shaping shaping = derived.shaping;
    for (int start = 0; start < numSamples; start += stepLength)
    {
        const int count = std::min(stepLength, numSamples - start);
        if (shapingMoving)
        {
            // Both ends of the next quotient must come from the same curve, or the difference
            // of two curves is divided by a tiny step: the previous point is taken again.
            shaping = shapingAt(start / factor);
            takePreviousPointAgain(shaping.shape);
        }
        for (int c = 0; c < numChannels; ++c)
        {
            float* chunk = samples[c] + start;
            shapeChunk(shaping, chunk, count, channelState(c), scratch);
            if (!fading)
            {
                for (int i = 0; i < count; ++i)
                    chunk[i] = static_cast<float>(scratch.out[i]);
                continue;
            }
            std::copy(scratch.out, scratch.out + count, incoming);
            shapeChunk(outgoing, chunk, count, fadeStates[c == 0 ? 0 : 1], scratch);
            for (int i = 0; i < count; ++i)
            {
                const double position = fadeDone + double(start + i + 1) / double(factor);
                const double t = position / fadeLength;
                // Smoothstep: no kink at either end, where two very different curves would click.
                const double share = t * t * (3.0 - 2.0 * t);
                const double old = scratch.out[i];
                chunk[i] = static_cast<float>(t >= 1.0 ? incoming[i] : old + share * (incoming[i] - old));
            }
        }
    }
    if (shapingMoving)
        derived.shaping = shaping;
}

void SauceCore::resetNonFiniteState() noexcept
{
    for (ChannelState& state : channels)
        state.resetNonFinite();
    for (ChannelState& state : fadeStates)
        state.resetNonFinite();
}

} // namespace sauce
