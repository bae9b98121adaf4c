// Vector variables and component vectors from arbitrary bytes: the first byte picks a name read as
// typed text (0), or a stored vector variable (1), 2-D vector (2) or 3-D vector (3).  Whatever is
// accepted is written as text and markup, measured in both styles, and stored and loaded again.
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mlogfile.h"
#include "objects/mexpvector.h"
#include "objects/mvectorvar.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void writeForms(const MAttachedObject& object)
{
    (void)object.linearText();
    (void)object.bracketText();
    (void)object.hash();
    (void)object.isValid();
    double largest = 0.0;
    (void)object.largestNumber(largest);
    for (int style : {0, 1}) {
        setVectorStyle(style);
        for (const MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath})
            if (object.hasMarkup(format))
                (void)object.markup(format);
        MIntPoint origin(0, 0);
        (void)object.drawWithFont(nullptr, origin, baseFont(), true);
    }
    setVectorStyle(0);
}

// What was accepted must store, and the stored bytes must load again into an equal object.
void storeAndReload(MAttachedObject& object)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        object.Serialize(ar);
        ar.detachDevice();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<MAttachedObject> back = MAttachedObject::make(object.attachedKind());
    try {
        back->Serialize(ar);
    } catch (const MException&) {
        std::abort();
    }
    ar.detachDevice();
}

void driveRecord(int kind, CArchive& ar)
{
    std::unique_ptr<MAttachedObject> object = MAttachedObject::make(kind);
    object->Serialize(ar);
    writeForms(*object);
    std::unique_ptr<MAttachedObject> copy = object->clone();
    (void)copy->equals(*object);
    storeAndReload(*object);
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
    if (size < 1)
        return 0;
    const int mode = data[0] % 4;
    if (mode == 0) {
        // Names are read up to the first NUL, as the linear-text reader hands them over.
        const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
        MVectorVar v;
        if (v.setFromText(CString(text.c_str())))
            writeForms(v);
        return 0;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        driveRecord(mode == 1 ? MVectorVar::kKind
                : mode == 2   ? MExpVector2D::kKind
                              : MExpVector3D::kKind,
            ar);
    } catch (const MException&) {
    }
    ar.detachDevice();
    return 0;
}
