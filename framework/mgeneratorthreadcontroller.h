#pragma once
// Generation on Qt's global thread pool.  Jobs (a set and how many questions it needs) get working
// copies, one per worker that may serve them; workers generate outside the lock and hand every
// question in under the controller's mutex, where the set accepts or refuses it.
//
// A job stalls when a refusal arrives and none of its questions was accepted for more than the
// stall limit since its first take or last acceptance (2000 ms, +1000 ms per retry); its unfilled
// count is then set aside so the other jobs finish.  No timer fires.  finished() comes exactly once
// per start() or retry(), when no worker is left running, and at once (queued) for no work.
#include "foundation/objects/clists.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSemaphore>

#include <atomic>
#include <functional>

class MGenerator;
class MGeneratorThreadController;
class MQuestion;

class MGeneratorThread : public QRunnable
{
public:
    MGeneratorThread(MGeneratorThreadController* controller, quint32 seed);
    void run() override;

    QSemaphore semaphore;
    quint32 seed;
    std::atomic<bool> stop {false};
    MGeneratorThreadController* controller;
};

struct MGeneratorJob
{
    MGenerator* set = nullptr;
    qint32 wanted = 0;
    qint32 inProgress = 0;
    qint32 accepted = 0;
    qint32 refused = 0;
    qint32 reserve = 0;
    bool stalled = false;
    qint64 lastSuccess = 0;
    qint32 index = 0;
    // The job's working copies, owned, with an in-use flag each.
    QHash<MGenerator*, bool> copies;
    // The copy whose question was accepted last: its set-level texts (directions, description),
    // which a topic writes while it makes a question, go to the set once generation ends.
    MGenerator* textsFrom = nullptr;

    ~MGeneratorJob();
    int remaining() const { return stalled ? 0 : wanted - accepted - inProgress; }
};

class MGeneratorThreadController : public QObject
{
    Q_OBJECT
public:
    enum WorkerState { Running = 17, Parked = 13 };

    explicit MGeneratorThreadController(QObject* parent = nullptr);
    // Stops the workers and waits until every one has left (they hold pointers into the jobs).
    ~MGeneratorThreadController() override;

    // The most questions one job may want: what the options dialogs accept.
    static constexpr int maxCount = 99;

    // count <= 0 adds nothing; a count above maxCount wants maxCount.  User-interface thread,
    // before start().
    void addJob(MGenerator* set, int count);

    // Milliseconds since start(); tests replace it to drive the stall rule without waiting.
    void setClock(std::function<qint64()> clock);
    qint64 stallLimit() const;
    int wantedCount() const;
    int completedCount() const;
    int startedCount() const;
    int activeCount() const;
    // Each job's set with how many questions it wants and how many were accepted, in job order.
    struct JobCount
    {
        MGenerator* set;
        int wanted;
        int accepted;
    };
    QList<JobCount> jobCounts() const;
    // The end of the first finished() after the last start() or retry(); for tests and benchmarks.
    bool waitForFinished(int timeoutMs);

    // Hands a finished question to its set; runs under the mutex.  False: q is still the caller's.
    virtual bool acceptQuestion(MGenerator* set, MQuestion* q) = 0;
    // After finished(), on the user-interface thread: whatever the sets need once generation ended.
    // The base gives each set the directions and description its topic wrote on the working copy
    // of its last accepted question; overrides call it first.
    virtual void finishSets();

public slots:
    int start();
    void retry();

signals:
    void progress(int nCompleted, int nTotal);
    void finished(int nCompleted, int nTotal);

protected:
    // Stops every worker and waits until each has left its run; idempotent.  A subclass whose
    // acceptQuestion uses its own members calls it first in its destructor.
    void stopWorkers();

private:
    friend class MGeneratorThread;
    MGenerator* takeJob(MGeneratorThread* worker);
    void report(MGeneratorThread* worker, MGenerator* copy, MQuestion* q);
    qint64 now() const;
    void wake(MGeneratorThread* worker);
    void park(MGeneratorThread* worker);
    void emitFinished();

    qint32 m_wanted = 0;
    qint32 m_completed = 0;
    qint32 m_reserved = 0;
    qint32 m_started = 0;
    qint32 m_active = 0;
    QList<MGeneratorThread*> m_workers;
    mutable QMutex m_mutex;
    QList<MGeneratorJob*> m_jobs;
    QHash<MGeneratorThread*, int> m_workerState;
    QElapsedTimer m_clock;
    std::function<qint64()> m_testClock;
    qint64 m_stallLimit = 2000;
    QHash<MGenerator*, MGeneratorJob*> m_jobOfCopy;
    // Workers still inside run(); the destructor waits for none left.
    QSemaphore m_exited;
    bool m_stopped = false;
    QSemaphore m_finishedSignal;
};

// The controller for adding, editing and regenerating sets: the first new question of a set moves
// its old questions aside, so duplicates are checked among the new ones only.
class MRegenerateThreadController : public MGeneratorThreadController
{
    Q_OBJECT
public:
    explicit MRegenerateThreadController(int keepQuestionSettings);
    ~MRegenerateThreadController() override;

    bool acceptQuestion(MGenerator* set, MQuestion* q) override;
    // Shuffles and renumbers every regenerated set and gives its questions their settings back.
    void finishSets() override;

private:
    qint32 m_keepQuestionSettings;
    QHash<MGenerator*, CObList*> m_oldQuestions;
};
