// A deliberate race for the ThreadSanitizer run: two runnables on Qt's global pool write one plain
// int.  tsan-framework.sh runs it with the same suppressions and shim as the tests and fails unless
// the race is reported, so a suppression that hides races on pool workers cannot come back.
// Developer tool only; built by that script, not by CMake.
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <cstdio>

namespace {
int shared = 0;
// Relaxed, so the meeting orders nothing for the sanitizer: both writes below stay unordered.
std::atomic<int> arrived {0};

class Writer : public QRunnable
{
public:
    void run() override
    {
        arrived.fetch_add(1, std::memory_order_relaxed);
        while (arrived.load(std::memory_order_relaxed) < 2) { }
        for (int i = 0; i < 1000; ++i)
            shared = shared + 1;
    }
};
} // namespace

int main()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < 2)
        pool->setMaxThreadCount(2);
    pool->start(new Writer);
    pool->start(new Writer);
    pool->waitForDone();
    std::printf("raceprobe: %d\n", shared);
    return 0;
}
