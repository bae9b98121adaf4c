/*
 * Generates questions for several sets on pool threads and adds them to the sets under one mutex.
 * Each worker loops: it waits on its semaphore, takes a free working copy through takeJob,
 * generates without the lock, and hands the result to report, which either lets it go round again
 * or parks it. When the last active worker parks, finished() is emitted and one permit is released
 * for waitForFinished. Jobs are added before start(), and finishSets belongs after generation has
 * ended. The regenerating variant sets a set's old questions aside when its first new one arrives.
 */
#include "framework/mgeneratorthreadcontroller.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

MGeneratorThread::MGeneratorThread(MGeneratorThreadController* owner, quint32 seedValue)
    : seed(seedValue)
    , controller(owner)
{
    setAutoDelete(true);
}

void MGeneratorThread::run()
{
    bool seeded = false;
    for (;;) {
        // One permit allows one pass: start() gives the first, then report or wake gives the next.
        // A parked worker has none and blocks here, still occupying its pool thread.
        semaphore.acquire();
        if (stop.load())
            break;
        // Pool threads are reused: the sequence is this worker's own from here on.  Seeded after
        // the first unit, which start() released once the worker was complete.
        if (!seeded) {
            seedRandom(seed);
            seeded = true;
        }
        if (MGenerator* copy = controller->takeJob(this)) {
            MQuestion* q = nullptr;
            try {
                q = copy->generateOne();
            } catch (...) {
                // A topic that throws counts as a refusal, so the stall rule still ends the job.
                q = nullptr;
            }
            controller->report(this, copy, q);
        }
    }
    // The last touch of the controller: its destructor waits for this.
    controller->m_exited.release();
}

// The job owns the working copies, which are the keys of the map; the value marks a copy as in use
// by a worker.
MGeneratorJob::~MGeneratorJob()
{
    for (auto it = copies.begin(); it != copies.end(); ++it)
        delete it.key();
}

MGeneratorThreadController::MGeneratorThreadController(QObject* parent)
    : QObject(parent)
{
}

// The jobs go only after the workers have left, because deleting a job deletes the copies that
// workers generate from.
MGeneratorThreadController::~MGeneratorThreadController()
{
    stopWorkers();
    qDeleteAll(m_jobs);
}

void MGeneratorThreadController::stopWorkers()
{
    int started;
    {
        QMutexLocker lock(&m_mutex);
        // A derived destructor may already have stopped the workers. Its wait used up the exit
        // permits, so waiting a second time would never return.
        if (m_stopped)
            return;
        m_stopped = true;
        for (MGeneratorThread* worker : qAsConst(m_workers)) {
            worker->stop.store(true);
            // The permit wakes a parked worker so that it can see the stop flag, which is
            // therefore set first. The wait below happens outside the lock because a worker still
            // generating needs the mutex in report before it can exit.
            worker->semaphore.release();
        }
        started = m_started;
    }
    // Workers still generating hold a working copy and will report into the jobs: wait for all.
    m_exited.acquire(started);
}

void MGeneratorThreadController::addJob(MGenerator* set, int count)
{
    if (count <= 0 || !set)
        return;
    count = qMin(count, maxCount);
    auto* job = new MGeneratorJob;
    job->set = set;
    job->wanted = count;
    job->index = m_jobs.size() + 1;
    QList<MGenerator*> copies;
    // Each copy serves one worker at a time, so more copies than threads or questions would lie
    // idle: with 8 threads and 3 questions, 3 are made.
    set->makeWorkingCopies(copies, qMin(QThreadPool::globalInstance()->maxThreadCount(), count));
    for (MGenerator* copy : qAsConst(copies))
        job->copies.insert(copy, false);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Taken only after the events have been processed, since a handler may call one of the locking
    // getters.
    QMutexLocker lock(&m_mutex);
    m_wanted += count;
    m_jobs.append(job);
}

void MGeneratorThreadController::setClock(std::function<qint64()> clock)
{
    QMutexLocker lock(&m_mutex);
    m_testClock = std::move(clock);
}

qint64 MGeneratorThreadController::stallLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_stallLimit;
}

int MGeneratorThreadController::wantedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_wanted;
}

int MGeneratorThreadController::completedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_completed;
}

int MGeneratorThreadController::activeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_active;
}

int MGeneratorThreadController::startedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

// Uses up one permit, and each finished() releases one, so one successful wait answers one run. A
// negative timeout waits without limit.
bool MGeneratorThreadController::waitForFinished(int timeoutMs)
{
    return m_finishedSignal.tryAcquire(1, timeoutMs);
}

