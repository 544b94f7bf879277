/*
 * Worker threads draw indices from a shared atomic counter and queue each finished one under a
 * mutex. The calling thread empties that queue and runs both callbacks itself, returning once
 * every index is reported and the workers are joined.
 */
#include "renderer/ParallelRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

void runInParallel (int count, int threads, const std::function<void (int)>& work,
                    const std::function<void (int)>& onFinished, const std::function<void()>& onWaiting)
{
    std::atomic<int> nextIndex { 0 };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> finished;

    std::vector<std::thread> workers;
    // Never more threads than items: 3 items with 8 threads start 3. With 0 items one thread
    // starts and finds nothing to do.
    for (int t = 0; t < std::clamp (threads, 1, std::max (count, 1)); ++t)
    {
        workers.emplace_back ([&]
        {
            for (int i = nextIndex++; i < count; i = nextIndex++)
            {
                work (i);
                const std::lock_guard<std::mutex> lock (mutex);
                finished.push_back (i);
                changed.notify_one();
            }
        });
    }

    for (int reported = 0; reported < count;)
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait_for (lock, std::chrono::milliseconds (100), [&] { return ! finished.empty(); });
        // Taking the whole batch out lets the callbacks run unlocked, so a slow one does not hold
        // up the workers.
        auto done = std::move (finished);
        finished.clear();
        lock.unlock();

        for (auto index : done)
            onFinished (index);
        reported += (int) done.size();
        if (reported < count)
            onWaiting();
    }

    for (auto& worker : workers)
        worker.join();
}
