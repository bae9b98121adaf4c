// Saving and opening assignments: round trips through files, the golden files of the independent
// Python writer, what the Python reader finds in saved files, the loading error table, refused set
// lists, the legacy layouts, safe saving and the read-only notice.
#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "document/massignmentcontainer.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mmfcdocument.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "framework/mexpquestion.h"
#include "framework/mreadonlygenerator.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include "archivesupport.h"
#include "documenttestsupport.h"
#include "fixedtopic.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace test_mdocumentstorage {

using documenttest::addFixedSet;

// Each sink call adds one of these in order of arrival, so a test can check that a failure is
// reported once as well as read its words.
struct Message
{
    QString title;
    QString text;
};

namespace {

// A set whose record cannot be written: saving must then keep the old file.
class MUnstorableTopic : public MFixedTopic
{
    // The matching KELBOR_IMPLEMENT_SERIAL stands further down in a reopened unnamed namespace.
    // Within one source file that is the same namespace, so it reaches this class.
    KELBOR_DECLARE_SERIAL(MUnstorableTopic)
public:
    void Serialize(CArchive& ar) override
    {
        // The throw comes before the base class writes anything and only while storing, so only a
        // save that reaches this set fails; loading goes straight to the base.
        if (ar.isStoring())
            MArchiveEndOfFile().raise();
        MFixedTopic::Serialize(ar);
    }
};

} // namespace

// The message sink, the notice hook, the save clock and the preferences are shared by the whole
// process, while the document, folder and counters belong to one test. SetUp therefore installs
// the shared parts afresh and TearDown takes them out again.
class MDocumentStorageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences go first: later tests expect a reset document to carry
        // preferences().Margins, so values left by an earlier test must be gone before resetToNew.
        preferences().setDefaults();
        // This lambda and the next capture the fixture by pointer, so neither may stay installed
        // once the fixture is destroyed.
        MDocument::setMessageSink([this](const QString& title, const QString& text) {
            messages.push_back({title, text});
        });
        setReadOnlyNoticeHook([this] { ++notices; });
        // A fixed clock makes the SaveTime key predictable: this moment is expected back from the
        // Python reader as "03/14/26 09:26:53".
        setDocumentSaveClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
        ASSERT_TRUE(dir.isValid());
        document.resetToNew();
    }
    void TearDown() override
    {
        // Null puts an end to the hooks that point into this fixture; a later load that reported
        // something would otherwise write into a destroyed object.
        MDocument::setMessageSink(nullptr);
        setReadOnlyNoticeHook(nullptr);
        setDocumentSaveClock(nullptr);
        // Some tests change ShowReadOnlyNotice, and the preferences outlive the test.
        preferences().setDefaults();
    }

    // A document of three sets with a heading and settings that differ from the defaults.
    void fill(MDocument& d)
    {
        // The sets hold 3, 2 and 1 questions and the first and third share their directions, so
        // sets that change places or merge show up in the comparison. The second has a question
        // width of its own, 9000, which the round trip looks for.
        addFixedSet(d, "Solve.", 3, 900);
        addFixedSet(d, "Simplify.", 2, 1200, 9000);
        addFixedSet(d, "Solve.", 1, 700);
        MHeading h = d.heading();
        h.title = CString("Chapter 5 Test");
        h.version = 2;
        h.includeVersion = true;
        d.setHeading(h);
        d.setPageSize(3);
        d.setOrientation(1);
        // Four different values, so two sides swapped on the way through a file cannot compare
        // equal.
        d.setMargins(MIntRect(1000, 800, 900, 700));
        d.setNumColumns(1);
        d.setStartNumber(4);
        // Numbering comes after the sets and the start number are in place; expectSameDocument
        // compares the numbers question by question.
        d.renumberQuestions();
        d.setAnswersRevealed(false);
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Loads the bytes through the reader of opened files into a reset document.
    bool openBytes(MDocument& d, const QByteArray& bytes)
    {
        // QBuffer takes a pointer to a QByteArray it may change, so it works on a local copy that
        // lives as long as the archive reading from it.
        QByteArray data(bytes);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        // No file name takes part here. That matters for legacy files, where the read-only notice
        // is shown for a file opened by name but not for bytes in memory.
        return d.Serialize(ar);
    }

    // The file container around an inner payload written by the callback.
    static QByteArray fileOf(const std::function<void(CArchive&)>& payload)
    {
        // The payload is stored completely first, because the container is written around its
        // compressed form. Tests use this to build payloads that a document would not write
        // itself, such as one with version 2 or a list of the wrong objects.
        const QByteArray inner = testsupport::storeBytes(payload);
        return testsupport::storeBytes([&](CArchive& ar) {
            MAssignmentContainer::write(ar, MAssignmentContainer::compress(inner, -1));
        });
    }

    MDocument document;
    // The folder and all that the test wrote in it are removed when the fixture goes; each test
    // gets a fixture of its own, so file names may repeat between tests.
    QTemporaryDir dir;
    std::vector<Message> messages;
    // Raised by the notice hook, which stands in for showing the dialog.
    int notices = 0;
};

namespace {

KELBOR_IMPLEMENT_SERIAL(MUnstorableTopic, CObject, 1)

void expectSameDocument(MDocument& a, MDocument& b)
{
    // EXPECT is used for the document fields so that one run lists every difference instead of
    // stopping at the first.
    EXPECT_EQ(a.setCount(), b.setCount());
    EXPECT_EQ(a.pageSize(), b.pageSize());
    EXPECT_EQ(a.orientation(), b.orientation());
    EXPECT_EQ(a.margins(), b.margins());
    EXPECT_EQ(a.numColumns(), b.numColumns());
    EXPECT_EQ(a.startNumber(), b.startNumber());
    EXPECT_EQ(a.answersRevealed(), b.answersRevealed());
    EXPECT_TRUE(a.heading() == b.heading());
    // The paper width is compared besides the page size code, since a load could restore the code
    // and leave the old paper dimensions.
    EXPECT_DOUBLE_EQ(a.paperWidthMm(), b.paperWidthMm());
    // The smaller count bounds the loop, so documents of different lengths are reported above
    // without reading past the end of the shorter one.
    for (int i = 0; i < std::min(a.setCount(), b.setCount()); ++i) {
        SCOPED_TRACE(i);
        MGenerator* x = a.setAt(i);
        MGenerator* y = b.setAt(i);
        // The file stores sets inside MReadOnlyGenerator wrappers, so equal class names here show
        // that the wrapper was turned back into the set it came from.
        EXPECT_EQ(CString(x->runtimeClass()->name()), CString(y->runtimeClass()->name()));
        EXPECT_EQ(x->effectiveDirections(), y->effectiveDirections());
        // ASSERT leaves only this helper, not the test that called it. It keeps the loop below
        // from asking the second set for questions it lacks.
        ASSERT_EQ(x->questionCount(), y->questionCount());
        // The stored form keeps every question as an expression question with the base fields.
        for (int q = 0; q < x->questionCount(); ++q) {
            EXPECT_EQ(x->questionAt(q)->number(), y->questionAt(q)->number());
            EXPECT_EQ(x->questionAt(q)->answerFormat(), y->questionAt(q)->answerFormat());
            EXPECT_EQ(x->questionAt(q)->duplicateKey(), y->questionAt(q)->duplicateKey());
        }
    }
}

} // namespace