void MGeneratorThreadController::finishSets()
{
    QMutexLocker lock(&m_mutex);
    for (MGeneratorJob* job : qAsConst(m_jobs)) {
        // No question of this job was accepted, so the set keeps its texts.
        if (!job->textsFrom)
            continue;
        job->set->setStandardDirections(job->textsFrom->standardDirections());
        // Generation may change the texts of the copy, not of the set, so they are brought over
        // from the copy that made the last accepted question. The qualified call reads the stored
        // text, past any override by the topic.
        job->set->setDescription(job->textsFrom->MGenerator::description());
    }
}

// The caller holds the mutex, which also guards the replaceable clock.
qint64 MGeneratorThreadController::now() const
{
    return m_testClock ? m_testClock() : m_clock.elapsed();
}

int MGeneratorThreadController::start()
{
    QMutexLocker lock(&m_mutex);
    m_clock.start();
    if (m_wanted - m_completed <= 0 || m_jobs.isEmpty()) {
        // Nothing to make: the waiting dialog must still hear that generation ended.
        const int completed = m_completed;
        const int wanted = m_wanted;
        // Queued so that receivers run after the lock is released and may query the controller;
        // the counts are captured now for that reason.
        QMetaObject::invokeMethod(
            this,
            [this, completed, wanted] {
                emit finished(completed, wanted);
                emitFinished();
            },
            Qt::QueuedConnection);
        return m_wanted;
    }
    // Workers started earlier are kept, so a further call adds only the difference: 10 wanted, 4
    // threads and 3 already started gives 1 more.
    const int toStart = qMin(m_wanted, QThreadPool::globalInstance()->maxThreadCount()) - m_started;
    for (int i = 0; i < toStart; ++i) {
        auto* worker = new MGeneratorThread(this, quint32(programRand()));
        m_workers.append(worker);
        m_workerState.insert(worker, Running);
        ++m_active;
        ++m_started;
        worker->semaphore.release();
        QThreadPool::globalInstance()->start(worker, 1);
    }
    return m_wanted;
}

// The caller holds the mutex. The worker counts as active before it gets its permit, so the run
// cannot appear finished while it is waking up.
void MGeneratorThreadController::wake(MGeneratorThread* worker)
{
    m_workerState[worker] = Running;
    ++m_active;
    worker->semaphore.release();
}

// The caller holds the mutex and gives no permit, so the worker blocks at its next acquire. A
// caller that brings the active count to zero must also signal the end.
void MGeneratorThreadController::park(MGeneratorThread* worker)
{
    m_workerState[worker] = Parked;
    --m_active;
}

void MGeneratorThreadController::emitFinished()
{
    // After the signal: a waiter that wakes has seen every receiver run.
    m_finishedSignal.release();
}

// Jobs are served in the order added, and several workers may share one job through different
// copies. With no job to serve, the worker parks and gets null, and run() goes back to waiting
// without a report.
MGenerator* MGeneratorThreadController::takeJob(MGeneratorThread* worker)
{
    QMutexLocker lock(&m_mutex);
    for (MGeneratorJob* job : qAsConst(m_jobs)) {
        if (job->remaining() <= 0)
            continue;
        MGenerator* copy = nullptr;
        for (auto it = job->copies.begin(); it != job->copies.end(); ++it)
            if (!it.value()) {
                it.value() = true;
                copy = it.key();
                break;
            }
        if (!copy)
            continue;
        ++job->inProgress;
        // Zero means the stall clock is not running yet; it starts when the job is first handed
        // out, or handed out again after retry, so time spent queued behind other jobs does not
        // count.
        if (job->lastSuccess == 0)
            job->lastSuccess = now();
        m_jobOfCopy.insert(copy, job);
        return copy;
    }
    park(worker);
    if (m_active == 0) {
        emit finished(m_completed, m_wanted);
        emitFinished();
    }
    return nullptr;
}

