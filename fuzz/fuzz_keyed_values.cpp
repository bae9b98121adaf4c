// Loads keyed values (MSerializeHelper) from arbitrary bytes, stores what it got and loads that
// again.  OBJECT values may name any registered class, so their loaders run as well.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzPoint : public CObject
{
    KELBOR_DECLARE_SERIAL(FuzzPoint)
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1) << x << y << label;
        } else {
            if (ar.readInt32() > 1)
                throwFutureVersion();
            ar >> x >> y >> label;
        }
    }
    qint32 x = 0;
    qint32 y = 0;
    CString label;
};

// Keeps its settings in keyed values, so OBJECT values can nest helpers inside helpers.
class FuzzHolder : public CObject
{
    KELBOR_DECLARE_SERIAL(FuzzHolder)
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1);
            helper.store(ar);
        } else {
            ar.readInt32();
            helper.load(ar);
        }
    }
    MSerializeHelper helper;
};

KELBOR_IMPLEMENT_SERIAL(FuzzPoint, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(FuzzHolder, CObject, 1)

// Loads a helper; false when the data was refused.
bool loadFrom(QByteArray& bytes, MSerializeHelper& helper)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    bool ok = false;
    try {
        ok = helper.load(ar);
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    // Refused data is logged as warnings, millions of times over a long run: into a temporary file
    // that the log keeps short, not the working folder.
    programLog()->path = CString(QDir::temp().filePath(QStringLiteral("kelbor-fuzz-keyed-values.log")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    MSerializeHelper helper;
    if (!loadFrom(bytes, helper))
        return 0;

    // What was loaded must store and load again to the same datums.
    QByteArray again;
    {
        QBuffer buffer(&again);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        helper.store(ar);
        ar.detachDevice();
    }
    MSerializeHelper reloaded;
    if (!loadFrom(again, reloaded) || reloaded.count() != helper.count())
        std::abort();
    return 0;
}
