// Loads objects from arbitrary bytes through CArchive and releases them.  Every registered
// class of the program can be named by the data, so their loaders are exercised as well.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

// A loader with the usual field kinds: version, text, numbers, a counted array, an owned child
// of its own class and an owned child of any class.
class FuzzNode : public CObject
{
    KELBOR_DECLARE_SERIAL(FuzzNode)
    ~FuzzNode() override
    {
        delete child;
        releaseObject(any);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeString(name);
            ar.writeInt32(value);
            ar.writeDouble(ratio);
            ar.writeElementCount(values.size());
            for (qint16 v : values)
                ar.writeInt16(v);
            ar.writeObject(child);
            ar.writeObject(any);
            return;
        }
        if (ar.readInt32() > 1)
            throwFutureVersion();
        ar.readString(name);
        value = ar.readInt32();
        ratio = ar.readDouble();
        const int n = ar.readElementCount();
        ar.requireItems(n, 2);
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(ar.readInt16());
        child = ar.readObjectOf<FuzzNode>();
        CObList::OwningLoad owning(ar);
        any = ar.readOwnedObject();
    }
    static void releaseObject(CObject* object)
    {
        if (auto* list = dynamic_cast<CObList*>(object))
            list->deleteAllElements();
        delete object;
    }

    CString name;
    qint32 value = 0;
    double ratio = 0;
    QVector<qint16> values;
    FuzzNode* child = nullptr;
    CObject* any = nullptr;
};

KELBOR_IMPLEMENT_SERIAL(FuzzNode, CObject, 1)

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Some factories make widgets; they need an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        for (int i = 0; i < 4 && ar.bytesLeft() > 0; ++i) {
            CObList::OwningLoad owning(ar);
            FuzzNode::releaseObject(ar.readOwnedObject());
        }
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    return 0;
}
