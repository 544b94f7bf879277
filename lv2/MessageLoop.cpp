#include "lv2/MessageLoop.h"

namespace juce
{
// The framework's Linux message loop step (juce_linux_Messaging.cpp): handles what is pending
// (every queued message, every ready X event); with `returnIfNoPendingMessages` false it first
// waits for something to arrive. Returns false when nothing was pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zestbox_lv2
{
BackgroundMessageLoop::BackgroundMessageLoop() : juce::Thread ("Zestbox LV2 messages") {}

BackgroundMessageLoop::~BackgroundMessageLoop() { stop(); }

void BackgroundMessageLoop::start()
{
    startThread();
}

bool BackgroundMessageLoop::stop()
{
    if (! isThreadRunning())
        return false;
    signalThreadShouldExit();
    // Wakes the loop from its wait, so it sees the request at once.
    juce::MessageManager::callAsync ([] {});
    stopThread (-1);
    return true;
}

void BackgroundMessageLoop::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    while (! threadShouldExit())
        juce::dispatchNextMessageOnSystemQueue (false);
}

void MessageLoopShare::pause()
{
    paused = loop->stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

MessageLoopShare::~MessageLoopShare()
{
    if (paused && loop.getReferenceCount() > 1)
        loop->start();
}

HostDrivenMessages::HostDrivenMessages()
{
    loop->stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

HostDrivenMessages::~HostDrivenMessages()
{
    loop->start();
}

void HostDrivenMessages::dispatchPending()
{
    juce::dispatchNextMessageOnSystemQueue (true);
}
} // namespace zestbox_lv2
