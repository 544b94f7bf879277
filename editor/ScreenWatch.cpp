/*
 * Opens its own X connection, selects the root window's size and property events, and has the
 * message loop call readEvents when the socket has data. A failed open leaves connection null, so
 * the destructor has nothing to undo.
 */
#include "editor/ScreenWatch.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

struct ScreenWatch::Connection
{
    Display* display = nullptr;
    Window root = 0;
    Atom workArea = None;
    std::function<void()> changed;

    void readEvents()
    {
        // A burst of events is drained first, then reported by a single call.
        bool screenChanged = false;
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == root)
                screenChanged = true;
            else if (event.type == PropertyNotify && event.xproperty.atom == workArea)
                screenChanged = true;
        }
        if (screenChanged && changed)
            changed();
    }
};

ScreenWatch::ScreenWatch (std::function<void()> screenChanged)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    connection = std::make_unique<Connection>();
    connection->display = display;
    connection->root = DefaultRootWindow (display);
    connection->workArea = XInternAtom (display, "_NET_WORKAREA", False);
    connection->changed = std::move (screenChanged);
    // The root window's size is the screen's; its properties hold the free area.
    XSelectInput (display, connection->root, StructureNotifyMask | PropertyChangeMask);
    // Xlib buffers requests: unflushed, the selection could stay unsent while the loop waits for
    // its events.
    XFlush (display);
    juce::LinuxEventLoop::registerFdCallback (ConnectionNumber (display), [c = connection.get()] (int) { c->readEvents(); });
}

ScreenWatch::~ScreenWatch()
{
    if (connection == nullptr)
        return;
    // Unregistered before closing, while the descriptor is valid and the Connection its callback
    // points to still exists.
    juce::LinuxEventLoop::unregisterFdCallback (ConnectionNumber (connection->display));
    XCloseDisplay (connection->display);
}
