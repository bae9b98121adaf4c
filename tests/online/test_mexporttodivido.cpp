// The export preparation on worker threads: results in question order whatever the finishing
// order, the same records on one thread and on several, the document left alone while the workers
// run, the signals, the estimate, and the progress dialog that only the end closes.
#include "dividotesttopic.h"

#include "online/post/mdividoassignment.h"

#include <QApplication>
#include <QMutex>
#include <QProgressBar>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_mexporttodivido {

namespace {

// Sets the global pool's size for one test.
struct PoolSize
{
    explicit PoolSize(int n)
        : previous(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(n);
    }
    ~PoolSize() { QThreadPool::globalInstance()->setMaxThreadCount(previous); }
    int previous;
};

QByteArray exported(MDocument* doc)
{
    MDividoAssignment a(doc, testPictureDigest);
    EXPECT_TRUE(a.preparation().waitForFinished(60000));
    return QJsonDocument(a.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ExportToDivido, SeveralThreadsGiveTheRecordsOfOne)
{
    // Questions with figures are slow (pictures), plain ones fast: several threads finish them
    // out of order, and the records must still come in question order.
    auto doc = smallDocument(6);
    const QByteArray before = doc->uploadBytes();
    QByteArray single;
    {
        PoolSize pool(1);
        single = exported(doc.get());
    }
    for (int threads : {3, 8}) {
        PoolSize pool(threads);
        EXPECT_EQ(exported(doc.get()), single) << threads << " threads";
    }
    // The workers had copies: the document is as it was, bytes and answer states.
    EXPECT_EQ(doc->uploadBytes(), before);
    for (int s = 0; s < doc->setCount(); ++s)
        for (int i = 0; i < doc->setAt(s)->questionCount(); ++i)
            EXPECT_EQ(doc->setAt(s)->questionAt(i)->answerFormat(), MQuestion::FormatNotSet);

    const QJsonObject json = QJsonDocument::fromJson(single).object();
    const QJsonArray sets = json.value("Generator").toArray();
    ASSERT_EQ(sets.size(), 3);
    // Question k of a set has problem k and choices from k + 10.
    const QJsonArray plain = sets[0].toObject().value("Question").toArray();
    ASSERT_EQ(plain.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(plain[i].toObject().value("Body").toObject().value("Html").toString().contains(
            QString::number(i + 1)))
            << i;
    // Every record of a teacher's own set is marked as the teacher's.
    for (const QJsonValue& q : sets[2].toObject().value("Question").toArray())
        EXPECT_TRUE(q.toObject().value("ModifiedByUser").toBool());
    for (const QJsonValue& q : plain)
        EXPECT_FALSE(q.toObject().contains("ModifiedByUser"));
}

TEST(ExportToDivido, TheDocumentIsFreeToUseWhileTheWorkersRun)
{
    // What the window may do while the records are made: save the assignment, read and copy its
    // questions.  The workers' copies share nothing with them (the ThreadSanitizer run checks it).
    PoolSize pool(4);
    auto doc = smallDocument(6);
    const QByteArray before = doc->uploadBytes();
    MDividoAssignment a(doc.get(), testPictureDigest);
    int rounds = 0;
    while (!a.preparation().isFinished() || rounds < 2) {
        EXPECT_EQ(doc->uploadBytes(), before);
        for (int s = 0; s < doc->setCount(); ++s)
            for (int i = 0; i < doc->setAt(s)->questionCount(); ++i) {
                MQuestion* q = doc->setAt(s)->questionAt(i);
                EXPECT_EQ(q->answerFormat(), MQuestion::FormatNotSet);
                std::unique_ptr<MQuestion> copy(q->clone());
            }
        ++rounds;
    }
    EXPECT_EQ(a.setRecords().size(), 3);
    for (const MDividoGenerator* record : a.setRecords())
        EXPECT_FALSE(record->questions().isEmpty());
}

TEST(ExportToDivido, SignalsEndWithOneFinished)
{
    PoolSize pool(8);
    MDocument doc;
    auto* set = new MDividoTestTopic;
    set->fill(1, 3);
    doc.appendSet(set);
    doc.renumberQuestions();
    MDividoGenerator record(set);
    MExportToDividoThreadController controller(testPictureDigest);
    controller.addJobs(set, &record);
    QMutex mutex;
    QList<QPair<QString, QPair<int, int>>> seen;
    QObject::connect(
        &controller, &MExportToDividoThreadController::progress, &controller,
        [&](int n, int total) {
            QMutexLocker lock(&mutex);
            seen.append({"progress", {n, total}});
        },
        Qt::DirectConnection);
    QObject::connect(
        &controller, &MExportToDividoThreadController::finished, &controller,
        [&](int n, int total) {
            QMutexLocker lock(&mutex);
            seen.append({"finished", {n, total}});
        },
        Qt::DirectConnection);
    EXPECT_FALSE(controller.isFinished());
    EXPECT_EQ(controller.estimatedRemainingMs(), 1000);
    controller.start();
    ASSERT_TRUE(controller.waitForFinished(60000));
    EXPECT_EQ(controller.estimatedRemainingMs(), 0);
    QMutexLocker lock(&mutex);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().first, "finished");
    EXPECT_EQ(seen.last().second, qMakePair(3, 3));
    int finishedCount = 0;
    for (const auto& s : seen) {
        finishedCount += s.first == "finished";
        EXPECT_EQ(s.second.second, 3);
    }
    EXPECT_EQ(finishedCount, 1);
    // Three jobs, three workers: each took one job and asked once more.
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(record.questions().size(), 3);
}

TEST(ExportToDivido, RemainingTimeEstimate)
{
    struct Case
    {
        qint64 elapsedNs;
        int done, left;
        bool finished;
        qint64 expected;
    };
    const Case cases[] = {
        {5'000'000'000, 3, 2, true, 0},
        {5'000'000'000, 0, 7, false, 1000},
        // 400 ms a job, 3 still to do.
        {1'200'000'000, 3, 3, false, 1200},
        // 0.25 ms a job, 2 left: 0.5 rounds half away from zero to 1.
        {250'000, 1, 2, false, 1},
        {100, 1, 0, false, 1},
        {1'500'000, 2, 3, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            MExportToDividoThreadController::estimateRemainingMs(c.elapsedNs, c.done, c.left, c.finished),
            c.expected)
            << c.elapsedNs << " " << c.done << " " << c.left;
}

TEST(ExportToDivido, ProgressDialogClosesOnlyWhenFinished)
{
    MDocument doc;
    auto* set = new MDividoTestTopic;
    set->fill(1, 2);
    doc.appendSet(set);
    doc.renumberQuestions();
    MDividoGenerator record(set);
    MExportToDividoThreadController controller(testPictureDigest);
    controller.addJobs(set, &record);
    controller.start();
    // Finished before the dialog connects: only the poll can close it.
    ASSERT_TRUE(controller.waitForFinished(60000));
    QCoreApplication::removePostedEvents(&controller);
    MExportToDividoProgressDlg dialog(&controller);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    bool escapeIgnored = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        escapeIgnored = dialog.isVisible();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(escapeIgnored);

    // A preparation without jobs is finished at once with 0 of 0.
    MExportToDividoThreadController empty(testPictureDigest);
    empty.start();
    EXPECT_TRUE(empty.isFinished());
}

} // namespace test_mexporttodivido
