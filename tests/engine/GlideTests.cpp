/*
 * Checks values that move to a new target in equal steps, and a core's output while its drive
 * moves. The glide tests read ahead with at(), which leaves the position alone, and move on with
 * advance(). The core tests call glideTo() before shapeChannels() for each block, giving the first
 * the length in base samples and the second the 16 times larger oversampled count. Moving output
 * is held against cores with steady settings.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/LinearGlide.h"

#include <algorithm>
#include <cmath>
#include <vector>

using sauce::LinearGlide;

TEST(LinearGlideTest, ReadsAnySampleOfTheBlockAheadAndArrivesExactly)
{
    LinearGlide glide;
    glide.reset(4, 1.0);
    glide.setTarget(3.0);
    EXPECT_TRUE(glide.isMoving());
    // The step is (3 - 1) / 4 = 0.5 and sample 0 is already one step in, so the target is reached
    // at index 3 and held from there.
    const double expected[] = { 1.5, 2.0, 2.5, 3.0, 3.0, 3.0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(glide.at(i), expected[i]) << "sample " << i;
    EXPECT_EQ(glide.at(-1), 1.0) << "before the first sample: where it starts";

    glide.advance(2);
    EXPECT_DOUBLE_EQ(glide.at(0), 2.5);
    EXPECT_EQ(glide.at(1), 3.0) << "the last step is the target itself";
    glide.advance(2);
    EXPECT_FALSE(glide.isMoving());
    EXPECT_EQ(glide.at(0), 3.0);
}

TEST(LinearGlideTest, ANewTargetRestartsFromWhereTheGlideIs)
{
    LinearGlide glide;
    glide.reset(4, 0.0);
    glide.setTarget(4.0);
    glide.advance(2); // at 2
    // The new glide takes the full four samples again: from 2 to -2 the step is -1, which gives 1
    // at index 0 and -2 at index 3.
    glide.setTarget(-2.0);
    EXPECT_DOUBLE_EQ(glide.at(0), 1.0);
    EXPECT_EQ(glide.at(3), -2.0);
    glide.setTarget(-2.0); // unchanged: the glide runs on as it was
    EXPECT_DOUBLE_EQ(glide.at(1), 0.0);
}

TEST(LinearGlideTest, ValuesThatAreNotFiniteAndZeroLengthsJump)
{
    struct Case
    {
        const char* what;
        int length;
        double from, to, thenTo;
    };
    // Each row sets two targets in turn. The NaN row repeats its target because NaN never equals
    // itself, so it looks like a new one each time. The last row starts at infinity, from where no
    // finite step leads to 2.
    const Case cases[] = {
        { "no length", 0, 1.0, 2.0, 2.0 },
        { "to NaN", 8, 1.0, NAN, NAN },
        { "from infinity back to a number", 8, INFINITY, INFINITY, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LinearGlide glide;
        glide.reset(c.length, c.from);
        glide.setTarget(c.to);
        glide.setTarget(c.thenTo);
        EXPECT_FALSE(glide.isMoving());
        const double value = glide.at(0);
        EXPECT_TRUE(value == c.thenTo || (std::isnan(value) && std::isnan(c.thenTo)));
    }
}

namespace
{
/** A slow sine at the oversampled rate of 16 x 48 kHz, through a core's planned blocks of 32 base samples. */
std::vector<float> shapeInBlocks(sauce::SauceCore& core, const sauce::SauceSettings& later, int changeAtBlock, int blocks)
{
    constexpr int base = 32, factor = 16;
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        core.glideTo(b < changeAtBlock ? core.getSettings() : later, base);
        std::vector<float> block(base * factor);
        // The phase counts from the first block, 512 samples each, so the sine runs on across
        // block borders without a jump.
        for (int i = 0; i < base * factor; ++i)
            block[(size_t) i] = float(0.9 * std::sin(2.0 * M_PI * 110.0 * double(b * base * factor + i) / (factor * testSampleRate)));
        float* channels[1] = { block.data() };
        core.shapeChannels(channels, 1, base * factor);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}
} // namespace

TEST(CoreGlideTest, ADriveChangeMovesTheCurveWithoutOvershoot)
{
    // Every circuit: the glided output stays between the two steady curves' outputs, drive 10 to 11 dB.
    for (int sauceIndex = 0; sauceIndex < 5; ++sauceIndex)
        for (int circuit = 0; circuit < 3; ++circuit)
        {
            SCOPED_TRACE("sauce " + std::to_string(sauceIndex) + " circuit " + std::to_string(circuit));
            auto at10 = makeCore(sauceIndex, circuit, 10.0f);
            auto at11 = makeCore(sauceIndex, circuit, 11.0f);
            auto moving = makeCore(sauceIndex, circuit, 10.0f);
            auto later = moving.getSettings();
            later.drive = 11.0f;
            const auto a = shapeInBlocks(at10, at10.getSettings(), 0, 40);
            const auto b = shapeInBlocks(at11, at11.getSettings(), 0, 40);
            const auto m = shapeInBlocks(moving, later, 20, 40);
            float spread = 0.0f, beyond = 0.0f;
            // spread is the largest gap between the two steady outputs, and beyond is how far the
            // moving one leaves the range between them. With a = 0.2, b = 0.3 and m = 0.35 beyond
            // is 0.05; inside the range both differences are negative and it stays as it was.
            for (size_t i = 0; i < a.size(); ++i)
            {
                spread = std::max(spread, std::abs(a[i] - b[i]));
                beyond = std::max({ beyond, std::min(a[i], b[i]) - m[i], m[i] - std::max(a[i], b[i]) });
            }
            // A curve between two drives may bulge a little past both where they cross (0.6 % of
            // their spread at most here); a quotient of two curves threw it ten spreads away. The
            // BBQ crush holds values, so its output may lag the curve by a held sample.
            const bool holds = sauceIndex == 3;
            EXPECT_LE(beyond, holds ? 0.5f * spread + 2.0f / 255.0f : 0.02f * spread) << "spread " << spread;
            // The drive changes at block 20 of 40, so the glide has 20 * 32 = 640 base samples to
            // finish before this last sample.
            EXPECT_EQ(m.back(), b.back()) << "once arrived, the steady curve of the new drive";
        }
}

TEST(CoreGlideTest, SteadySettingsShapeExactlyAsTheSteadyBlockShaper)
{
    auto planned = makeCore(1, 2, 14.0f);
    auto plain = makeCore(1, 2, 14.0f);
    std::vector<float> a(512), b(512);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = b[i] = float(std::sin(0.01 * double(i)));
    // Gliding to the settings already in force must plan no movement. The 32 base samples match
    // the 512 oversampled ones shaped below.
    planned.glideTo(planned.getSettings(), 32);
    EXPECT_FALSE(planned.isShapingChanging());
    EXPECT_FALSE(planned.isFilterGliding());
    float* channels[1] = { a.data() };
    planned.shapeChannels(channels, 1, 512);
    plain.shapeBlock(b.data(), 512, plain.channelState(0));
    EXPECT_EQ(a, b);
}
