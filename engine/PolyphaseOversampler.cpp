/*
 * Raises one or two channels to the oversampled rate and brings them back, through a chain of 2x
 * stages whose all-pass filters run four lanes at a time. prepare() must come first: it loads the
 * coefficients, sizes the buffers and decides for each direction whether the fused pass or the
 * stage-by-stage loop runs. processUp() then leaves its result in the top-rate buffers, where the
 * caller reshapes it, and processDown() reads the same buffers, so the two are called in that
 * order with the same numSamples. Between blocks only the filter states and each stage's downDelay
 * carry signal history.
 */
#include "engine/PolyphaseOversampler.h"

#include <cstddef>

namespace sauce
{

namespace
{
using Lanes = PolyphaseOversampler::Lanes;

/** The framework zeroes filter states within 1e-8 (and NaN) after every block to keep
    denormals away; doing the same keeps the numbers equal. */
float snapped(float v) noexcept
{
    // The test names what is kept, not what is dropped: NaN fails both comparisons and becomes
    // zero, while an infinity passes through.
    return (v < -1.0e-8f || v > 1.0e-8f) ? v : 0.0f;
}

/** Samples i of both channels of a planar signal; mono reads zero for the right. */
struct PlanarSource
{
    const float* left;
    const float* right;
    float leftAt(int i) const noexcept { return left[i]; }
    float rightAt(int i) const noexcept { return right != nullptr ? right[i] : 0.0f; }
};

struct InterleavedSource
{
    const float* samples;
    float leftAt(int i) const noexcept { return samples[2 * i]; }
    float rightAt(int i) const noexcept { return samples[2 * i + 1]; }
};

struct PlanarSink
{
    float* left;
    float* right;
    void write(int i, float l, float r) const noexcept
    {
        left[i] = l;
        // The right lanes are computed for mono too; only the write is skipped.
        if (right != nullptr)
            right[i] = r;
    }
};

struct InterleavedSink
{
    float* samples;
    void write(int i, float l, float r) const noexcept
    {
        samples[2 * i] = l;
        samples[2 * i + 1] = r;
    }
};
} // namespace

// Spreads the flat coefficient list over the lanes, the delayed path taking the smaller half. With
// 7 coefficients, delayedFilters is 3 and directFilters 4: entries 0 to 3 are direct, 4 to 6
// delayed, and the fourth register has no delayed filter.
void PolyphaseOversampler::AllpassCascade::configure(const std::vector<float>& coefficients)
{
    const std::size_t numFilters = coefficients.size();
    const std::size_t delayedFilters = numFilters / 2;
    const std::size_t directFilters = numFilters - delayedFilters;
    alpha.assign(directFilters, Lanes {});
    active.assign(directFilters, LaneMask {});
    for (std::size_t n = 0; n < directFilters; ++n)
    {
        const float direct = coefficients[n];
        const bool hasDelayed = n < delayedFilters;
        const float delayed = hasDelayed ? coefficients[directFilters + n] : 0.0f;
        const int delayedMask = hasDelayed ? -1 : 0;
        alpha[n] = Lanes { direct, direct, delayed, delayed };
        active[n] = LaneMask { -1, -1, delayedMask, delayedMask };
    }
    state.assign(directFilters, Lanes {});
}

void PolyphaseOversampler::AllpassCascade::clear() noexcept
{
    for (auto& s : state)
        s = Lanes {};
}

void PolyphaseOversampler::AllpassCascade::snapToZero() noexcept
{
    for (auto& s : state)
        for (int lane = 0; lane < 4; ++lane)
            s[lane] = snapped(s[lane]);
}

// Each round is a first-order all-pass, y[n] = a * x[n] + x[n-1] - a * y[n-1], kept in one state
// value. With a = 0.5 and a cleared state, the inputs 1, 0 give 0.5, then 0.75.
PolyphaseOversampler::Lanes PolyphaseOversampler::AllpassCascade::process(Lanes input) noexcept
{
    const std::size_t count = alpha.size();
    for (std::size_t n = 0; n < count; ++n)
    {
        const Lanes output = alpha[n] * input + state[n];
        state[n] = input - alpha[n] * output;
        // Zero coefficients alone would not make a lane pass through: the output would then be the
        // state, which is the previous input, so the lane would come out one sample late. The mask
        // hands on the input itself.
        input = active[n] ? output : input;
    }
    return input;
}

/** Both paths filter the same input; the direct path gives the even output, the delayed the odd. */
template <typename Source, typename Sink>
void PolyphaseOversampler::upStage(AllpassCascade& cascade, Source in, Sink out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float l = in.leftAt(i), r = in.rightAt(i);
        const Lanes y = cascade.process(Lanes { l, r, l, r });
        out.write(2 * i, y[0], y[1]);
        out.write(2 * i + 1, y[2], y[3]);
    }
}

