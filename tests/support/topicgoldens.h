#pragma once
// Golden records of the topics: for every question set class registered in the test executable,
// the record a seeded set stores at its default and preset settings (questions included), and the
// re-stored record of each older version the topic reads; and for every class the program
// registers, the record a newly made set stores.  Stored records and seeded questions must not
// change when a topic's plumbing does; KELBOR_WRITE_GOLDENS=1 writes the files anew.
#include "archivesupport.h"
#include "testsupport.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/topic/mtopicsettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace topicgoldens {

inline QString goldenDir()
{
    return testsupport::sourceDir() + QStringLiteral("/tests/topics/golden");
}

inline bool writing()
{
    return qEnvironmentVariableIntValue("KELBOR_WRITE_GOLDENS") == 1;
}

// The question sets of this executable that can be created, by class name.
inline std::vector<CRuntimeClass*> topicClasses()
{
    std::vector<CRuntimeClass*> out;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        if (!record->canCreate() || QByteArray(record->name()) == "MReadOnlyGenerator")
            continue;
        // Records name their base loosely, so a question set is what the factory makes.
        std::unique_ptr<CObject> object(record->createObject());
        if (dynamic_cast<MGenerator*>(object.get()))
            out.push_back(record);
    }
    return out;
}

inline std::unique_ptr<MGenerator> make(CRuntimeClass* record)
{
    return std::unique_ptr<MGenerator>(static_cast<MGenerator*>(record->createObject()));
}

// 0 the constructor's settings, 1 to 3 Easy, Medium and Hard, 4 Hard as multiple choice.
inline void applyCase(MGenerator& set, int which)
{
    MQueryOptions* dialog = set.optionsDialog();
    if (dialog) {
        set.settingsToDialog();
        if (which == 1)
            dialog->setEasyOptions();
        else if (which == 2)
            dialog->setMediumOptions();
        else if (which >= 3)
            dialog->setHardOptions();
        set.dialogToSettings();
    }
    if (which == 4)
        set.setAnswerFormat(MQuestion::MultipleChoice);
}

