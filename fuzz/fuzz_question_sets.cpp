// Reads arbitrary bytes as a stored object the way an assignment holds its sets: a question or a
// read-only set wrapper.  What loads is stored again (which must read back to the same bytes), a
// question is measured, and a wrapper is offered to turn back into its source set.
//
// Every topic and preset is linked, so a wrapper's source options reach their topic's loader.
//
// Started with --write-seeds=<folder> (either driver), it writes the seeds of corpus/question_sets
// into the folder instead: a wrapper of a set of this program, one of its questions, a wrapper
// imported from another program, and a wrapper of a one-question set of every topic.  A replay of
// the corpus folder fails unless its wrappers give back a set of every topic.
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mreadonlygenerator.h"
#include "fuzzseeds.h"
#include "notation/mmathobject.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// The seeds' set: known to this program, so its wrapper restores.  Each question is a number with
// five number choices, the first one right.
class MSeedTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MSeedTopic)
public:
    MSeedTopic()
    {
        setStandardDirections("Answer the questions.");
        setDescription("seed topic");
    }
    void Serialize(CArchive& ar) override
    {
        MGenerator::Serialize(ar);
        if (ar.isStoring())
            ar << level;
        else
            ar >> level;
    }
    MQuestion* generateQuestion() override
    {
        const int key = m_next++;
        auto* q = new MExpQuestion;
        q->setProblem(MMathList(MMathObject(MExpression(key + level * 100000))));
        for (int i = 0; i < 5; ++i)
            q->setChoice(i, MMathObject(MExpression(key + i)), i == 0);
        q->scrambleChoices(true);
        q->setDuplicateKey(77, key, level);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

    qint32 level = 3;

private:
    int m_next = 0;
};

KELBOR_IMPLEMENT_SERIAL(MSeedTopic, CObject, 1)

namespace {

QByteArray store(const CObject* object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        ar.writeObject(object);
    }
    return buffer.data();
}

std::unique_ptr<CObject> load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        return std::unique_ptr<CObject>(ar.readOwnedObject());
    } catch (const MException&) {
        return nullptr;
    }
}

// A wrapper record as another program writes it: the base record of an empty set, then the
// wrapper part naming a source class this program has.
QByteArray foreignWrapperRecord()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        MReadOnlyGenerator empty;
        empty.MGenerator::Serialize(ar);
        ar << qint32(1);
        MSerializeHelper helper;
        helper.putInt("ProblemType", 1);
        helper.putString("ImportedFrom", CString("Another Program"));
        helper.putString("OriginalDescription", CString("Fractions"));
        helper.putString("OriginalClass", CString("MSeedTopic"));
        helper.putBytes("OriginalSettingsForDivido", QByteArray());
        helper.putBytes("OriginalOptions", QByteArray("x"));
        helper.store(ar);
    }
    return buffer.data();
}

// The registered classes that make a set of questions: every topic and preset (and the seeds' own).
QStringList topicClasses()
{
    QStringList names;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        if (!record->canCreate() || std::strcmp(record->name(), "MSeedTopic") == 0)
            continue;
        std::unique_ptr<CObject> object(record->createObject());
        if (dynamic_cast<MGenerator*>(object.get()) && !dynamic_cast<MReadOnlyGenerator*>(object.get()))
            names << QString::fromLatin1(record->name());
    }
    return names;
}

// The topics whose sets the wrappers gave back.
QSet<QString>& reachedTopics()
{
    static QSet<QString> reached;
    return reached;
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    MSeedTopic set;
    set.setDescription("Sample Topic");
    for (int i = 0; i < 3; ++i)
        set.acceptQuestion(set.generateOne());
    set.setAnswerFormat(MQuestion::MultipleChoice);
    set.setAnswersRevealed(true);
    set.questionAt(0)->setChoiceIsNoneOfThese(1);
    std::unique_ptr<MReadOnlyGenerator> wrapper(set.toReadOnly());
    QByteArray foreignRecord = foreignWrapperRecord();
    QBuffer buffer(&foreignRecord);
    buffer.open(QIODevice::ReadOnly);
    MReadOnlyGenerator foreign;
    {
        CArchive ar(&buffer, CArchive::Loading);
        foreign.Serialize(ar);
    }
    if (!write("wrapper", store(wrapper.get())) || !write("question", store(set.questionAt(0)))
        || !write("foreign_wrapper", store(&foreign)))
        return false;
    for (const QString& name : topicClasses()) {
        std::unique_ptr<MGenerator> topic(
            static_cast<MGenerator*>(createObjectByName(name.toLatin1().constData())));
        if (MQuestion* q = topic->generateOne())
            topic->acceptQuestion(q);
        std::unique_ptr<MReadOnlyGenerator> topicWrapper(topic->toReadOnly());
        if (!topicWrapper || !write(qPrintable(QStringLiteral("wrapper-") + name), store(topicWrapper.get())))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<CObject> object
        = load(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    auto* question = dynamic_cast<MExpQuestion*>(object.get());
    auto* wrapper = dynamic_cast<MReadOnlyGenerator*>(object.get());
    if (!question && !wrapper)
        return 0;
    const QByteArray again = store(object.get());
    std::unique_ptr<CObject> back = load(again);
    if (!back || store(back.get()) != again)
        std::abort();
    if (question) {
        question->paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        question->paintAnswerEntry(nullptr, MIntPoint(0, 0), true);
        (void)question->hasInvalidContent();
        MExpQuestion copy(*question);
        copy.scrambleChoices(false);
        (void)copy.setChoiceCount(3);
    }
    if (wrapper) {
        (void)wrapper->settingsBytes();
        (void)wrapper->className();
        (void)wrapper->importedFrom();
        std::unique_ptr<MGenerator> restored(wrapper->restoreSourceSet());
        if (restored) {
            (void)restored->questionCount();
            reachedTopics().insert(QString::fromLatin1(restored->runtimeClass()->name()));
        }
    }
    return 0;
}

// The replay driver's last word: every topic must have come back from some wrapper.
extern "C" int kelborReplayFinished()
{
    const QStringList all = topicClasses();
    QStringList missing;
    for (const QString& name : all) {
        if (!reachedTopics().contains(name))
            missing << name;
    }
    std::printf("%d of %d topics reached\n", int(all.size() - missing.size()), int(all.size()));
    if (!missing.isEmpty())
        std::fprintf(
            stderr, "no wrapper gives back a set of %s\n", qPrintable(missing.join(QStringLiteral(", "))));
    return missing.isEmpty() ? 0 : 1;
}
