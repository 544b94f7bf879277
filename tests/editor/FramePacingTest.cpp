// The editor's frame clock: ticks about every 33 ms whatever the display's refresh rate, and
// displays that report no rate refresh at the editor's frame rate.
#include "editor/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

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

TEST (UnratedDisplays, RefreshAtTheRestingRateAndRatedOnesKeepTheirs)
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    const auto saved = displays.displays;
    // A mode without timings (Xvfb's through RandR, under a window manager) has a rate of 0 / 0.
    const double noTimings = std::nan ("");
    struct Case { std::optional<double> reported; bool rated; };
    const Case cases[] = { { std::nullopt, false }, { 0.0, false }, { -60.0, false }, { noTimings, false },
                           { std::numeric_limits<double>::infinity(), false }, { 144.0, true }, { 59.94, true } };
    displays.displays.clear();
    for (const auto& c : cases)
    {
        juce::Displays::Display display;
        display.verticalFrequencyHz = c.reported;
        displays.displays.add (display);
    }

    paceUnratedDisplays();
    paceUnratedDisplays(); // read again, as after the displays changed: the same
    for (int i = 0; i < (int) std::size (cases); ++i)
        EXPECT_EQ (displays.displays[i].verticalFrequencyHz, cases[i].rated ? cases[i].reported : FramePacing::kRestingHz) << i;
    EXPECT_TRUE (anyDisplayPaced());
    displays.displays = saved;
}

// Frames come at the full rate after a change and while the user is at work, and rest once a
// second of frames has shown neither.
TEST (FrameActivity, RestsAfterASecondOfQuietFrames)
{
    struct Step { int frames; bool changed, atWork; bool activeAfter; };
    const Step steps[] = {
        { 1, true, false, true },    // a change
        { 29, false, false, true },  // 29 quiet frames: still full rate
        { 1, false, false, false },  // the 30th: resting
        { 100, false, false, false },
        { 1, false, true, true },    // a menu opens
        { 50, false, true, true },   // and stays open
        { 29, false, false, true },
        { 1, false, false, false },
        { 1, true, false, true },    // audio arrives
        { 10, true, false, true },
    };
    FramePacing::Activity activity;
    EXPECT_TRUE (activity.isActive()); // an editor opens at the full rate
    int frame = 0;
    for (const auto& step : steps)
    {
        bool active = false;
        for (int i = 0; i < step.frames; ++i, ++frame)
            active = activity.frame (step.changed, step.atWork);
        EXPECT_EQ (active, step.activeAfter) << "after frame " << frame;
        EXPECT_EQ (activity.isActive(), active);
    }
}
} // namespace
