/*
 * Derives fonts by integer ratios through scaledFont, and pens from the absolute pixel size, so
 * both follow the size of the text.
 */
#include "notation/mlayoutfonts.h"

#include "foundation/painting/mfonts.h"

#include <QPainter>

#include <cstdlib>

QFont copyFont(const QFont& font)
{
    return QFont(font);
}

QFont reducedFont(const QFont& font)
{
    return scaledFont(font, 12, 20);
}

QFont halfSymbolFont(const QFont& font)
{
    return scaledFont(symbolFont(font, false), 1, 2);
}

QPen thinPen(const QFont& font, const QColor& colour)
{
    QPen pen(colour);
    // Integer division: 240 gives 10, while a size below 24 gives 0, which Qt draws one device
    // pixel wide.
    pen.setWidth(absolutePixelSize(font) / 24);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPen compositionRingPen(QPainter* painter, const QFont& font)
{
    return thinPen(font, painter ? painter->pen().color() : QColor(Qt::black));
}

int absolutePixelSize(const QFont& font)
{
    return std::abs(fontPixelSize(font));
}
