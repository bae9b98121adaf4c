// Lines of maths from outside input.  The first byte chooses the reader: 0 reads the rest as a
// teacher's bracket text, wraps it and writes it back (what is written must read back to the same items);
// any other value loads the rest as a stored line of maths and lays it out, writes its markup and
// its bracket text.
#include "foundation/objects/carchive.h"
#include "foundation/painting/mfonts.h"
#include "notation/mmathlist.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

namespace {

// Same items of the same kinds, every text item with the same text.  Items that hold expressions
// (relations, sets, pairs) are left to the expression writer's round trip, which need not be exact
// after one pass: "v2*x" reads back as the product (v2 * x).
bool sameShape(const MMathList& a, const MMathList& b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        const MMathObject* x = a.itemAt(i);
        const MMathObject* y = b.itemAt(i);
        if (x->kind() != y->kind() || x->hasUnreadBracketLook() != y->hasUnreadBracketLook())
            return false;
        const bool textItem = x->kind() == MMathObject::Text || x->kind() == MMathObject::FancyTextKind;
        if (textItem && x->text() != y->text())
            return false;
    }
    return true;
}

void useList(MMathList& list)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        setupPainter(&painter, 0, 1.0);
        MIntPoint at(0, -300);
        list.draw(&painter, at, 0);
    }
    (void)list.delimitedMarkup(DelimitedForm::Shorter);
    (void)list.hashCode();
    (void)list.canWriteBracketText(true);
    (void)list.toBracketText();
    list.wrapToWidth(2000, nullptr);
    (void)list.measure();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    if (data[0] == 0) {
        MMathList list;
        list.parseBracketText(CString(bytes));
        const CString written = list.toBracketText();
        MMathList again;
        again.parseBracketText(written);
        if (list.canWriteBracketText(true) && !sameShape(list, again))
            std::abort();
        list.setBracketText(CString(bytes), 3000, nullptr);
        useList(list);
        return 0;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<MMathList> list;
    try {
        list.reset(ar.readObjectOf<MMathList>());
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    if (list)
        useList(*list);
    return 0;
}
