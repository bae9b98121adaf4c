#pragma once
// Two-dimensional layout of expression trees: the per-kind painters behind MExpression::draw.  Every
// painter measures (paints nothing, leaves the origin) or paints with the baseline at origin.y from
// origin.x and moves origin.x by the box width; both modes give one box.  A painter called on a node of
// another kind returns the empty box.  Units are layout units, y up.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"

class MExpression;
class MMathObject;
class QFont;
class QPainter;

namespace MExpressionLayout {

// An expression in the layout. Lengths in layout units, y up; the origin is the left end of the
// baseline. Measuring paints nothing and leaves the origin; painting moves origin.x past the node.
// The box is cached per node, keyed on the font and the sign and unit flags.
MBoxSize drawExpression(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare);
// e as an exponent of an item of box baseBox that ends at origin; baseBox grows in place.
MBoxSize drawAsExponent(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    MBoxSize& baseBox, bool parenthesize, bool measureOnly);
// The argument between two vertical bars (absolute value and norm); empty box for other kinds.
MBoxSize drawAbsoluteValue(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
// The attached object paints (or measures) itself; the empty box, nothing painted, unless the node
// is of an attached kind and holds its live object.
MBoxSize drawAttachedObject(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);

// The node's own layout, without the cache and without the outer parentheses of MExpression::draw.
MBoxSize drawNode(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare);

MBoxSize drawSum(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawProduct(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool dropSign, bool measureOnly);
MBoxSize drawQuotient(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool dropSign, bool measureOnly);
MBoxSize drawPower(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawTermLeaf(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare);
MBoxSize drawRoot(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawLog(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
// kind 0 draws the node's own kind; exponent (may be null) is raised after the name.
MBoxSize drawTrig(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    const MExpression* exponent, int kind, bool measureOnly);
MBoxSize drawLimit(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawComposition(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawPrimeDerivative(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawLeibniz(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawGreatestInteger(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
MBoxSize drawFactorial(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
// Permutations ("P") and combinations ("C").
MBoxSize drawCombinatorics(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);
// "Illegal Expression" in the font.
MBoxSize drawIllegal(QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly);

// A fraction number as the stacked quotient of two integer leaves (the proper part of a mixed number
// passes both flags off).
MBoxSize drawFractionNumber(QPainter* painter, MIntPoint& origin, const QFont& font, int numerator,
    int denominator, bool omitSign, bool omitUnit, bool measureOnly);
// A maths container (a variable's subscript) at its own pixel size: its expression in the layout, its
// text as one run.  A null painter measures.
// The printable slot of an expression: the layout in baseFont() with every flag off.
MBoxSize drawPrintable(const MExpression& e, QPainter* painter, MIntPoint& position, int measureOnly);
MBoxSize drawMathObject(const MMathObject& object, QPainter* painter, MIntPoint& origin, bool measureOnly);

} // namespace MExpressionLayout
