// Opens arbitrary bytes as an assignment file, as the undo snapshot form and as the bare payload,
// then lays out what loaded.  No crash, hang or unbounded allocation may come of any input.  Every
// topic and preset is linked, so a set's stored options reach its own topic's loader.
//
// Started with --write-seeds=<folder> (either driver), it writes one seed per topic into the folder:
// an assignment of one set of that topic with one question.  A replay of the corpus folder fails
// unless its inputs load a set of every topic.
#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mexception.h"
#include "framework/mgenerator.h"
#include "framework/mreadonlygenerator.h"
#include "fuzzseeds.h"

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

namespace {

// The registered classes that make a set of questions: every topic and preset.
QStringList topicClasses()
{
    QStringList names;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        if (!record->canCreate())
            continue;
        std::unique_ptr<CObject> object(record->createObject());
        if (dynamic_cast<MGenerator*>(object.get()) && !dynamic_cast<MReadOnlyGenerator*>(object.get()))
            names << QString::fromLatin1(record->name());
    }
    return names;
}

// The topics whose sets the inputs loaded.
QSet<QString>& reachedTopics()
{
    static QSet<QString> reached;
    return reached;
}

void layOut(MDocument& document)
{
    for (int i = 0; i < document.setCount(); ++i) {
        if (!dynamic_cast<MReadOnlyGenerator*>(document.setAt(i)))
            reachedTopics().insert(QString::fromLatin1(document.setAt(i)->runtimeClass()->name()));
    }
    if (document.setCount() <= 20 && document.totalQuestionCount() <= 200)
        document.measurePageCount(true, false);
}

bool writeSeeds(const QString& folder)
{
    for (const QString& name : topicClasses()) {
        MDocument document;
        document.resetToNew();
        auto* set = static_cast<MGenerator*>(createObjectByName(name.toLatin1().constData()));
        if (MQuestion* q = set->generateOne())
            set->acceptQuestion(q);
        document.appendSet(set);
        document.renumberQuestions();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            CArchive ar(&buffer, CArchive::Storing);
            if (!document.Serialize(ar)) {
                std::fprintf(stderr, "cannot store a set of %s\n", qPrintable(name));
                return false;
            }
        }
        QFile file(QDir(folder).filePath(QStringLiteral("topic-") + name + QStringLiteral(".zt-qmr")));
        if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    MDocument::setMessageSink([](const QString&, const QString&) {});
    setReadOnlyNoticeHook([] {});
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

// The replay driver's last word: every topic must have been loaded by some input.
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
        std::fprintf(stderr, "no input loads a set of %s\n", qPrintable(missing.join(QStringLiteral(", "))));
    return missing.isEmpty() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    {
        MDocument document;
        document.resetToNew();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::Loading);
        try {
            if (document.Serialize(ar))
                layOut(document);
        } catch (const MException&) {
        }
        ar.detachDevice();
    }
    {
        MDocument document;
        document.resetToNew();
        if (document.restoreSnapshot(bytes))
            layOut(document);
    }
    {
        MDocument document;
        document.resetToNew();
        if (document.loadPayload(bytes, false))
            layOut(document);
    }
    return 0;
}
