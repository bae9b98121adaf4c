// Generation on the thread pool: the counters, parking and stall rules and retry, driven by the
// test topic with an injected clock so that no test waits for the real stall limit.
#include "testtopic.h"

#include "framework/mgeneratorthreadcontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <vector>

namespace test_generation {

namespace {
// Signals as they arrive, from whichever thread.
class Recorder
{
public:
    // Direct connections run the lambdas in the emitting thread at once. The tests block the main
    // thread while they wait, so queued signals would not be delivered until its event loop ran.
    explicit Recorder(MGeneratorThreadController& controller)
    {
        QObject::connect(
            &controller, &MGeneratorThreadController::progress, &controller,
            [this](int done, int total) { add('p', done, total); }, Qt::DirectConnection);
        QObject::connect(
            &controller, &MGeneratorThreadController::finished, &controller,
            [this](int done, int total) { add('f', done, total); }, Qt::DirectConnection);
    }
    struct Event
    {
        char kind;
        int done;
        int total;
    };
    // Returns a copy made under the lock, so a test can walk through it while workers are still
    // adding events.
    std::vector<Event> events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    int finishedCount() const
    {
        int n = 0;
        // Goes through events() without holding the lock itself: QMutex is not recursive, so
        // locking here as well would deadlock.
        for (const Event& e : events())
            n += e.kind == 'f';
        return n;
    }

private:
    void add(char kind, int done, int total)
    {
        QMutexLocker lock(&m_mutex);
        m_events.push_back({kind, done, total});
    }
    // Mutable because the const readers have to lock it too.
    mutable QMutex m_mutex;
    std::vector<Event> m_events;
};

// Sets the thread count of the global pool for one scope and puts the old one back at its end.
// Tests declare it before the controller, so the controller is destroyed first and the old size
// returns only after that.
class PoolSize
{
public:
    explicit PoolSize(int n)
        : m_old(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(n);
    }
    ~PoolSize() { QThreadPool::globalInstance()->setMaxThreadCount(m_old); }

private:
    int m_old;
};

// Polls every millisecond and gives up after the timeout, so a condition that never comes true
// fails the test instead of hanging it. It runs no event loop, and what the condition reads is
// changed by other threads meanwhile.
template <class Condition> bool waitUntil(Condition condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Time moves only when a test adds to it. The controller keeps a function that refers to this
// object, so the clock has to be declared before the controller and outlive it.
struct FakeClock
{
    std::atomic<qint64> now {1000};
    void attach(MGeneratorThreadController& controller)
    {
        controller.setClock([this] { return now.load(); });
    }
};
} // namespace

// No more workers are started than questions are wanted, hence 3 and not 8. The finished signal
// comes once and last.
TEST(Generation, ThreeWantedOnEightThreads)
{
    PoolSize pool(8);
    MTestTopic::resetControls();
    MTestTopic set;
    MRegenerateThreadController controller(0);
    Recorder recorder(controller);
    controller.addJob(&set, 3);
    EXPECT_EQ(controller.start(), 3);
    EXPECT_EQ(controller.startedCount(), 3);
    ASSERT_TRUE(controller.waitForFinished(20000));
    const std::vector<Recorder::Event> events = recorder.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, 'f');
    EXPECT_EQ(events.back().done, 3);
    EXPECT_EQ(events.back().total, 3);
    EXPECT_EQ(recorder.finishedCount(), 1);
    for (const Recorder::Event& e : events) {
        if (e.kind == 'p') {
            // The acceptance that completes the run is reported by finished alone, so no progress
            // event may show 3 of 3.
            EXPECT_LT(e.done, 3);
        }
    }
    EXPECT_EQ(set.questionCount(), 3);
}

// Two distinct questions against ten wanted: the run ends short with 2 of 10. A retry then works
// under a longer limit and ends the same way.
TEST(Generation, TwoDistinctOfTenStallsThenRetries)
{
    PoolSize pool(4);
    MTestTopic::resetControls();
    MTestTopic set;
    set.distinct = 2;
    FakeClock clock;
    MRegenerateThreadController controller(0);
    clock.attach(controller);
    Recorder recorder(controller);
    controller.addJob(&set, 10);
    controller.start();
    // Waits until both questions are in and the workers have clearly gone on to duplicates, so the
    // clock is moved only once the job is really making no headway.
    ASSERT_TRUE(waitUntil([&] { return controller.completedCount() == 2 && MTestTopic::generated > 20; }));
    // Exactly the limit is not yet a stall.
    clock.now += 2000;
    // Real time for the workers to look at the clock; a limit tested with "at least" instead of
    // "more than" would finish here.
    QThread::msleep(20);
    EXPECT_EQ(recorder.finishedCount(), 0);
    // Now 2001 ms have passed, one more than the limit.
    clock.now += 1;
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(recorder.events().back().done, 2);
    EXPECT_EQ(recorder.events().back().total, 10);
    EXPECT_EQ(controller.activeCount(), 0);

    controller.retry();
    // The limit grows from 2000 to 3000 with the retry, which is why the clock moves by 3001
    // below.
    EXPECT_EQ(controller.stallLimit(), 3000);
    // Twenty further attempts show that the retried workers are running before the clock moves
    // again.
    const int before = MTestTopic::generated;
    ASSERT_TRUE(waitUntil([&] { return MTestTopic::generated > before + 20; }));
    clock.now += 3001;
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(recorder.finishedCount(), 2);
    controller.finishSets();
    EXPECT_EQ(set.questionCount(), 2);
}

TEST(Generation, OnlyTheStalledJobIsSetAside)
{
    PoolSize pool(4);
    MTestTopic::resetControls();
    MTestTopic good;
    MTestTopic poor;
    // After its first question this set makes nothing but duplicates, so it can only ever deliver
    // 1 of its 5.
    poor.outcome = MTestTopic::Duplicate;
    FakeClock clock;
    MRegenerateThreadController controller(0);
    clock.attach(controller);
    Recorder recorder(controller);
    controller.addJob(&poor, 5);
    controller.addJob(&good, 6);
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return controller.completedCount() >= 1 && MTestTopic::generated > 10; }));
    clock.now += 2001;
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(poor.questionCount(), 1);
    EXPECT_EQ(good.questionCount(), 6);
    // The stalled job gives 1 and the other all of its 6, so 7 are done out of 5 + 6 = 11 wanted.
    // Setting one job aside must not cut the other short.
    EXPECT_EQ(recorder.events().back().done, 7);
    EXPECT_EQ(recorder.events().back().total, 11);
}

