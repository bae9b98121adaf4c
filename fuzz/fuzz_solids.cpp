// Loads a solid from arbitrary bytes, then uses it the way a page and the solids topics do: bounds,
// keys, copies, every query and mark of its class, every transform, painting into a small image and
// storing it again.  A loaded solid is outside input; nothing of it may be trusted beyond what its
// loaders checked.
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "notation/mlabel.h"
#include "solids/m3dgraph.h"
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mprism.h"
#include "solids/mpyramid.h"
#include "solids/mrectangularsolids.h"
#include "solids/msolidfamily.h"
#include "solids/msphere.h"
#include "solids/mtriangularprismex.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to be set before the QApplication is built, because its constructor loads the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

namespace {

// Calls the queries and marks that belong to particular classes. The tests are separate ifs, not a
// chain, so a figure that matches several types goes through each matching block. The marks change
// the figure, and a second call adds to those of the first.
void useTypedParts(MGeometryElement& figure)
{
    const MLabel label("A", MPoint(0, 0), AlignCenter);
    const MLabel none;
    if (auto* prism = dynamic_cast<MPrism*>(&figure)) {
        // The range does not depend on the loaded base, so a base with three sides is also asked
        // about sides 3 to 5.
        for (int i = 0; i <= 5; ++i) {
            (void)prism->isBaseSideHidden(i);
            (void)prism->isLateralEdgeHidden(i);
        }
        (void)prism->hasSideAlongEdges(8);
        prism->labelBaseSide(1, label, 0, MPrism::OnVisibleBaseSide);
        prism->labelBaseSide(2, label, 0, 0);
        prism->labelLateralEdge(label, 0.5, 0, false);
        prism->labelLateralEdge(label, 0.5, 0, true);
    }
    if (auto* pyramid = dynamic_cast<MPyramid*>(&figure)) {
        (void)pyramid->apex();
        (void)pyramid->isBaseSideHidden(1);
        (void)pyramid->hasNarrowEdgeAngle(10);
        (void)pyramid->isApexOverBase();
        (void)pyramid->isApexInBaseBounds();
    }
    if (auto* box = dynamic_cast<MRectangularPrism*>(&figure)) {
        box->addBaseRightAngleBrackets(0.75, 255);
        box->addBaseTicks(1, 2, 1, 255);
    }
    if (auto* roof = dynamic_cast<MRectangularPyramid*>(&figure)) {
        roof->addBaseRightAngleBrackets(0.75, 255);
        roof->addBaseTicks(2, 1, 1, 255);
    }
    if (auto* sphere = dynamic_cast<MSphere*>(&figure)) {
        sphere->addRadius();
        sphere->addDiameter();
    }
    if (auto* cylinder = dynamic_cast<MCylinder*>(&figure)) {
        cylinder->addRadius();
        cylinder->addDiameter();
        cylinder->addHeightLabel(label, true, 0, 40);
        (void)cylinder->ellipsesTooClose();
    }
    if (auto* cone = dynamic_cast<MCone*>(&figure)) {
        cone->addAltitude("", true, 1);
        cone->addRadiusLabel(label);
        (void)MPyramid::isApexInBaseBounds(*cone);
    }
    // The first call has one label left empty and a slot for a further shape, which plain owns and
    // frees at the end of the block. The second has every label and passes null for the slot.
    if (auto* prism = dynamic_cast<MTriangularPrismEx*>(&figure)) {
        std::unique_ptr<MShape> plain;
        (void)prism->buildNet(label, label, none, label, label, 0, &plain);
        (void)prism->buildNet(label, label, label, label, label, 1, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    // Declared outside the try, so it is still null when loading throws.
    std::unique_ptr<MGeometryElement> figure;
    try {
        // Just the two exception types below count as a refusal. Anything else leaves the function
        // and ends the run as a failure.
        figure.reset(ar.readObjectOf<MGeometryElement>());
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    if (!figure)
        return 0;

    (void)figure->boundingRect();
    (void)figure->orderingKey();
    (void)figure->dump(0);
    // Taken before any mark or transform, so the comparison below sees two figures in the same
    // state.
    const std::unique_ptr<MGeometryElement> copy = figure->clone();
    // Only the original is tested for being a shape. The cast of the copy relies on clone()
    // returning the same class.
    if (auto* shape = dynamic_cast<MShape*>(figure.get()))
        (void)shape->isSameFigure(*static_cast<MShape*>(copy.get()));
    useTypedParts(*figure);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The scope ends the painting before the figure is changed and before the image goes away.
        QPainter painter(&image);
        // The negative height turns the y axis upward: x runs from -5000 to 5000, y from 5000 at
        // the top to -5000. One of the 64 pixels spans 156.25 units, and the origin falls in the
        // middle.
        painter.setWindow(-5000, 5000, 10000, -10000);
        figure->paint(&painter, nullptr, false);
    }
    // The transforms build on each other, so each one works on the result of those before it.
    figure->translate(10, -10);
    figure->scale(0.5);
    figure->rotate(MPoint(1, 1), 33);
    // The mirror line through (0, 0) and (3, 1) is slanted, so the reflection mixes x and y
    // instead of just changing a sign.
    figure->reflect(MSimpleLineSegment(0, 0, 3, 1));
    // Repeats the queries and marks on the transformed figure, which still carries the marks of
    // the first pass.
    useTypedParts(*figure);
    (void)figure->boundingRect(INT_MAX, INT_MIN);

    // What was loaded stores again.
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    CArchive store(&sink, CArchive::Storing);
    // Stores the figure as it is now, with its marks and transforms, not as it was loaded. The
    // bytes are not compared with the input.
    store.writeObject(figure.get());
    store.detachDevice();
    return 0;
}
