#pragma once

// Double-precision ln(1 + t) over the range the tanh curve's antiderivative feeds it, written with
// nothing but +, -, * and /, so loops using it vectorise in full with no library call per pair of
// lanes (whose register spills cost as much as the maths), and it gives the same bits in every
// instruction-set build: there are no fused multiply-adds. It stays within one ulp of the exact
// value (LaneMathsTests.cpp sweeps the whole range).
//
// Internal linkage on purpose: the per-instruction-set pass files each compile their own copy, so
// no wide-instruction copy can ever be picked by the linker for an older processor.

namespace sauce
{
namespace
{
namespace lane
{
// ln 2 split so that k * ln2High is exact for small integers k (ln2High has 32 significant bits).
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;

/** ln(1 + t) for -0.5 <= t <= sqrt(2) - 1. Below sqrt(1/2) - 1, 1 + t is doubled (exactly:
    f = 1 + 2t) and ln 2 taken off, so the kernel sees 1 + f within sqrt(1/2)..sqrt(2), where
    ln(1 + f) = 2 atanh(s), s = f / (2 + f), |s| < 0.1716; the series in s is the classic
    minimax one, error below 2^-58. */
inline double log1pFromMinusHalf(double t) noexcept
{
    constexpr double sqrtHalfMinusOne = -0.29289321881345247560;
    const bool doubled = t < sqrtHalfMinusOne;
    const double f = doubled ? 1.0 + 2.0 * t : t;
    const double k = doubled ? -1.0 : 0.0;

    const double s = f / (2.0 + f);
    const double z = s * s;
    double R = 1.479819860511658591e-01;
    R = R * z + 1.531383769920937332e-01;
    R = R * z + 1.818357216161805012e-01;
    R = R * z + 2.222219843214978396e-01;
    R = R * z + 2.857142874366239149e-01;
    R = R * z + 3.999999999940941908e-01;
    R = R * z + 6.666666666666735130e-01;
    R = R * z;
    const double halfSquare = 0.5 * f * f;
    return k * ln2High - ((halfSquare - (s * (halfSquare + R) + k * ln2Low)) - f);
}
} // namespace lane
} // namespace
} // namespace sauce
