// The fused passes of the polyphase oversampler, written once and compiled once per instruction
// set by PolyphaseKernelsBaseline.cpp, PolyphaseKernelsAvx2.cpp and PolyphaseKernelsAvx512.cpp.
// Everything here has internal linkage: a shared inline function compiled with wider
// instructions could be picked by the linker for every caller and crash older processors.

#include "engine/PolyphaseKernels.h"

#include <cstddef>
#include <tuple>
#include <utility>

#ifndef ZESTBOX_POLYPHASE_KERNELS
#error "Define ZESTBOX_POLYPHASE_KERNELS as the name of the table this build fills"
#endif

namespace sauce
{
namespace
{
using Lanes = PolyphaseLanes;

/** A cascade of a known length, kept in registers for a whole block. Each filter is the
    framework's first-order all-pass: out = a in + s, then s = in - a out. */
template <int numFilters>
struct FixedCascade
{
    Lanes alpha[numFilters];
    Lanes state[numFilters];
    PolyphaseLaneMask lastActive;

    explicit FixedCascade(const CascadeLanes& c) noexcept : lastActive(c.lastActive)
    {
        for (int n = 0; n < numFilters; ++n)
        {
            alpha[n] = c.alpha[n];
            state[n] = c.state[n];
        }
    }

    void storeTo(const CascadeLanes& c) const noexcept
    {
        for (int n = 0; n < numFilters; ++n)
            c.state[n] = state[n];
    }

    [[gnu::always_inline]] Lanes process(Lanes input) noexcept
    {
#pragma GCC unroll 16
        for (int n = 0; n < numFilters; ++n)
        {
            const Lanes output = alpha[n] * input + state[n];
            state[n] = input - alpha[n] * output;
            input = n + 1 < numFilters ? output : (lastActive ? output : input);
        }
        return input;
    }
};

struct Pair
{
    float left, right;
};

/** One input pair through an up stage and, depth first, both of its outputs through the stages
    above it: each stage still takes its samples in time order. */
template <typename Sink, typename First, typename... Rest>
[[gnu::always_inline]] inline void upThrough(Lanes pair, Sink& sink, First& first, Rest&... rest) noexcept
{
    const Lanes y = first.process(pair);
    if constexpr (sizeof...(Rest) == 0)
        sink(y);
    else
    {
        upThrough(Lanes { y[0], y[1], y[0], y[1] }, sink, rest...);
        upThrough(Lanes { y[2], y[3], y[2], y[3] }, sink, rest...);
    }
}

/** A down stage's cascade with its delayed path's previous output. */
template <typename Cascade>
struct DownLink
{
    Cascade& cascade;
    float delayLeft, delayRight;
};

/** One output pair of the lowest down stage given: the even input goes through the direct path,
    the odd one through the delayed path, and the output is the mean of the direct path's output
    and the delayed path's previous one. Its inputs come from the stage above it, or at the top
    from the source, as { left, right, next left, next right }. */
template <typename Source, typename First, typename... Rest>
[[gnu::always_inline]] inline Pair downThrough(Source& source, First& first, Rest&... rest) noexcept
{
    Lanes input;
    if constexpr (sizeof...(Rest) == 0)
        input = source();
    else
    {
        const Pair even = downThrough(source, rest...);
        const Pair odd = downThrough(source, rest...);
        input = Lanes { even.left, even.right, odd.left, odd.right };
    }
    const Lanes y = first.cascade.process(input);
    const Pair out { (first.delayLeft + y[0]) * 0.5f, (first.delayRight + y[1]) * 0.5f };
    first.delayLeft = y[2];
    first.delayRight = y[3];
    return out;
}

// The top stage gives or takes 8 pairs of lanes (16 samples per channel) per base-rate sample,
// moved four samples per channel at a time; the indices are constants once inlined.
constexpr int topPairs = 1 << (kFusedUpLengths.size() - 1);

template <std::size_t... S>
void upWith(const FusedPass& pass, std::index_sequence<S...>) noexcept
{
    auto cascades = std::make_tuple(FixedCascade<kFusedUpLengths[S]>(pass.cascades[S])...);
    const float* left = pass.baseIn[0];
    const float* right = pass.baseIn[1];
    float* topLeft = pass.top[0];
    float* topRight = pass.top[1];
    for (int i = 0; i < pass.numSamples; ++i)
    {
        Lanes outputs[topPairs];
        int next = 0;
        auto sink = [&](Lanes y) { outputs[next++] = y; };
        const float l = left[i], r = right != nullptr ? right[i] : 0.0f;
        upThrough(Lanes { l, r, l, r }, sink, std::get<S>(cascades)...);
        for (int p = 0; p < topPairs; p += 2)
        {
            const Lanes leftFour = __builtin_shufflevector(outputs[p], outputs[p + 1], 0, 2, 4, 6);
            const Lanes rightFour = __builtin_shufflevector(outputs[p], outputs[p + 1], 1, 3, 5, 7);
            __builtin_memcpy(topLeft + 2 * p, &leftFour, sizeof(Lanes));
            __builtin_memcpy(topRight + 2 * p, &rightFour, sizeof(Lanes));
        }
        topLeft += 2 * topPairs;
        topRight += 2 * topPairs;
    }
    (std::get<S>(cascades).storeTo(pass.cascades[S]), ...);
}

template <std::size_t... S>
void downWith(const FusedPass& pass, std::index_sequence<S...>) noexcept
{
    auto cascades = std::make_tuple(FixedCascade<kFusedDownLengths[S]>(pass.cascades[S])...);
    auto links = std::make_tuple(DownLink<FixedCascade<kFusedDownLengths[S]>> {
        std::get<S>(cascades), pass.downDelays[S][0], pass.downDelays[S][1] }...);
    float* left = pass.baseOut[0];
    float* right = pass.baseOut[1];
    const float* topLeft = pass.top[0];
    const float* topRight = pass.top[1];
    for (int i = 0; i < pass.numSamples; ++i)
    {
        Lanes inputs[topPairs];
        for (int p = 0; p < topPairs; p += 2)
        {
            Lanes leftFour, rightFour;
            __builtin_memcpy(&leftFour, topLeft + 2 * p, sizeof(Lanes));
            __builtin_memcpy(&rightFour, topRight + 2 * p, sizeof(Lanes));
            inputs[p] = __builtin_shufflevector(leftFour, rightFour, 0, 4, 1, 5);
            inputs[p + 1] = __builtin_shufflevector(leftFour, rightFour, 2, 6, 3, 7);
        }
        topLeft += 2 * topPairs;
        topRight += 2 * topPairs;
        int next = 0;
        auto source = [&] { return inputs[next++]; };
        const Pair out = downThrough(source, std::get<S>(links)...);
        left[i] = out.left;
        if (right != nullptr)
            right[i] = out.right;
    }
    ((pass.downDelays[S][0] = std::get<S>(links).delayLeft), ...);
    ((pass.downDelays[S][1] = std::get<S>(links).delayRight), ...);
    (std::get<S>(cascades).storeTo(pass.cascades[S]), ...);
}

void up(const FusedPass& pass) noexcept
{
    upWith(pass, std::make_index_sequence<kFusedUpLengths.size()> {});
}

void down(const FusedPass& pass) noexcept
{
    downWith(pass, std::make_index_sequence<kFusedDownLengths.size()> {});
}
} // namespace

namespace kernels
{
const PolyphaseKernels ZESTBOX_POLYPHASE_KERNELS { ZESTBOX_POLYPHASE_KERNELS_LABEL, up, down };
} // namespace kernels

} // namespace sauce