// A stall is not final while one of the job's workers is still busy: the question it brings can be
// accepted and put the job back to work.
TEST(Generation, LateAcceptanceFreesAStalledJob)
{
    PoolSize pool(2);
    MTestTopic::resetControls();
    MTestTopic set;
    set.outcome = MTestTopic::Gated;
    FakeClock clock;
    MRegenerateThreadController controller(0);
    clock.attach(controller);
    Recorder recorder(controller);
    controller.addJob(&set, 3);
    controller.start();
    // One worker waits at the gate; the other makes key 0 and then only duplicates.
    ASSERT_TRUE(waitUntil([&] { return controller.completedCount() == 1 && MTestTopic::generated > 10; }));
    clock.now += 2001;
    // The stalled job parks the refusing worker; the one at the gate still runs.
    ASSERT_TRUE(waitUntil([&] { return controller.activeCount() == 1; }));
    // The worker at the gate may still deliver, so finished must not be sent yet.
    EXPECT_EQ(recorder.finishedCount(), 0);
    // The flag is set before the semaphore is released, so the worker let through finds the gate
    // already open.
    MTestTopic::gateOpen = true;
    MTestTopic::gate.release();
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(recorder.events().back().done, 3);
    EXPECT_EQ(recorder.finishedCount(), 1);
    EXPECT_EQ(set.questionCount(), 3);
}

// Zero and negative counts add no work. Starting then launches no worker but must still send
// finished, once, with 0 of 0, or a caller waiting for it would never go on.
TEST(Generation, NoWorkFinishesAtOnce)
{
    MTestTopic set;
    MRegenerateThreadController controller(0);
    Recorder recorder(controller);
    controller.addJob(&set, 0);
    controller.addJob(&set, -3);
    EXPECT_EQ(controller.wantedCount(), 0);
    EXPECT_EQ(controller.start(), 0);
    EXPECT_EQ(controller.startedCount(), 0);
    // Lets a signal that was posted to the event loop arrive before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.finishedCount(), 1);
    EXPECT_EQ(recorder.events().back().done, 0);
    EXPECT_EQ(recorder.events().back().total, 0);
}

