#pragma once

// First-order antiderivative anti-aliasing (ADAA) of the shaping curves. Every primitive returns
// the mean of f between the previous and the current argument, (F(x) - F(prev)) / (x - prev),
// and falls back to f(x) where that quotient is ill-conditioned. All of them share one
// (argument, antiderivative) memory per channel and always store the current pair, whichever
// branch produced the output, so switching circuits never leaves the memory stale.

#include "engine/SauceCore.h"
#include "engine/ShapeCurves.h"

#include <cmath>

namespace sauce::adaa
{

/** Below this step the quotient would mostly be rounding noise. */
constexpr double epsilon = 1.0e-4;

inline void remember(ChannelState& state, double argument, double antiderivative) noexcept
{
    state.adaaPrevIn = argument;
    state.adaaPrevF = antiderivative;
}

/** Symmetric curve: the quotient is valid across zero, so only tiny steps go direct. */
template <typename Curve>
inline double symmetric(double x, const Curve& curve, ChannelState& state) noexcept
{
    const double F = curve.antiderivative(x);
    const double delta = x - state.adaaPrevIn;
    const double y = std::fabs(delta) < epsilon ? curve.value(x) : (F - state.adaaPrevF) / delta;
    remember(state, x, F);
    return y;
}

/** Curve with a different steepness per side of zero. F is only piecewise consistent, so a step
    across zero returns f(x) of the new side instead of a quotient that mixes two antiderivatives.
    A step of exactly epsilon on one side still takes the quotient. */
template <typename Curve>
inline double asymmetric(double x, const Curve& positive, const Curve& negative,
                         ChannelState& state) noexcept
{
    const bool positiveSide = x >= 0.0;
    const Curve& curve = positiveSide ? positive : negative;
    const double F = curve.antiderivative(x);
    const double delta = x - state.adaaPrevIn;
    const double size = std::fabs(delta);
    const bool crossesZero = positiveSide != (state.adaaPrevIn >= 0.0);

    double y;
    if (crossesZero && size > epsilon)
        y = curve.value(x);
    else if (size < epsilon)
        y = curve.value(x);
    else
        y = (F - state.adaaPrevF) / delta;

    remember(state, x, F);
    return y;
}

/** Hard clip to -1..+1 with G(u) = u^2 / 2 inside and |u| - 0.5 outside. Stores u itself. */
inline double hardClip(double u, ChannelState& state) noexcept
{
    const double a = std::fabs(u);
    const double G = a <= 1.0 ? u * u / 2.0 : a - 0.5;
    const double delta = u - state.adaaPrevIn;
    const double y = std::fabs(delta) < epsilon ? (u < -1.0 ? -1.0 : (u > 1.0 ? 1.0 : u))
                                                : (G - state.adaaPrevF) / delta;
    remember(state, u, G);
    return y;
}

} // namespace sauce::adaa
