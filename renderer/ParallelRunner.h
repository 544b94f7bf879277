#pragma once

#include <functional>

/** Runs work (i) for every i in [0, count) on up to `threads` threads, each taking the next
    index when it is free. On the calling thread, onFinished (i) is called as each one ends
    and onWaiting() about ten times a second while work is running. */
void runInParallel (int count, int threads, const std::function<void (int)>& work,
                    const std::function<void (int)>& onFinished, const std::function<void()>& onWaiting);
