#pragma once

// A cascade of 2x polyphase IIR half-band stages for two channels. Each stage splits its all-pass
// filters into a direct and a delayed path, as the framework's polyphase IIR oversampler does,
// and runs the same float operations in the same order, so it gives the same numbers: but both
// channels and both paths run together in the four lanes of one vector register, and the
// intermediate rates are kept interleaved (left, right) so each step is one load or one store.
// The framework's maximum-quality design runs through the fused passes of PolyphaseKernels.h
// instead, which give the same numbers faster.
// Plain C++ with GCC vector extensions: no JUCE here; the coefficients are given.

#include "engine/PolyphaseKernels.h"

#include <array>
#include <vector>

namespace sauce
{

class PolyphaseOversampler
{
public:
    /** The all-pass coefficients of one 2x stage, direct path first then delayed path, for
        upsampling and for downsampling. The direct path has the larger half. */
    struct StageCoefficients
    {
        std::vector<float> up;
        std::vector<float> down;
    };

    /** Allocates for blocks of up to maxBlockSize base-rate samples and clears the state. */
    void prepare(const std::vector<StageCoefficients>& stages, int maxBlockSize);
    void reset() noexcept;

    int getFactor() const noexcept { return 1 << int(stages.size()); }

    /** Chooses the instruction-set build of the fused passes (an unsupported level takes the
        baseline); a new oversampler uses the best one. Every build gives the same numbers. */
    void useSimdLevel(SimdLevel level) noexcept { kernels = &polyphaseKernels(level); }
    const char* kernelsName() const noexcept { return kernels->name; }
    /** Whether the prepared design runs through the fused passes in both directions. */
    bool usesFusedPasses() const noexcept { return fusedUp && fusedDown; }

    /** Upsamples one or two channels of numSamples (at most the prepared size). Returns the two
        channels at the oversampled rate (the second is unused for mono), to be shaped in place. */
    float* const* processUp(const float* const* input, int numChannels, int numSamples) noexcept;

    /** Downsamples what processUp returned (shaped in place) into one or two channels. */
    void processDown(float* const* output, int numChannels, int numSamples) noexcept;

    using Lanes = PolyphaseLanes;
    using LaneMask = PolyphaseLaneMask;

private:
    /** The all-pass cascade of both paths, lane by lane. A path with one filter fewer passes its
        lanes through the last filter unchanged. */
    struct AllpassCascade
    {
        std::vector<Lanes> alpha;
        std::vector<Lanes> state;
        std::vector<LaneMask> active;

        void configure(const std::vector<float>& coefficients);
        void clear() noexcept;
        void snapToZero() noexcept;
        Lanes process(Lanes input) noexcept;
        CascadeLanes lanes() noexcept
        {
            return { alpha.data(), state.data(), active.empty() ? LaneMask {} : active.back() };
        }
    };

    /** The stages as the fused passes take them, if their cascades have the lengths given. */
    bool fusedStagesMatch(const std::array<int, 4>& lengths, bool up) const noexcept;
    /** One direction through the fused passes; the base-rate channels not taken are null. */
    void runFused(bool up, std::array<const float*, 2> baseIn, std::array<float*, 2> baseOut, int numSamples) noexcept;

    template <typename Source, typename Sink>
    static void upStage(AllpassCascade& cascade, Source in, Sink out, int count) noexcept;
    template <typename Source, typename Sink>
    static void downStage(AllpassCascade& cascade, std::array<float, 2>& delay, Source in, Sink out, int count) noexcept;

    struct Stage
    {
        AllpassCascade up;
        AllpassCascade down;
        std::array<float, 2> downDelay {}; // the delayed path's previous output, per channel
        std::vector<float> interleaved;    // this stage's output, left and right alternating (stage by
                                           // stage only)
    };

    std::vector<Stage> stages;
    bool fusedUp = false, fusedDown = false;
    const PolyphaseKernels* kernels = &polyphaseKernels(bestSimdLevel());
    std::array<std::vector<float>, 2> top; // the highest rate, one vector per channel
    std::array<float*, 2> topChannels {};
};

} // namespace sauce
