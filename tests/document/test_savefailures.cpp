// Saves that the system refuses part way: on a real small filesystem that fills up or turns
// read-only, and through a destination that fails at each step.  A failed save keeps the old file
// byte for byte, keeps the modified mark and gives the system's reason.
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mdocumentstorage.h"

#include "fixedtopic.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace test_savefailures {

using documenttest::addFixedSet;

namespace {

// An unreadable file gives the same empty array as an empty file, so a caller that compares two
// results must first check that the earlier one holds something.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets whose directions do not compress away, so the saved file is about setCount * 100 bytes.
void addIncompressibleSets(MDocument& document, int setCount)
{
    // Each call starts from the same seed, so a second call on one document begins with the same
    // directions as the first, and every run gets the same text.
    QRandomGenerator random(37);
    for (int i = 0; i < setCount; ++i) {
        // The loop below overwrites all 90 bytes. QByteArray keeps a zero after them, which
        // constData() needs to pass as a C string.
        QByteArray text(90, Qt::Uninitialized);
        for (char& c : text)
            c = char('a' + random.bounded(26));
        addFixedSet(document, text.constData(), 1, 900);
    }
    document.renumberQuestions();
}

// Puts the process-wide hooks of a save into a known state and takes them out again. Derived
// fixtures call this SetUp first and this TearDown last.
class SaveFailureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        MDocument::setMessageSink([](const QString&, const QString&) {});
        // With a fixed time, the result of a save cannot depend on when the test runs.
        setDocumentSaveClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
        document.resetToNew();
    }
    void TearDown() override
    {
        // The factories installed by the tests capture locals by reference, so one left in place
        // would be called after those locals are gone.
        setSaveDestinationFactory(nullptr);
        MDocument::setMessageSink(nullptr);
        setDocumentSaveClock(nullptr);
        preferences().setDefaults();
    }

    MDocument document;
};

// ---- A real filesystem of 64 KiB ----

class SmallFilesystemTest : public SaveFailureTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because GTEST_SKIP and a failed ASSERT both return from
        // this function, and TearDown still runs afterwards.
        SaveFailureTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QString why;
        if (!run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                     QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir.path()},
                &why))
            GTEST_SKIP() << "mounting a 64 KiB tmpfs is not permitted here: " << why.toStdString();
        // Set only after the mount succeeded, so that TearDown after a skip does not try to
        // unmount a plain directory.
        mounted = true;
    }
    void TearDown() override
    {
        // The unmount must come before `dir` is destroyed, as a directory that is still a mount
        // point cannot be removed.
        if (mounted)
            run({QStringLiteral("umount"), dir.path()}, nullptr);
        SaveFailureTest::TearDown();
    }

    // Starts the first item as the program with the rest as its arguments, without a shell. `why`
    // may be null and is written only on failure.
    static bool run(const QStringList& command, QString* why)
    {
        QProcess process;
        process.start(command.first(), command.mid(1));
        // The wait comes first because the exit status and code mean something only once the
        // process has ended. A program that cannot start or takes over 30 seconds counts as
        // failed.
        const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        // A program that never started has no standard error output, so the process's own error
        // text is added.
        if (!ok && why)
            *why = QString::fromLocal8Bit(process.readAllStandardError()).trimmed() + process.errorString();
        return ok;
    }

    // Fills the filesystem, then frees `room` bytes of it again.
    void fillLeaving(qint64 room)
    {
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on with the
        // failure recorded.
        QFile filler(path("filler"));
        // Unbuffered, so that each write reaches the filesystem at once and a full disk shows in
        // its return value.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Ends at the first write that takes less than a whole block, whether it was cut short or
        // refused with -1.
        while (filler.write(block) == block.size()) { }
        filler.close();
        if (room > 0) {
            // Cutting the end off the filler gives the space back: 61440 bytes with a room of 4096
            // become 57344. The lower bound of 0 covers a filler smaller than the room.
            ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - room)));
        }
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    bool mounted = false;
};

