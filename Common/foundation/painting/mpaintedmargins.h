#pragma once
// The blank margins around what a paint routine inks on a white-filled image of a given size, found
// without holding that image: it is painted again for each band of rows, into one reused image.
#include <QRgb>

#include <functional>

class QPainter;

// Called for each band looked at, with a painter on the band's image clipped to it.  The routine
// sets up its window and viewport, then calls shift(painter): from there on it paints in the whole
// image's device pixels.
using MBandPaint = std::function<void(QPainter* painter, const std::function<void(QPainter*)>& shift)>;

// The same top, bottom, left and right as findImageMargins on the whole width x height image filled
// with background and painted once.  bandRows is the height of the reused image (at least 1); no rows or
// no columns give 0 for all four.
void findPaintedMargins(int width, int height, int bandRows, const MBandPaint& paint, QRgb background,
    int& top, int& bottom, int& left, int& right);
