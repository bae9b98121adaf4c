/*
 * Turns copies of questions into service records on the global thread pool and shows the progress
 * in a dialog. Jobs are added first, then start queues the workers, and each worker loops through
 * nextJob, handing in one job and taking another. The worker that brings m_running to zero sorts
 * the results into their set records and announces the end. The job lists and counters are shared
 * under m_mutex, while a job in hand belongs to its worker alone.
 */
#include "online/post/mexporttodividothreadcontroller.h"

#include "foundation/text/msymbolmode.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"
#include "online/post/mdividocontent.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Defined here because destroying the unique_ptr needs the whole MQuestion, which the header only
// declares. The destructor leaves result alone.
MExportToDividoJob::MExportToDividoJob() = default;
MExportToDividoJob::~MExportToDividoJob() = default;

// ---- Controller ----

MExportToDividoThreadController::MExportToDividoThreadController(MDividoImage::Digest digest, QObject* parent)
    : QObject(parent)
    , m_digest(std::move(digest))
{
}

MExportToDividoThreadController::~MExportToDividoThreadController()
{
    QMutexLocker lock(&m_mutex);
    // m_running also counts workers still queued in the pool, so this waits for them too.
    while (m_running > 0)
        m_finishedCondition.wait(&m_mutex);
    // Results that never reached a set record (a preparation never started) go with their jobs.
    for (MExportToDividoJob* job : qAsConst(m_pending))
        delete job->result;
    qDeleteAll(m_pending);
    // The results of done jobs already belong to the set records and are null here, so only the
    // jobs themselves are freed.
    qDeleteAll(m_done);
}

// May be called for several sets before start; m_total grows across the calls and each job
// remembers the record it belongs to.
void MExportToDividoThreadController::addJobs(MGenerator* set, MDividoGenerator* record)
{
    const bool custom = set->isCustomQuestionSet();
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < set->questionCount(); ++i) {
        MQuestion* question = set->questionAt(i);
        auto* job = new MExportToDividoJob;
        job->record = record;
        job->question.reset(question->clone());
        job->number = question->number();
        job->custom = custom;
        m_pending.append(job);
        ++m_total;
    }
}

void MExportToDividoThreadController::start()
{
    QMutexLocker lock(&m_mutex);
    m_clock.start();
    // No more workers than jobs: 3 questions on 8 threads start 3 workers, 40 questions start 8.
    const int n = std::min(int(m_pending.size()), QThreadPool::globalInstance()->maxThreadCount());
    if (n == 0) {
        m_finished = true;
        // Queued, so the signal arrives from the event loop after start has returned, not in the
        // middle of the call.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(0, 0); }, Qt::QueuedConnection);
        return;
    }
    // The lock is held until every worker is counted. Otherwise a quick one could empty the list
    // and bring m_running to zero while others were still being started, and the end would be
    // announced more than once.
    for (int i = 0; i < n; ++i) {
        ++m_running;
        QThreadPool::globalInstance()->start(new MExportToDividoThread(this), 1);
    }
}

// With 3 jobs and 2 workers, the first to finish takes job 3. The other then gets null, m_running
// falls to 1 and progress reports 2 of 3. When job 3 comes in, m_running reaches 0 and finished
// reports 3 of 3.
MExportToDividoJob* MExportToDividoThreadController::nextJob(MExportToDividoJob* done)
{
    QMutexLocker lock(&m_mutex);
    if (done)
        m_done.append(done);
    MExportToDividoJob* answer = nullptr;
    if (m_pending.isEmpty())
        --m_running;
    else
        answer = m_pending.takeFirst();
    // Every job, waiting, in hand or done.
    const int total = m_total;
    if (m_running <= 0) {
        // Runs before m_finished is set, so whoever sees the preparation finished also finds the
        // records filled.
        assembleResults();
        m_finished = true;
        emit finished(total, total);
        m_finishedCondition.wakeAll();
    } else {
        emit progress(int(m_done.size()), total);
    }
    return answer;
}

