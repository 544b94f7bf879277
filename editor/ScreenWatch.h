#pragma once

#include <functional>
#include <memory>

/** Calls back on the message thread when the X screen changes size (RandR) or its free area
    changes (a window manager's _NET_WORKAREA, as panels come and go): the framework notices
    neither on Linux, so its displays stay as they were when it started. Watches through a
    connection of its own; does nothing without a display. */
class ScreenWatch
{
public:
    explicit ScreenWatch (std::function<void()> screenChanged);
    ~ScreenWatch();

    ScreenWatch (const ScreenWatch&) = delete;
    ScreenWatch& operator= (const ScreenWatch&) = delete;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