void MGeneratorThreadController::report(MGeneratorThread* worker, MGenerator* copy, MQuestion* q)
{
    QMutexLocker lock(&m_mutex);
    MGeneratorJob* job = m_jobOfCopy.value(copy);
    Q_ASSERT_X(job, "MGeneratorThreadController::report", "a copy that no job handed out");
    job->copies[copy] = false;
    // Acceptance passes ownership to the set; a refused question is still ours and is deleted, and
    // null counts as a refusal.
    const bool accepted = q && acceptQuestion(job->set, q);
    if (!accepted)
        delete q;
    if (accepted) {
        job->textsFrom = copy;
        --job->inProgress;
        ++job->accepted;
        ++m_completed;
        job->lastSuccess = now();
        // A late success shows that the job can still produce, so its reserved units return to the
        // demand and parked workers are woken for them. With 10 wanted, 4 completed, 2 active,
        // none reserved and 4 started, min(4, 2) wakes 2.
        if (job->stalled) {
            m_reserved -= job->reserve;
            job->reserve = 0;
            job->stalled = false;
            int n = qMin(m_wanted - m_active - m_reserved - m_completed, m_started - m_active);
            for (MGeneratorThread* other : qAsConst(m_workers)) {
                if (n <= 0)
                    break;
                if (m_workerState.value(other) == Parked) {
                    wake(other);
                    --n;
                }
            }
        }
    } else {
        --job->inProgress;
        ++job->refused;
        if (job->stalled) {
            // The job stalled while this unit was still being made, so the unit joins the reserve
            // now that it has failed too.
            ++job->reserve;
            ++m_reserved;
        } else if (now() - job->lastSuccess > m_stallLimit) {
            // Reserved units no longer count as demand, which lets workers park and the run end
            // short of the wanted number instead of trying forever.
            const int left = job->remaining();
            job->stalled = true;
            job->reserve = left;
            m_reserved += left;
        }
    }
    // This worker is still counted in m_active. With 10 wanted, 8 completed, none reserved and 3
    // active the result is -1, so it parks and the other two make the last two; with 2 active it
    // is 0 and it goes on.
    if (m_wanted - m_reserved - m_active - m_completed < 0)
        park(worker);
    else
        worker->semaphore.release();
    // Emitted under the lock, so the last signal of a run is always finished(); receivers must be
    // queued (the progress dialog is) or must not call back into the controller.
    const bool done = m_active == 0;
    if (accepted && !done)
        emit progress(m_completed, m_wanted);
    else if (done) {
        emit finished(m_completed, m_wanted);
        emitFinished();
    }
}

QList<MGeneratorThreadController::JobCount> MGeneratorThreadController::jobCounts() const
{
    QMutexLocker lock(&m_mutex);
    QList<JobCount> out;
    for (const MGeneratorJob* job : m_jobs)
        out.append({job->set, job->wanted, job->accepted});
    return out;
}

// Gives stalled jobs another chance with a longer limit, which keeps growing with each retry. All
// reserves are cleared, so the total returns to zero with them. With 10 wanted, 7 completed, none
// active and 4 started, 3 workers are woken.
void MGeneratorThreadController::retry()
{
    QMutexLocker lock(&m_mutex);
    m_stallLimit += 1000;
    for (MGeneratorJob* job : qAsConst(m_jobs))
        if (job->stalled) {
            job->lastSuccess = 0;
            job->reserve = 0;
            job->stalled = false;
        }
    m_reserved = 0;
    int n = qMin(m_started, m_wanted - m_completed - m_active);
    if (n <= 0 && m_active == 0) {
        // Nothing left to try: still one finished() for this retry.
        const int completed = m_completed;
        const int wanted = m_wanted;
        QMetaObject::invokeMethod(
            this,
            [this, completed, wanted] {
                emit finished(completed, wanted);
                emitFinished();
            },
            Qt::QueuedConnection);
        return;
    }
    for (MGeneratorThread* worker : qAsConst(m_workers)) {
        if (n <= 0)
            break;
        if (m_workerState.value(worker) == Parked) {
            wake(worker);
            --n;
        }
    }
}

// ---- Regenerating ----

MRegenerateThreadController::MRegenerateThreadController(int keepQuestionSettings)
    : MGeneratorThreadController(nullptr)
    , m_keepQuestionSettings(keepQuestionSettings)
{
}

// A worker finishing late still calls acceptQuestion, which uses m_oldQuestions; the stop in the
// base destructor would come after that map is destroyed.
MRegenerateThreadController::~MRegenerateThreadController()
{
    // The workers must be gone before the old lists go.
    stopWorkers();
    for (CObList* list : qAsConst(m_oldQuestions)) {
        list->deleteAllElements();
        delete list;
    }
}

// Called from report on a worker thread, under the mutex. Moving the old questions out first means
// new ones are checked for duplicates only among themselves, and a set for which no question
// arrives keeps its old ones.
bool MRegenerateThreadController::acceptQuestion(MGenerator* set, MQuestion* q)
{
    if (!m_oldQuestions.contains(set)) {
        auto* old = new CObList;
        set->moveQuestionsTo(*old);
        m_oldQuestions.insert(set, old);
    }
    return set->acceptQuestion(q);
}

void MRegenerateThreadController::finishSets()
{
    MGeneratorThreadController::finishSets();
    for (auto it = m_oldQuestions.begin(); it != m_oldQuestions.end(); ++it) {
        MGenerator* set = it.key();
        // Letters come with renumbering; an unchanged order would leave them unset.
        if (!set->scrambleQuestions())
            set->renumber();
        // Done after scrambling because the old settings are matched by position, not by question.
        // Null gives every question the set's trailing space instead.
        set->restoreQuestionSettings(m_keepQuestionSettings ? it.value() : nullptr);
    }
}
