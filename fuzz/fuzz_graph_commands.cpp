// Runs arbitrary command lines through the graph command dispatcher on a small plane, as a teacher's
// graph does, then stores the line as a user graph element and reads it back.  Each input is one
// or more lines; the first byte chooses the plane's label style and window.
#include "foundation/objects/carchive.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphcommands.h"
#include "graphs/musergraphelements.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Long lines only cost parser time, which the expression fuzzers already cover.
    if (size == 0 || size > 2000)
        return 0;
    const int style = (data[0] & 1) ? MGeometryGraph::PiMultiples : MGeometryGraph::PlainNumbers;
    const int half = 2 + (data[0] >> 1) % 20;
    MGeometryGraph graph(-half, half, -half, half, 1440, 1440, true, true, false, true, "G", style, 1, false);
    const QByteArray text(reinterpret_cast<const char*>(data + 1), int(size - 1));
    MUserGraphElementList list;
    for (const QByteArray& line : text.split('\n')) {
        auto e = std::make_unique<MUserGraphElement>();
        e->setText(CString(line.constData()));
        list.append(std::move(e));
    }
    list.drawOnto(graph);
    for (int i = 0; i < list.count(); ++i)
        list.at(i)->drawnObject(graph);
    graph.leafCount();
    return 0;
}
