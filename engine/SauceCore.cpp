#include "engine/SauceCore.h"

#include "engine/AdaaPrimitives.h"

#include <cmath>

namespace sauce
{

namespace
{
constexpr double twoPi = 6.283185307179586476925;
constexpr double tanhOfTwo = 0.9640275800758169; // divisor of the fuzz curve
constexpr double outputLimit = 2.0;

// Shaper arguments beyond this are saturated in every curve anyway; capping them keeps k x, g x
// and (k x)^2 finite for any finite (or infinite) input. NaN passes through unchanged so the
// block chain can still see it and reset the state.
constexpr double argumentLimit = 1.0e30;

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

void zeroIfNonFinite(double& v) noexcept
{
    if (!std::isfinite(v))
        v = 0.0;
}
} // namespace

void ChannelState::resetNonFinite() noexcept
{
    zeroIfNonFinite(warmthState);
    zeroIfNonFinite(brightState);
    zeroIfNonFinite(thickState);
    zeroIfNonFinite(dcPrevIn);
    zeroIfNonFinite(dcPrevOut);
    zeroIfNonFinite(adaaPrevIn);
    zeroIfNonFinite(adaaPrevF);
    if (!std::isfinite(heldSample))
        heldSample = 0.0f;
}

void SauceCore::prepare(double newSampleRate) noexcept
{
    sampleRate = sanitisedRate(newSampleRate);
    channels[0] = ChannelState {};
    channels[1] = ChannelState {};
    derived = derive(settings, sampleRate);
}

void SauceCore::setSettings(const SauceSettings& newSettings) noexcept
{
    settings = newSettings;
    derived = derive(settings, sampleRate);
}

SauceCore::Derived SauceCore::derive(const SauceSettings& s, double rate) noexcept
{
    Derived p;

    // Drive outside 0..24 dB (or NaN) would flatten or invert the curves (k <= 0 divides by zero).
    const double drive = !(s.drive > 0.0f) ? 0.0 : (s.drive > 24.0f ? 24.0 : double(s.drive));
    const double d = drive / 24.0;

    const int sauceIndex = (s.sauce >= 0 && s.sauce <= 3) ? s.sauce : 4;
    const int circuit = (s.circuit == 1 || s.circuit == 2) ? s.circuit : 0;

    auto asymmetricTanh = [&p](double k, double negativeShare) {
        p.kernel = Kernel::asymmetricTanh;
        p.tanhPositive = TanhCurve::make(k);
        p.tanhNegative = TanhCurve::make(negativeShare * k);
        p.normalisation = curveNormalisation(k);
    };
    auto symmetricTanh = [&p](Kernel kernel, double k) {
        p.kernel = kernel;
        p.tanhPositive = TanhCurve::make(k);
        p.tanhNegative = p.tanhPositive;
        p.normalisation = curveNormalisation(k);
    };

    switch (sauceIndex)
    {
        case 0: // Ketchup
        {
            const double k = 1.0 + 3.0 * d;
            if (circuit == 0)
                asymmetricTanh(k, 0.55); // tube
            else if (circuit == 1)
                symmetricTanh(Kernel::symmetricTanh, 0.7 * k); // tape
            else
                asymmetricTanh(k, 0.85); // transistor
            break;
        }
        case 1: // Mustard
        {
            const double k = 0.6 + 3.0 * d;
            if (circuit == 0) // FET
            {
                p.kernel = Kernel::asymmetricAtan;
                p.atanPositive = AtanCurve::make(k);
                p.atanNegative = AtanCurve::make(0.7 * k);
                p.normalisation = curveNormalisation(k);
            }
            else if (circuit == 1)
                symmetricTanh(Kernel::transformer, 0.8 * k);
            else
                asymmetricTanh(k, 0.6); // tube
            break;
        }
        case 2: // Mayo
        {
            const double k = 1.0 + 2.2 * d;
            if (circuit == 0)
                symmetricTanh(Kernel::symmetricTanh, k); // soft clip
            else if (circuit == 1)
                symmetricTanh(Kernel::symmetricTanh, 0.7 * k); // optical
            else
                asymmetricTanh(k, 0.8); // tube
            break;
        }
        case 3: // BBQ: tape, Lo-Fi, bitcrusher differ only in crush depth and hold span
        {
            static constexpr double levels[3] = { 4095.0, 1023.0, 255.0 };
            static constexpr double holdSpans[3] = { 3.0, 7.0, 3.0 };
            symmetricTanh(Kernel::holdQuantise, 1.0 + 2.5 * d);
            p.quantiseLevels = levels[circuit];
            p.crushBlend = double(s.amount) / 100.0;
            // Nearest integer, halves away from zero; capped so absurd amounts cannot overflow int.
            const double hold = std::round(holdSpans[circuit] * p.crushBlend);
            p.holdLength = std::isfinite(hold) ? int(limitSymmetric(hold, 1.0e6)) : 0;
            break;
        }
        default: // Hot Sauce
        {
            p.gain = std::pow(10.0, drive / 20.0);
            if (circuit == 0)
                p.kernel = Kernel::hardClip;
            else if (circuit == 1)
                p.kernel = Kernel::fuzz;
            else
                asymmetricTanh(1.0 + 1.6 * p.gain, 0.5); // tube: only its curve follows the drive
            break;
        }
    }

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

double SauceCore::preShape(double s, ChannelState& state) const noexcept
{
    const Derived& p = derived;
    state.warmthState += p.warmthCoeff * (s - state.warmthState);
    const double t = s + p.warmthMix * (state.warmthState - s);
    state.brightState += p.brightCoeff * (t - state.brightState);
    return t + p.brightMix * (t - state.brightState);
}

double SauceCore::postShape(double w, ChannelState& state) const noexcept
{
    const Derived& p = derived;
    state.thickState += p.thickCoeff * (w - state.thickState);
    const double u = w + p.thickMix * state.thickState;
    const double y = u - state.dcPrevIn + p.dcCoeff * state.dcPrevOut;
    state.dcPrevIn = u;
    state.dcPrevOut = y;
    return y;
}

template <SauceCore::Kernel kernel>
double SauceCore::shapeWith(double x, ChannelState& state) const noexcept
{
    const Derived& p = derived;
    x = limitSymmetric(x, argumentLimit);

    double y;
    if constexpr (kernel == Kernel::asymmetricTanh)
    {
        y = adaa::asymmetric(x, p.tanhPositive, p.tanhNegative, state) * p.normalisation;
    }
    else if constexpr (kernel == Kernel::symmetricTanh)
    {
        y = adaa::symmetric(x, p.tanhPositive, state) * p.normalisation;
    }
    else if constexpr (kernel == Kernel::asymmetricAtan)
    {
        y = adaa::asymmetric(x, p.atanPositive, p.atanNegative, state) * p.normalisation;
    }
    else if constexpr (kernel == Kernel::transformer)
    {
        // Even-order term that follows the input's side: adds 0.1 y^2 while y has x's sign.
        const double t = adaa::symmetric(x, p.tanhPositive, state) * p.normalisation;
        const double even = 0.1 * t * std::fabs(t);
        y = x >= 0.0 ? t + even : t - even;
    }
    else if constexpr (kernel == Kernel::holdQuantise)
    {
        const double yt = adaa::symmetric(x, p.tanhPositive, state) * p.normalisation;
        if (state.holdCounter <= 0)
        {
            const double q = std::round(p.quantiseLevels * limitSymmetric(yt, 1.0));
            state.heldSample = static_cast<float>(q / p.quantiseLevels);
            state.holdCounter = p.holdLength;
        }
        else
        {
            --state.holdCounter;
        }
        y = yt + p.crushBlend * (double(state.heldSample) - yt);
    }
    else if constexpr (kernel == Kernel::hardClip)
    {
        y = 0.85 * adaa::hardClip(p.gain * x, state);
    }
    else
    {
        static_assert(kernel == Kernel::fuzz);
        y = std::tanh(2.8 * adaa::hardClip(p.gain * x, state)) / tanhOfTwo;
    }
    return limitSymmetric(y, outputLimit);
}

template <SauceCore::Kernel kernel>
void SauceCore::shapeBlockWith(float* samples, int numSamples, ChannelState& state) const noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = static_cast<float>(shapeWith<kernel>(double(samples[i]), state));
}

double SauceCore::shapeSample(double x, ChannelState& state) const noexcept
{
    switch (derived.kernel)
    {
        case Kernel::asymmetricTanh: return shapeWith<Kernel::asymmetricTanh>(x, state);
        case Kernel::symmetricTanh: return shapeWith<Kernel::symmetricTanh>(x, state);
        case Kernel::asymmetricAtan: return shapeWith<Kernel::asymmetricAtan>(x, state);
        case Kernel::transformer: return shapeWith<Kernel::transformer>(x, state);
        case Kernel::holdQuantise: return shapeWith<Kernel::holdQuantise>(x, state);
        case Kernel::hardClip: return shapeWith<Kernel::hardClip>(x, state);
        case Kernel::fuzz: return shapeWith<Kernel::fuzz>(x, state);
    }
    return 0.0;
}

void SauceCore::shapeBlock(float* samples, int numSamples, ChannelState& state) const noexcept
{
    if (samples == nullptr || numSamples <= 0)
        return;

    switch (derived.kernel)
    {
        case Kernel::asymmetricTanh: return shapeBlockWith<Kernel::asymmetricTanh>(samples, numSamples, state);
        case Kernel::symmetricTanh: return shapeBlockWith<Kernel::symmetricTanh>(samples, numSamples, state);
        case Kernel::asymmetricAtan: return shapeBlockWith<Kernel::asymmetricAtan>(samples, numSamples, state);
        case Kernel::transformer: return shapeBlockWith<Kernel::transformer>(samples, numSamples, state);
        case Kernel::holdQuantise: return shapeBlockWith<Kernel::holdQuantise>(samples, numSamples, state);
        case Kernel::hardClip: return shapeBlockWith<Kernel::hardClip>(samples, numSamples, state);
        case Kernel::fuzz: return shapeBlockWith<Kernel::fuzz>(samples, numSamples, state);
    }
}

} // namespace sauce
