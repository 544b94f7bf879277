// The vectorisable passes of the block shaper, written once and compiled once per instruction set
// by ShapePassesBaseline.cpp, ShapePassesAvx2.cpp and ShapePassesAvx512.cpp. Everything here has
// internal linkage and uses only compiler builtins, LaneMaths.h and VectorMath.h: an inline function shared
// with other sources, compiled here with wider instructions, could be picked by the linker for
// every caller and crash older processors.
//
// The passes are free of loop-carried dependencies (the previous argument of sample i is simply
// argument i - 1), so the compiler runs them in vector lanes; the maths calls go to libmvec.

#include "engine/ShapePasses.h"
#include "engine/LaneMaths.h"
#include "engine/VectorMath.h"

#ifndef ZESTBOX_SHAPE_PASSES
#error "Define ZESTBOX_SHAPE_PASSES as the name of the table this build fills"
#endif

namespace sauce
{
namespace
{
constexpr double adaaEpsilon = 1.0e-4; // below this step the quotient is mostly rounding noise
constexpr double outputLimit = 2.0;
constexpr double tanhOfTwo = 0.9640275800758169; // divisor of the fuzz curve

template <typename T>
T* aligned(T* p) noexcept
{
    return static_cast<T*>(__builtin_assume_aligned(p, 64));
}

double limitOutput(double y) noexcept
{
    return y < -outputLimit ? -outputLimit : (y > outputLimit ? outputLimit : y);
}

double limitArgument(double x) noexcept
{
    // NaN passes.
    return x < -kArgumentLimit ? -kArgumentLimit : (x > kArgumentLimit ? kArgumentLimit : x);
}

// Each loop below runs over groups of exactly kShapeLanes samples, so the compiler emits only
// full-width vector code: no scalar remainder that would call the scalar maths with other rounding.
// The two transcendental calls of a curve sit in separate loops so that consecutive calls are
// independent and the processor can overlap them.

void tanhCurve(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    double* argument = aligned(b.argument);
    double* numerator = aligned(b.valueNumerator);
    double* denominator = aligned(b.valueDenominator);
    double* antiderivative = aligned(b.antiderivative);
    const double gain = s.gain, kPos = s.k[0], kNeg = s.k[1];
    const double valuePos = s.valueScale[0], valueNeg = s.valueScale[1];
    const double integralPos = s.integralScale[0], integralNeg = s.integralScale[1];

    // With em = e^(-2|y|) - 1: tanh|y| = -em / (2 + em) and ln cosh y = |y| + ln(1 + em / 2).
    // One library call and the inline logarithm, no overflow for any |y|, and accurate near zero.
    for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
        for (int i = lane0; i < lane0 + kShapeLanes; ++i)
        {
            const double x = gain * limitArgument(argument[i]);
            argument[i] = x;
            denominator[i] = expm1(-2.0 * __builtin_fabs((x >= 0.0 ? kPos : kNeg) * x));
        }

    for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
        for (int i = lane0; i < lane0 + kShapeLanes; ++i)
        {
            const double x = argument[i];
            const bool positive = x >= 0.0;
            const double y = (positive ? kPos : kNeg) * x;
            const double em = denominator[i];
            numerator[i] = __builtin_copysign(-em, y) * (positive ? valuePos : valueNeg);
            denominator[i] = 2.0 + em;
            antiderivative[i] = (__builtin_fabs(y) + lane::log1pFromMinusHalf(0.5 * em)) * (positive ? integralPos : integralNeg);
        }
}

void atanCurve(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    double* argument = aligned(b.argument);
    double* numerator = aligned(b.valueNumerator);
    double* denominator = aligned(b.valueDenominator);
    double* antiderivative = aligned(b.antiderivative);
    const double gain = s.gain, kPos = s.k[0], kNeg = s.k[1];
    const double scalePos = s.valueScale[0], scaleNeg = s.valueScale[1];
    const double halfPos = s.halfInverseK[0], halfNeg = s.halfInverseK[1];

    for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
        for (int i = lane0; i < lane0 + kShapeLanes; ++i)
        {
            const double x = gain * limitArgument(argument[i]);
            argument[i] = x;
            numerator[i] = atan((x >= 0.0 ? kPos : kNeg) * x);
            denominator[i] = 1.0;
        }

    // The arguments are limited, so (k x)^2 stays finite.
    for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
        for (int i = lane0; i < lane0 + kShapeLanes; ++i)
        {
            const double x = argument[i];
            const bool positive = x >= 0.0;
            const double y = (positive ? kPos : kNeg) * x;
            const double at = numerator[i];
            const double scale = positive ? scalePos : scaleNeg;
            numerator[i] = at * scale;
            antiderivative[i] = (x * at - log1p(y * y) * (positive ? halfPos : halfNeg)) * scale;
        }
}

void hardClipCurve(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    double* argument = aligned(b.argument);
    double* numerator = aligned(b.valueNumerator);
    double* denominator = aligned(b.valueDenominator);
    double* antiderivative = aligned(b.antiderivative);
    const double gain = s.gain;

#pragma omp simd
    for (int i = 0; i < count; ++i)
    {
        const double u = gain * limitArgument(argument[i]);
        const double a = __builtin_fabs(u);
        argument[i] = u;
        numerator[i] = u < -1.0 ? -1.0 : (u > 1.0 ? 1.0 : u);
        denominator[i] = 1.0;
        antiderivative[i] = a <= 1.0 ? u * u / 2.0 : a - 0.5;
    }
}

template <bool signTest, Finish finish>
void adaaLoop(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    const double* argument = b.argument;
    const double* numerator = aligned(b.valueNumerator);
    const double* denominator = aligned(b.valueDenominator);
    const double* antiderivative = b.antiderivative;
    double* result = aligned(b.out);
    double* quantised = aligned(b.quantised);
    const double normalisation = s.normalisation;
    const double levels = s.quantiseLevels;

#pragma omp simd
    for (int i = 0; i < count; ++i)
    {
        const double x = argument[i];
        const double previous = argument[i - 1];
        const double delta = x - previous;
        const double size = __builtin_fabs(delta);
        bool direct = size < adaaEpsilon;
        // Asymmetric curves: F is only piecewise consistent, so a step across zero takes f of the
        // new side. A step of exactly epsilon on one side still takes the quotient.
        if constexpr (signTest)
            direct = direct || (((x >= 0.0) != (previous >= 0.0)) && size > adaaEpsilon);
        // f = numerator / denominator, or the quotient: the branch picks the operands of one
        // division, as divisions cost as much as the rest of the pass.
        const double top = direct ? numerator[i] : antiderivative[i] - antiderivative[i - 1];
        const double bottom = direct ? denominator[i] : delta;
        double y = top / bottom;

        if constexpr (finish == Finish::plain)
            y = limitOutput(y * normalisation);
        else if constexpr (finish == Finish::transformer)
        {
            // Even-order term that follows the input's side: adds 0.1 y^2 while y has x's sign.
            const double t = y * normalisation;
            const double even = 0.1 * t * __builtin_fabs(t);
            y = limitOutput(x >= 0.0 ? t + even : t - even);
        }
        else if constexpr (finish == Finish::holdQuantise)
        {
            y = y * normalisation;
            // Nearest integer, halves away from zero; v - trunc(v) is exact.
            const double v = levels * (y < -1.0 ? -1.0 : (y > 1.0 ? 1.0 : y));
            const double whole = __builtin_trunc(v);
            const double fraction = v - whole;
            quantised[i] = whole + (fraction >= 0.5 ? 1.0 : (fraction <= -0.5 ? -1.0 : 0.0));
        }
        else if constexpr (finish == Finish::hardClip)
            y = limitOutput(0.85 * y);
        result[i] = y;
    }

    if constexpr (finish == Finish::fuzz)
    {
        for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
        for (int i = lane0; i < lane0 + kShapeLanes; ++i)
            result[i] = limitOutput(tanh(2.8 * result[i]) / tanhOfTwo);
    }
}

void curve(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    switch (s.family)
    {
        case CurveFamily::tanh: return tanhCurve(s, b, count);
        case CurveFamily::atan: return atanCurve(s, b, count);
        case CurveFamily::hardClip: return hardClipCurve(s, b, count);
    }
}

template <bool signTest>
void adaaFinished(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    switch (s.finish)
    {
        case Finish::plain: return adaaLoop<signTest, Finish::plain>(s, b, count);
        case Finish::transformer: return adaaLoop<signTest, Finish::transformer>(s, b, count);
        case Finish::holdQuantise: return adaaLoop<signTest, Finish::holdQuantise>(s, b, count);
        case Finish::hardClip: return adaaLoop<signTest, Finish::hardClip>(s, b, count);
        case Finish::fuzz: return adaaLoop<signTest, Finish::fuzz>(s, b, count);
    }
}

void adaa(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    if (s.signTest)
        adaaFinished<true>(s, b, count);
    else
        adaaFinished<false>(s, b, count);
}

void crush(const ShapeSetup& s, const ShapeBuffers& b, int count) noexcept
{
    double* result = aligned(b.out);
    const double* held = aligned(b.quantised);
    const double blend = s.crushBlend;
#pragma omp simd
    for (int i = 0; i < count; ++i)
        result[i] = limitOutput(result[i] + blend * (held[i] - result[i]));
}
} // namespace

namespace passes
{
const ShapePasses ZESTBOX_SHAPE_PASSES { ZESTBOX_SHAPE_PASSES_LABEL, curve, adaa, crush };
} // namespace passes

} // namespace sauce
