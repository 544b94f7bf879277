#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/FrameClock.h"

/** The editor's frame clock: calls its tick about every 33 ms.

    On a display that reports a refresh rate, the tick comes from the window's own refresh
    callback, so the tick, the framework's repaint dispatch and the window's blit share one
    wake-up. Displays that report none (a virtual X server, VNC) are paced by the editor (see
    paceUnratedDisplays): there the framework refreshes windows only at a resting rate, and
    while anything moves a clock on the message thread gives the full rate, ticking and then
    drawing what every window of the program has waiting. Once a second of frames has changed
    nothing and nobody is at work, the clock stops: a resting editor wakes the program 6 times
    a second, not 30 (each wake of the framework's refresh costs two threads about three
    switches). A change, the pointer over the editor, or another window of the program (a
    menu, a dialog) starts the clock again. */
class FramePacing
{
public:
    static constexpr double kTickMs = 33.0;
    /** The refresh rate the framework gives windows on the displays the editor paces. */
    static constexpr double kRestingHz = 6.0;

    /** tick runs each frame and says whether it changed anything on the screen. */
    FramePacing (juce::Component& owner, std::function<bool()> tick);

    /** True when a tick is due at nowMs, given the last at lastMs: the refresh comes in whole
        display frames, so a tick may come up to 4 ms early rather than a frame late. */
    static bool isTickDue (double lastMs, double nowMs) noexcept;

    /** The user is at work (the pointer moved over the editor, a menu opens): full rate now. */
    void wake();

    /** No more ticks (for checks that read what the tick would have taken). */
    void stop();

    /** Whether the clock runs at the full rate: yes after a change or while the user is at
        work, and until a second of frames went by without either. */
    class Activity
    {
    public:
        static constexpr int kQuietFramesToRest = 30;
        /** One frame; returns whether the next ones come at the full rate. */
        bool frame (bool changed, bool userAtWork) noexcept;
        bool isActive() const noexcept { return active; }

    private:
        int quietFrames = 0;
        bool active = true;
    };

private:
    void onRefresh();
    void onClock();
    void frame();
    void runClock (bool shouldRun);

    std::function<bool()> tick;
    double lastTickMs = -1.0e9;
    Activity activity;
    bool stopped = false;
    FrameClock clock { [this] { onClock(); } };
    juce::VBlankAttachment refresh;
};

/** Displays that report no refresh rate, or a mode without timings (a virtual X server, VNC),
    make the framework refresh every window at 100 Hz, three times the editor's frame rate, each
    refresh a wake-up of the whole program. Those displays are given the resting rate instead,
    and the editors pace their own frames there (FramePacing); displays that do report a rate
    keep it. */
void paceUnratedDisplays();

/** Whether any display is paced by the editors. */
bool anyDisplayPaced();