// Each case writes an old file, enlarges the document, changes the state of the disk and saves
// again to the same path. The disk may change only after the old file is written, or there would
// be nothing to keep.
TEST_F(SmallFilesystemTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    enum class Disk { Full, OneBlockFree, ReadOnly, Roomy };
    struct Case
    {
        const char* situation;
        Disk disk;
        int setsAdded; // to the 12 sets of the old file before saving again
        bool saved;
        // Part of the expected error text; not looked at when the save succeeds.
        const char* reason;
    };
    const Case cases[] = {
        {"full to the last block, small save", Disk::Full, 1, false, "No space left on device"},
        {"one 4 KiB block free, larger save", Disk::OneBlockFree, 60, false, "No space left on device"},
        // Qt looks before it writes, and names the file.
        {"remounted read-only", Disk::ReadOnly, 1, false, "is not writable"},
        {"room enough", Disk::Roomy, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // The filler of the case before would leave no space for this case's old file. The result
        // is ignored because the first case finds no filler.
        QFile::remove(path("filler"));
        // Undoes the read-only remount of an earlier case; the others run it on a filesystem that
        // is already writable.
        ASSERT_TRUE(
            run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,rw"), dir.path()},
                nullptr));
        MDocument d;
        d.resetToNew();
        addIncompressibleSets(d, 12);
        ASSERT_TRUE(d.saveToFile(path("old.zt-qmr")));
        const QByteArray oldBytes = fileBytes(path("old.zt-qmr"));
        // Without this check, two failed reads would both give empty arrays and pass as an
        // unchanged file.
        ASSERT_GT(oldBytes.size(), 1000);

        addIncompressibleSets(d, c.setsAdded);
        d.setModified(true);
        if (c.disk == Disk::Full) {
            fillLeaving(0);
        } else if (c.disk == Disk::OneBlockFree) {
            // At about 100 bytes a set, 12 + 60 sets need some 7200 bytes, so the save can begin
            // in the free 4096 but not finish.
            fillLeaving(4096);
        } else if (c.disk == Disk::ReadOnly) {
            ASSERT_TRUE(
                run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"), dir.path()},
                    nullptr));
        }

        QString error;
        EXPECT_EQ(d.saveToFile(path("old.zt-qmr"), &error), c.saved) << error.toStdString();
        // Only a save that succeeded may clear the mark set above.
        EXPECT_EQ(d.isModified(), !c.saved);
        const QByteArray afterBytes = fileBytes(path("old.zt-qmr"));
        if (c.saved) {
            EXPECT_GT(afterBytes.size(), oldBytes.size());
            MDocument opened;
            ASSERT_TRUE(opened.openFile(path("old.zt-qmr")));
            EXPECT_EQ(opened.setCount(), 12 + c.setsAdded);
        } else {
            EXPECT_EQ(afterBytes, oldBytes);
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String("not changed"))) << error.toStdString();
        }
        // No temporary file is left behind.
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        // The filler stays until the next case starts, so it is taken out of the list before the
        // comparison.
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList {QStringLiteral("old.zt-qmr")});
    }
}

// ---- A destination that fails at one step ----

enum class Step { None, Open, Write, ShortWrite, Flush, ShortStore, Commit };

