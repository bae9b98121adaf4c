// Opens arbitrary bytes as an assignment file, as the undo snapshot form and as the bare payload,
// then lays out what loaded.  No crash, hang or unbounded allocation may come of any input.
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mreadonlygeneratorwarningdlg.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    MDocument::setMessageSink([](const QString&, const QString&) {});
    setReadOnlyNoticeHook([] {});
    return 0;
}

namespace {

void layOut(MDocument& document)
{
    if (document.setCount() <= 20 && document.totalQuestionCount() <= 200)
        document.measurePageCount(true, false);
}

} // namespace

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
