/*
 * Feeds short known signals through SampleDelay and compares the output sample by sample. The ramp
 * helper cuts its input into blocks of chosen sizes, so the same expected output checks that the
 * history carries over between process calls. The other tests fill the history first, then reset
 * or clean it and look for zeros in its place.
 */
#include "engine/SampleDelay.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
struct DelayCase
{
    const char* name;
    int delay;
    std::vector<int> blockSizes; // cycled until the signal is used up
};

/** Runs a ramp 1, 2, 3, ... through the delay in blocks of the given sizes. */
std::vector<float> runRamp(const DelayCase& c, int length)
{
    SampleDelay delay;
    delay.prepare(c.delay);
    std::vector<float> in(static_cast<size_t>(length)), out(in.size());
    for (int i = 0; i < length; ++i)
        in[static_cast<size_t>(i)] = static_cast<float>(i + 1);

    for (int start = 0, k = 0; start < length; ++k)
    {
        // The last block is cut to what remains: 200 samples in blocks of 64 end with one of 8.
        // Sizes must be positive, or start never advances.
        const int n = std::min(c.blockSizes[static_cast<size_t>(k) % c.blockSizes.size()], length - start);
        delay.process(in.data() + start, out.data() + start, n);
        start += n;
    }
    return out;
}
} // namespace

TEST(SampleDelayTest, DelaysByWholeSamplesWhateverTheBlocking)
{
    const DelayCase cases[] = {
        { "no delay", 0, { 64 } },
        { "blocks longer than the delay", 6, { 64 } },
        { "single samples", 6, { 1 } },
        { "blocks shorter than the delay", 6, { 2, 5, 1, 3 } },
        { "blocks around the delay", 6, { 6, 7, 5, 13 } },
    };
    constexpr int length = 200;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto out = runRamp(c, length);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], i < c.delay ? 0.0f : static_cast<float>(i + 1 - c.delay)) << i;
    }
}

// Without the reset the second run would begin with the old 2, 3, 4 instead of zeros.
TEST(SampleDelayTest, ResetForgetsTheHistory)
{
    SampleDelay delay;
    delay.prepare(3);
    const float first[] = { 1.0f, 2.0f, 3.0f, 4.0f };
    float out[4];
    delay.process(first, out, 4);
    delay.reset();
    delay.process(first, out, 4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 1.0f);
    EXPECT_EQ(delay.getDelay(), 3);
}

// With a delay of 2 the history holds exactly the NaN and the infinity when it is cleared.
TEST(SampleDelayTest, NonFiniteHistoryIsClearedOnRequest)
{
    SampleDelay delay;
    delay.prepare(2);
    const float bad[] = { 1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    float out[3];
    delay.process(bad, out, 3);
    delay.clearNonFinite();
    const float good[] = { 5.0f, 6.0f, 7.0f };
    delay.process(good, out, 3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 5.0f);
}
