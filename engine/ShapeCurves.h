#pragma once

// The curve constants behind each circuit: which f/F pair, the steepness per side of zero, the
// scales that turn the raw curves into f and F, and the normalisation.

#include "engine/ShapePasses.h"

namespace sauce
{

/** Curve normalisation N(k) = 1 / (1 + 0.3 (k - 1)): steeper curves are turned down. */
double curveNormalisation(double k) noexcept;

/** tanh curve with steepness kPositive for x >= 0 and kNegative below, times N(kPositive). Equal
    steepness gives the symmetric curve, whose quotient is valid across zero (no sign test). */
ShapeSetup tanhShape(double kPositive, double kNegative, Finish finish) noexcept;

/** Arctangent curve with steepness k for x >= 0 and 0.7 k below, times N(k); with sign test. */
ShapeSetup asymmetricAtanShape(double k) noexcept;

/** Hard clip of gain times the input, no sign test. */
ShapeSetup hardClipShape(double gain, Finish finish) noexcept;

/** The argument the passes shape a raw sample as (limited, then gained) and the antiderivative F
    there: what the anti-aliasing quotient needs of the previous sample when the curve changes. */
struct CurvePoint
{
    double argument;
    double antiderivative;
};
CurvePoint curvePointAt(const ShapeSetup& setup, double raw) noexcept;

} // namespace sauce
