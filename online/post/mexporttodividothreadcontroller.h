#pragma once
// Preparing an assignment for the assessment service: every question becomes its service record
// (pictures drawn, cleaned and compressed) on Qt's global thread pool, one question at a time per
// worker, while the user-interface thread goes on.  The preparation cannot be cancelled.
//
// Each job holds a copy of its question made on the user-interface thread when the job is added,
// so the workers never touch the document: making a record changes the question for a while.
#include "online/mdividoimage.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class MDividoGenerator;
class MDividoQuestion;
class MGenerator;
class MQuestion;
class QLabel;
class QProgressBar;

struct MExportToDividoJob
{
    MDividoGenerator* record = nullptr;
    std::unique_ptr<MQuestion> question;
    int number = 0;
    bool custom = false;
    // Null until done; then the set record's once the preparation ends.
    MDividoQuestion* result = nullptr;

    MExportToDividoJob();
    ~MExportToDividoJob();
};

class MExportToDividoThreadController : public QObject
{
    Q_OBJECT
public:
    explicit MExportToDividoThreadController(
        MDividoImage::Digest digest = pictureDigest, QObject* parent = nullptr);
    // Waits for workers still running (they hold the controller).
    ~MExportToDividoThreadController() override;

    // One job per question of the set, in the set's order.  User-interface thread, before start.
    void addJobs(MGenerator* set, MDividoGenerator* record);

    bool isFinished() const;
    qint64 elapsedMs() const;
    qint64 estimatedRemainingMs() const;
    // The average time of a finished job times the jobs still waiting or in hand; 1000 before any
    // job is done, 0 when finished.
    static qint64 estimateRemainingMs(qint64 elapsedNs, int done, int left, bool finished);
    // For tests and benchmarks: waits until finished, at most timeoutMs.
    bool waitForFinished(int timeoutMs);

    // Called by the workers: hands in the done job and takes the next, or null when none is left.
    MExportToDividoJob* nextJob(MExportToDividoJob* done);
    const MDividoImage::Digest& digest() const { return m_digest; }

public slots:
    // Without jobs the preparation is finished at once, with 0 of 0.
    void start();

signals:
    void progress(int nCompleted, int nTotal);
    void finished(int nCompleted, int nTotal);

private:
    void assembleResults();

    mutable QMutex m_mutex;
    QList<MExportToDividoJob*> m_pending;
    QList<MExportToDividoJob*> m_done;
    bool m_finished = false;
    QElapsedTimer m_clock;
    int m_running = 0;
    int m_total = 0;
    QWaitCondition m_finishedCondition;
    MDividoImage::Digest m_digest;
};

class MExportToDividoThread : public QRunnable
{
public:
    explicit MExportToDividoThread(MExportToDividoThreadController* controller);
    void run() override;

private:
    // The pool hands the runnable to its thread under a lock of its own, which the thread
    // sanitizer does not see; the atomic shows it the hand-off.
    std::atomic<MExportToDividoThreadController*> m_controller;
};

class MExportToDividoProgressDlg : public QDialog
{
    Q_OBJECT
public:
    MExportToDividoProgressDlg(MExportToDividoThreadController* controller, QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_bar; }

public slots:
    void progress(int nFinished, int nTotal);
    void finished(int nFinished, int nTotal);
    void checkFinished();
    // Escape does not close the dialog: it closes when the preparation has finished.
    void reject() override;

private:
    MExportToDividoThreadController* m_controller;
    QLabel* m_label;
    QProgressBar* m_bar;
    QTimer m_timer;
};
