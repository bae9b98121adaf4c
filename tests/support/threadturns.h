#pragma once
// Steps on several threads in one exact order, for tests of per-thread state: step i runs on its
// thread only once step i - 1 has finished, whatever the scheduler does.  No sleeps.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

struct ThreadStep
{
    int thread; // 0 .. threads - 1
    std::function<void()> run;
};

inline void runInTurns(int threads, const std::vector<ThreadStep>& steps)
{
    std::mutex mutex;
    std::condition_variable turnChanged;
    size_t next = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (size_t i = 0; i < steps.size(); ++i) {
                if (steps[i].thread != t)
                    continue;
                std::unique_lock<std::mutex> lock(mutex);
                turnChanged.wait(lock, [&] { return next == i; });
                steps[i].run();
                ++next;
                turnChanged.notify_all();
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
}

} // namespace testsupport
