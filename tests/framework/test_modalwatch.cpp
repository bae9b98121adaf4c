// A window that no test answers ends as a named failure in moments, not as a run stopped by its
// timeout; the watch is the one every test executable starts.
#include "modalwatch.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace test_modalwatch {

namespace {

// The installed watch with a short deadline for the length of one test.
struct ShortDeadline
{
    explicit ShortDeadline(int ms)
        : watch(ModalWatch::installed())
        , saved(watch ? watch->deadlineMs() : 0)
    {
        if (watch)
            watch->setDeadlineMs(ms);
    }
    ~ShortDeadline()
    {
        if (watch)
            watch->setDeadlineMs(saved);
    }
    ModalWatch* watch;
    int saved;
};

} // namespace

TEST(ModalWatch, AnUnansweredWindowFailsTheTestByNameAndIsClosed)
{
    ShortDeadline deadline(200);
    ASSERT_NE(deadline.watch, nullptr);
    QElapsedTimer clock;
    clock.start();
    EXPECT_NONFATAL_FAILURE(
        {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Corrupted File"),
                QStringLiteral("The file could not be opened."), QMessageBox::Ok);
            box.exec();
        },
        "QMessageBox \"Corrupted File\": The file could not be opened.");
    EXPECT_NONFATAL_FAILURE(
        {
            QMenu menu;
            menu.addAction(QStringLiteral("Delete"));
            menu.exec(QPoint(10, 10));
        },
        "QMenu");
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(ModalWatch, AProgressDialogIsLeftToItsWork)
{
    ShortDeadline deadline(100);
    QProgressDialog progress(QStringLiteral("Generating"), QString(), 0, 0);
    progress.setMinimumDuration(0);
    QTimer::singleShot(400, &progress, &QProgressDialog::accept);
    EXPECT_EQ(progress.exec(), int(QDialog::Accepted));
}

} // namespace test_modalwatch
