#pragma once
// Integer conversions between a painter's window (logical units) and viewport (device pixels), and the
// scan for the blank margins around the ink of an image.  Rounding is half away from zero.
#include "foundation/painting/mintrect.h"

#include <QRgb>

class QImage;
class QPainter;

void logicalToDevicePoint(QPainter* painter, MIntPoint& point);
void logicalToDeviceRect(QPainter* painter, MIntRect& rect);
// The size of the rectangle (0, 0, w, h), in device units, as non-negative numbers.
void logicalToDeviceSize(QPainter* painter, MIntPoint& size);
void deviceToLogicalPoint(QPainter* painter, MIntPoint& point);
void deviceToLogicalRect(QPainter* painter, MIntRect& rect);
void deviceToLogicalSize(QPainter* painter, MIntPoint& size);
// The x of the device point (v, v) in window coordinates.
int deviceToLogicalX(QPainter* painter, int v);

// Blank rows above and below the ink and blank columns left and right of it (within the inked rows),
// for a 32-bit image; a blank image gives height, height, width, width.  Other formats are converted
// first.
void findImageMargins(const QImage& image, int& top, int& bottom, int& left, int& right, QRgb background);
