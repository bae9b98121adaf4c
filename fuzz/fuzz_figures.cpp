// Loads a figure from arbitrary bytes, then uses it the way a page does: bounds, keys, the debug dump,
// every transform and painting into a small image.  A loaded figure is outside input; nothing of it may
// be trusted beyond what its loaders checked.
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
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
    std::unique_ptr<MGeometryElement> figure;
    try {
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
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setWindow(-5000, 5000, 10000, -10000);
        const MIntPoint origin(3, -7);
        figure->paint(&painter, &origin, false);
        if (auto* shape = dynamic_cast<MShape*>(figure.get())) {
            MIntPoint at(0, 0);
            shape->drawInline(&painter, &at, false);
            (void)shape->leafCount();
        }
    }
    figure->translate(10, -10);
    figure->scale(0.5);
    figure->rotate(MPoint(1, 1), 33);
    figure->reflect(MSimpleLineSegment(0, 0, 3, 1));
    figure->rotate3D(100, 20, -30);
    figure->mapToBasis(MVector(1, 0.2), MVector(0, 1));
    figure->alignCorner(4);
    (void)figure->boundingRect(INT_MAX, INT_MIN);
    return 0;
}
