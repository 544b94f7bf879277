/*
 * Arms and disarms one monotonic timer descriptor, which the message loop watches from
 * construction to destruction, so the callback runs on that loop's thread. Without a descriptor,
 * start and stop do nothing.
 */
#include "editor/FrameClock.h"

#include <juce_events/juce_events.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

FrameClock::FrameClock (std::function<void()> callbackToCall) : callback (std::move (callbackToCall))
{
    fd = timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return;
    juce::LinuxEventLoop::registerFdCallback (fd, [this] (int) {
        std::uint64_t expirations = 0;
        // Periods missed while the thread was busy are one frame late, not several at once.
        if (::read (fd, &expirations, sizeof (expirations)) == (ssize_t) sizeof (expirations) && running && callback)
            callback();
    });
}

FrameClock::~FrameClock()
{
    if (fd < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback (fd);
    ::close (fd);
}

void FrameClock::start (int periodMs)
{
    // While running, another start keeps the old period; changing it takes a stop first.
    if (fd < 0 || running)
        return;
    itimerspec period {};
    // 33 ms becomes 0 s and 33,000,000 ns; the first call comes one whole period after start.
    period.it_interval.tv_sec = periodMs / 1000;
    period.it_interval.tv_nsec = (long) (periodMs % 1000) * 1000000L;
    period.it_value = period.it_interval;
    running = timerfd_settime (fd, 0, &period, nullptr) == 0;
}

void FrameClock::stop()
{
    if (fd < 0 || ! running)
        return;
    itimerspec disarmed {};
    timerfd_settime (fd, 0, &disarmed, nullptr);
    running = false;
}
