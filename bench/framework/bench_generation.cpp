// What the teacher waits on in the framework: 100 questions of a CPU-bound topic on 1, 2, 4 and 8
// threads (the speed-up shows in the times), the time to the first question, storing and loading a
// 50-question set, and painting one multiple-choice question.
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/painting/mfonts.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "notation/mmathobject.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>

namespace bench_framework_generation {

namespace {
// About a millisecond of arithmetic per question, then a question with five choices.
class MBenchTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MBenchTopic)
public:
    void Serialize(CArchive& ar) override
    {
        // The base class data comes first in both directions and work follows it; the two branches
        // below must keep to that order.
        MGenerator::Serialize(ar);
        if (ar.isStoring())
            ar << work;
        else
            ar >> work;
    }
    MQuestion* generateQuestion() override
    {
        // Volatile, because otherwise the compiler could drop a loop whose result nobody uses.
        volatile double sink = 0;
        for (int i = 0; i < work; ++i)
            sink = sink + double(i % 13) * 1.0000001;
        // Taken once, so problem, choices and duplicate key agree. The atomic increment gives
        // workers on different threads different numbers.
        const int key = counter++;
        auto* q = new MExpQuestion;
        q->setProblem(MMathList(MMathObject(MExpression(key))));
        // Key 7 gives the choices 70 to 74, with the flag set for 70 only; key 8 goes on with 80,
        // so choices do not repeat between questions.
        for (int i = 0; i < 5; ++i)
            q->setChoice(i, MMathObject(MExpression(key * 10 + i)), i == 0);
        q->setDuplicateKey(5, key);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

    qint32 work = 400000;
    // Shared by all MBenchTopic objects and not reset between benchmarks, so the numbers in the
    // questions keep growing through the run.
    static std::atomic<int> counter;
};
std::atomic<int> MBenchTopic::counter {0};
KELBOR_IMPLEMENT_SERIAL(MBenchTopic, CObject, 1)

void BM_Generate99(benchmark::State& state)
{
    const int threads = int(state.range(0));
    // The global pool belongs to the whole process, so its limit is saved here and put back after
    // the loop for the benchmarks that follow.
    const int old = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    for (auto _ : state) {
        MBenchTopic set;
        MRegenerateThreadController controller(0);
        controller.addJob(&set, 99);
        controller.start();
        controller.waitForFinished(600000);
        benchmark::DoNotOptimize(set.questionCount());
    }
    QThreadPool::globalInstance()->setMaxThreadCount(old);
    state.counters["threads"] = threads;
}
// Real time, because the calling thread mostly waits: its own CPU time would not show what extra
// workers gain.
BENCHMARK(BM_Generate99)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The framework's own cost per question (title case, five choices fitted to the page), no topic work.
void BM_GenerateOneNoWork(benchmark::State& state)
{
    MBenchTopic set;
    set.work = 0;
    for (auto _ : state) {
        std::unique_ptr<MQuestion> q(set.generateOne());
        benchmark::DoNotOptimize(q.get());
    }
}
// Threads: whether anything shared (fonts, text measuring, title case) serialises the workers.
BENCHMARK(BM_GenerateOneNoWork)->Unit(benchmark::kMicrosecond)->ThreadRange(1, 8)->UseRealTime();

void BM_TimeToFirstQuestion(benchmark::State& state)
{
    for (auto _ : state) {
        MBenchTopic set;
        MRegenerateThreadController controller(0);
        std::atomic<qint64> first {0};
        QElapsedTimer timer;
        // The direct connection runs the lambda at once in the emitting thread. A queued one would
        // wait for an event loop and record a later time.
        QObject::connect(
            &controller, &MGeneratorThreadController::progress, &controller,
            [&](int, int) {
                qint64 expected = 0;
                // Only the exchange from 0 succeeds: with progress at 3 ms and again at 5 ms, the
                // 3 ms stay.
                first.compare_exchange_strong(expected, timer.nsecsElapsed());
            },
            Qt::DirectConnection);
        // Started before the job is added, since the lambda reads the timer as soon as progress is
        // reported.
        timer.start();
        controller.addJob(&set, 20);
        controller.start();
        controller.waitForFinished(600000);
        // Only the time to the first report counts, not that of all 20 questions: 3,000,000 ns are
        // passed on as 0.003 s.
        state.SetIterationTime(double(first.load()) / 1e9);
    }
}
BENCHMARK(BM_TimeToFirstQuestion)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StoreAndLoad50(benchmark::State& state)
{
    MBenchTopic set;
    set.work = 0;
    // The loop goes by the number of questions held, not by the number of attempts, so the set has
    // at least 50 whatever acceptQuestion does with a single one.
    while (set.questionCount() < 50)
        set.acceptQuestion(set.generateOne());
    for (auto _ : state) {
        // The unique_ptr deletes the copy at the end of each pass, so that is timed along with the
        // copying.
        std::unique_ptr<CObject> copy(cloneObject(&set));
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_StoreAndLoad50)->Unit(benchmark::kMicrosecond);

void BM_PaintQuestion(benchmark::State& state)
{
    MBenchTopic set;
    set.work = 0;
    std::unique_ptr<MQuestion> q(set.generateOne());
    q->setAnswerFormat(MQuestion::MultipleChoice);
    q->setNumber(1);
    QImage image(1200, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    for (auto _ : state) {
        // Repeated before every paint, so that no pass can profit from a layout left by the one
        // before; the question itself is made only once.
        q->invalidateLayout();
        benchmark::DoNotOptimize(q->paintQuestion(&painter, MIntPoint(0, 0), false, true, false));
    }
}
BENCHMARK(BM_PaintQuestion)->Unit(benchmark::kMicrosecond);
} // namespace

} // namespace bench_framework_generation
