#pragma once

#include <functional>

/** A steady clock on the message thread: calls back every period from the message loop itself,
    through a timer file descriptor it waits on, so a frame wakes only that thread (a framework
    timer also wakes its timer thread, about three times a period). Stopped until started. */
class FrameClock
{
public:
    explicit FrameClock (std::function<void()> callback);
    ~FrameClock();

    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return running; }

    FrameClock (const FrameClock&) = delete;
    FrameClock& operator= (const FrameClock&) = delete;

private:
    std::function<void()> callback;
    int fd = -1;
    bool running = false;
};
