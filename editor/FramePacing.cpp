#include "editor/FramePacing.h"

#include <cmath>

FramePacing::FramePacing (juce::Component& owner, std::function<bool()> tickToCall)
    : tick (std::move (tickToCall)), refresh (&owner, [this] { onRefresh(); })
{
    runClock (activity.isActive());
}

bool FramePacing::isTickDue (double lastMs, double nowMs) noexcept
{
    constexpr double kEarlyMs = 4.0;
    return nowMs - lastMs >= kTickMs - kEarlyMs;
}

bool FramePacing::Activity::frame (bool changed, bool userAtWork) noexcept
{
    if (changed || userAtWork)
    {
        quietFrames = 0;
        active = true;
    }
    else if (active && ++quietFrames >= kQuietFramesToRest)
    {
        active = false;
    }
    return active;
}

void FramePacing::wake()
{
    activity.frame (false, true);
    runClock (true);
}

void FramePacing::stop()
{
    stopped = true;
    clock.stop();
    refresh = juce::VBlankAttachment();
}

void FramePacing::runClock (bool shouldRun)
{
    // Only where the framework's own refresh rests: elsewhere it comes at the display's rate.
    if (stopped || ! shouldRun || ! anyDisplayPaced())
        clock.stop();
    else
        clock.start ((int) kTickMs);
}

void FramePacing::onRefresh()
{
    frame();
}

void FramePacing::onClock()
{
    frame();
    // The framework draws what waits only at its own, resting, refresh: draw it now, in every
    // window of the program (the editor's, and a menu or dialog the user works in).
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}

void FramePacing::frame()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (stopped || ! isTickDue (lastTickMs, now))
        return;
    lastTickMs = now;
    const bool changed = tick();
    // Any other window of the program (a menu, a dialog, an alert) is the user at work.
    const bool userAtWork = juce::Desktop::getInstance().getNumComponents() > 1;
    runClock (activity.frame (changed, userAtWork));
}

bool anyDisplayPaced()
{
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.verticalFrequencyHz == FramePacing::kRestingHz)
            return true;
    return false;
}

void paceUnratedDisplays()
{
    // A mode without timings (a virtual X server's, seen once a window manager makes the
    // framework ask RandR) gives 0 / 0: not a number, which the framework's rounding turns into
    // its 100 Hz fallback.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    for (auto& display : displays.displays)
        if (const double rate = display.verticalFrequencyHz.value_or (0.0); ! (std::isfinite (rate) && rate > 0.0))
            display.verticalFrequencyHz = FramePacing::kRestingHz;
}
