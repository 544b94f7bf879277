#pragma once

// Stateless curve maths behind the anti-aliased shapers: each curve's value f and antiderivative F,
// in forms that stay finite for every finite argument.

#include <cmath>

namespace sauce
{

/** ln(cosh(y)). The textbook form overflows past |y| ~ 710 (cosh goes to infinity), so large
    arguments use |y| - ln 2 + ln(1 + e^(-2|y|)), which is the same function rewritten. Below the
    switch point the textbook form is kept, so ordinary arguments give exactly its value. */
inline double lnCosh(double y) noexcept
{
    constexpr double directLimit = 300.0; // cosh(300) ~ 1e130: far from overflow
    constexpr double ln2 = 0.69314718055994530942;
    const double a = std::fabs(y);
    if (a < directLimit)
        return std::log(std::cosh(y));
    return a + std::log1p(std::exp(-2.0 * a)) - ln2;
}

/** ln(1 + y^2). y^2 overflows past |y| ~ 1.3e154; beyond 1e150 the 1 is far below double
    resolution, so 2 ln|y| is the same value to rounding. */
inline double lnOnePlusSquare(double y) noexcept
{
    const double a = std::fabs(y);
    if (a < 1.0e150)
        return std::log1p(a * a);
    return 2.0 * std::log(a);
}

/** f(x) = tanh(k x) / tanh(k), F(x) = ln(cosh(k x)) / (k tanh(k)); k > 0. */
struct TanhCurve
{
    double k = 1.0;
    double tanhK = std::tanh(1.0);
    double kTanhK = std::tanh(1.0);

    static TanhCurve make(double curve) noexcept
    {
        TanhCurve c;
        c.k = curve;
        c.tanhK = std::tanh(curve);
        c.kTanhK = curve * c.tanhK;
        return c;
    }

    double value(double x) const noexcept { return std::tanh(k * x) / tanhK; }
    double antiderivative(double x) const noexcept { return lnCosh(k * x) / kTanhK; }
};

/** f(x) = atan(k x) / atan(k), F(x) = (x atan(k x) - ln(1 + (k x)^2) / (2 k)) / atan(k); k > 0. */
struct AtanCurve
{
    double k = 1.0;
    double atanK = std::atan(1.0);

    static AtanCurve make(double curve) noexcept
    {
        AtanCurve c;
        c.k = curve;
        c.atanK = std::atan(curve);
        return c;
    }

    double value(double x) const noexcept { return std::atan(k * x) / atanK; }
    double antiderivative(double x) const noexcept
    {
        const double kx = k * x;
        return (x * std::atan(kx) - lnOnePlusSquare(kx) / (2.0 * k)) / atanK;
    }
};

/** Curve normalisation N(k) = 1 / (1 + 0.3 (k - 1)): steeper curves are turned down. */
inline double curveNormalisation(double k) noexcept
{
    return 1.0 / (1.0 + 0.3 * (k - 1.0));
}

} // namespace sauce
