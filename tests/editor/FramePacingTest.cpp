// The editor's frame clock: ticks about every 33 ms whatever the display's refresh rate, and
// displays that report no rate refresh at the editor's frame rate.
#include "editor/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct RefreshRate
{
    double hz;
    double jitterMs; // how late a refresh may come, alternating with on time
};

class TickSpacing : public ::testing::TestWithParam<RefreshRate>
{
};

TEST_P (TickSpacing, TicksComeAboutEveryThirtyThreeMillisecondsAndNeverCloserThanTwentyNine)
{
    const auto [hz, jitterMs] = GetParam();
    const double frameMs = 1000.0 / hz;
    double last = -1.0e9, previousTick = -1.0;
    int ticks = 0;
    double closest = 1.0e9, widest = 0.0;
    for (int frame = 0; frame * frameMs < 10000.0; ++frame)
    {
        const double now = frame * frameMs + (frame % 2 == 1 ? jitterMs : 0.0);
        if (! FramePacing::isTickDue (last, now))
            continue;
        last = now;
        if (previousTick >= 0.0)
        {
            closest = std::min (closest, now - previousTick);
            widest = std::max (widest, now - previousTick);
        }
        previousTick = now;
        ++ticks;
    }
    EXPECT_GE (closest, 29.0);
    EXPECT_LE (widest, FramePacing::kTickMs + frameMs + jitterMs);
    // Ten seconds: about 300 ticks, never over 34 a second, and none missing for long.
    EXPECT_LE (ticks, 345);
    EXPECT_GE (ticks, (int) (10000.0 / (FramePacing::kTickMs + frameMs + jitterMs)));
}

INSTANTIATE_TEST_SUITE_P (Displays, TickSpacing,
                          ::testing::Values (RefreshRate { 1000.0 / 33.0, 0.0 }, RefreshRate { 30.0, 2.0 },
                                             RefreshRate { 59.94, 0.0 }, RefreshRate { 60.0, 3.0 },
                                             RefreshRate { 75.0, 0.0 }, RefreshRate { 100.0, 1.0 },
                                             RefreshRate { 120.0, 0.0 }, RefreshRate { 144.0, 0.5 },
                                             RefreshRate { 240.0, 0.0 }));

TEST (UnratedDisplays, GetTheEditorsFrameRateAndRatedOnesKeepTheirs)
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    const auto saved = displays.displays;
    juce::Displays::Display unrated, zero, rated;
    zero.verticalFrequencyHz = 0.0;
    rated.verticalFrequencyHz = 144.0;
    displays.displays = { unrated, zero, rated };

    paceUnratedDisplays();

    const double frameRate = 1000.0 / FramePacing::kTickMs;
    EXPECT_EQ (displays.displays[0].verticalFrequencyHz, frameRate);
    EXPECT_EQ (displays.displays[1].verticalFrequencyHz, frameRate);
    EXPECT_EQ (displays.displays[2].verticalFrequencyHz, 144.0);
    // The framework runs a window's refresh at the rounded rate: 30 Hz, one refresh per tick.
    EXPECT_EQ (juce::roundToInt (frameRate), 30);
    displays.displays = saved;
}
} // namespace