inline int fill(MGenerator& set, int count)
{
    for (int i = 0; i < 400 && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Compares bytes with the golden file, or writes it when asked.
inline void expectGolden(const QString& name, const QByteArray& bytes)
{
    const QString path = goldenDir() + QLatin1Char('/') + name;
    if (writing()) {
        writeFile(path, bytes);
        return;
    }
    const QByteArray golden = readFile(path);
    ASSERT_FALSE(golden.isEmpty()) << "no golden file " << path.toStdString();
    EXPECT_EQ(golden, bytes) << path.toStdString();
}

// The questions as a reader sees them, a line each: problem, then the choices with the key first.
inline QByteArray questionText(const MGenerator& set)
{
    QByteArray out;
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        if (!q)
            continue;
        out += QByteArray(q->problemText().constData());
        out += " | " + QByteArray(q->choiceText(q->correctIndex()).constData());
        for (int c = 0; c < q->choicesShown(); ++c)
            if (c != q->correctIndex())
                out += " ; " + QByteArray(q->choiceText(c).constData());
        out += '\n';
    }
    return out;
}

// Every class, every case: the seeded record and its text match the golden files, and loading
// the golden record into a new set stores the same bytes again.
inline void checkSeededRecords(const char* chapter, const char* onlyClass = nullptr)
{
    // The golden files were made under the default preferences (five choices and the rest); a test
    // run before this one in the same process may have changed them.
    MPreferences::instance().setDefaults();
    const auto classes = topicClasses();
    ASSERT_FALSE(classes.empty());
    for (CRuntimeClass* record : classes) {
        if (onlyClass && qstrcmp(record->name(), onlyClass) != 0)
            continue;
        for (int which = 0; which <= 4; ++which) {
            SCOPED_TRACE(std::string(record->name()) + " case " + std::to_string(which));
            std::unique_ptr<MGenerator> set = make(record);
            applyCase(*set, which);
            seedRandom(4100 + which);
            fill(*set, 8);
            const QByteArray bytes = testsupport::storeRecord(*set);
            const QString stem = QString::fromLatin1(chapter) + QLatin1Char('/')
                + QString::fromLatin1(record->name()) + QLatin1Char('_') + QString::number(which);
            expectGolden(stem + QStringLiteral(".rec"), bytes);
            expectGolden(stem + QStringLiteral(".txt"), questionText(*set));

            std::unique_ptr<MGenerator> loaded = make(record);
            ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
            EXPECT_EQ(testsupport::storeRecord(*loaded), bytes);
        }
    }
}

// An older record of a topic: the current record of a new set with its topic part replaced by
// version and fields; loading it and storing again gives the golden bytes.
struct OlderRecord
{
    const char* className;
    // Fields the current version stores after its version number.
    int currentFields;
    qint32 version;
    std::vector<qint32> fields;
};

inline void checkOlderRecords(const char* chapter, const std::vector<OlderRecord>& rows)
{
    for (size_t index = 0; index < rows.size(); ++index) {
        const OlderRecord& row = rows[index];
        SCOPED_TRACE(std::string(row.className) + " version " + std::to_string(row.version));
        CRuntimeClass* record = findRuntimeClass(row.className);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<MGenerator> fresh = make(record);
        QByteArray bytes = testsupport::storeRecord(*fresh);
        bytes.chop(4 * (row.currentFields + 1));
        bytes += testsupport::storeBytes([&](CArchive& ar) {
            ar << row.version;
            for (qint32 v : row.fields)
                ar << v;
        });
        std::unique_ptr<MGenerator> loaded = make(record);
        ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
        const QString stem = QString::fromLatin1(chapter) + QLatin1Char('/')
            + QString::fromLatin1(row.className) + QStringLiteral("_v") + QString::number(row.version)
            + QLatin1Char('_') + QString::number(index);
        expectGolden(stem + QStringLiteral(".old"), bytes);
        expectGolden(stem + QStringLiteral(".rec"), testsupport::storeRecord(*loaded));
    }
}

// A stored record of a topic whose fields are all int32: the class's fresh record with its topic
// part replaced by today's version and the fields, written here byte by byte (little-endian).
inline QByteArray recordWithFields(const MGenerator& fresh, const std::vector<qint32>& fields)
{
    const topickit::FieldTable* table = fresh.fieldTable();
    const QByteArray stored = testsupport::storeRecord(fresh);
    if (!table)
        return QByteArray();
    const int tail = 4 + table->storedBytes(0x7fffffff);
    QByteArray bytes = stored.left(stored.size() - tail + 4); // up to and with the version number
    for (qint32 v : fields)
        for (int i = 0; i < 4; ++i)
            bytes.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return bytes;
}

// A combination the dialog never makes, stored in a file.
struct StoredCombination
{
    const char* className;
    const char* why;
    std::vector<qint32> fields;
};

// Each record loads as stored and stores the same bytes again; its questions are whole (the
// dialog's rules hold for each question) and making them leaves the stored combination as it was.
inline void checkCombinationsKept(const std::vector<StoredCombination>& rows)
{
    MPreferences::instance().setDefaults();
    for (const StoredCombination& row : rows) {
        SCOPED_TRACE(std::string(row.className) + ": " + row.why);
        CRuntimeClass* record = findRuntimeClass(row.className);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<MGenerator> fresh = make(record);
        ASSERT_NE(fresh->fieldTable(), nullptr);
        ASSERT_EQ(int(row.fields.size()), fresh->fieldTable()->storedCount(0x7fffffff));
        const QByteArray bytes = recordWithFields(*fresh, row.fields);
        std::unique_ptr<MGenerator> loaded = make(record);
        ASSERT_EQ(testsupport::loadRecord(*loaded, bytes), 0);
        EXPECT_EQ(testsupport::toHex(testsupport::storeRecord(*loaded)), testsupport::toHex(bytes));
        seedRandom(7);
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<MQuestion> q(loaded->generateOne());
            ASSERT_NE(q, nullptr) << "question " << i;
            EXPECT_FALSE(q->hasInvalidContent()) << "question " << i;
        }
        // The settings as stored; the question-set part before them holds texts each question rewrites.
        const int settingsBytes = 4 + fresh->fieldTable()->storedBytes(0x7fffffff);
        EXPECT_EQ(testsupport::toHex(testsupport::storeRecord(*loaded).right(settingsBytes)),
            testsupport::toHex(bytes.right(settingsBytes)));
    }
}

