/*
 * Computes the expected output for one sample from the settings, the input and the channel's
 * state. shapeSample bounds the settings, picks a curve and its steepness, and passes the input to
 * symmetric, asymmetric or hardClip, which return the curve's mean between the previous and the
 * current input, or the curve itself where that mean is not used. The three share adaaPrevIn and
 * adaaPrevF in the caller's ChannelState, so samples must arrive in order, with one state per
 * channel.
 */
#pragma once

// The shaping as it was before it was vectorised, one sample at a time with the plain double
// formulas of each curve (std::tanh, std::log(std::cosh), std::atan). The engine must stay within
// rounding of it: the tests compare every kernel and the whole chain against this.

#include "engine/SauceCore.h"

#include <cmath>

namespace reference
{

/** ln(cosh(y)), textbook form where it is finite, the rewritten form beyond. */
inline double lnCosh(double y)
{
    const double a = std::fabs(y);
    // cosh overflows a double near 710, so switching at 300 leaves ample room. NaN fails the
    // comparison and leaves the second form as NaN.
    if (a < 300.0)
        return std::log(std::cosh(y));
    return a + std::log1p(std::exp(-2.0 * a)) - 0.69314718055994530942;
}

/** ln(1 + y^2) without overflow. */
inline double lnOnePlusSquare(double y)
{
    const double a = std::fabs(y);
    // Squaring overflows a little above 1.3e154; at 1e150 the added 1 is already far below the
    // last place of a * a.
    return a < 1.0e150 ? std::log1p(a * a) : 2.0 * std::log(a);
}

// Scaled so that value(1) is 1. antiderivative(0) is 0, which matches a zeroed state; k must not
// be 0, as both methods divide by tanh(k).
struct TanhCurve
{
    double k;
    double value(double x) const { return std::tanh(k * x) / std::tanh(k); }
    double antiderivative(double x) const { return lnCosh(k * x) / (k * std::tanh(k)); }
};

struct AtanCurve
{
    double k;
    double value(double x) const { return std::atan(k * x) / std::atan(k); }
    double antiderivative(double x) const
    {
        // Integration by parts of atan(kx), then the same scaling by the curve's value at 1.
        return (x * std::atan(k * x) - lnOnePlusSquare(k * x) / (2.0 * k)) / std::atan(k);
    }
};

inline double normalisation(double k)
{
    return 1.0 / (1.0 + 0.3 * (k - 1.0));
}

constexpr double epsilon = 1.0e-4;

inline double limit(double v, double l)
{
    return v < -l ? -l : (v > l ? l : v);
}

template <typename Curve>
double symmetric(double x, const Curve& curve, sauce::ChannelState& state)
{
    const double F = curve.antiderivative(x);
    const double delta = x - state.adaaPrevIn;
    // Over a tiny step both differences nearly cancel and their quotient loses its digits, so the
    // curve is evaluated directly.
    const double y = std::fabs(delta) < epsilon ? curve.value(x) : (F - state.adaaPrevF) / delta;
    state.adaaPrevIn = x;
    state.adaaPrevF = F;
    return y;
}

template <typename Curve>
double asymmetric(double x, const Curve& positive, const Curve& negative, sauce::ChannelState& state)
{
    const Curve& curve = x >= 0.0 ? positive : negative;
    const double F = curve.antiderivative(x);
    const double delta = x - state.adaaPrevIn;
    const double size = std::fabs(delta);
    // Zero counts as positive: from rest, a step to -0.5 is a crossing and returns the curve
    // itself, while a step to 0.5 takes the quotient.
    const bool crossesZero = (x >= 0.0) != (state.adaaPrevIn >= 0.0);
    const double y = (crossesZero && size > epsilon) || size < epsilon ? curve.value(x) : (F - state.adaaPrevF) / delta;
    state.adaaPrevIn = x;
    state.adaaPrevF = F;
    return y;
}

inline double hardClip(double u, sauce::ChannelState& state)
{
    const double a = std::fabs(u);
    // The two pieces meet at 0.5 when |u| = 1, so a step across the clipping point still gives the
    // right mean.
    const double G = a <= 1.0 ? u * u / 2.0 : a - 0.5;
    const double delta = u - state.adaaPrevIn;
    const double y = std::fabs(delta) < epsilon ? limit(u, 1.0) : (G - state.adaaPrevF) / delta;
    state.adaaPrevIn = u;
    state.adaaPrevF = G;
    return y;
}

/** shapeSample of the given settings, from the plain formulas. */
inline double shapeSample(const sauce::SauceSettings& s, double x, sauce::ChannelState& state)
{
    // The negated test sends NaN to 0 together with negative drives.
    const double drive = !(s.drive > 0.0f) ? 0.0 : (s.drive > 24.0f ? 24.0 : double(s.drive));
    const double d = drive / 24.0;
    const int sauceIndex = (s.sauce >= 0 && s.sauce <= 3) ? s.sauce : 4;
    const int circuit = (s.circuit == 1 || s.circuit == 2) ? s.circuit : 0;
    x = limit(x, 1.0e30);

    auto asymmetricTanh = [&](double k, double share) {
        return asymmetric(x, TanhCurve { k }, TanhCurve { share * k }, state) * normalisation(k);
    };
    auto symmetricTanh = [&](double k) { return symmetric(x, TanhCurve { k }, state) * normalisation(k); };

    double y = 0.0;
    switch (sauceIndex)
    {
        case 0:
        {
            const double k = 1.0 + 3.0 * d;
            y = circuit == 0 ? asymmetricTanh(k, 0.55) : circuit == 1 ? symmetricTanh(0.7 * k) : asymmetricTanh(k, 0.85);
            break;
        }
        case 1:
        {
            const double k = 0.6 + 3.0 * d;
            if (circuit == 0)
                y = asymmetric(x, AtanCurve { k }, AtanCurve { 0.7 * k }, state) * normalisation(k);
            else if (circuit == 1)
            {
                const double t = symmetricTanh(0.8 * k);
                y = x >= 0.0 ? t + 0.1 * t * std::fabs(t) : t - 0.1 * t * std::fabs(t);
            }
            else
                y = asymmetricTanh(k, 0.6);
            break;
        }
        case 2:
        {
            const double k = 1.0 + 2.2 * d;
            y = circuit == 0 ? symmetricTanh(k) : circuit == 1 ? symmetricTanh(0.7 * k) : asymmetricTanh(k, 0.8);
            break;
        }
        case 3:
        {
            const double levels[3] = { 4095.0, 1023.0, 255.0 };
            const double spans[3] = { 3.0, 7.0, 3.0 };
            const double p = double(s.amount) / 100.0;
            const double yt = symmetricTanh(1.0 + 2.5 * d);
            // A capture sets the counter and later calls count it down: span 7 at p = 0.5 stores
            // round(3.5) = 4, so the value lasts 5 samples.
            if (state.holdCounter <= 0)
            {
                const double q = std::round(levels[circuit] * limit(yt, 1.0));
                state.heldSample = static_cast<float>(q / levels[circuit]);
                state.holdCounter = int(std::round(spans[circuit] * p));
            }
            else
                --state.holdCounter;
            y = yt + p * (double(state.heldSample) - yt);
            break;
        }
        default:
        {
            const double g = std::pow(10.0, drive / 20.0);
            if (circuit == 0)
                y = 0.85 * hardClip(g * x, state);
            else if (circuit == 1)
                y = std::tanh(2.8 * hardClip(g * x, state)) / 0.9640275800758169;
            else
                y = asymmetricTanh(1.0 + 1.6 * g, 0.5);
            break;
        }
    }
    return limit(y, 2.0);
}

} // namespace reference
