#include "editor/FramePacing.h"

FramePacing::FramePacing (juce::Component& owner, std::function<void()> tickToCall)
    : tick (std::move (tickToCall)), refresh (&owner, [this] { onRefresh(); })
{
}

bool FramePacing::isTickDue (double lastMs, double nowMs) noexcept
{
    constexpr double kEarlyMs = 4.0;
    return nowMs - lastMs >= kTickMs - kEarlyMs;
}

void FramePacing::onRefresh()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (! isTickDue (lastTickMs, now))
        return;
    lastTickMs = now;
    tick();
}

void paceUnratedDisplays()
{
    // The framework reads the rate when a window is created or moved, so the change reaches
    // windows opened from now on and the editor's own window at its next move.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    for (auto& display : displays.displays)
        if (display.verticalFrequencyHz.value_or (0.0) <= 0.0)
            display.verticalFrequencyHz = 1000.0 / FramePacing::kTickMs;
}
