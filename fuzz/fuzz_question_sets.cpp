// Reads arbitrary bytes as a stored object the way an assignment holds its sets: a question or a
// read-only set wrapper.  What loads is stored again (which must read back to the same bytes), a
// question is measured, and a wrapper is offered to turn back into its source set.
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"
#include "framework/mexpquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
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
        if (restored)
            (void)restored->questionCount();
    }
    return 0;
}