// The fresh record of a class: what a newly made set stores (the question-set part, then the
// topic's version and settings), kept as <chapter>/<class>_fresh.rec.
inline QString freshRecordFile(const CRuntimeClass* record)
{
    return QString::fromLatin1(record->name()) + QStringLiteral("_fresh.rec");
}

// The golden files of the class's fresh record, in whichever chapter folders hold one.
inline QStringList freshRecordPaths(const CRuntimeClass* record)
{
    QStringList paths;
    const QString file = freshRecordFile(record);
    for (const QFileInfo& chapter :
        QDir(goldenDir()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(chapter.filePath() + QLatin1Char('/') + file))
            paths << chapter.filePath() + QLatin1Char('/') + file;
    return paths;
}

// The chapters under topics/ whose sources define the class: a topic by its implementing macro, a
// preset by its quoted name in a row.  Only for writing a golden file that is not there yet.
inline QStringList definingChapters(const CRuntimeClass* record)
{
    static const std::map<QString, QByteArray> sources = [] {
        std::map<QString, QByteArray> out;
        const QString root = testsupport::sourceDir() + QStringLiteral("/topics");
        for (const QFileInfo& chapter :
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QByteArray& text = out[chapter.fileName()];
            QDirIterator it(chapter.filePath(), QStringList {QStringLiteral("*.cpp")}, QDir::Files);
            while (it.hasNext())
                text += readFile(it.next());
        }
        return out;
    }();
    const QByteArray name(record->name());
    QStringList chapters;
    for (const auto& [chapter, text] : sources)
        if (text.contains("KELBOR_IMPLEMENT_SERIAL(" + name + ",") || text.contains('"' + name + '"'))
            chapters << chapter;
    return chapters;
}

// The class's fresh record matches its golden file byte for byte, and the golden record loads into
// a new set, to the last byte, and stores the same bytes again.  Writing puts a missing file in the
// chapter whose sources define the class.
inline void checkFreshRecord(const CRuntimeClass* record)
{
    SCOPED_TRACE(record->name());
    // A new set takes some of its settings from the preferences (the number of choices).
    MPreferences::instance().setDefaults();
    std::unique_ptr<CObject> made(record->createObject());
    auto* fresh = dynamic_cast<MGenerator*>(made.get());
    ASSERT_NE(fresh, nullptr);
    const QByteArray bytes = testsupport::storeRecord(*fresh);
    const QStringList paths = freshRecordPaths(record);
    ASSERT_LE(paths.size(), 1) << "fresh record kept twice: "
                               << paths.join(QStringLiteral(", ")).toStdString();
    if (writing()) {
        QString path = paths.value(0);
        if (path.isEmpty()) {
            const QStringList chapters = definingChapters(record);
            ASSERT_EQ(chapters.size(), 1) << "no single chapter defines the class: "
                                          << chapters.join(QStringLiteral(", ")).toStdString();
            path = goldenDir() + QLatin1Char('/') + chapters.first() + QLatin1Char('/')
                + freshRecordFile(record);
        }
        writeFile(path, bytes);
        return;
    }
    ASSERT_EQ(paths.size(), 1) << "no golden fresh record " << freshRecordFile(record).toStdString()
                               << " under " << goldenDir().toStdString()
                               << "/<chapter>: run this test with KELBOR_WRITE_GOLDENS=1 to write it";
    const QByteArray golden = readFile(paths.first());
    int parted = 0;
    while (parted < bytes.size() && parted < golden.size() && bytes[parted] == golden[parted])
        ++parted;
    EXPECT_EQ(testsupport::toHex(bytes).toStdString(), testsupport::toHex(golden).toStdString())
        << "a new set stores other bytes than " << paths.first().toStdString() << " from byte " << parted
        << "; if the record changed on purpose (a file of the old layout must still open), rewrite it with "
           "KELBOR_WRITE_GOLDENS=1 and say why in the commit";

    std::unique_ptr<CObject> other(record->createObject());
    auto* loaded = dynamic_cast<MGenerator*>(other.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(testsupport::loadRecord(*loaded, golden), 0) << "the golden record is not read to its end";
    EXPECT_EQ(testsupport::toHex(testsupport::storeRecord(*loaded)).toStdString(),
        testsupport::toHex(golden).toStdString())
        << "the golden record stores other bytes once loaded";
}

} // namespace topicgoldens