/** The even input goes through the direct path, the odd through the delayed one; the output is
    the mean of the direct path's output and the delayed path's previous one. */
template <typename Source, typename Sink>
void PolyphaseOversampler::downStage(AllpassCascade& cascade, std::array<float, 2>& delay, Source in, Sink out,
                                     int count) noexcept
{
    float delayLeft = delay[0], delayRight = delay[1];
    for (int i = 0; i < count; ++i)
    {
        const Lanes y = cascade.process(Lanes { in.leftAt(2 * i), in.rightAt(2 * i), in.leftAt(2 * i + 1),
                                                in.rightAt(2 * i + 1) });
        // The first output of a block uses the delayed-path value saved by the block before, which
        // is why the delay is written back after the loop. After a reset that value is zero.
        out.write(i, (delayLeft + y[0]) * 0.5f, (delayRight + y[1]) * 0.5f);
        delayLeft = y[2];
        delayRight = y[3];
    }
    delay = { delayLeft, delayRight };
}

bool PolyphaseOversampler::fusedStagesMatch(const std::array<int, 4>& lengths, bool up) const noexcept
{
    if (stages.size() != lengths.size())
        return false;
    // Compares registers per cascade, not coefficients: 7 and 8 coefficients both fill 4
    // registers, and the mask of the last one tells them apart.
    for (std::size_t s = 0; s < stages.size(); ++s)
        if ((up ? stages[s].up : stages[s].down).alpha.size() != std::size_t(lengths[s]))
            return false;
    return true;
}

void PolyphaseOversampler::runFused(bool up, std::array<const float*, 2> baseIn, std::array<float*, 2> baseOut,
                                    int numSamples) noexcept
{
    FusedPass pass {};
    for (std::size_t s = 0; s < stages.size(); ++s)
    {
        // These are pointers into the stages' own vectors, so the pass updates the live filter
        // states and nothing has to be copied back.
        pass.cascades[s] = (up ? stages[s].up : stages[s].down).lanes();
        pass.downDelays[s] = stages[s].downDelay.data();
    }
    for (std::size_t c = 0; c < 2; ++c)
    {
        pass.baseIn[c] = baseIn[c];
        pass.baseOut[c] = baseOut[c];
        pass.top[c] = topChannels[c];
    }
    pass.numSamples = numSamples;
    (up ? kernels->up : kernels->down)(pass);
    // As the framework does after every block; see snapped().
    for (auto& stage : stages)
        (up ? stage.up : stage.down).snapToZero();
}

