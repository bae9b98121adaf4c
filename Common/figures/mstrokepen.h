#pragma once
// The pen a leaf strokes with, guarded against dash patterns that would take practically forever: a
// dashed pen along a path hundreds of thousands of dash lengths long (a damaged document's far-away
// point, a hairline dash across a huge window) is drawn solid instead.
#include "values/mpoint.h"

#include <QPen>
#include <QRectF>

#include <cstddef>

class MElementStyle;
class QPainter;

// Dash lengths along the extent beyond which a dashed pen strokes solid.
inline constexpr double kMaxDashesPerStroke = 100000.0;

// The style's pen for painting a path that lies in the logical extent.
QPen strokePen(QPainter* painter, const MElementStyle& style, const QRectF& extent);
// The rectangle spanned by the points, each offset by (dx, dy).
QRectF pointExtent(const MPoint* points, size_t count, double dx, double dy);
