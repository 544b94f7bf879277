#pragma once

#include <juce_events/juce_events.h>

namespace zestbox_lv2
{
/** Handles the framework's queued messages (its timers, async calls and X events) on a thread
    of its own while no editor is open. Once an editor has opened the X display, the framework
    keeps receiving events on it (it watches the root window, so every window another program
    moves sends one); unread, they pile up in the X server and in the message queue. An open
    editor's idle calls take over on the host's UI thread (see HostDrivenMessages).

    One per process, shared through juce::SharedResourcePointer by the plug-in instances and the
    editors. It starts only when the first editor closes: before that there is no X connection,
    and the host's threads are left alone. */
class BackgroundMessageLoop : private juce::Thread
{
public:
    BackgroundMessageLoop();
    ~BackgroundMessageLoop() override;

    void start();
    /** Returns once the thread has ended, and whether it ran; the caller then makes itself the
        message thread. */
    bool stop();

private:
    void run() override;
};

/** Held by every plug-in instance, to keep the loop for the editors. While the instance is
    taken down the loop pauses, so that no timer of its processor fires on the loop's thread
    meanwhile; it resumes afterwards if others still use it. */
class MessageLoopShare
{
public:
    ~MessageLoopShare();
    /** Called first thing in the instance's destructor. */
    void pause();

private:
    juce::SharedResourcePointer<BackgroundMessageLoop> loop;
    bool paused = false;
};

/** Held by every open editor: while one exists, the background loop rests and the host's UI
    thread is the message thread; when the last one closes, the loop takes over again. */
class HostDrivenMessages
{
public:
    HostDrivenMessages();
    ~HostDrivenMessages();

    /** One pass over what is pending now: every queued message and X event, nothing that
        arrives later. The editor calls it once per idle call. */
    static void dispatchPending();

private:
    juce::SharedResourcePointer<BackgroundMessageLoop> loop;
};
} // namespace zestbox_lv2
