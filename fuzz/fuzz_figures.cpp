// Loads a figure from arbitrary bytes, then uses it the way a page and a geometry topic do: bounds,
// keys, the debug dump, copies and comparison, markup, every transform, painting into a small image,
// and the typed operations of each plane figure class.  A loaded figure is outside input; nothing of it
// may be trusted beyond what its loaders checked.
#include "expression/mexpression.h"
#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "objects/morderedpair.h"
#include "objects/mrealinterval.h"
#include "planefigures/marc.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mparallelandtransversal.h"
#include "planefigures/mparallelogram.h"
#include "planefigures/mpolyline.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mspiral.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to come before the application object, which chooses its platform plugin while being
    // built. The offscreen plugin lets the run paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

namespace {

// What the geometry topics do with each kind of figure once it is built.
void useTypedParts(MGeometryElement& figure)
{
    const MLabel label("A", MPoint(0, 0), AlignCenter);
    // The casts are separate tests, not an else chain, so a figure that matches several classes
    // goes through each matching block, and later blocks work on what earlier ones have changed.
    if (auto* polygon = dynamic_cast<MPolygon*>(&figure)) {
        (void)polygon->area();
        (void)polygon->perimeter();
        (void)polygon->centroid();
        (void)polygon->isSelfIntersecting();
        (void)polygon->hasReflexVertex();
        (void)polygon->hasExtremeAngle(20, 10);
        (void)polygon->largestAngleVertex();
        (void)polygon->containsPoint(MPoint(1, 1));
        (void)polygon->coordinateList("ABCDEFGHIJ", "'", true);
        // The queries above saw the polygon as it was loaded. From here it is edited: vertex 1 is
        // moved and a vertex added first, so the labels, arcs and brackets that follow are placed
        // on the changed outline.
        polygon->setVertex(1, MPoint(3, 4));
        polygon->addVertex(MPoint(-5, 7));
        polygon->labelVertices("ABCDEFGHIJ", "", 12, 40);
        polygon->labelSide(1, label, 0, LabelRadial, true);
        polygon->addAngleArcs(2, 2, 1, 0);
        polygon->addRightAngleBracket(1, 1, 0);
        polygon->levelSide(2);
        (void)polygon->snapVerticesToGrid(100, 100);
    }
    if (auto* triangle = dynamic_cast<MTriangle*>(&figure))
        for (int k = 1; k <= 3; ++k) {
            (void)triangle->altitudeFootPosition(k);
            triangle->addAltitude(k, true);
        }
    if (auto* rectangle = dynamic_cast<MRectangle*>(&figure))
        rectangle->addRightAngleBrackets(1, 0);
    if (auto* trapezoid = dynamic_cast<MTrapezoid*>(&figure)) {
        trapezoid->addParallelMarks(0);
        trapezoid->addAltitude(0.5, true, 1);
    }
    if (auto* parallelogram = dynamic_cast<MParallelogram*>(&figure)) {
        parallelogram->markCongruentParts(false, 0);
        parallelogram->addAltitude(2, true);
    }
    if (auto* lines = dynamic_cast<MParallelAndTransversal*>(&figure)) {
        for (int k = 0; k <= 13; ++k)
            (void)lines->angle(k).measure();
        lines->addParallelMarks(2, -1, 1, 0);
    }
    if (auto* line = dynamic_cast<MLineSegment*>(&figure)) {
        line->addArrows(1, true);
        line->addTicks(3, 0.5, 1, 0, MVector());
        line->addParallelMarks(2, 0.5, 1, MVector(), 0);
        line->addPerpendicularFrom(MPoint(100, 200), "h", true, 1);
        line->addPerpendicularAt(300, 100, 0.3, true, "c");
        addLineLengthLabel(*line, true, 0, 1, 100);
        addLineStartLabel(*line, label, 10, LabelCentred, "s");
    }
    if (auto* circle = dynamic_cast<MCircle*>(&figure)) {
        circle->addCenter();
        circle->addRadius(30, "r");
        circle->addDiameter(60, "d");
    }
    if (auto* curve = dynamic_cast<MBezierFigure*>(&figure)) {
        curve->addEndArrows(1);
        curve->showControlPoints();
        addLabelAtEnd(*curve, label, 10, LabelAligned, "e");
        addLabelAtAnchor(*curve, 1, label, 10, LabelRadial, "a");
    }
    // If the work or the number of points grew unchecked with the 1e12, the run would hang or use
    // up memory here.
    if (auto* spiral = dynamic_cast<MSpiral*>(&figure))
        spiral->buildSpiral(0, 1e12, 1, 100);
    if (auto* arc = dynamic_cast<MArc*>(&figure)) {
        arc->addStartSide();
        arc->addEndSide();
    }
    if (auto* graph = dynamic_cast<MGeometryGraph*>(&figure)) {
        // A loaded plane keeps its window and size: everything a topic plots onto it must stay bounded.
        const MRealInterval domain(-3, true, 2.5, false);
        graph->plotExpression(MExpression("x^2 - 1"), 0xFF, 0xFF0000, true, true, true, true, 0, nullptr);
        // The pole at x = 1 lies inside the domain from -3 to 2.5, so the plotter meets values
        // that grow without bound in the middle of its range, not just at an end.
        graph->plotExpression(MExpression("1/(x-1)"), 0xFF, 0xFF0000, true, true, true, true, 0.2, &domain);
        graph->plotExpression(MExpression("int(y)"), 0xFF, 0xFF0000, false, true, false, false, 0, nullptr);
        graph->plotLine(2, 0, 6, 0, 0, nullptr);
        graph->addPoint(MPoint(1, 1));
        graph->addOpenPoint(MPoint(0, 0), 0xFF);
        graph->plotPoint(MOrderedPair(MExpression("pi/2"), MExpression(1)));
        // Runs before the calls that remove or take parts of the axes, so those work on axes that
        // have just been rebuilt with known settings rather than on whatever the record held.
        graph->buildAxes(true, true, true, true, 3, 2, false);
        graph->removeFractionalXGridLines();
        graph->removeFractionalXTickLabels();
        graph->extendHorizontalGridLines(100, 100);
        graph->removeAxisArrowheads();
        graph->takeXTickLabels(nullptr);
    }
    if (auto* polyline = dynamic_cast<MPolyLine*>(&figure)) {
        polyline->addStartArrow(1);
        polyline->addEndArrow(1);
        polyline->removeStraightVertices(179.5);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<MGeometryElement> figure;
    // A record that does not load is an expected outcome, so both loading exceptions are swallowed
    // and the figure stays empty. Other exceptions escape and fail the run.
    try {
        figure.reset(ar.readObjectOf<MGeometryElement>());
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    // Reached after a failed load as well as a good one, since the handlers above fall through to
    // it.
    ar.detachDevice();
    if (!figure)
        return 0;

    (void)figure->boundingRect();
    (void)figure->orderingKey();
    (void)figure->dump(0);
    // Cloned before anything alters the figure, so the comparisons below set it against a copy of
    // the same state.
    const std::unique_ptr<MGeometryElement> copy = figure->clone();
    (void)copy->sameLeafAs(*figure);
    // The copy is cast without a check inside this block, which relies on clone() giving back an
    // object of the figure's own class. If it gave another, the static_cast would be undefined
    // behaviour.
    if (auto* shape = dynamic_cast<MShape*>(figure.get())) {
        (void)shape->isSameFigure(*static_cast<MShape*>(copy.get()));
        (void)shape->markup(MarkupFormat::Latex);
        (void)shape->markup(MarkupFormat::AsciiMath);
        (void)shape->containsLineArt();
        (void)hasOverlappingLabels(*shape, 10, true);
        double largest = 0;
        (void)largestNumber(*shape, largest);
        // Elements are removed from a separate shape, which leaves the loaded figure whole for the
        // typed operations and the painting below.
        MShape emptied(*shape);
        (void)emptied.removeElementsOf(*static_cast<MShape*>(copy.get()));
    }
    // Comes before the painting, so that the labels, arrows, marks and curves added here are drawn
    // too.
    useTypedParts(*figure);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // The negative height turns y upwards: x runs from -5000 to 5000 and y from 5000 at the
        // top to -5000 at the bottom. On 64 pixels that is 156.25 units per pixel, with (0, 0) at
        // the middle, pixel (32, 32).
        painter.setWindow(-5000, 5000, 10000, -10000);
        const MIntPoint origin(3, -7);
        figure->paint(&painter, &origin, false);
        // A shape has a second way of drawing, with a position of its own that is passed as
        // changeable, unlike the constant origin above.
        if (auto* shape = dynamic_cast<MShape*>(figure.get())) {
            MIntPoint at(0, 0);
            shape->drawInline(&painter, &at, false);
            (void)shape->leafCount();
        }
    }
    // The transforms are chained, each working on the result of the one before, so rounding and
    // extreme coordinates build up. They follow the painting, which therefore shows the figure
    // untransformed. The closing boundingRect call passes the two int limits, where one step
    // further would overflow.
    figure->translate(10, -10);
    figure->scale(0.5);
    figure->rotate(MPoint(1, 1), 33);
    figure->reflect(MSimpleLineSegment(0, 0, 3, 1));
    figure->rotate3D(100, 20, -30);
    figure->mapToBasis(MVector(1, 0.2), MVector(0, 1));
    figure->alignCorner(4);
    (void)figure->boundingRect(INT_MAX, INT_MIN);
    // These steps exist for shapes alone and start from the already transformed figure. The
    // outcome is not compared with anything; the figure is released on return.
    if (auto* shape = dynamic_cast<MShape*>(figure.get())) {
        shape->shrinkToFit(1e6, 2000, 2000);
        shape->randomlyReflectAndRotate(50, 50, 45);
        shape->setColor(0x0000F0);
    }
    return 0;
}