void PolyphaseOversampler::prepare(const std::vector<StageCoefficients>& coefficients, int maxBlockSize)
{
    // At least one sample, so the top-rate buffers are never empty.
    const std::size_t blockSize = std::size_t(maxBlockSize > 0 ? maxBlockSize : 1);
    stages.assign(coefficients.size(), Stage {});
    for (std::size_t s = 0; s < stages.size(); ++s)
    {
        stages[s].up.configure(coefficients[s].up);
        stages[s].down.configure(coefficients[s].down);
    }
    // Reads the cascade sizes, so it has to follow configure(), and it has to precede the loop
    // below, which asks usesFusedPasses() whether the intermediate buffers are needed. If just one
    // direction is fused, the other still needs them.
    fusedUp = fusedStagesMatch(kFusedUpLengths, true);
    fusedDown = fusedStagesMatch(kFusedDownLengths, false);

    std::size_t length = blockSize;
    for (auto& stage : stages)
    {
        // Length counts samples per channel at each stage's output: a block of 512 gives 1024,
        // 2048, 4096 and 8192 over four stages, and the last value sizes the top-rate buffers.
        length *= 2;
        if (! usesFusedPasses())
            stage.interleaved.assign(2 * length, 0.0f);
    }
    for (std::size_t c = 0; c < 2; ++c)
    {
        top[c].assign(length, 0.0f);
        // Taken after assign(), which may move the storage.
        topChannels[c] = top[c].data();
    }
    reset();
}

void PolyphaseOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.up.clear();
        stage.down.clear();
        stage.downDelay = {};
    }
}

float* const* PolyphaseOversampler::processUp(const float* const* input, int numChannels, int numSamples) noexcept
{
    if (fusedUp)
    {
        runFused(true, { input[0], numChannels > 1 ? input[1] : nullptr }, {}, numSamples);
        return topChannels.data();
    }
    const std::size_t last = stages.size() - 1;
    const PlanarSource planarIn { input[0], numChannels > 1 ? input[1] : nullptr };
    const PlanarSink topOut { topChannels[0], topChannels[1] };
    int count = numSamples;
    // Here count is the number of input samples of stage s, per channel, so it doubles from stage
    // to stage.
    for (std::size_t s = 0; s <= last; ++s, count *= 2)
    {
        auto& stage = stages[s];
        // Null at the first stage, where the branches below read the planar input instead.
        const InterleavedSource interleavedIn { s > 0 ? stages[s - 1].interleaved.data() : nullptr };
        const InterleavedSink interleavedOut { stage.interleaved.data() };
        auto& cascade = stage.up;
        if (s == 0 && s == last)
            upStage(cascade, planarIn, topOut, count);
        else if (s == 0)
            upStage(cascade, planarIn, interleavedOut, count);
        else if (s == last)
            upStage(cascade, interleavedIn, topOut, count);
        else
            upStage(cascade, interleavedIn, interleavedOut, count);
        cascade.snapToZero();
    }
    return topChannels.data();
}

void PolyphaseOversampler::processDown(float* const* output, int numChannels, int numSamples) noexcept
{
    if (fusedDown)
        return runFused(false, {}, { output[0], numChannels > 1 ? output[1] : nullptr }, numSamples);
    const std::size_t last = stages.size() - 1;
    const PlanarSource topIn { topChannels[0], topChannels[1] };
    const PlanarSink planarOut { output[0], numChannels > 1 ? output[1] : nullptr };
    // For 64 base-rate samples and four stages this is 512: the top stage reads 1024 samples per
    // channel and writes 512, and the stages below write 256, 128 and 64.
    int count = numSamples << last; // output samples of the highest stage
    // The index is unsigned, so it is tested before it is decremented; the body sees last down to
    // 0.
    for (std::size_t s = last + 1; s-- > 0; count /= 2)
    {
        auto& stage = stages[s];
        // Each stage writes the rate below into the buffer the up stage below filled.
        const InterleavedSource interleavedIn { stage.interleaved.data() };
        // Overwriting the up stage's output is fine because processUp() has already consumed it,
        // and the next block fills it afresh.
        const InterleavedSink interleavedOut { s > 0 ? stages[s - 1].interleaved.data() : nullptr };
        auto& cascade = stage.down;
        if (s == last && s == 0)
            downStage(cascade, stage.downDelay, topIn, planarOut, count);
        else if (s == last)
            downStage(cascade, stage.downDelay, topIn, interleavedOut, count);
        else if (s == 0)
            downStage(cascade, stage.downDelay, interleavedIn, planarOut, count);
        else
            downStage(cascade, stage.downDelay, interleavedIn, interleavedOut, count);
        cascade.snapToZero();
    }
}

} // namespace sauce
