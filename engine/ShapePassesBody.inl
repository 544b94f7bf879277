// The vectorisable passes of the block shaper, written once and compiled once per instruction set
// by ShapePassesBaseline.cpp, ShapePassesAvx2.cpp and ShapePassesAvx512.cpp. Everything here has
// internal linkage and uses only compiler builtins and VectorMath.h: an inline function shared
// with other sources, compiled here with wider instructions, could be picked by the linker for
// every caller and crash older processors.
//
// Both passes are free of loop-carried dependencies (the previous argument of sample i is simply
// argument i - 1), so the compiler runs them in vector lanes; the maths calls go to libmvec.

#include "engine/ShapePasses.h"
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

template <CurveFamily family>
void curveLoop(const ShapeSetup& s, const double* __restrict argumentIn, double* __restrict valueOut,
               double* __restrict antiderivativeOut, int count) noexcept
{
    const double* argument = aligned(argumentIn);
    double* value = aligned(valueOut);
    double* antiderivative = aligned(antiderivativeOut);
    const double kPos = s.k[0], kNeg = s.k[1];
    const double valuePos = s.valueScale[0], valueNeg = s.valueScale[1];
    const double integralPos = s.integralScale[0], integralNeg = s.integralScale[1];
    const double halfPos = s.halfInverseK[0], halfNeg = s.halfInverseK[1];

    for (int lane0 = 0; lane0 < count; lane0 += kShapeLanes)
#pragma omp simd
    for (int i = lane0; i < lane0 + kShapeLanes; ++i)
    {
        const double x = argument[i];
        const bool positive = x >= 0.0;
        if constexpr (family == CurveFamily::tanh)
        {
            // With em = e^(-2|y|) - 1: tanh|y| = -em / (2 + em) and ln cosh y = |y| + ln(1 + em / 2).
            // Two calls instead of three, no overflow for any |y|, and accurate near zero.
            const double y = (positive ? kPos : kNeg) * x;
            const double a = __builtin_fabs(y);
            const double em = expm1(-2.0 * a);
            value[i] = __builtin_copysign(-em / (2.0 + em), y) * (positive ? valuePos : valueNeg);
            antiderivative[i] = (a + log1p(0.5 * em)) * (positive ? integralPos : integralNeg);
        }
        else if constexpr (family == CurveFamily::atan)
        {
            // Arguments are limited to 1e30 before the passes, so (k x)^2 stays finite.
            const double y = (positive ? kPos : kNeg) * x;
            const double at = atan(y);
            const double scale = positive ? valuePos : valueNeg;
            value[i] = at * scale;
            antiderivative[i] = (x * at - log1p(y * y) * (positive ? halfPos : halfNeg)) * scale;
        }
        else
        {
            const double a = __builtin_fabs(x);
            value[i] = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
            antiderivative[i] = a <= 1.0 ? x * x / 2.0 : a - 0.5;
        }
    }
}

template <bool signTest, Finish finish>
void adaaLoop(const ShapeSetup& s, const double* __restrict argument, const double* __restrict valueIn,
              const double* __restrict antiderivative, double* __restrict out, int count) noexcept
{
    const double* value = aligned(valueIn);
    double* result = aligned(out);
    const double normalisation = s.normalisation;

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
        const double quotient = (antiderivative[i] - antiderivative[i - 1]) / delta;
        double y = direct ? value[i] : quotient;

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
            y = y * normalisation;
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

void curve(const ShapeSetup& s, const double* argument, double* value, double* antiderivative, int count) noexcept
{
    switch (s.family)
    {
        case CurveFamily::tanh: return curveLoop<CurveFamily::tanh>(s, argument, value, antiderivative, count);
        case CurveFamily::atan: return curveLoop<CurveFamily::atan>(s, argument, value, antiderivative, count);
        case CurveFamily::hardClip:
            return curveLoop<CurveFamily::hardClip>(s, argument, value, antiderivative, count);
    }
}

template <bool signTest>
void adaaFinished(const ShapeSetup& s, const double* argument, const double* value, const double* antiderivative,
                  double* out, int count) noexcept
{
    switch (s.finish)
    {
        case Finish::plain:
            return adaaLoop<signTest, Finish::plain>(s, argument, value, antiderivative, out, count);
        case Finish::transformer:
            return adaaLoop<signTest, Finish::transformer>(s, argument, value, antiderivative, out, count);
        case Finish::holdQuantise:
            return adaaLoop<signTest, Finish::holdQuantise>(s, argument, value, antiderivative, out, count);
        case Finish::hardClip:
            return adaaLoop<signTest, Finish::hardClip>(s, argument, value, antiderivative, out, count);
        case Finish::fuzz:
            return adaaLoop<signTest, Finish::fuzz>(s, argument, value, antiderivative, out, count);
    }
}

void adaa(const ShapeSetup& s, const double* argument, const double* value, const double* antiderivative,
          double* out, int count) noexcept
{
    if (s.signTest)
        adaaFinished<true>(s, argument, value, antiderivative, out, count);
    else
        adaaFinished<false>(s, argument, value, antiderivative, out, count);
}
} // namespace

namespace passes
{
const ShapePasses ZESTBOX_SHAPE_PASSES { ZESTBOX_SHAPE_PASSES_LABEL, curve, adaa };
} // namespace passes

} // namespace sauce
