// Loads a printable graph, a number line, a graph feature or an integer line from arbitrary bytes, then
// uses it as a page and a topic do: measuring and painting into a small image, copies and comparisons,
// figures of the number line, fitting, the line's forms, and storing it again.  A loaded object is
// outside input: windows, sizes, counts and doubles may be anything.
#include "figures/mshape.h"
#include "foundation/objects/carchive.h"
#include "graphs/mgraph.h"
#include "graphs/mgraphfeature.h"
#include "graphs/mlinegraph.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/mlinearequation.h"
#include "objects/morderedpair.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable must be set
    // first; offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never deleted, because Qt allows one application object and every later input
    // paints under it.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

namespace {

// Writes the object into memory through the same archive class that loads it; the caller drops the
// bytes, so what counts is that storing runs to its end.
QByteArray store(CObject* object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    ar.writeObject(object);
    ar.detachDevice();
    return bytes;
}

void useGraph(const MGraph& graph)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The negative height makes y grow upwards. The 8000 units span 64 pixels, 125 to a pixel, so
    // logical (0, 0) lands on pixel (8, 8).
    painter.setWindow(-1000, 1000, 8000, -8000);
    (void)graph.paintGraph(&painter, MIntPoint(0, 0), true);
    (void)graph.paintGraph(&painter, MIntPoint(10, -10), false);
    MGraph copy(graph);
    (void)copy.sameFeatures(graph);
    copy.setAnswerColouring(true);
    MGraph blank;
    blank.copyFeaturesFrom(graph);
    int xs = 0, ys = 0;
    graph.tickSteps(xs, ys);
}

void useLine(MLineGraph& line)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setWindow(-1000, 1000, 8000, -8000);
    MIntPoint at(0, 0);
    (void)line.draw(&painter, at, 0);
    (void)line.toShape(0, 255, 7.0, 20);
    (void)line.intervalsShape(0xFF0000, 255);
    (void)line.positionOf(1.5);
    (void)line.unitsToLength(3);
    // Fitting and widening are done on a copy, so the caller's line is not stored later with a
    // range changed here.
    MLineGraph copy(line);
    (void)copy.sameIntervals(line);
    copy.fitRange(2);
    copy.widenRandomly(30);
    copy.draw(&painter, at, 0);
}

void useLinearEquation(const MLinearEquation& line)
{
    MEquation e;
    line.toStandardForm(e);
    line.toSlopeInterceptForm(e);
    line.toPointSlopeForm(e, MOrderedPair());
    (void)line.slope();
    (void)line.yIntercept();
    (void)line.randomVariant(true);
    // A line that is also an MLinearInequality has both forms written again, this time into an
    // MInequality.
    if (const auto* in = dynamic_cast<const MLinearInequality*>(&line)) {
        MInequality i;
        in->toStandardForm(i);
        in->toSlopeInterceptForm(i);
    }
    MGraph g;
    g.addLinearEquation(line);
    useGraph(g);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QBuffer keeps a pointer to this array, so it is declared first and outlives the buffer.
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<CObject> object;
    // These two exceptions mean refused data and leave the object null; any other exception
    // escapes and stops the run.
    try {
        object.reset(ar.readOwnedObject());
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    if (!object)
        return 0;

    if (auto* graph = dynamic_cast<MGraph*>(object.get())) {
        useGraph(*graph);
    } else if (auto* line = dynamic_cast<MLineGraph*>(object.get())) {
        useLine(*line);
    } else if (auto* feature = dynamic_cast<MGraphFeature*>(object.get())) {
        // A feature is painted through a graph of its own. One that is none of the three kinds
        // leaves that graph empty, and it is painted all the same.
        MGraph g;
        if (auto* f = dynamic_cast<MGraphFunction*>(feature))
            g.addFunction(*f);
        else if (auto* v = dynamic_cast<MVerticalLine*>(feature))
            g.addVerticalLine(*v);
        else if (auto* p = dynamic_cast<MGraphPoint*>(feature))
            g.addPoint(*p);
        (void)feature->pen();
        (void)feature->brush();
        useGraph(g);
    } else if (auto* interval = dynamic_cast<MInterval*>(object.get())) {
        MLineGraph l;
        l.addInterval(*interval);
        useLine(l);
    } else if (auto* linear = dynamic_cast<MLinearEquation*>(object.get())) {
        useLinearEquation(*linear);
    } else {
        // Objects of other classes are dropped here, before the storing step.
        return 0;
    }
    (void)store(object.get());
    return 0;
}
