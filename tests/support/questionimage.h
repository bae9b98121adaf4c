#pragma once
// A question painted on white at 100 dpi, its bounds the image's: what the golden pictures of every
// topic compare.
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mquestion.h"

#include <QImage>
#include <QPainter>

namespace testsupport {

inline QImage renderQuestion(MQuestion& q)
{
    const MIntRect r = q.pixelBounds(100, false);
    QImage image(r.right - r.left + 1, r.bottom - r.top + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint origin(-r.left, -r.top);
    deviceToLogicalPoint(&painter, origin);
    q.paintQuestion(&painter, origin, false, true, false);
    return image;
}

} // namespace testsupport
