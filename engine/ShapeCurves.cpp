#include "engine/ShapeCurves.h"

#include <cmath>

namespace sauce
{

double curveNormalisation(double k) noexcept
{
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

} // namespace sauce
