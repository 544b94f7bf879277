#pragma once

// The four-stage passes of the polyphase oversampler, in which one base-rate sample goes through
// every stage before the next starts, so that the stages' filter chains, each waiting on its own
// last result, overlap in the processor. Like the shaping passes, they are built once per
// instruction set (three-operand instructions and twice the registers make them much cheaper)
// and picked at run time; every build runs the same float operations in the same order, so all
// give the same numbers as the stage-by-stage path. Plain data and declarations only here.

#include "engine/ShapePasses.h"

#include <array>

namespace sauce
{

/** Four float lanes: left direct, right direct, left delayed, right delayed. */
using PolyphaseLanes = float __attribute__((vector_size(16)));
using PolyphaseLaneMask = int __attribute__((vector_size(16)));

/** The number of all-pass filters per path in each 2x stage that the passes take, lowest rate
    first: those of the framework's maximum-quality four-stage design. Other designs take the
    stage-by-stage path. */
constexpr std::array<int, 4> kFusedUpLengths { 4, 3, 2, 2 };
constexpr std::array<int, 4> kFusedDownLengths { 3, 2, 2, 2 };

/** One stage's all-pass cascade: a coefficient and a state per filter, and which lanes the
    last filter acts on (a path with one filter fewer passes through it unchanged). */
struct CascadeLanes
{
    const PolyphaseLanes* alpha;
    PolyphaseLanes* state;
    PolyphaseLaneMask lastActive;
};

/** Everything one pass reads and updates. The top rate is planar, two channels of 16 samples per
    base-rate sample. A null base-rate right channel reads as silence (up) or is not written
    (down). Plain arrays only: the passes are compiled for several instruction sets and must call
    no shared inline code (see PolyphaseKernelsBody.inl). */
struct FusedPass
{
    CascadeLanes cascades[4];
    float* downDelays[4]; // down only: each stage's delayed-path output, left and right
    const float* baseIn[2]; // up only
    float* baseOut[2];      // down only
    float* top[2];
    int numSamples;
};

struct PolyphaseKernels
{
    const char* name;
    void (*up)(const FusedPass& pass);
    void (*down)(const FusedPass& pass);
};

/** The build for this level (AVX-512 falls back to AVX2 without its 128-bit forms); an
    unsupported level takes the baseline. */
const PolyphaseKernels& polyphaseKernels(SimdLevel level) noexcept;

namespace kernels
{
extern const PolyphaseKernels baseline;
extern const PolyphaseKernels avx2;
extern const PolyphaseKernels avx512;
} // namespace kernels

} // namespace sauce