TEST_F(MDocumentStorageTest, SaveAndOpenRoundTrip)
{
    fill(document);
    // The mark is set by hand so that the check after saving shows the save clearing it, not a
    // mark that was never there.
    document.setModified(true);
    ASSERT_TRUE(document.saveToFile(path("round.zt-qmr")));
    EXPECT_FALSE(document.isModified());
    MDocument opened;
    // The capture has to exist before openFile, because the log lines it looks for are written
    // during the load.
    documenttest::LogCapture log;
    ASSERT_TRUE(opened.openFile(path("round.zt-qmr")));
    // The legacy reader sees the magics, finds version 3 and gives way to the current reader.
    EXPECT_TRUE(log.text().contains(QStringLiteral("Loading from file - Version 3 is unknown. Failing.")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("Loading from file - Using v3 logic")));
    expectSameDocument(document, opened);
    EXPECT_FALSE(opened.hasReadOnlySets());
    // The width belongs to MFixedTopic and not to the base fields compared above, so 9000 coming
    // back shows that the set's own record was read too.
    EXPECT_EQ(dynamic_cast<MFixedTopic*>(opened.setAt(1))->questionWidth, 9000);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(notices, 0);
}

TEST_F(MDocumentStorageTest, PythonReaderReadsSavedFilesAndTheUploadForm)
{
    fill(document);
    ASSERT_TRUE(document.saveToFile(path("saved.zt-qmr")));
    // A second implementation reads the file, so a mistake made alike in this program's writer and
    // reader does not go unseen.
    const QJsonObject saved = documenttest::pythonRead(path("saved.zt-qmr"));
    EXPECT_EQ(saved.value("version").toInt(), 3);
    EXPECT_EQ(saved.value("headerBytes").toInt(), 2);
    // In a zlib stream the second header byte tells the compression level: 0x9C goes with the
    // default level, 0xDA, expected for the upload below, with the highest.
    EXPECT_EQ(saved.value("zlibLevelByte").toInt(), 0x9C);
    EXPECT_EQ(saved.value("payloadVersion").toInt(), 1);
    const QJsonObject keys = saved.value("keys").toObject();
    EXPECT_EQ(keys.value("SaveTime").toString(), QStringLiteral("03/14/26 09:26:53"));
    EXPECT_EQ(keys.value("ProductName").toString(), QStringLiteral("Duveri Raz-Iduzedo"));
    EXPECT_EQ(keys.value("ProductVersion").toString(), QStringLiteral("2.55"));
    EXPECT_EQ(keys.value("StartNum").toInt(), 4);
    EXPECT_EQ(keys.value("PageSize").toInt(), 3);
    EXPECT_EQ(keys.value("Orientation").toInt(), 1);
    EXPECT_EQ(keys.value("NumColumns").toInt(), 1);
    EXPECT_EQ(keys.value("AnswersRevealed").toInt(), 0);
    EXPECT_EQ(keys.value("DesiredMargins").toArray().at(0).toInt(), 1000);
    const QJsonObject list = keys.value("GenericList").toObject();
    EXPECT_EQ(list.value("class").toString(), QStringLiteral("CObList"));
    EXPECT_EQ(list.value("count").toInt(), 3);
    // The list names the wrapper class although fill added MFixedTopic sets; the set itself
    // travels inside the wrapper.
    EXPECT_EQ(list.value("first").toString(), QStringLiteral("MReadOnlyGenerator"));
    EXPECT_EQ(saved.value("heading").toObject().value("Title").toString(), QStringLiteral("Chapter 5 Test"));

    QFile upload(path("upload.zt-qmr"));
    ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
    // The upload bytes are a complete file by themselves: written to disk unchanged, they are read
    // by the same Python reader.
    upload.write(document.uploadBytes());
    upload.close();
    const QJsonObject uploaded = documenttest::pythonRead(path("upload.zt-qmr"));
    EXPECT_EQ(uploaded.value("zlibLevelByte").toInt(), 0xDA);
    // The upload form leaves out the save time but keeps the sets, as the count of 3 shows.
    EXPECT_FALSE(uploaded.value("keys").toObject().contains("SaveTime"));
    EXPECT_EQ(uploaded.value("keys").toObject().value("GenericList").toObject().value("count").toInt(), 3);
}