// Called with m_mutex held, by the last worker. Jobs are done in an order that depends on timing,
// so each group is sorted by question number: done as 3, 1, 2, added as 1, 2, 3.
void MExportToDividoThreadController::assembleResults()
{
    QMap<MDividoGenerator*, QList<MExportToDividoJob*>> groups;
    for (MExportToDividoJob* job : qAsConst(m_done))
        groups[job->record].append(job);
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        QList<MExportToDividoJob*>& jobs = it.value();
        std::stable_sort(jobs.begin(), jobs.end(),
            [](const MExportToDividoJob* a, const MExportToDividoJob* b) { return a->number < b->number; });
        for (MExportToDividoJob* job : qAsConst(jobs)) {
            if (job->result)
                it.key()->addQuestion(job->result);
            // The set record owns the result now; the job must not keep a second claim to it.
            job->result = nullptr;
        }
    }
}

bool MExportToDividoThreadController::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}

qint64 MExportToDividoThreadController::elapsedMs() const
{
    QMutexLocker lock(&m_mutex);
    // The clock is invalid until start, which reads as 0.
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

qint64 MExportToDividoThreadController::estimatedRemainingMs() const
{
    QMutexLocker lock(&m_mutex);
    const int done = int(m_done.size());
    return estimateRemainingMs(
        m_clock.isValid() ? m_clock.nsecsElapsed() : 0, done, m_total - done, m_finished);
}

qint64 MExportToDividoThreadController::estimateRemainingMs(
    qint64 elapsedNs, int done, int left, bool finished)
{
    if (finished)
        return 0;
    if (done <= 0)
        return 1000;
    // Wall time per finished job, so parallel work is already counted in. With 3 jobs done in
    // 6,000,000,000 ns and 5 left, a job takes 2000 ms and the answer is 10000. The floor of 1
    // keeps 0 for the finished state.
    const double perJobMs = double(elapsedNs) / (double(done) * 1000000.0);
    return std::max<qint64>(1, std::llround(perJobMs * left));
}

bool MExportToDividoThreadController::waitForFinished(int timeoutMs)
{
    // One deadline for the whole loop, so repeated wake-ups do not extend the timeout.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (!m_finished)
        if (!m_finishedCondition.wait(&m_mutex, deadline))
            return m_finished;
    return true;
}

// ---- Worker ----

MExportToDividoThread::MExportToDividoThread(MExportToDividoThreadController* controller)
{
    m_controller.store(controller, std::memory_order_release);
    setAutoDelete(true);
}

void MExportToDividoThread::run()
{
    // Exported symbols are Unicode characters; the scope keeps the switch to this worker, so the
    // screen painted meanwhile is not affected.
    MUnicodeSymbolScope symbols;
    MExportToDividoThreadController* controller = m_controller.load(std::memory_order_acquire);
    MExportToDividoJob* job = nullptr;
    while ((job = controller->nextJob(job))) {
        MDividoQuestion* record = makeDividoQuestion(*job->question, controller->digest());
        if (job->custom)
            record->setModifiedByUser(true);
        job->result = record;
        // The copy is dropped as soon as its record exists, so the copies do not pile up until the
        // end.
        job->question.reset();
    }
}

// ---- Progress dialog ----

MExportToDividoProgressDlg::MExportToDividoProgressDlg(
    MExportToDividoThreadController* controller, QWidget* parent)
    : QDialog(parent)
    , m_controller(controller)
{
    if (objectName().isEmpty())
        setObjectName("MExportToDividoProgressDlg");
    resize(298, 58);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    m_label = new QLabel(tr("Preparing assignment..."), this);
    m_label->setObjectName("label");
    m_label->setMinimumSize(280, 0);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progressBar");
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    setWindowTitle(tr("Duro Revoz"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(
        controller, &MExportToDividoThreadController::progress, this, &MExportToDividoProgressDlg::progress);
    connect(
        controller, &MExportToDividoThreadController::finished, this, &MExportToDividoProgressDlg::finished);
    connect(&m_timer, &QTimer::timeout, this, &MExportToDividoProgressDlg::checkFinished);
    // The poll catches a preparation that finished before the dialog was connected to the signals.
    m_timer.start(100);
}

void MExportToDividoProgressDlg::progress(int nFinished, int nTotal)
{
    // The maximum goes first, since a progress bar ignores a value beyond its range: 120 of 150
    // would be lost against the default maximum of 100.
    m_bar->setMaximum(nTotal);
    m_bar->setValue(nFinished);
}

void MExportToDividoProgressDlg::finished(int nFinished, int nTotal)
{
    progress(nFinished, nTotal);
    accept();
}

void MExportToDividoProgressDlg::checkFinished()
{
    if (m_controller->isFinished())
        accept();
}

// Closing the window also ends in reject, so that is ignored as well.
void MExportToDividoProgressDlg::reject() { }
