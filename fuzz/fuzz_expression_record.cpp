// Reads arbitrary bytes as an expression record and, when they load, works the tree: copy, store
// again (which must read back), hash, evaluate and ask the queries that walk every node.
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray store(const MExpression& e)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        writeExpression(ar, e);
    }
    return buffer.data();
}

bool load(QByteArray bytes, MExpression& e)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        readExpression(ar, e);
    } catch (const MException&) {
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MExpression e;
    if (!load(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), e))
        return 0;
    const MExpression copy(e);
    const QByteArray again = store(copy);
    MExpression back;
    // What the writer writes, the reader reads, and writing that again gives the same bytes.
    if (!load(again, back) || store(back) != again)
        std::abort();
    (void)e.hash();
    double v = 0;
    (void)e.evaluate(v, 'x', 0.5);
    (void)e.largestNumber(v);
    (void)e.complexity();
    (void)e.variableLetters(false, false);
    (void)e.isIdenticalTo(back);
    MExpression flat(e);
    flat.flatten();
    (void)flat.hash();
    return 0;
}