TEST_F(MDocumentStorageTest, GoldenFilesOfThePythonWriterOpen)
{
    MDocument current;
    ASSERT_TRUE(current.openFile(documenttest::testFilePath("data/current.zt-qmr")));
    EXPECT_EQ(current.startNumber(), 7);
    // Code 0 is A4, which the width of 210 mm confirms. A reset document has code 2, Letter, so
    // this value must have come from the file.
    EXPECT_EQ(current.pageSize(), 0);
    EXPECT_DOUBLE_EQ(current.paperWidthMm(), 210.0);
    EXPECT_EQ(current.orientation(), 1);
    EXPECT_EQ(current.margins(), MIntRect(1000, 800, 900, 700));
    EXPECT_FALSE(current.answersRevealed());
    EXPECT_EQ(current.numColumns(), 1);
    EXPECT_EQ(current.setCount(), 0);
    EXPECT_EQ(current.heading().title, CString("Fractions Quiz"));
    EXPECT_EQ(current.heading().additionalLabel, CString("Score"));
    EXPECT_TRUE(current.heading().includeVersion);

    MDocument sixBytes;
    ASSERT_TRUE(sixBytes.openFile(documenttest::testFilePath("data/header6-v2.zt-qmr")));
    EXPECT_EQ(sixBytes.startNumber(), 7);

    // No "PageSize": the reset document's Letter stays, and its paper size is set again.
    MDocument noPage;
    ASSERT_TRUE(noPage.openFile(documenttest::testFilePath("data/no-pagesize.zt-qmr")));
    EXPECT_EQ(noPage.pageSize(), 2);
    EXPECT_DOUBLE_EQ(noPage.paperWidthMm(), 215.9);
    EXPECT_EQ(noPage.setCount(), 0);

    MDocument unknown;
    // A key the loader does not know is passed over: the known keys around it still take effect
    // and the user is told nothing.
    ASSERT_TRUE(unknown.openFile(documenttest::testFilePath("data/unknown-key.zt-qmr")));
    EXPECT_EQ(unknown.numColumns(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MDocumentStorageTest, LoadingErrorsWithTheirMessages)
{
    // The lambda runs at once, which lets the bytes be const. It fills the fixture's document with
    // three sets, the count expected of every case that opens.
    const QByteArray good = [this] {
        fill(document);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        document.writeToDevice(&buffer);
        return bytes;
    }();
    auto withVersion = [&](qint32 v) {
        QByteArray b = good;
        // The container version follows the four 32-bit magic numbers, 4 x 4 = 16 bytes in, and is
        // little-endian. Changing only this field shows what the version alone decides: 2 still
        // opens, 4 is refused.
        qToLittleEndian(v, reinterpret_cast<uchar*>(b.data() + 16));
        return b;
    };
    QByteArray flipped = good;
    // XOR with 0x10 changes exactly one bit, so the byte is sure to differ from the saved one. It
    // lies near the end, which leaves the magic numbers and version whole: the file is still known
    // as an assignment and must be called corrupted, not foreign.
    flipped[good.size() - 3] = char(flipped[good.size() - 3] ^ 0x10);
    const QByteArray newerPayload = fileOf([](CArchive& ar) { ar.writeInt32(2); });
    const QByteArray newerHeading = fileOf([](CArchive& ar) {
        // The first number is the payload version, which is accepted; the second is where the
        // heading starts with its own version, and 2 is newer than the reader knows.
        ar.writeInt32(1);
        ar.writeInt32(2);
    });
    const QByteArray pdf
        = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
          "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    QByteArray randomBytes(4096, Qt::Uninitialized);
    {
        // The seed differs from run to run, so the bytes do too. The loop writes all 4096 of them,
        // which is why the array could be created uninitialized.
        std::mt19937 random(std::random_device {}());
        for (char& byte : randomBytes)
            byte = char(random());
        // Whatever else comes, not an assignment's first number (little-endian, its low byte first).
        if (uchar(randomBytes[0]) == (MAssignmentContainer::magic1 & 0xFF))
            randomBytes[0] = 0;
    }
    // A payload of this version that ends inside its heading: damage, not a newer release.
    const QByteArray cutHeading = fileOf([](CArchive& ar) {
        ar.writeInt32(1);
        ar.writeInt32(1);
    });
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool opens;
        const char* title;
        const char* textPart;
    };
    // The title tells three situations apart: a newer version gives "Unable to Open Assignment",
    // damage gives "Corrupted File" and unknown content gives "Not an Assignment File". The cut
    // files start at 20 bytes, the magic numbers (16) plus the version (4), so they are still
    // recognised and count as damaged, while "abc" is foreign.
    const Case cases[] = {
        {"as saved", good, true, "", ""},
        {"container version 2", withVersion(2), true, "", ""},
        {"container version 4", withVersion(4), false, "Unable to Open Assignment", "(Error D2-3 <-- 4)"},
        {"one flipped byte", flipped, false, "Corrupted File", "has been corrupted"},
        {"payload version 2", newerPayload, false, "Unable to Open Assignment", "(1 loading 2)"},
        {"heading of a newer version", newerHeading, false, "Unable to Open Assignment",
            "saved with a newer version of our software.  Please update your software and try again."},
        {"heading cut short", cutHeading, false, "Corrupted File", "has been corrupted"},
        {"a few bytes", QByteArray("abc"), false, "Not an Assignment File", "is not an assignment file"},
        {"a PDF", pdf, false, "Not an Assignment File", "is not an assignment file"},
        {"random bytes", randomBytes, false, "Not an Assignment File", "is not an assignment file"},
        {"cut to 20 bytes", good.left(20), false, "Corrupted File", "has been corrupted"},
        {"cut to 24 bytes", good.left(24), false, "Corrupted File", "has been corrupted"},
        {"cut to 30 bytes", good.left(30), false, "Corrupted File", "has been corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink collects into one vector for the whole test, so it is emptied for each case or
        // the count of one message below would fail from the second failure on.
        messages.clear();
        MDocument target;
        target.resetToNew();
        // The heading is copied before the load, to be compared after a failed one.
        const MHeading before = target.heading();
        EXPECT_EQ(openBytes(target, c.bytes), c.opens);
        if (c.opens) {
            EXPECT_EQ(target.setCount(), 3);
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // One failure, one message: two readers may look at the bytes, yet only one may report.
        // ASSERT also protects the index into messages below.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QString::fromUtf8(c.title));
        EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(c.textPart)))
            << messages[0].text.toStdString();
        // Damage and other kinds of file never blame a newer release.
        if (messages[0].title != QLatin1String("Unable to Open Assignment"))
            EXPECT_FALSE(messages[0].text.contains("newer")) << messages[0].text.toStdString();
        // A failed load leaves nothing behind. The saved document has three sets and page size 3,
        // so a load that applied part of the file before failing would show here.
        EXPECT_EQ(target.setCount(), 0);
        EXPECT_TRUE(target.heading() == before);
        EXPECT_EQ(target.pageSize(), 2);
    }
}

TEST_F(MDocumentStorageTest, ASetListHoldingAnythingButSetsIsRefused)
{
    struct Case
    {
        const char* what;
        // The return type is CObject and not a list, so that a case can put an object of quite
        // another class under the list's key.
        std::function<CObject*()> list;
    };
    const Case cases[] = {
        {"a heading among the sets",
            [] {
                auto* list = new CObList;
                list->append(new MFixedTopic);
                list->append(new MHeading);
                return list;
            }},
        {"a question instead of a set",
            [] {
                auto* list = new CObList;
                list->append(new MFixedQuestion);
                return list;
            }},
        {"no list at all", [] { return new MHeading; }},
        {"more sets than a file may hold",
            [] {
                // The loop includes its upper bound, so it appends maxSetsPerFile + 1 sets, 5001
                // for a bound of 5000: the smallest list that must be refused.
                auto* list = new CObList;
                for (int i = 0; i <= MDocument::maxSetsPerFile; ++i)
                    list->append(new MFixedTopic);
                return list;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const QByteArray bytes = fileOf([&](CArchive& ar) {
            ar.writeInt32(1);
            MHeading().Serialize(ar);
            MSerializeHelper keys;
            keys.putObject("GenericList", c.list(), false, true);
            // This value is valid in itself. The start number is still expected to be 1
            // afterwards, which shows that a refused list stops the other keys from being applied
            // as well.
            keys.putInt("StartNum", 9);
            keys.store(ar);
        });
        MDocument target;
        target.resetToNew();
        EXPECT_FALSE(openBytes(target, bytes));
        EXPECT_EQ(target.setCount(), 0);
        EXPECT_EQ(target.startNumber(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Corrupted File"));
    }
}

TEST_F(MDocumentStorageTest, LoadingAppendsToTheSetsAlreadyThere)
{
    fill(document);
    // payloadBytes gives the inner form without the container, which is what loadPayload takes;
    // fileOf and openBytes deal with the outer form.
    const QByteArray payload = document.payloadBytes();
    MDocument target;
    target.resetToNew();
    addFixedSet(target, "First.", 1, 500);
    ASSERT_TRUE(target.loadPayload(payload, false));
    // One set was there and three come from the payload: 1 + 3 = 4, with the earlier set still in
    // front.
    EXPECT_EQ(target.setCount(), 4);
    EXPECT_EQ(target.setAt(0)->effectiveDirections(), CString("First."));
}

TEST_F(MDocumentStorageTest, FailedSavesKeepTheOldFileAndTheModifiedMark)
{
    fill(document);
    ASSERT_TRUE(document.saveToFile(path("kept.zt-qmr")));
    // The reference bytes come from the disk after a good save, not from storing the document
    // again, so the later comparison is with what the file really held.
    QFile before(path("kept.zt-qmr"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();
    before.close();

    // A set that cannot be stored: nothing is written.
    document.appendSet(new MUnstorableTopic);
    document.setModified(true);
    QString error;
    EXPECT_FALSE(document.saveToFile(path("kept.zt-qmr"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The mark must survive a failed save, or the user could close the document believing the
    // changes were on disk.
    EXPECT_TRUE(document.isModified());
    QFile after(path("kept.zt-qmr"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oldBytes);

    // A folder that does not exist.
    error.clear();
    EXPECT_FALSE(document.saveToFile(path("missing/folder.zt-qmr"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(document.isModified());
}

TEST_F(MDocumentStorageTest, OpeningAFileThatFailsLeavesTheDocumentAsItWas)
{
    fill(document);
    QFile bad(path("bad.zt-qmr"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A hundred equal bytes do not begin with the magic numbers, so the load fails on content. The
    // missing file further down fails earlier, at opening; both must leave the three sets alone.
    bad.write(QByteArray(100, 'x'));
    bad.close();
    EXPECT_FALSE(document.openFile(path("bad.zt-qmr")));
    EXPECT_EQ(document.setCount(), 3);
    EXPECT_EQ(document.heading().title, CString("Chapter 5 Test"));
    EXPECT_FALSE(document.openFile(path("none.zt-qmr")));
    EXPECT_EQ(document.setCount(), 3);
}

TEST_F(MDocumentStorageTest, ReadOnlySetsStayAndShowTheNotice)
{
    // A wrapper without the record of its set cannot be turned back.
    document.appendSet(new MReadOnlyGenerator);
    // An ordinary set after the wrapper that cannot be turned back: it must still return as
    // MFixedTopic, so one read-only set does not hold back the others.
    addFixedSet(document, "Solve.", 1, 500);
    const QByteArray payload = document.payloadBytes();
    MDocument target;
    target.resetToNew();
    ASSERT_TRUE(target.loadPayload(payload, false));
    EXPECT_TRUE(target.hasReadOnlySets());
    EXPECT_EQ(dynamic_cast<MFixedTopic*>(target.setAt(1)) != nullptr, true);
    // One load gives one notice. The second load of the same payload, with the preference off,
    // must leave the count at 1.
    EXPECT_EQ(notices, 1);
    preferences().ShowReadOnlyNotice = 0;
    MDocument quiet;
    quiet.resetToNew();
    ASSERT_TRUE(quiet.loadPayload(payload, false));
    EXPECT_EQ(notices, 1);
}

TEST_F(MDocumentStorageTest, NoticeDialogTurnsItselfOffOnlyWhenAccepted)
{
    struct Case
    {
        bool checked;
        bool accept;
        bool noticeAfter;
    };
    // The preference changes only when the box is checked and the dialog accepted. Unchecked with
    // accept keeps the notice, and so does checked with reject.
    for (const Case& c : {Case {true, true, false}, Case {false, true, true}, Case {true, false, true}}) {
        preferences().ShowReadOnlyNotice = 1;
        // The count of saves goes on across the cases, so each case compares with its own starting
        // value. Exactly one save is expected when the notice is turned off and none otherwise.
        const int saves = preferences().saveCount();
        MReadOnlyGeneratorWarningDlg dialog;
        // The box starts out checked, so a user who just accepts the dialog turns the notice off.
        EXPECT_TRUE(dialog.dontShowAgain()->isChecked());
        dialog.dontShowAgain()->setChecked(c.checked);
        if (c.accept)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ((preferences().ShowReadOnlyNotice != 0), c.noticeAfter);
        EXPECT_EQ(preferences().saveCount(), saves + (c.noticeAfter ? 0 : 1));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Read-Only Questions"));
    }
}

namespace {

// Layout 1: a plain run of fields after the set list.
QByteArray layout1(const MIntPoint& physical, qint16 orientation, bool withSet)
{
    // Nothing marks this layout: no magic numbers and no keys, just values whose meaning depends
    // on their order and width. The 16-bit writes must stay 16-bit, since one wrong width would
    // shift everything after it.
    return testsupport::storeBytes([&](CArchive& ar) {
        CObList sets;
        MFixedTopic set;
        if (withSet) {
            auto* q = new MFixedQuestion(4320, 500, CString("old"));
            q->setAnswersRevealed(true);
            set.acceptQuestion(q);
            sets.append(&set);
        }
        sets.Serialize(ar);
        ar.writeInt32(1);
        ar.writeInt32(12); // start number
        // The printable size comes first, taken here as the paper less 1440 twips (one inch) each
        // way, then the physical size: 12240 x 20160 is written after 10800 x 18720. The page size
        // code must follow from the second pair.
        ar << physical.x - 1440 << physical.y - 1440 << physical.x << physical.y;
        ar.writeInt16(1);
        ar.writeInt16(orientation);
        ar.writeString(CString("Old subtitle"));
        ar.writeString(CString("Old title"));
        // The 5 comes back as the heading's version and the 0 as the date switched off, while the
        // name is on.
        ar << qint32(5) << qint32(1) << qint32(0) << qint32(1) << qint32(1);
        // Two rectangles follow each other; the first is the one expected as the margins, and its
        // four different values show any swap.
        ar << MIntRect(700, 710, 720, 730) << MIntRect(360, 360, 360, 360);
        // The list points at a local set. Locals are destroyed in reverse order, so the set goes
        // before the list, which must have let go of it by then.
        sets.removeAll();
    });
}

} // namespace

TEST_F(MDocumentStorageTest, LegacyLayoutOneWithItsPageSizes)
{
    // Sizes are in twips, 1440 to the inch: 12240 x 20160 is 8.5 x 14 inches, Legal, code 3, and
    // 12240 x 15840 is 8.5 x 11, Letter, code 2. A size that matches no known paper also gives 2,
    // and so does A4 written sideways, as the sides are not exchanged.
    EXPECT_EQ(legacyPageSizeCode(MIntPoint(12240, 20160)), 3);
    EXPECT_EQ(legacyPageSizeCode(MIntPoint(11900, 16840)), 0);
    EXPECT_EQ(legacyPageSizeCode(MIntPoint(12240, 15840)), 2);
    EXPECT_EQ(legacyPageSizeCode(MIntPoint(20000, 30000)), 2);
    EXPECT_EQ(legacyPageSizeCode(MIntPoint(16840, 11900)), 2);
    // A4 was written within 72 twips of its 11905.5 x 16837.8; Letter and Legal exactly.
    const struct
    {
        MIntPoint written;
        int code;
    } edges[] = {{{11834, 16766}, 0}, {{11977, 16909}, 0}, {{11833, 16800}, 2}, {{11978, 16800}, 2},
        {{11900, 16765}, 2}, {{11900, 16910}, 2}, {{12240, 15841}, 2}, {{12241, 20160}, 2},
        {{12240, 20161}, 2}};
    for (const auto& e : edges)
        EXPECT_EQ(legacyPageSizeCode(e.written), e.code) << e.written.x << " x " << e.written.y;

    MDocument target;
    target.resetToNew();
    // The old orientation values count from 1: the 2 written here is expected as 1, and the 1
    // written for the A4 document below as 0.
    ASSERT_TRUE(openBytes(target, layout1(MIntPoint(12240, 20160), 2, true)));
    EXPECT_EQ(target.pageSize(), 3);
    // Legal is 14 inches high, and 14 x 25.4 = 355.6 mm.
    EXPECT_DOUBLE_EQ(target.paperHeightMm(), 355.6);
    EXPECT_EQ(target.orientation(), 1);
    EXPECT_EQ(target.startNumber(), 12);
    EXPECT_EQ(target.margins(), MIntRect(700, 710, 720, 730));
    EXPECT_EQ(target.setCount(), 1);
    EXPECT_TRUE(target.answersRevealed());
    EXPECT_EQ(target.heading().title, CString("Old title"));
    EXPECT_EQ(target.heading().version, 5);
    EXPECT_TRUE(target.heading().includeName);
    EXPECT_FALSE(target.heading().includeDate);
    // Labels and the additional field are not in layout 1: they come from the preferences.
    EXPECT_EQ(target.heading().nameLabel, defaultHeading().nameLabel);
    EXPECT_EQ(target.heading().includeAdditional, defaultHeading().includeAdditional);

    MDocument a4;
    a4.resetToNew();
    // This file has an empty set list, which is valid: the document opens with its page settings
    // and without a message.
    ASSERT_TRUE(openBytes(a4, layout1(MIntPoint(11900, 16840), 1, false)));
    EXPECT_EQ(a4.pageSize(), 0);
    EXPECT_EQ(a4.orientation(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MDocumentStorageTest, LegacyLayoutTwoKeyedList)
{
    const QByteArray bytes = testsupport::storeBytes([](CArchive& ar) {
        // These are the magic numbers that current files begin with as well. The number after them
        // tells the layouts apart: 1 here, 3 in a file saved now.
        for (qint32 m : {8012006, 3132007, 8152008, 4082010})
            ar.writeInt32(m);
        ar.writeInt32(1);
        MSerializeHelper keys;
        auto* list = new CObList;
        list->append(new MFixedTopic);
        list->append(new MFixedTopic);
        keys.putObject("GenericList", list, false, true);
        keys.putInt("StartNum", 3);
        // The heading has no record of its own in this layout. Its parts are single keys among the
        // page settings, and DocVersion is what becomes the heading's version.
        keys.putInt("DocVersion", 8);
        keys.putInt("IncludeAdditionalField", 1);
        keys.putInt("IncludeVersion", 1);
        // As in layout 1 the stored orientation counts from 1, so 2 is expected as 1.
        keys.putInt("Orientation", 2);
        keys.putString("Title", CString("Layout two"));
        keys.putString("AdditionalLabel", CString("Group"));
        // There is no page size code here, only the paper in twips. 11906 x 16838 lies within 72
        // twips of A4 in both directions, so the code must come out as 0.
        keys.putSize("PhysicalPageSize", 11906, 16838);
        keys.putRect("DesiredMargins", 900, 900, 900, 900);
        keys.store(ar);
    });
    MDocument target;
    target.resetToNew();
    ASSERT_TRUE(openBytes(target, bytes));
    EXPECT_EQ(target.setCount(), 2);
    EXPECT_EQ(target.startNumber(), 3);
    EXPECT_EQ(target.pageSize(), 0);
    EXPECT_EQ(target.orientation(), 1);
    EXPECT_EQ(target.margins(), MIntRect(900, 900, 900, 900));
    EXPECT_EQ(target.heading().title, CString("Layout two"));
    EXPECT_EQ(target.heading().additionalLabel, CString("Group"));
    EXPECT_EQ(target.heading().version, 8);
    EXPECT_TRUE(target.heading().includeAdditional);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MDocumentStorageTest, ShortAndForeignFilesFailQuietlyInTheLegacyReader)
{
    // Sixteen bytes or fewer go to layout 1, which fails; the current reader then reports.
    for (const QByteArray& bytes : {QByteArray(16, '\x01'), QByteArray(), QByteArray(200, '\x7f')}) {
        messages.clear();
        MDocument target;
        target.resetToNew();
        EXPECT_FALSE(openBytes(target, bytes));
        // Exactly one message, even for an empty input: the legacy reader that tries the bytes
        // first says nothing, and only the last reader to fail reports.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Not an Assignment File"));
        EXPECT_EQ(target.setCount(), 0);
    }
}

TEST_F(MDocumentStorageTest, ValuesThatMakeNoPageAreIgnoredWhenLoading)
{
    struct Case
    {
        const char* what;
        // Each case puts a single bad key into a payload that is otherwise valid, so any change
        // from the defaults can be traced to that key.
        std::function<void(MSerializeHelper&)> keys;
    };
    // The bounds behind some cases: left and right margins of 7000 make 14000 twips, more than the
    // 12240 of Letter paper, and after a start number of 2147483647 the next question's number
    // would not fit an int.
    const Case cases[] = {
        {"page size naming no paper", [](MSerializeHelper& k) { k.putInt("PageSize", 9999); }},
        {"negative page size", [](MSerializeHelper& k) { k.putInt("PageSize", -4); }},
        {"page size not chosen", [](MSerializeHelper& k) { k.putInt("PageSize", 30); }},
        {"three columns", [](MSerializeHelper& k) { k.putInt("NumColumns", 3); }},
        {"margins filling the page",
            [](MSerializeHelper& k) { k.putRect("DesiredMargins", 7000, 720, 7000, 720); }},
        {"negative margins", [](MSerializeHelper& k) { k.putRect("DesiredMargins", -100, 720, 720, 720); }},
        {"start number at the int limit", [](MSerializeHelper& k) { k.putInt("StartNum", 2147483647); }},
        {"start number zero", [](MSerializeHelper& k) { k.putInt("StartNum", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = fileOf([&](CArchive& ar) {
            ar.writeInt32(1);
            MHeading().Serialize(ar);
            MSerializeHelper keys;
            c.keys(keys);
            keys.store(ar);
        });
        MDocument target;
        target.resetToNew();
        // A bad value does not make the file unreadable. The load succeeds, and only the value is
        // dropped, in favour of what the reset document had.
        ASSERT_TRUE(openBytes(target, bytes));
        EXPECT_EQ(target.pageSize(), 2);
        EXPECT_DOUBLE_EQ(target.paperWidthMm(), 215.9);
        EXPECT_EQ(target.numColumns(), 2);
        EXPECT_EQ(target.margins(), preferences().Margins);
        EXPECT_EQ(target.startNumber(), 1);
        // Measuring lays the questions out with the loaded settings, so a positive result shows
        // that the page that remains can be used.
        EXPECT_GT(target.measurePageCount(true, false), 0.0);
    }
}

TEST_F(MDocumentStorageTest, LegacyReadOnlyNoticeOnlyForNamedFiles)
{
    const QByteArray bytes = testsupport::storeBytes([](CArchive& ar) {
        for (qint32 m : {8012006, 3132007, 8152008, 4082010})
            ar.writeInt32(m);
        ar.writeInt32(1);
        MSerializeHelper keys;
        auto* list = new CObList;
        list->append(new MReadOnlyGenerator);
        keys.putObject("GenericList", list, false, true);
        keys.store(ar);
    });
    // The same bytes are read twice, first without a name and then from a file. In both cases the
    // set stays read-only; only the named file raises the notice.
    MDocument fromMemory;
    fromMemory.resetToNew();
    ASSERT_TRUE(openBytes(fromMemory, bytes));
    EXPECT_TRUE(fromMemory.hasReadOnlySets());
    EXPECT_EQ(notices, 0);

    QFile file(path("legacy.qmr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MDocument fromFile;
    ASSERT_TRUE(fromFile.openFile(path("legacy.qmr")));
    EXPECT_TRUE(fromFile.hasReadOnlySets());
    EXPECT_EQ(notices, 1);
}

TEST_F(MDocumentStorageTest, LegacyMarginsNearTheIntRangeFallBackToTheDefaults)
{
    const QByteArray bytes = testsupport::storeBytes([](CArchive& ar) {
        for (qint32 m : {8012006, 3132007, 8152008, 4082010})
            ar.writeInt32(m);
        ar.writeInt32(1);
        MSerializeHelper keys;
        // The sum of left and right is 4000000000, beyond the 32-bit maximum of 2147483647. Added
        // as plain ints it could wrap to -294967296 and seem to leave plenty of room on the page,
        // so the check on margins must not depend on such a sum.
        keys.putRect("DesiredMargins", 2000000000, 720, 2000000000, 720);
        keys.store(ar);
    });
    MDocument target;
    target.resetToNew();
    ASSERT_TRUE(openBytes(target, bytes));
    EXPECT_EQ(target.margins(), preferences().Margins);
}

// A set the file cannot keep is named in the refusal, with what passed the file's bound.
TEST_F(MDocumentStorageTest, ARefusedSaveNamesTheSetAndWhatPassedTheBound)
{
    addFixedSet(document, "Solve.", 2, 900);
    // The document keeps the set and the pointer is only borrowed. It is the second of three, so
    // the refusal has to name number 2, counted from 1, and not simply the first or last set.
    MFixedTopic* deep = addFixedSet(document, "Simplify.", 2, 900);
    deep->setDescription(CString("Nested subscripts"));
    addFixedSet(document, "Graph.", 2, 900);
    std::string text;
    // The two loops nest 40 subscripts: with two levels the text would be x_[x_[n+1+1]+1]. Opening
    // and closing counts must stay equal for the expression to be well formed.
    for (int i = 0; i < 40; ++i)
        text += "x_[";
    text += "n+1";
    for (int i = 0; i < 40; ++i)
        text += "+1]";
    MMathList problem;
    problem.appendOwned(new MMathObject(MExpression(text.c_str())));
    static_cast<MFixedQuestion*>(deep->questionAt(1))->setProblem(problem);
    // The address is kept so that the last check can tell the same question from an equal copy:
    // after the failed save the set must hold this very object again.
    const MQuestion* deepQuestion = deep->questionAt(1);
    document.setModified(true);
    QString error;
    EXPECT_FALSE(document.saveToFile(path("deep.zt-qmr"), &error));
    // No file had this name before, so its absence shows that the refusal leaves neither a partial
    // nor an empty file.
    EXPECT_FALSE(QFile::exists(path("deep.zt-qmr")));
    EXPECT_TRUE(error.contains(QLatin1String("Question set 2 (Nested subscripts)"))) << error.toStdString();
    EXPECT_TRUE(
        error.contains(QLatin1String("maths nested inside other maths more deeply than a file keeps")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("the file on disk was not changed"))) << error.toStdString();
    // The store that threw had the sets' questions lent to its wrappers: every set has them back.
    ASSERT_EQ(document.setCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(document.setAt(i)->questionCount(), 2) << "set " << i + 1;
    EXPECT_EQ(deep->questionAt(1), deepQuestion);
}

TEST_F(MDocumentStorageTest, NoFileIsSavedThatTheLoaderWouldRefuse)
{
    addFixedSet(document, "Solve.", 1, 900);
    ASSERT_TRUE(document.saveToFile(path("cap.zt-qmr")));
    QFile before(path("cap.zt-qmr"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();
    before.close();

    // The loop runs while the count is still within the cap, so it ends with one set too many:
    // 5001, the number the message must give next to the limit of 5000.
    while (document.setCount() <= MDocument::maxSetsPerFile)
        document.appendSet(new MFixedTopic);
    // One set past the cap the room left is reported as 0, not as -1.
    EXPECT_EQ(document.roomForSets(), 0);
    document.setModified(true);
    QString error;
    EXPECT_FALSE(document.saveToFile(path("cap.zt-qmr"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("5001"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("5000"))) << error.toStdString();
    EXPECT_TRUE(document.isModified());
    QFile after(path("cap.zt-qmr"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oldBytes);

    // At the cap the file is written and opens again.
    MGenerator* extra = document.setAt(document.setCount() - 1);
    // takeSet hands the set back to the caller, who must delete it. That brings the document from
    // 5001 sets to exactly 5000, the largest count that may be saved.
    ASSERT_TRUE(document.takeSet(extra));
    delete extra;
    ASSERT_TRUE(document.saveToFile(path("cap.zt-qmr"), &error)) << error.toStdString();
    MDocument opened;
    ASSERT_TRUE(opened.openFile(path("cap.zt-qmr")));
    EXPECT_EQ(opened.setCount(), MDocument::maxSetsPerFile);
    EXPECT_TRUE(messages.empty());
}

// The payload cap of the reader holds for the writer too: a payload at it saves and opens, one
// byte more is refused before the file is touched, with a message that says what to remove.
TEST_F(MDocumentStorageTest, NoPayloadIsSavedThatTheReaderWouldRefuse)
{
    // The limit is shared by the whole process, and a failing ASSERT returns from the test at
    // once. A destructor restores the limit on every way out, so later tests do not run with the
    // small one.
    struct LimitBack
    {
        ~LimitBack() { MDocument::setPayloadLimit(MAssignmentContainer::maxPayloadBytes); }
    } limitBack;
    // No clock in the payload, so its size is the same at each save.
    setDocumentSaveClock([] { return QDateTime(QDate(2026, 3, 1), QTime(9, 0)); });
    for (int i = 0; i < 40; ++i)
        addFixedSet(document, "Solve.", 3, 900);
    // The size is that of the payload before compression, and the limit is set to exactly this
    // number, so the save that follows tests the boundary itself.
    const qint64 size = document.payloadBytes().size();
    MDocument::setPayloadLimit(size);
    QString error;
    ASSERT_TRUE(document.saveToFile(path("limit.zt-qmr"), &error)) << error.toStdString();
    MDocument opened;
    ASSERT_TRUE(opened.openFile(path("limit.zt-qmr"), &error)) << error.toStdString();
    EXPECT_EQ(opened.setCount(), 40);

    QFile before(path("limit.zt-qmr"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();
    before.close();
    // One more set makes the payload larger than the limit, while the file on disk still holds the
    // version that just fitted.
    addFixedSet(document, "Solve.", 1, 900);
    document.setModified(true);
    EXPECT_FALSE(document.saveToFile(path("limit.zt-qmr"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Remove some question sets"))) << error.toStdString();
    EXPECT_TRUE(document.isModified());
    QFile after(path("limit.zt-qmr"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oldBytes);
    // What the writer refused the reader refuses too: nothing past the limit is ever on disk.
    MDocument::setPayloadLimit(MAssignmentContainer::maxPayloadBytes);
    // The limit is lifted to get an oversized file onto the disk at all, then lowered again, so
    // that the reader's own check is tested without the writer's in front of it.
    ASSERT_TRUE(document.saveToFile(path("big.zt-qmr"), &error)) << error.toStdString();
    MDocument::setPayloadLimit(size);
    MDocument refused;
    EXPECT_FALSE(refused.openFile(path("big.zt-qmr")));
    messages.clear();
    setDocumentSaveClock(nullptr);
}

// A heading text of megabytes is cut as it is read: what the loader holds is never more than a
// character past the limit, whatever the file announces, and a cut never splits a character (half
// of one would make the title read as an older encoding).
TEST(MHeadingRead, LongTitleIsCutWhileReading)
{
    // The titles use characters of one, two, three and four bytes. The leading 'a' in the last two
    // moves the character boundaries off the multiples of the character size, so a cut made by
    // counting bytes alone could land inside a character.
    const QByteArray titles[] = {
        QByteArray(4 << 20, 'a'),
        QString(1 << 20, QChar(0xE9)).toUtf8(),
        'a' + QString(1 << 20, QChar(0x20AC)).toUtf8(),
        'a' + QByteArray("\xF0\x9D\x91\xA5").repeated(1 << 19),
    };
    for (const QByteArray& title : titles) {
        MHeading heading;
        heading.title = CString(title);
        // The subtitle is read after the title. It comes back right only if the reader also moves
        // past the part of the title it does not keep.
        heading.subtitle = CString("Unit 5");
        const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { heading.Serialize(ar); });
        MHeading read;
        testsupport::loadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
        // The kept text is a little longer than the limit, by at most four bytes, the longest
        // UTF-8 character. A later step can thus still see that the title was too long.
        EXPECT_GT(read.title.length(), MDocument::maxTextBytes) << title.left(8).toHex().constData();
        EXPECT_LE(read.title.length(), MDocument::maxTextBytes + 4) << title.left(8).toHex().constData();
        EXPECT_TRUE(read.title.isValidUtf8()) << title.left(8).toHex().constData();
        // What was kept must be the beginning of the title, byte for byte, with nothing replaced
        // at the cut.
        EXPECT_EQ(read.title.toByteArray(), title.left(read.title.length()))
            << title.left(8).toHex().constData();
        EXPECT_EQ(read.subtitle, CString("Unit 5"));
    }
    MHeading heading;
    heading.title = CString(QByteArray(4 << 20, 'a'));
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { heading.Serialize(ar); });
    // A title announced longer than the data is damage, as before.
    QByteArray cut = bytes;
    // About 2 MiB remain of a title announced as 4 MiB. The reader must go through the whole
    // announced length to notice this; stopping at the limit would hide the damage.
    cut.truncate(bytes.size() / 2);
    MHeading damaged;
    EXPECT_THROW(
        testsupport::loadBytes(cut, [&](CArchive& ar) { damaged.Serialize(ar); }), MArchiveException);
}

TEST_F(MDocumentStorageTest, TextsLongerThanAPageShowsAreCutWhenOpened)
{
    // Two-byte characters after one byte: the cut must fall between characters.
    const QByteArray huge = 'a' + QString(1 << 19, QChar(0xE9)).toUtf8();
    MFixedTopic* set = addFixedSet(document, "Solve.", 2, 900);
    set->setStandardDirections(CString(huge));
    // The second argument makes the custom directions the ones in use, a choice that must survive
    // the cutting of the text.
    set->setCustomDirections(CString(huge), true);
    set->questionAt(1)->setInstruction(huge.constData());
    // A set with ordinary texts beside the long ones, to show that short texts pass unchanged.
    addFixedSet(document, "Simplify each expression.", 1, 900);
    MHeading heading = document.heading();
    heading.title = CString(huge);
    heading.subtitle = CString("Unit 5");
    document.setHeading(heading);
    ASSERT_TRUE(document.saveToFile(path("long.zt-qmr")));

    MDocument opened;
    ASSERT_TRUE(opened.openFile(path("long.zt-qmr")));
    // A whole-character prefix of this text has 1 + 2k bytes, an odd number. The limit is even, so
    // the longest prefix that fits is one byte shorter, and all the texts must be cut at this same
    // place.
    const CString cut(huge.left(MDocument::maxTextBytes - 1));
    EXPECT_EQ(opened.heading().title, cut);
    EXPECT_TRUE(opened.heading().title.isValidUtf8());
    EXPECT_EQ(opened.heading().subtitle, CString("Unit 5"));
    EXPECT_EQ(opened.setAt(0)->standardDirections(), cut);
    EXPECT_EQ(opened.setAt(0)->customDirections(), cut);
    EXPECT_TRUE(opened.setAt(0)->usesCustomDirections());
    EXPECT_EQ(opened.setAt(0)->questionAt(1)->instruction(), cut);
    EXPECT_EQ(opened.setAt(1)->standardDirections(), CString("Simplify each expression."));
    EXPECT_TRUE(messages.empty());
}

} // namespace test_mdocumentstorage

namespace test_mdocumentstorage {

namespace {

// A problem of levels stacks, each holding the one inside it as its only line; the innermost holds
// an "x", or with emptyLine an empty line, which is a level less deep.
MMathList stackedProblem(int levels, bool emptyLine)
{
    // The problem is built from the inside out: each pass of the loop wraps the list so far into a
    // new stack and makes that the list. With levels 0 the innermost list is returned as it is.
    MMathList list(MMathObject(CString("x")));
    if (emptyLine)
        list = MMathList();
    for (int i = 0; i < levels; ++i) {
        auto* stack = new MVerticalList;
        stack->addLine(list);
        MMathList outer;
        outer.appendOwned(new MMathObject(stack));
        list = outer;
    }
    return list;
}

// The caller owns the returned set and must give it to a document or delete it.
MFixedTopic* setWithProblem(const MMathList& problem)
{
    auto* set = new MFixedTopic;
    auto* question = new MExpQuestion;
    question->setProblem(problem);
    EXPECT_TRUE(set->acceptQuestion(question));
    return set;
}

} // namespace

// The levels a set takes in an assignment are what the assignment opens above it and its own: a
// set at the reader's bound saves and reopens whole, and one a level deeper is refused when the
// assignment is saved, never when it is opened again.
TEST_F(MDocumentStorageTest, ASetAtTheReadersDepthSavesAndReopensAndADeeperOneIsNotSaved)
{
    // A set is built only to be measured and is deleted on return, so the depth can be found
    // without saving anything.
    const auto depthOf = [](int levels, bool emptyLine) {
        std::unique_ptr<MFixedTopic> set(setWithProblem(stackedProblem(levels, emptyLine)));
        return set->depthInAssignment();
    };
    const int bound = CArchive::maxThreadObjectDepth;
    // Each stack takes two levels (its item and its line): of the two innermost forms, one reaches
    // the bound exactly.
    int levels = 0;
    // The search stops at the largest number of stacks whose depth with an "x" inside does not
    // pass the bound. Searching keeps the test valid if the bound or the levels above the set
    // change.
    while (depthOf(levels + 1, false) <= bound)
        ++levels;
    // Steps of two can miss the bound by one. If the "x" form ends at bound - 1, one more stack
    // adds two levels and the empty line takes one away: bound - 1 + 2 - 1 = bound.
    const bool emptyLine = depthOf(levels, false) < bound;
    if (emptyLine)
        ++levels;
    ASSERT_EQ(depthOf(levels, emptyLine), bound);
    // The next size passes the bound by two, the smallest step this form allows, so the loop below
    // tests directly on both sides of the limit.
    ASSERT_EQ(depthOf(levels + 1, emptyLine), bound + 2);
    for (int k : {levels, levels + 1}) {
        SCOPED_TRACE(k);
        MDocument saved;
        saved.resetToNew();
        const MMathList problem = stackedProblem(k, emptyLine);
        saved.appendSet(setWithProblem(problem));
        saved.renumberQuestions();
        const QString file = path("deep.zt-qmr");
        // The first round leaves a file with this name. Without removing it, the second round
        // could not tell a refused save from a file left over.
        QFile::remove(file);
        QString error;
        const bool wrote = saved.saveToFile(file, &error);
        if (k > levels) {
            EXPECT_FALSE(wrote);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        ASSERT_TRUE(wrote) << error.toStdString();
        MDocument opened;
        ASSERT_TRUE(opened.openFile(file, &error)) << error.toStdString();
        ASSERT_EQ(opened.setCount(), 1);
        ASSERT_EQ(opened.setAt(0)->questionCount(), 1);
        // Comparing the whole problem shows that nothing was cut off at the deepest level, which
        // matching set and question counts would not reveal.
        EXPECT_TRUE(static_cast<const MExpQuestion*>(opened.setAt(0)->questionAt(0))->problem() == problem);
    }
}

} // namespace test_mdocumentstorage