TEST(Generation, AJobWantsAtMostTheDialogsCount)
{
    const struct
    {
        int count;
        int wanted;
    } rows[] = {
        {MGeneratorThreadController::maxCount, 99},
        {100, 99},
        {1000000000, 99},
        {std::numeric_limits<int>::max(), 99},
    };
    for (const auto& row : rows) {
        // A fresh controller for each row, because the counts of added jobs are summed.
        MTestTopic set;
        MRegenerateThreadController controller(0);
        controller.addJob(&set, row.count);
        EXPECT_EQ(controller.wantedCount(), row.wanted) << row.count;
    }
    // Two capped jobs still add up, and the run ends with what was wanted.
    PoolSize pool(4);
    MTestTopic::resetControls();
    MTestTopic first, second;
    MRegenerateThreadController controller(0);
    // Uncapped, these two counts would add up to 3147483647, more than an int can hold. The cap
    // applies to each job before the sum: 99 + 99 = 198.
    controller.addJob(&first, 1000000000);
    controller.addJob(&second, std::numeric_limits<int>::max());
    EXPECT_EQ(controller.wantedCount(), 198);
    controller.start();
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(controller.completedCount(), 198);
    EXPECT_EQ(first.questionCount(), 99);
    EXPECT_EQ(second.questionCount(), 99);
}

// Nothing is ever accepted here, so the stall time cannot depend on a first acceptance. The run
// has to end with 0 questions once the limit has passed.
TEST(Generation, InvalidQuestionsStallInsteadOfHanging)
{
    PoolSize pool(2);
    MTestTopic::resetControls();
    MTestTopic set;
    set.outcome = MTestTopic::Invalid;
    FakeClock clock;
    MRegenerateThreadController controller(0);
    clock.attach(controller);
    controller.addJob(&set, 4);
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return MTestTopic::generated > 12; }));
    clock.now += 2001;
    ASSERT_TRUE(controller.waitForFinished(20000));
    EXPECT_EQ(controller.completedCount(), 0);
}

// With keep set, each new question takes over the settings of the old one in its position; without
// it, the set's own spacing applies. The numbering is 1 to 3 either way.
TEST(Generation, RegeneratingKeepsOrResetsQuestionSettings)
{
    PoolSize pool(2);
    for (int keep : {1, 0}) {
        MTestTopic::resetControls();
        MTestTopic set;
        set.setStartNumber(1);
        set.setSpacing(333);
        for (int i = 0; i < 3; ++i)
            set.acceptQuestion(set.generateOne());
        for (int i = 0; i < 3; ++i) {
            // Each question gets a different space, 1000 to 1002, so settings carried to the wrong
            // position would show. The set's 333 marks a reset.
            set.questionAt(i)->setSpace(1000 + i);
            set.questionAt(i)->setAnswerFormat(MQuestion::MultipleChoice);
        }
        {
            MRegenerateThreadController controller(keep);
            controller.addJob(&set, 3);
            controller.start();
            ASSERT_TRUE(controller.waitForFinished(20000));
            // The old questions are in place until the run ends; the set is finished before the
            // controller goes, and the checks look at the result.
            controller.finishSets();
        }
        ASSERT_EQ(set.questionCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(set.questionAt(i)->space(), keep ? 1000 + i : 333) << keep;
            EXPECT_EQ(set.questionAt(i)->number(), i + 1);
            // The format is checked only when settings are kept; what a reset gives is left open
            // here.
            if (keep) {
                EXPECT_EQ(set.questionAt(i)->answerFormat(), MQuestion::MultipleChoice);
            }
        }
    }
}

// Fifty questions with a delay of 5 ms on three threads need 17 rounds, about 85 ms, so after 15
// ms the controller is destroyed with workers still running. The set is declared outside the block
// because those workers use it until the destructor has waited for them.
TEST(Generation, DestroyingAControllerMidRunWaitsForItsWorkers)
{
    PoolSize pool(3);
    MTestTopic::resetControls();
    MTestTopic set;
    set.delayMs = 5;
    {
        MRegenerateThreadController controller(0);
        controller.addJob(&set, 50);
        controller.start();
        QThread::msleep(15);
    }
    EXPECT_LT(set.questionCount(), 50);
}

} // namespace test_generation
