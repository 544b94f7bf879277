#pragma once

// The vectorisable passes of the block shaper and the choice between their builds for different
// instruction sets. Each build lives in its own source file compiled with its own flags; the
// fastest one the processor supports is picked at run time, so the plug-in runs on any x86-64.
// This header holds plain data and declarations only (no inline code), because it is included by
// sources compiled for different instruction sets.

namespace sauce
{

/** The curve pair f (value) and F (antiderivative) a block is shaped with. */
enum class CurveFamily
{
    tanh,    // f = tanh(k x) / tanh(k), F = ln cosh(k x) / (k tanh(k))
    atan,    // f = atan(k x) / atan(k), F = (x atan(k x) - ln(1 + (k x)^2) / (2 k)) / atan(k)
    hardClip // f = x limited to -1..+1, F = x^2 / 2 inside, |x| - 0.5 outside
};

/** What happens to the anti-aliased value after the normalisation. */
enum class Finish
{
    plain,        // limited to +-2
    transformer,  // even-order term following the input's side, then limited
    holdQuantise, // left unlimited: the sequential hold and crush follow
    hardClip,     // 0.85 times, then limited
    fuzz          // tanh(2.8 y) / tanh(2), then limited
};

/** Everything the passes need, derived once per block from the settings. Index 0 of each pair
    applies to arguments >= 0, index 1 to negative ones; symmetric curves have equal pairs. */
struct ShapeSetup
{
    CurveFamily family = CurveFamily::hardClip;
    Finish finish = Finish::hardClip;
    bool signTest = false;          // a step across zero returns f instead of the quotient
    double k[2] = { 1.0, 1.0 };
    double valueScale[2] = { 1.0, 1.0 };     // 1 / tanh(k) or 1 / atan(k)
    double integralScale[2] = { 1.0, 1.0 };  // 1 / (k tanh(k)) or 1 / atan(k)
    double halfInverseK[2] = { 0.5, 0.5 };   // 1 / (2 k), atan only
    double normalisation = 1.0;
    double gain = 1.0;                       // applied to the argument before the curve
    double quantiseLevels = 1.0;             // holdQuantise: L, crush steps per unit
    double crushBlend = 0.0;                 // holdQuantise: the share of the held values, unlimited
};

/** Beyond this every curve is saturated: arguments are capped here before the gain and the curve,
    which keeps k x, g x and (k x)^2 finite. */
constexpr double kArgumentLimit = 1.0e30;

/** Lane padding: the passes take counts that are a multiple of this and 64-byte aligned arrays,
    so every sample goes through the same vector code whatever the block size. */
constexpr int kShapeLanes = 8;

/** The scratch arrays of one pass, all 64-byte aligned, count padded to whole lanes. */
struct ShapeBuffers
{
    double* argument;         // in: raw samples; out: limited and gained. [-1] holds the previous one
    double* valueNumerator;   // f = valueNumerator / valueDenominator
    double* valueDenominator;
    double* antiderivative;   // F; [-1] holds the previous argument's
    double* out;              // the shaped samples
    double* quantised;        // holdQuantise: round(L * out limited to -1..+1), halves away from zero,
                              // then the held values
};

/** One instruction set's build of the passes. */
struct ShapePasses
{
    const char* name;

    /** Limits and gains the arguments in place, then computes f (as a fraction) and F. */
    void (*curve)(const ShapeSetup& setup, const ShapeBuffers& buffers, int count);

    /** The anti-aliased output from f and F: the quotient (F - F_prev) / (x - x_prev), or f where
        that is ill-conditioned, normalised and finished. */
    void (*adaa)(const ShapeSetup& setup, const ShapeBuffers& buffers, int count);

    /** holdQuantise, after the sequential hold has filled quantised with the held values:
        blends out towards them by crushBlend, then limits. */
    void (*crush)(const ShapeSetup& setup, const ShapeBuffers& buffers, int count);
};

enum class SimdLevel
{
    baseline, // SSE2, every x86-64
    avx2,
    avx512
};

bool isSimdLevelSupported(SimdLevel level) noexcept;
SimdLevel bestSimdLevel() noexcept;
const ShapePasses& shapePasses(SimdLevel level) noexcept;

namespace passes
{
extern const ShapePasses baseline;
extern const ShapePasses avx2;
extern const ShapePasses avx512;
} // namespace passes

} // namespace sauce
