#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's frame clock: calls its tick about every 33 ms from the window's own refresh
    callback, so the tick, the framework's repaint dispatch and the window's blit share one
    wake-up instead of two timers waking the program at unrelated moments. */
class FramePacing
{
public:
    static constexpr double kTickMs = 33.0;

    FramePacing (juce::Component& owner, std::function<void()> tick);

    /** True when a tick is due at nowMs, given the last at lastMs: the refresh comes in whole
        display frames, so a tick may come up to 4 ms early rather than a frame late. */
    static bool isTickDue (double lastMs, double nowMs) noexcept;

    /** No more ticks (for checks that read what the tick would have taken). */
    void stop() { refresh = juce::VBlankAttachment(); }

private:
    void onRefresh();

    std::function<void()> tick;
    double lastTickMs = -1.0e9;
    juce::VBlankAttachment refresh;
};

/** Displays that report no refresh rate (a virtual X server, VNC) make the framework refresh
    every window at 100 Hz, three times the editor's frame rate, each refresh a wake-up of the
    whole program. Those displays are given the editor's frame rate instead; displays that do
    report a rate keep it. */
void paceUnratedDisplays();
