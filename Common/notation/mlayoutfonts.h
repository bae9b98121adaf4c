#pragma once
// Font and pen variants of the expression painters.  Pixel sizes are layout units (twips at the base
// size); every function returns a new value and leaves its argument alone.
#include <QColor>
#include <QFont>
#include <QPen>

class QPainter;

QFont copyFont(const QFont& font);
// Pixel size * 12 / 20: the variable and target under "lim".
QFont reducedFont(const QFont& font);
// The upright symbol font at half the pixel size: the arrow under "lim".
QFont halfSymbolFont(const QFont& font);
// Width pixel size / 24, flat caps, miter joins: the composition ring.
QPen thinPen(const QFont& font, const QColor& colour);

// The names the limit and composition painters use for the same three.
inline QFont limitScriptFont(const QFont& font)
{
    return reducedFont(font);
}
inline QFont limitArrowFont(const QFont& font)
{
    return halfSymbolFont(font);
}
// In the painter's pen colour.
QPen compositionRingPen(QPainter* painter, const QFont& font);

// |pixel size|: a font set in points reports -1, which must not flip the sign of a length.
int absolutePixelSize(const QFont& font);
