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

void BackgroundMessageLoop::stop()
{
    if (! isThreadRunning())
        return;
    signalThreadShouldExit();
    // Wakes the loop from its wait, so it sees the request at once.
    juce::MessageManager::callAsync ([] {});
    stopThread (-1);
}

void BackgroundMessageLoop::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    while (! threadShouldExit())
        juce::dispatchNextMessageOnSystemQueue (false);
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
