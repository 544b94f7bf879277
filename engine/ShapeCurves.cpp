/*
 * Turns a steepness or gain into the constants of a ShapeSetup, and evaluates F for a single raw
 * sample. The builders do the divisions by tanh and atan once, so evaluating a point only
 * multiplies by ready scales. curvePointAt reads such a setup and has to agree with the passes,
 * since its result serves as the previous point of their quotient.
 */
#include "engine/ShapeCurves.h"

#include <cmath>

namespace sauce
{

double curveNormalisation(double k) noexcept
{
    // k = 1 gives 1, k = 3 gives 1 / 1.6 = 0.625.
    return 1.0 / (1.0 + 0.3 * (k - 1.0));
}

ShapeSetup tanhShape(double kPositive, double kNegative, Finish finish) noexcept
{
    ShapeSetup s;
    s.family = CurveFamily::tanh;
    s.finish = finish;
    s.signTest = kPositive != kNegative;
    const double k[2] = { kPositive, kNegative };
    for (int side = 0; side < 2; ++side)
    {
        // Dividing by tanh(k) brings each side to +-1 at x = +-1. A k of 0 would make both scales
        // infinite.
        const double tanhK = std::tanh(k[side]);
        s.k[side] = k[side];
        s.valueScale[side] = 1.0 / tanhK;
        s.integralScale[side] = 1.0 / (k[side] * tanhK);
    }
    s.normalisation = curveNormalisation(kPositive);
    return s;
}

ShapeSetup asymmetricAtanShape(double k) noexcept
{
    ShapeSetup s;
    s.family = CurveFamily::atan;
    s.finish = Finish::plain;
    s.signTest = true;
    const double sides[2] = { k, 0.7 * k };
    for (int side = 0; side < 2; ++side)
    {
        const double atanK = std::atan(sides[side]);
        s.k[side] = sides[side];
        s.valueScale[side] = 1.0 / atanK;
        // Same scale as f: the extra 1 / (2 k) applies to the logarithm term alone, through
        // halfInverseK.
        s.integralScale[side] = 1.0 / atanK;
        s.halfInverseK[side] = 1.0 / (2.0 * sides[side]);
    }
    s.normalisation = curveNormalisation(k);
    return s;
}

ShapeSetup hardClipShape(double gain, Finish finish) noexcept
{
    ShapeSetup s;
    s.family = CurveFamily::hardClip;
    s.finish = finish;
    s.signTest = false;
    s.gain = gain;
    return s;
}

CurvePoint curvePointAt(const ShapeSetup& s, double raw) noexcept
{
    const double limited = raw < -kArgumentLimit ? -kArgumentLimit : (raw > kArgumentLimit ? kArgumentLimit : raw);
    const double x = s.gain * limited;
    const int side = x >= 0.0 ? 0 : 1;
    switch (s.family)
    {
        case CurveFamily::tanh:
        {
            // ln cosh y = |y| + ln(1 + (e^(-2|y|) - 1) / 2), as the passes compute it: no overflow.
            const double y = s.k[side] * x;
            const double em = std::expm1(-2.0 * std::fabs(y));
            return { x, (std::fabs(y) + std::log1p(0.5 * em)) * s.integralScale[side] };
        }
        case CurveFamily::atan:
        {
            const double y = s.k[side] * x;
            return { x, (x * std::atan(y) - std::log1p(y * y) * s.halfInverseK[side]) * s.valueScale[side] };
        }
        case CurveFamily::hardClip: break;
    }
    const double a = std::fabs(x);
    // Both pieces give 0.5 at |x| = 1, so F has no jump there; x = -3 gives 2.5.
    return { x, a <= 1.0 ? x * x / 2.0 : a - 0.5 };
}

} // namespace sauce
