// The LV2 build's own message loop, which runs the framework's messages while no editor is open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "lv2/MessageLoop.h"

// Stopping the loop wakes it from its wait: an editor that opens, or an instance taken down,
// waits for the stop on the host's UI thread, and with nothing else posting the loop would
// sleep for ever. Nothing else runs here, so only the stop itself can wake it.
TEST (Lv2MessageLoop, StopReturnsAtOnceWhileTheLoopSleeps)
{
    using namespace std::chrono_literals;
    zestbox_lv2::BackgroundMessageLoop loop;
    loop.start();

    std::atomic<bool> handled { false };
    juce::MessageManager::callAsync ([&] { handled = true; });
    for (int i = 0; i < 200 && ! handled; ++i)
        std::this_thread::sleep_for (10ms);
    ASSERT_TRUE (handled) << "the loop handles messages";
    std::this_thread::sleep_for (200ms); // asleep in its wait by now

    auto stopped = std::async (std::launch::async, [&] { return loop.stop(); });
    const bool returned = stopped.wait_for (1s) == std::future_status::ready;
    if (! returned)
        juce::MessageManager::callAsync ([] {}); // wake it, so the test ends
    EXPECT_TRUE (returned) << "stop() still waits after a second";
    EXPECT_TRUE (stopped.get()) << "the loop ran";

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}