// Holds the new file in memory; `target` receives it at commit.
class MFailingDestination : public MSaveDestination
{
public:
    // `target` is not owned and must outlive the destination.
    MFailingDestination(Step failAt, QByteArray* target)
        : m_failAt(failAt)
        , m_target(target)
    {
    }
    bool open() override
    {
        // The buffer writes straight into m_bytes, which is where storedSize() and commit() read
        // the result.
        m_buffer.setBuffer(&m_bytes);
        return m_failAt != Step::Open && m_buffer.open(QIODevice::WriteOnly);
    }
    // Hands out the wrapper and not the buffer itself, so that every write passes through the
    // failure checks in writeData().
    QIODevice* device() override { return &m_device; }
    bool flush() override { return m_failAt != Step::Flush; }
    qint64 storedSize() override
    {
        // Reports half of what was written, such as 150 for 300 bytes, although no write has
        // failed.
        return m_failAt == Step::ShortStore ? m_bytes.size() / 2 : m_bytes.size();
    }
    bool commit() override
    {
        // Returns before the copy, so the target still holds the old bytes.
        if (m_failAt == Step::Commit)
            return false;
        *m_target = m_bytes;
        return true;
    }
    // Nothing to undo: before commit the new bytes exist only in this object.
    void cancel() override { }
    QString errorString() const override { return m_why; }

private:
    // Takes a part of the first write, then refuses: what a disk does that fills up part way.
    class Device : public QIODevice
    {
    public:
        explicit Device(MFailingDestination& owner)
            : m_owner(owner)
        {
            // The device is open from the start, apart from the buffer, because QIODevice refuses
            // writes on a closed device before writeData() is reached.
            open(QIODevice::WriteOnly);
        }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override
        {
            if (m_owner.m_failAt == Step::Write)
                return -1;
            // Of a first write of 300 bytes 100 are taken, and the next write gets -1 along with
            // the system's reason.
            if (m_owner.m_failAt == Step::ShortWrite) {
                if (m_wrote) {
                    m_owner.m_why = QStringLiteral("No space left on device");
                    return -1;
                }
                m_wrote = true;
                length = qMin<qint64>(length, 100);
            }
            return m_owner.m_buffer.write(data, length);
        }

    private:
        MFailingDestination& m_owner;
        // Not reset, so one destination serves one save; the factory makes a new one each time.
        bool m_wrote = false;
    };

    Step m_failAt;
    QByteArray* m_target;
    QByteArray m_bytes;
    QBuffer m_buffer;
    // Declared before m_why, which does not exist yet when the device is built. That works because
    // the device's constructor only keeps the reference.
    Device m_device {*this};
    // Only the short write replaces this text. For the other steps the test expects a message that
    // says "may be full" and leaves this text out.
    QString m_why = QStringLiteral("Unknown error");
};

TEST_F(SaveFailureTest, EveryFailingStepKeepsTheOldFile)
{
    struct Case
    {
        const char* situation;
        Step failAt;
        const char* reason;
    };
    const Case cases[] = {
        {"open refused", Step::Open, "may be full"},
        {"write refused", Step::Write, "may be full"},
        {"short write, then the disk is full", Step::ShortWrite, "No space left on device"},
        {"flush refused", Step::Flush, "may be full"},
        {"the system holds less than was written", Step::ShortStore, "may be full"},
        {"commit refused", Step::Commit, "may be full"},
    };
    // Three sets come to about 300 bytes, more than the 100 that the short write accepts.
    addIncompressibleSets(document, 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The destination stands for the file: nothing is written at the path itself.
    const QString path = dir.filePath(QStringLiteral("never.zt-qmr"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const QByteArray oldBytes("the old file");
        QByteArray onDisk = oldBytes;
        // Captures this pass's `onDisk` by reference; the next pass, or the code after the loop,
        // replaces the factory before saving again.
        setSaveDestinationFactory(
            [&](const QString&) { return std::make_unique<MFailingDestination>(c.failAt, &onDisk); });
        document.setModified(true);
        QString error;
        EXPECT_FALSE(document.saveToFile(path, &error));
        EXPECT_EQ(onDisk, oldBytes);
        EXPECT_TRUE(document.isModified());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("Unknown error"))) << error.toStdString();
    }

    // The same destination without a failure takes the file whole.
    QByteArray onDisk;
    setSaveDestinationFactory(
        [&](const QString&) { return std::make_unique<MFailingDestination>(Step::None, &onDisk); });
    document.setModified(true);
    EXPECT_TRUE(document.saveToFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(document.isModified());
    // An `onDisk` left empty fails here too, as left(4) would then be empty.
    EXPECT_EQ(onDisk.left(4), QByteArray::fromHex("e6407a00"));
}

} // namespace

} // namespace test_savefailures
