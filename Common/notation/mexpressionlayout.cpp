/*
 * Measures and paints expression trees with a QPainter, on axes where y grows upwards.
 * drawExpression is the way in for nested nodes: it looks at the node's cached box, adds stretched
 * parentheses and calls drawNode, which picks the routine for the kind; these routines call back
 * through drawChild, measureNode and paintAt. Measuring and painting run through the same code,
 * told apart by measureOnly, and must give the same box. When painting, origin is the left end of
 * the baseline and moves right by the box width, so parts drawn in turn follow each other.
 */
#include "notation/mexpressionlayout.h"

#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mexpressionmarkup.h"
#include "notation/mfancytext.h"
#include "notation/mlayoutfonts.h"
#include "notation/mmathobject.h"
#include "notation/mnotationpreferences.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using K = MExpression;

// Symbol-font codes of the operators.
constexpr int kPlusCode = 11;
constexpr int kMinusCode = 12;
constexpr int kDotCode = 16;
constexpr int kCrossCode = 17;
constexpr int kDivideCode = 18;
constexpr int kArrowCode = 77;

// 0x00BBGGRR red.
constexpr int kInvalidLimitColour = 0x0000FF;

// The pixel size of the largest font whose box is cached; larger ones are laid out every time.
constexpr int kMaxCachedPixelSize = (1 << 19) - 1;

bool isKind(const MExpression* e, int kind)
{
    return e && e->kind() == kind;
}

bool isLeaf(const MExpression* e)
{
    return isKind(e, K::TermLeaf);
}

bool isTrigOrInverse(const MExpression* e)
{
    return e && (e->isTrigKind() || MExpression::inverseTrigKind(e->kind()) != 0);
}

// The imaginary unit or a variable with coefficient 1 standing alone.
bool isPlainBase(const MExpression* e)
{
    return e && e->isPlainVariable(true, false);
}

MBoxSize text(QPainter* painter, const QFont& font, const QString& s, MIntPoint& origin, bool measureOnly)
{
    return drawTextBox(painter, font, s, origin, measureOnly);
}

MBoxSize measureText(QPainter* painter, const QFont& font, const QString& s)
{
    MIntPoint origin(0, 0);
    return drawTextBox(painter, font, s, origin, true);
}

// A gap: widens the box and, when painting, moves the origin.
void advance(MBoxSize& box, MIntPoint& origin, int dx, bool measureOnly)
{
    // The width must grow in both modes, or the box measured beforehand would be narrower than
    // what is painted later.
    box.setWidth(box.width() + dx);
    if (!measureOnly)
        origin.x += dx;
}

// An evaluation bar at one value, f(a) rather than f from a to b.
bool isEvaluationAt(const MExpression& e)
{
    return e.kind() == MExpression::Evaluation && e.attachedObject()
        && e.attachedObject()->isEvaluatedAtOneValue();
}

// Measures through drawExpression, so a repeated call with the same font and flags can be answered
// from the node's cache. Parents measure a child first and then paint it, which would otherwise
// lay out a deep tree many times over. A null child counts as an empty box.
MBoxSize measureNode(const MExpression* e, QPainter* painter, const QFont& font, bool parenthesize = false,
    bool dropSign = false, bool keepNegativeBare = false)
{
    if (!e)
        return MBoxSize();
    MIntPoint origin(0, 0);
    return MExpressionLayout::drawExpression(
        *e, painter, origin, font, parenthesize, dropSign, false, true, keepNegativeBare);
}

MBoxSize drawChild(const MExpression* e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool measureOnly, bool dropSign = false, bool keepNegativeBare = false)
{
    if (!e)
        return MBoxSize();
    return MExpressionLayout::drawExpression(
        *e, painter, origin, font, parenthesize, dropSign, false, measureOnly, keepNegativeBare);
}

// Paints e with its baseline's left end at (x, y); the caller's origin does not move.
void paintAt(const MExpression* e, QPainter* painter, int x, int y, const QFont& font, bool parenthesize,
    bool dropSign = false, bool keepNegativeBare = false)
{
    if (!e)
        return;
    MIntPoint at(x, y);
    MExpressionLayout::drawExpression(
        *e, painter, at, font, parenthesize, dropSign, false, false, keepNegativeBare);
}

void paintTextAt(QPainter* painter, const QFont& font, const QString& s, int x, int y)
{
    MIntPoint at(x, y);
    drawTextBox(painter, font, s, at, false);
}

void paintLine(QPainter* painter, const QPen& pen, int x1, int y1, int x2, int y2)
{
    // The pen is put back afterwards because later strokes take their colour from painter->pen().
    painter->save();
    painter->setPen(pen);
    painter->drawLine(QPoint(x1, y1), QPoint(x2, y2));
    painter->restore();
}

// What the cached box depends on besides the node: font size and face, the flags that drop or keep a
// sign or a unit, the two notation preferences and the symbol switch.  0 means "do not cache".
qint32 layoutKey(const QFont& font, bool dropSign, bool unitFactor, bool keepNegativeBare)
{
    // Bit 0 is set in each key, so a real key is never 0. Bits 1 to 7 hold the flags, 8 and 9 the
    // greatest-integer style, 10 and 11 the two other switches, and the pixel size starts at bit
    // 12. A 20-pixel font of the text family with nothing else set gives 1 + 128 + 20 * 4096 =
    // 82049.
    const int size = absolutePixelSize(font);
    // The largest size, 2^19 - 1, shifted by 12 still fits below the sign bit of the 32-bit key.
    if (size > kMaxCachedPixelSize)
        return 0;
    const QString family = font.family();
    qint32 key = 1;
    key |= dropSign ? 1 << 1 : 0;
    key |= unitFactor ? 1 << 2 : 0;
    key |= keepNegativeBare ? 1 << 3 : 0;
    key |= font.italic() ? 1 << 4 : 0;
    key |= font.bold() ? 1 << 5 : 0;
    key |= isSymbolFont(font) ? 1 << 6 : 0;
    key |= family == QLatin1String(kTextFamily) ? 1 << 7 : 0;
    key |= (greatIntStyle() & 3) << 8;
    key |= combinatoricsStyle() != 0 ? 1 << 10 : 0;
    // A further setting that changes a box needs a bit of its own here, or a node would return a
    // size laid out under the old setting.
    key |= isUnicodeSymbolMode() ? 1 << 11 : 0;
    key |= size << 12;
    return key;
}

// One part of a row in a stacked fraction, with the flags it is laid out with.
struct RowPart
{
    const MExpression* e;
    bool parenthesize;
    bool dropSign;
};
using Row = std::vector<RowPart>;

// The parts side by side; keepNegativeBare is on inside fractions.
MBoxSize drawRow(const Row& row, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    MBoxSize box;
    for (const RowPart& p : row) {
        if (p.e)
            box.extendBeside(MExpressionLayout::drawExpression(
                *p.e, painter, origin, font, p.parenthesize, p.dropSign, false, measureOnly, true));
    }
    return box;
}

MBoxSize measureRow(const Row& row, QPainter* painter, const QFont& font)
{
    MIntPoint origin(0, 0);
    return drawRow(row, painter, origin, font, true);
}

// The stacked fraction of numerator over denominator at the origin; pad is the room on each side of
// the wider part and slack the extra width after the bar.
MBoxSize drawStacked(const Row& num, const Row& den, QPainter* painter, MIntPoint& origin, const QFont& font,
    int pad, int slack, bool measureOnly)
{
    // Both parts are measured first, as each is centred on the wider one. With a numerator 10
    // wide, a denominator 20 wide and pad 2, w is 20; the numerator starts at x0 + 7, the
    // denominator at x0 + 2 and the bar runs from x0 to x0 + 24.
    const MBoxSize nb = measureRow(num, painter, font);
    const MBoxSize db = measureRow(den, painter, font);
    const int lift = spaceDepthBelowAxis(painter, font);
    const int drop = spaceAscentBelowAxis(painter, font);
    const int axis = mathAxisHeight(font);
    const int w = std::max(nb.width(), db.width());
    // The numerator's lower edge is lift above the baseline and the denominator's upper edge is
    // drop below it, so the depth is drop plus the denominator's height. The two positions given
    // to at below follow the same sums and have to change with them.
    const MBoxSize box(w + 2 * pad + slack, nb.height() + db.height() + lift + drop, db.height() + drop);
    if (measureOnly)
        return box;
    const int x0 = origin.x;
    const int y0 = origin.y;
    MIntPoint at(x0 + (w - nb.width()) / 2 + pad, y0 + nb.depth() + lift);
    drawRow(num, painter, at, font, false);
    at = MIntPoint(x0 + (w - db.width()) / 2 + pad, y0 - drop - db.ascent());
    drawRow(den, painter, at, font, false);
    const int barY = y0 + axis * 9 / 20;
    paintLine(painter, mathLinePen(painter, font), x0, barY, x0 + 2 * pad + w, barY);
    origin.x += box.width();
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The dispatcher and the printable entry

MBoxSize MExpressionLayout::drawPrintable(
    const MExpression& e, QPainter* painter, MIntPoint& position, int measureOnly)
{
    return drawExpression(e, painter, position, baseFont(), false, false, false, measureOnly != 0, false);
}

namespace MExpressionLayout {

// dropSign is for callers that write the minus themselves, unitFactor for a leading 1 or -1 whose
// digit is left out, and keepNegativeBare for fractions, where a negative constant gets no
// parentheses of its own. These are passed down unchanged, while parenthesize is dealt with here
// for all kinds but the term leaf.
MBoxSize drawExpression(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare)
{
    // The cache holds only an unparenthesized box: a term leaf draws its own parentheses, and a
    // bare box stored from a parenthesized call would be too wide.
    const qint32 key = parenthesize ? 0 : layoutKey(font, dropSign, unitFactor, keepNegativeBare);
    // Only a measuring call may stop here: a painting call has to reach drawNode even when its box
    // is known. An answer from the cache needs no painter at all.
    if (measureOnly && key != 0 && e.cachedLayoutKey() == key)
        return e.cachedSize();

    // Kept as a named local so that it lasts for the whole layout below. When it reports a scratch
    // painter the call only measures, even if painting was asked for.
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;

    if (parenthesize && e.kind() != K::TermLeaf) {
        // The contents are measured first because the opening parenthesis, painted before them, is
        // stretched to their size. The inner calls pass parenthesize as false, so they can use the
        // cache and do not come back into this branch.
        const MBoxSize inner
            = drawExpression(e, painter, origin, font, false, dropSign, unitFactor, true, keepNegativeBare);
        MBoxSize box = drawStretchedParenthesis(painter, origin, font, inner, true, measureOnly);
        box.extendBeside(drawExpression(
            e, painter, origin, font, false, dropSign, unitFactor, measureOnly, keepNegativeBare));
        box.extendBeside(drawStretchedParenthesis(painter, origin, font, inner, false, measureOnly));
        return box;
    }

    const MBoxSize box = drawNode(
        e, painter, origin, font, parenthesize, dropSign, unitFactor, measureOnly, keepNegativeBare);
    if (key == 0)
        return box;
    // The first box laid out for a key stays while the key is the same and is returned for
    // painting as well, so a parent gets the size it measured with.
    if (e.cachedLayoutKey() != key)
        e.cacheLayout(key, box);
    return e.cachedSize();
}

// baseBox is both input and output: the base must already be drawn, with origin at its right end,
// and on return the box takes in the script as well.
MBoxSize drawAsExponent(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    MBoxSize& baseBox, bool parenthesize, bool measureOnly)
{
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;
    const QFont sf = scriptFont(font);
    const int drop = scriptRaise(painter, font);
    const int gap = spaceWidth(painter, sf) / 3;
    const MBoxSize eb = measureNode(&e, painter, sf, parenthesize);
    if (!measureOnly) {
        paintAt(
            &e, painter, origin.x + gap, origin.y + baseBox.ascent() + eb.depth() - drop, sf, parenthesize);
        origin.x += gap + eb.width();
    }
    // The script's lower edge lies drop below the top of the base. With a base ascent of 20, drop
    // 8 and a script 12 high with depth 2, its baseline is raised by 20 + 2 - 8 = 14, it spans 12
    // to 24, and the ascent becomes 20 + 4 = 24.
    const int ascent = baseBox.ascent() + std::max(0, eb.height() - drop);
    baseBox.setWidth(baseBox.width() + gap + eb.width());
    baseBox.setAscent(ascent);
    return baseBox;
}

MBoxSize drawAbsoluteValue(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    if (e.kind() != K::Absolute && e.kind() != K::Norm)
        return MBoxSize();
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;
    // The measures are given for a font of 240 pixels and scaled to the size in use. At 240 gap is
    // 50, pad 10 and the bar width 12, so the box is 4 * 50 + 2 * 12 = 224 wider than the
    // argument, with a gap on both sides of each bar.
    const int s = absolutePixelSize(font);
    const int gap = scaleRounded(50, s, 240);
    const int pad = scaleRounded(10, s, 240);
    const int w = scaleRounded(12, s, 240);
    const MExpression* arg = e.child(0);
    const MBoxSize ab = measureNode(arg, painter, font);
    MBoxSize box(ab);
    box.grow(4 * gap + 2 * w, 2 * pad, pad);
    if (measureOnly)
        return box;

    QPen pen(painter->pen().color());
    pen.setWidth(w);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const int bottom = origin.y - pad - ab.depth();
    const int top = origin.y + ab.ascent() + pad;
    // Each bar takes w in all, half before its centre line and the rest after, so that an odd width
    // still moves the origin by exactly the box width.
    origin.x += gap + w / 2;
    paintLine(painter, pen, origin.x, bottom, origin.x, top);
    origin.x += w - w / 2 + gap;
    drawChild(arg, painter, origin, font, false, false);
    origin.x += gap + w / 2;
    paintLine(painter, pen, origin.x, bottom, origin.x, top);
    origin.x += w - w / 2 + gap;
    return box;
}

MBoxSize drawAttachedObject(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    const MAttachedObject* object = e.attachedObject();
    if (!object)
        return MBoxSize();
    return object->drawWithFont(painter, origin, font, measureOnly || !painter);
}

// dropSign goes on only to products, quotients and term leaves; unitFactor and keepNegativeBare
// reach term leaves alone. Parentheses for the other kinds are already drawn by drawExpression, so
// parenthesize is not passed to them. A new kind needs a case here, or it is shown as illegal.
MBoxSize drawNode(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare)
{
    switch (e.kind()) {
    case K::Sum:
        return drawSum(e, painter, origin, font, measureOnly);
    case K::Product:
        return drawProduct(e, painter, origin, font, dropSign, measureOnly);
    case K::Quotient:
        return drawQuotient(e, painter, origin, font, dropSign, measureOnly);
    case K::Power:
        return drawPower(e, painter, origin, font, measureOnly);
    case K::TermLeaf:
        return drawTermLeaf(
            e, painter, origin, font, parenthesize, dropSign, unitFactor, measureOnly, keepNegativeBare);
    case K::Absolute:
    case K::Norm:
        return MExpressionLayout::drawAbsoluteValue(e, painter, origin, font, measureOnly);
    case K::Root:
        return drawRoot(e, painter, origin, font, measureOnly);
    case K::Log:
        return drawLog(e, painter, origin, font, measureOnly);
    case K::Sin:
    case K::Cos:
    case K::Tan:
    case K::Sec:
    case K::Csc:
    case K::Cot:
        return drawTrig(e, painter, origin, font, nullptr, 0, measureOnly);
    case K::ArcSin:
    case K::ArcCos:
    case K::ArcTan:
    case K::ArcSec:
    case K::ArcCsc:
    case K::ArcCot: {
        // The plain name with a raised -1.
        const MExpression minusOne(-1);
        return drawTrig(
            e, painter, origin, font, &minusOne, MExpression::inverseTrigKind(e.kind()), measureOnly);
    }
    case K::Limit:
        return drawLimit(e, painter, origin, font, measureOnly);
    case K::Composition:
        return drawComposition(e, painter, origin, font, measureOnly);
    case K::PrimeNotation:
        return drawPrimeDerivative(e, painter, origin, font, measureOnly);
    case K::LeibnizNotation:
        return drawLeibniz(e, painter, origin, font, measureOnly);
    case K::GreatestInteger:
        return drawGreatestInteger(e, painter, origin, font, measureOnly);
    case K::Factorial:
        return drawFactorial(e, painter, origin, font, measureOnly);
    case K::Permutations:
    case K::Combinations:
        return drawCombinatorics(e, painter, origin, font, measureOnly);
    case K::Matrix:
    case K::Summation:
    case K::Evaluation:
    case K::Integral:
    case K::VectorVariable:
    case K::Vector2D:
    case K::Vector3D:
        // A node that lost its object reads as illegal, as in markup.
        if (e.attachedObject())
            return MExpressionLayout::drawAttachedObject(e, painter, origin, font, measureOnly);
        return drawIllegal(painter, origin, font, measureOnly);
    default:
        return drawIllegal(painter, origin, font, measureOnly);
    }
}

MBoxSize drawIllegal(QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    return text(painter, font, QStringLiteral("Illegal Expression"), origin, measureOnly);
}

MBoxSize drawSum(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Sum)
        return MBoxSize();
    const QFont sf = symbolFont(font, false);
    const int g = spaceWidth(painter, sf);
    const int n = e.childCount();
    // Trailing null children are left out of the count, so that no operator is painted after the
    // final term.
    int last = n - 1;
    while (last >= 0 && !e.child(last))
        --last;
    MBoxSize box;
    for (int i = 0; i <= last; ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        // Only the first term can need this: a later negative term gives its sign to the operator
        // before it and is drawn without one.
        const bool paren = e.displayOption3() == K::NegativeConstantsParenthesized && i == 0
            && c->isNegative() && c->isConstantFraction();
        box.extendBeside(drawChild(c, painter, origin, font, paren, measureOnly, c->isNegative() && i > 0));
        if (i == last)
            break;
        box.extendBeside(text(painter, sf, QStringLiteral(" "), origin, measureOnly));
        if (c->kind() == K::Quotient)
            advance(box, origin, g / 2, measureOnly);
        // The operator shows the sign of the next child present, with nulls passed over; the
        // search cannot fail because the child at last is not null. For the terms a and -b the
        // minus is painted here and b follows without its sign, giving a - b.
        const MExpression* next = e.child(i + 1);
        int j = i + 1;
        while (!next && j < last)
            next = e.child(++j);
        const int sign = next && next->isNegative() ? kMinusCode : kPlusCode;
        box.extendBeside(text(painter, sf, symbolGlyph(sign) + QLatin1Char(' '), origin, measureOnly));
    }
    return box;
}

MBoxSize drawProduct(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool dropSign, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Product)
        return MBoxSize();
    const int style = e.displayOption2();
    if (style != K::ProductDot && style != K::ProductCross && style != K::ProductParenthesized)
        return MBoxSize();
    const QFont sf = symbolFont(font, false);
    const int g = spaceWidth(painter, font);
    const QString sign
        = QLatin1Char(' ') + symbolGlyph(style == K::ProductDot ? kDotCode : kCrossCode) + QLatin1Char(' ');
    const int n = e.childCount();
    bool leadUnit = false;
    MBoxSize box;
    for (int i = 0; i < n; ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        bool unitFirst = false;
        bool passDrop = false;
        if (i == 0) {
            // A leading 1 or -1 is drawn without its digit, so -1 times x reads as -x. The tests
            // below take that back where the number has to show: the 1 of scientific notation, and
            // a -1 that stands in parentheses and keeps its sign.
            unitFirst = isLeaf(c) && (c->equalsInteger(1) || c->equalsInteger(-1));
            // The mantissa 1 of scientific notation is written: 1 x 10^3, not a bare 10^3.
            if (style == K::ProductCross && n == 2 && c->equalsInteger(1) && e.child(1)
                && e.child(1)->kind() == K::Power && e.child(1)->child(0)
                && e.child(1)->child(0)->equalsInteger(10))
                unitFirst = false;
            // The caller's dropSign is passed to the first factor only, and only for the kinds
            // that drawNode hands it on to.
            passDrop = dropSign && (isLeaf(c) || c->kind() == K::Quotient || c->kind() == K::Product);
            if (style == K::ProductParenthesized && c->equalsInteger(-1) && !dropSign)
                unitFirst = false;
            if (c->displayOption3() == K::NegativeConstantsParenthesized && c->equalsInteger(-1) && !passDrop)
                unitFirst = false;
            leadUnit = unitFirst;
        }
        bool paren = MExpressionMarkup::factorNeedsParentheses(*c, i == 0, dropSign, style);
        // In (1)(a + b) the leading unit is not painted, so the second factor stands alone and is
        // judged by the rules of a dot product.
        if (style == K::ProductParenthesized && n == 2 && i == 1 && leadUnit)
            paren = MExpressionMarkup::factorNeedsParentheses(*c, false, dropSign, K::ProductDot);
        if (style != K::ProductParenthesized
            && MExpressionMarkup::quotientBeforeJuxtaposed(
                *c, i + 1 < n ? e.child(i + 1) : nullptr, i, unitFirst))
            paren = true;
        // With parenthesized factors a leading unit is skipped altogether; in the other styles it
        // goes through with unitFactor set, so that a -1 can still leave its minus sign.
        if (!(style == K::ProductParenthesized && unitFirst))
            box.extendBeside(MExpressionLayout::drawExpression(
                *c, painter, origin, font, paren, passDrop, unitFirst, measureOnly, false));
        if (style == K::ProductParenthesized)
            continue;
        const MExpression* second = n >= 2 ? e.child(1) : nullptr;
        // After the bare minus of a leading -1, three quarters of a space keep it apart from a
        // fraction bar or from a second minus sign.
        if (i == 0 && unitFirst && second && c->equalsInteger(-1)) {
            const bool fraction = second->kind() == K::Quotient || second->kind() == K::LeibnizNotation;
            if (fraction || (!dropSign && second->isNegative()))
                advance(box, origin, g * 3 / 4, measureOnly);
        }
        const MExpression* next = i + 1 < n ? e.child(i + 1) : nullptr;
        if (!next)
            continue;
        // MExpressionMarkup decides about signs and parentheses here, so the painted form and the
        // markup can follow one set of rules. Where no sign is needed, a log still gets half a
        // space before it, unless the factor before is a log too.
        if (MExpressionMarkup::needsProductSign(*c, *next, i, unitFirst))
            box.extendBeside(text(painter, sf, sign, origin, measureOnly));
        else if (c->kind() != K::Log && next->kind() == K::Log)
            advance(box, origin, g / 2, measureOnly);
    }
    return box;
}

MBoxSize drawQuotient(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool dropSign, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Quotient || !e.child(0) || !e.child(1))
        return MBoxSize();
    const MExpression& num = *e.child(0);
    const MExpression& den = *e.child(1);
    const QFont sf = symbolFont(font, false);
    const int g = spaceWidth(painter, font);
    const bool negativesParenthesized = e.displayOption3() == K::NegativeConstantsParenthesized;
    // A minus in the numerator alone is moved in front of the bar: -1 over 2 is painted as a minus
    // followed by 1 over 2. A numerator that is itself a quotient keeps its sign. If the caller
    // drops the sign, neither place shows it.
    const bool pulledSign = num.isNegative() && !den.isNegative() && num.kind() != K::Quotient
        && e.quotientStyle() == K::QuotientStacked;
    const bool numDrop = dropSign || pulledSign;

    if (e.isStackedQuotient()) {
        const bool parenN
            = !numDrop && negativesParenthesized && num.isSignedConstantFraction() && num.isNegative();
        const bool parenD = negativesParenthesized && den.isSignedConstantFraction() && den.isNegative();
        const int pad = scaleRounded(20, absolutePixelSize(font), 240);
        MBoxSize sign;
        if (pulledSign && !dropSign) {
            sign = text(painter, sf, symbolGlyph(kMinusCode), origin, measureOnly);
            advance(sign, origin, g * 3 / 4, measureOnly);
        }
        const MBoxSize fraction = drawStacked(
            {{&num, parenN, numDrop}}, {{&den, parenD, false}}, painter, origin, font, pad, 0, measureOnly);
        return MBoxSize(sign.width() + fraction.width(), fraction.height(), fraction.depth());
    }

    const bool bothEvaluatedAt = isEvaluationAt(num) && isEvaluationAt(den);
    // The order of the tests matters: a denominator leaf of several factors must be caught before
    // the general leaf test, which would leave it bare, and then a divided by bc could be read as
    // a divided by b, times c. For a + b divided by c, the sum falls through to the last line and
    // is enclosed, while a plain c is not.
    auto partParen = [&](const MExpression& part, bool isNumerator) {
        if (bothEvaluatedAt)
            return false;
        if (part.kind() == K::Quotient && part.quotientStyle() == K::QuotientStacked)
            return false;
        if (part.kind() == K::Integral)
            return false;
        if (!isNumerator && part.kind() == K::TermLeaf && part.term().factorCount() > 1)
            return true;
        // Among these kinds only a negative leaf or constant fraction gets parentheses, when the
        // display option asks for it, and not in a numerator whose sign is already dropped.
        if (part.kind() == K::TermLeaf || part.kind() == K::Power
            || (part.isSignedConstantFraction() && e.quotientStyle() == K::QuotientStackedLeaves))
            return negativesParenthesized && part.isNegative()
                && (part.isSignedConstantFraction() || part.kind() == K::TermLeaf)
                && !(isNumerator && numDrop);
        return true;
    };
    MBoxSize box = drawChild(&num, painter, origin, font, partParen(num, true), measureOnly, numDrop);
    advance(box, origin, g, measureOnly);
    box.extendBeside(text(painter, sf, symbolGlyph(kDivideCode), origin, measureOnly));
    advance(box, origin, g, measureOnly);
    box.extendBeside(drawChild(&den, painter, origin, font, partParen(den, false), measureOnly));
    return box;
}

MBoxSize drawPower(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Power || !e.child(0) || !e.child(1))
        return MBoxSize();
    // The square of sin x has its exponent between the name and the argument, so the whole power
    // goes to drawTrig: child 0 is the function and child 1 the exponent.
    if (MExpressionMarkup::isTrigPower(e))
        return drawTrig(*e.child(0), painter, origin, font, e.child(1), 0, measureOnly);
    const MExpression& base = *e.child(0);
    // The base goes first: it leaves origin at its right end and box with its ascent, both of
    // which drawAsExponent needs to set the script.
    MBoxSize box = drawChild(&base, painter, origin, font, base.needsParentheses(), measureOnly);
    MExpressionLayout::drawAsExponent(*e.child(1), painter, origin, font, box, false, measureOnly);
    return box;
}

MBoxSize drawTermLeaf(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    bool parenthesize, bool dropSign, bool unitFactor, bool measureOnly, bool keepNegativeBare)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::TermLeaf)
        return MBoxSize();
    const MTerm& t = e.term();
    // Three things lead to parentheses: the caller's wish, a negative constant under its display
    // option and an imaginary term under its own. The negative constant stays bare inside a
    // stacked fraction, where keepNegativeBare is set, and when its sign is dropped.
    const bool negativeConstant = !keepNegativeBare && e.displayOption3() == K::NegativeConstantsParenthesized
        && t.isConstant(true, true) && t.coefficientRef().isNegative() && !dropSign;
    const bool imaginary = e.displayOption4() == K::ImaginaryParenthesized && t.isImaginary();
    if (!(parenthesize || negativeConstant || imaginary))
        return t.draw(painter, origin, font, dropSign, unitFactor, measureOnly);
    // t.draw may move the origin it gets, so the measuring pass works on a copy and the opening
    // parenthesis still starts at the caller's position.
    MIntPoint start(origin);
    const MBoxSize inner = t.draw(painter, start, font, dropSign, unitFactor, true);
    MBoxSize box = drawStretchedParenthesis(painter, origin, font, inner, true, measureOnly);
    box.extendBeside(t.draw(painter, origin, font, dropSign, unitFactor, measureOnly));
    box.extendBeside(drawStretchedParenthesis(painter, origin, font, inner, false, measureOnly));
    return box;
}

MBoxSize drawRoot(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Root || !e.child(1))
        return MBoxSize();
    const MExpression* index = e.child(0);
    const MExpression& radicand = *e.child(1);
    const QFont sf = scriptFont(font);
    // A square root shows no index. A missing index and the number 2 both count as one; an index
    // that is not a leaf is also compared with a node for 2.
    const bool hidden = !index || index->equalsInteger(2) || (!isLeaf(index) && *index == MExpression(2));
    const MBoxSize ib = hidden ? MBoxSize() : measureNode(index, painter, sf);
    const MBoxSize rb = measureNode(&radicand, painter, font);
    const int xd = xDepth(painter, font);
    const int mW = mWidth(painter, font);
    const int pad = mW / 10;
    const int k = mW / 6;
    const int h = rb.height() + 2 * pad;
    // tip is where the index ends on the sign and tipY the height it stands on. For mW 40 and a
    // radicand 40 high, pad is 4, h 48, tip 30 and tipY 19: an index 36 wide moves the sign right
    // by 6, and one 35 high adds 35 - 29 = 6 to the height.
    const int tip = mW * 15 / 20;
    const int tipY = h * 8 / 20;
    const int shift = std::max(0, ib.width() - tip);
    const int extra = std::max(0, ib.height() - (h - tipY));
    const MBoxSize box(shift + k + mW + rb.width() + 2 * pad, h + extra, rb.depth());
    if (measureOnly)
        return box;
    if (!hidden) {
        paintAt(index, painter, origin.x + k + std::max(0, tip - ib.width()),
            origin.y - rb.depth() + tipY + xd + ib.depth(), sf, false);
    }
    paintRadicalSign(painter, font, origin.x + shift + k, origin.y - rb.depth(), mW,
        MBoxSize(rb.width() + 2 * pad, h, rb.depth()));
    paintAt(&radicand, painter, origin.x + shift + k + mW + pad, origin.y, font, false);
    origin.x += box.width();
    return box;
}

MBoxSize drawLog(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Log || !e.child(1))
        return MBoxSize();
    const MExpression* base = e.child(0);
    const MExpression& arg = *e.child(1);
    const QFont sf = scriptFont(font);
    const QFont uf = uprightFont(font);
    // A leaf e as base gives ln; a missing base or 10 gives log with no base; all others are
    // written below the name. isLeaf comes first in the test because it also turns away a null
    // base.
    const bool natural = isLeaf(base) && base->term() == MTerm("e");
    const bool showBase = base && !natural && !base->equalsInteger(10);
    const QString name = natural ? QStringLiteral("ln") : QStringLiteral("log");
    const bool paren = arg.kind() == K::Sum || arg.kind() == K::Product;
    const int gx = halfXWidth(painter, sf);
    const int sd = halfHHeight(painter, uf);
    const MBoxSize nameBox = measureText(painter, uf, name);
    const MBoxSize bb = showBase ? measureNode(base, painter, sf) : MBoxSize();
    const MBoxSize ab = measureNode(&arg, painter, font, paren);

    const int ascent = std::max(nameBox.ascent(), ab.ascent());
    int depth = std::max(ab.depth(), nameBox.depth());
    int width = nameBox.width() + 2 * gx + ab.width();
    if (showBase) {
        width += gx + bb.width();
        // The top of the base lies sd minus the name's depth above the baseline. With sd 6, a name
        // depth of 4 and a base 14 high it spans 2 above to 12 below, which is the 4 + (14 - 6)
        // taken here.
        depth = std::max(ab.depth(), nameBox.depth() + std::max(0, bb.height() - sd));
    }
    const MBoxSize box(width, ascent + depth, depth);
    if (measureOnly)
        return box;
    const int x0 = origin.x;
    paintTextAt(painter, uf, name, x0, origin.y);
    int argX = x0 + nameBox.width() + 2 * gx;
    if (showBase) {
        paintAt(base, painter, x0 + nameBox.width() + gx, origin.y + sd - nameBox.depth() - bb.ascent(), sf,
            false);
        argX += gx + bb.width();
    }
    paintAt(&arg, painter, argX, origin.y, font, paren);
    origin.x += box.width();
    return box;
}

// exponent is null for a plain call, -1 for an inverse function and the power's own exponent when
// drawPower calls; it is set after the name and before the argument. kind replaces the kind of e
// when the name is looked up, and 0 means no replacement.
MBoxSize drawTrig(const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font,
    const MExpression* exponent, int kind, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (!e.isTrigKind() && MExpression::inverseTrigKind(e.kind()) == 0)
        return MBoxSize();
    const char* name = trigFunctionName(trigNameIndex(kind != 0 ? kind : e.kind()));
    if (!name || !*name)
        return drawIllegal(painter, origin, font, measureOnly);
    MBoxSize box = text(painter, font, QString::fromLatin1(name), origin, measureOnly);
    if (exponent)
        MExpressionLayout::drawAsExponent(*exponent, painter, origin, font, box, false, measureOnly);
    advance(box, origin, spaceWidth(painter, font), measureOnly);
    const MExpression* arg = e.child(0);
    // Without parentheses a sum, a product or a nested function would not show how far the
    // argument reaches, as in sin (a + b).
    const bool paren = arg && (arg->kind() == K::Sum || arg->kind() == K::Product || isTrigOrInverse(arg));
    box.extendBeside(drawChild(arg, painter, origin, font, paren, measureOnly));
    return box;
}

MBoxSize drawLimit(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Limit)
        return MBoxSize();
    // A limit needs its variable, target and function. If one is missing a red notice takes its
    // place, measured on a copy so that origin stays.
    if (e.childCount() < 3 || !e.child(0) || !e.child(1) || !e.child(2)) {
        MFancyText notice("Invalid Limit", font);
        notice.setColour(kInvalidLimitColour);
        if (measureOnly) {
            MIntPoint at = origin;
            return notice.draw(painter, at, 1);
        }
        return notice.draw(painter, origin, 0);
    }
    const MExpression& variable = *e.child(0);
    const MExpression& target = *e.child(1);
    const MExpression& f = *e.child(2);
    const QFont scriptF = limitScriptFont(font);
    const QFont arrowF = limitArrowFont(font);
    const QFont signF = scaledFont(symbolFont(scriptF, false), 9, 12);
    const int sideCode = e.isLimitFromLeft() ? kMinusCode : e.isLimitFromRight() ? kPlusCode : 0;
    const QString lim = QStringLiteral("lim");
    const QString arrow = symbolGlyph(kArrowCode);
    const QString side = sideCode ? symbolGlyph(sideCode) : QString();

    const MBoxSize limBox = measureText(painter, font, lim);
    const MBoxSize vb = measureNode(&variable, painter, scriptF);
    const MBoxSize tb = measureNode(&target, painter, scriptF);
    const MBoxSize arrowBox = measureText(painter, arrowF, arrow);
    const int signW = sideCode ? measureText(painter, signF, side).width() : 0;
    const bool paren
        = f.kind() == K::Sum || (f.kind() == K::Quotient && f.quotientStyle() == K::QuotientInline);
    const MBoxSize fb = measureNode(&f, painter, font, paren);
    const int w = spaceWidth(painter, font);
    // The line under the word holds variable, arrow, target and side sign, with three
    // quarter-spaces: two around the arrow and one before the sign.
    const int lineW = signW + arrowBox.width() + tb.width() + vb.width() + 3 * (w / 4);
    const int head = std::max(limBox.width(), lineW);

    // The lower line is drawn up by w towards the word; lineY below adds the same w, so both must
    // change together.
    const int depth = std::max(fb.depth(), limBox.depth() + std::max(vb.height(), tb.height()) - w);
    const MBoxSize box(signW + fb.width() + head + w, depth + std::max(fb.ascent(), limBox.ascent()), depth);
    if (measureOnly)
        return box;

    const int x0 = origin.x;
    const int limX = lineW > limBox.width() ? x0 + (lineW - limBox.width()) / 2 : x0;
    const int lineX = lineW > limBox.width() ? x0 : x0 + (limBox.width() - lineW) / 2;
    const int lineY = origin.y - limBox.depth() - std::max(vb.ascent(), tb.ascent()) + w;
    paintTextAt(painter, font, lim, limX, origin.y);
    paintAt(&variable, painter, lineX, lineY, scriptF, false);
    const int arrowX = lineX + vb.width() + w / 4;
    paintTextAt(painter, arrowF, arrow, arrowX, lineY + w / 8);
    paintAt(&target, painter, arrowX + arrowBox.width() + w / 4, lineY, scriptF, false);
    // At the end of the lowered line wherever the line starts, so that a line narrower than "lim"
    // still keeps the sign after the target.
    if (sideCode)
        paintTextAt(painter, signF, side, lineX + lineW - signW, lineY + tb.ascent() - w * 17 / 10);
    paintAt(&f, painter, x0 + head + w + signW, origin.y, font, paren);
    origin.x += box.width();
    return box;
}

MBoxSize drawComposition(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Composition)
        return MBoxSize();
    const int b = spaceWidth(painter, symbolFont(font, false));
    int last = e.childCount() - 1;
    while (last >= 0 && !e.child(last))
        --last;
    MBoxSize box;
    for (int i = 0; i <= last; ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        // A part is left bare when it is a leaf, or a power or derivative of a plain variable;
        // others get parentheses so that the ring does not seem to join only their nearest piece.
        const bool bare = isLeaf(c)
            || (isKind(c, K::Power) && isLeaf(c->child(0)) && isPlainBase(c->child(0)))
            || (isKind(c, K::PrimeNotation) && isLeaf(c->child(1)) && isPlainBase(c->child(1)));
        box.extendBeside(drawChild(c, painter, origin, font, !bare, measureOnly));
        if (i == last)
            break;
        box.extendBeside(text(painter, font, QStringLiteral(" "), origin, measureOnly));
        if (!measureOnly) {
            painter->save();
            painter->setPen(compositionRingPen(painter, font));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(QRect(origin.x, origin.y + b * 7 / 10, b, b));
            painter->restore();
        }
        // Done outside the painting block, since the ring's width counts when measuring too.
        advance(box, origin, b, measureOnly);
        box.extendBeside(text(painter, font, QStringLiteral(" "), origin, measureOnly));
    }
    return box;
}

MBoxSize drawPrimeDerivative(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::PrimeNotation || !e.child(1))
        return MBoxSize();
    const MExpression* order = e.child(0);
    const MExpression& f = *e.child(1);
    MBoxSize box = drawChild(&f, painter, origin, font, !isPlainBase(&f), measureOnly);
    // A missing order means one prime, and orders 1 to 3 give as many primes. A higher, zero,
    // negative or symbolic order is written as an exponent in parentheses, so order 4 of f gives f
    // with a raised (4).
    int n = 1;
    if (order && !(order->toInteger(n) && n >= 1 && n <= 3)) {
        MExpressionLayout::drawAsExponent(*order, painter, origin, font, box, true, measureOnly);
        return box;
    }
    const QFont pf = italicFont(font);
    const QString primes(n, QLatin1Char('\''));
    const MBoxSize pb = measureText(painter, pf, primes);
    const int gs = spaceWidth(painter, scriptFont(font));
    // With a base ascent of 30, a prime ascent of 20 and a script raise of 5, the primes stand 30
    // - 8 - 5 = 17 above the baseline and reach 37, which becomes the new ascent.
    const int raise = box.ascent() - (8 * pb.ascent()) / 20 - scriptRaise(painter, font);
    if (!measureOnly) {
        paintTextAt(painter, pf, primes, origin.x, origin.y + raise);
        origin.x += pb.width() + gs / 2;
    }
    const int ascent = std::max(box.ascent(), raise + pb.ascent());
    box.setWidth(box.width() + pb.width() + gs / 2);
    box.setAscent(ascent);
    return box;
}

MBoxSize drawLeibniz(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::LeibnizNotation || e.childCount() < 3 || !e.child(0) || !e.child(1) || !e.child(2))
        return MBoxSize();
    const MExpression& order = *e.child(0);
    const MExpression& y = *e.child(1);
    const MExpression& x = *e.child(2);
    const bool simple = isPlainBase(&y);
    int n = 0;
    const bool integerOrder = order.toInteger(n) && n > 0;
    const bool firstOrder = integerOrder && n == 1;

    // The letters d stand side by side with what they act on: a product node would put a sign between.
    const MExpression d(MTerm('d', 1));
    // The rows hold bare pointers, so these owners and d must last until drawStacked has returned.
    std::unique_ptr<MExpression> numerator;
    std::unique_ptr<MExpression> denominator;
    std::unique_ptr<MExpression> raised;
    Row num;
    Row den;
    const std::vector<MVariableEntry> yVars = y.term().variableEntries(true);
    // For a whole-number order and a single variable, d and y become one term: order 2 gives d^2
    // y. Otherwise d, raised if the order is not 1, and a simple y are two parts of the row.
    if (integerOrder && simple && isLeaf(&y) && yVars.size() == 1) {
        MTerm term('d', n);
        term.variablesRef().append(yVars.front());
        numerator = std::make_unique<MExpression>(term);
        num.push_back({numerator.get(), false, false});
    } else {
        if (!firstOrder)
            numerator = std::make_unique<MExpression>(d ^ order);
        num.push_back({firstOrder ? &d : numerator.get(), false, false});
        if (simple)
            num.push_back({&y, false, false});
    }
    const std::vector<MVariableEntry> xVars = x.term().variableEntries(true);
    if (integerOrder && isLeaf(&x) && x.isPlainVariable(false, false) && xVars.size() == 1) {
        MVariableEntry v(xVars.front());
        // The order multiplies the exponent x already has: with exponent 1 and order 2 the
        // denominator is d x^2.
        v.setExponent(v.exponent() * n);
        MTerm term('d', 1);
        term.variablesRef().append(v);
        denominator = std::make_unique<MExpression>(term);
        den.push_back({denominator.get(), false, false});
    } else {
        den.push_back({&d, false, false});
        if (!firstOrder)
            raised = std::make_unique<MExpression>(x ^ order);
        den.push_back({firstOrder ? &x : raised.get(), false, false});
    }

    MBoxSize box = drawStacked(num, den, painter, origin, font, 20, 8, measureOnly);
    // A y that is not a plain variable is no part of the numerator; it follows the fraction, in
    // parentheses unless it is a log or trig function.
    if (!simple) {
        advance(box, origin, spaceWidth(painter, font), measureOnly);
        const bool paren = !(y.kind() == K::Log || y.isTrigKind());
        box.extendBeside(drawChild(&y, painter, origin, font, paren, measureOnly));
    }
    return box;
}

MBoxSize drawGreatestInteger(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::GreatestInteger)
        return MBoxSize();
    const MExpression* arg = e.child(0);
    const int t = spaceWidth(painter, font) * 2 / 3;
    // The box is made taller by t at the top and at the bottom, so the brackets reach past the
    // argument; its width stays that of the argument, on which the sum in the default style
    // relies.
    MBoxSize inner = measureNode(arg, painter, font);
    inner.grow(0, 2 * t, t);
    const QString open = QStringLiteral("[");
    const QString close = QStringLiteral("]");

    switch (greatIntStyle()) {
    case 1: {
        MBoxSize box = drawStretchedText(painter, font, open, origin, inner, true, measureOnly, 15, 0.0);
        box.extendBeside(drawChild(arg, painter, origin, font, false, measureOnly));
        box.extendBeside(drawStretchedText(painter, font, close, origin, inner, true, measureOnly, 15, 0.0));
        return box;
    }
    case 2: {
        // Each bracket twice, the second copy overlapping the first by three fifths of its width.
        auto doubled = [&](const QString& glyph) {
            MBoxSize b = drawStretchedText(painter, font, glyph, origin, inner, true, measureOnly, 0, 0.0);
            // A glyph 10 wide overlaps by 6: the second copy starts 4 to the right and the pair is
            // 14 wide. Box and origin are both drawn back, so they stay in step.
            const int overlap = b.width() * 3 / 5;
            if (!measureOnly)
                origin.x -= overlap;
            b.setWidth(b.width() - overlap);
            b.extendBeside(drawStretchedText(painter, font, glyph, origin, inner, true, measureOnly, 0, 0.0));
            return b;
        };
        MBoxSize box = doubled(open);
        box.extendBeside(drawChild(arg, painter, origin, font, false, measureOnly));
        box.extendBeside(doubled(close));
        return box;
    }
    // Other styles paint a bar on both sides with a foot at its lower end pointing to the
    // argument. At 240 pixels c is 12, dd and ee are 20 and foot is 50, so each side takes 50 + 12
    // + 20 + 20 = 102.
    default: {
        const int s = absolutePixelSize(font);
        const int c = scaleRounded(12, s, 240);
        const int dd = scaleRounded(20, s, 240);
        const int ee = dd;
        const int f = scaleRounded(10, s, 240);
        const int foot = scaleRounded(50, s, 240);
        MBoxSize box(inner);
        box.grow(2 * (foot + c + ee + dd), 2 * f, f);
        if (measureOnly)
            return box;
        QPen pen(painter->pen().color());
        pen.setWidth(c);
        // The bar and its foot are separate lines; the square caps run half a stroke past each end
        // and so fill the corner where they meet.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const int top = origin.y + inner.ascent() + f;
        const int bottom = origin.y - inner.depth() - f;
        // The stroke's half widths add up to c even when c is odd, so the origin ends at the box width.
        origin.x += dd + c / 2;
        paintLine(painter, pen, origin.x, top, origin.x, bottom);
        paintLine(painter, pen, origin.x, bottom, origin.x + foot, bottom);
        origin.x += c - c / 2 + foot + ee;
        drawChild(arg, painter, origin, font, false, false);
        // Mirrors the left side: the foot now runs back to the left, so its length has to be
        // passed before the bar is painted.
        origin.x += ee + foot + c / 2;
        paintLine(painter, pen, origin.x, top, origin.x, bottom);
        paintLine(painter, pen, origin.x, bottom, origin.x - foot, bottom);
        origin.x += c - c / 2 + dd;
        return box;
    }
    }
}

MBoxSize drawFactorial(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Factorial)
        return MBoxSize();
    const MExpression* arg = e.child(0);
    // Parentheses show that the sign applies to the whole argument, as in (n + 1)!; a null
    // argument leaves just the sign.
    MBoxSize box = drawChild(arg, painter, origin, font, arg && arg->needsParentheses(), measureOnly);
    box.extendBeside(text(painter, scaledFont(font, 11, 10), QStringLiteral("!"), origin, measureOnly));
    return box;
}

MBoxSize drawCombinatorics(
    const MExpression& e, QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly)
{
    measureOnly = measureOnly || !painter;
    if (e.kind() != K::Permutations && e.kind() != K::Combinations)
        return MBoxSize();
    const bool permutations = e.kind() == K::Permutations;
    const QString letter = permutations ? QStringLiteral("P") : QStringLiteral("C");
    const QFont lf = italicFont(font);
    const MExpression* n = e.child(0);
    const MExpression* r = e.child(1);

    // A style other than 0 writes P(n, r) on the line. Both parentheses are stretched to n and r
    // taken together, so the taller of the two sets their height.
    if (combinatoricsStyle() != 0) {
        MBoxSize box = text(painter, lf, letter, origin, measureOnly);
        const MBoxSize target = measureNode(n, painter, font).beside(measureNode(r, painter, font));
        box.extendBeside(drawStretchedParenthesis(painter, origin, font, target, true, measureOnly));
        box.extendBeside(drawChild(n, painter, origin, font, false, measureOnly));
        box.extendBeside(text(painter, font, QStringLiteral(", "), origin, measureOnly));
        box.extendBeside(drawChild(r, painter, origin, font, false, measureOnly));
        box.extendBeside(drawStretchedParenthesis(painter, origin, font, target, false, measureOnly));
        return box;
    }

    const QFont sf = scriptFont(font);
    // The small numbers are hung from a line b above the baseline. For a letter depth of 8, b is
    // 12 and gap 2; scripts 20 high then reach 20 - 12 = 8 below the baseline, which is the depth.
    // C gets a gap on its right as well, P none.
    const int ld = measureText(painter, font, letter).depth();
    const int b = ld * 3 / 2;
    const int gap = ld / 4;
    const int after = permutations ? 0 : ld / 4;
    const MBoxSize nb = measureNode(n, painter, sf);
    const MBoxSize rb = measureNode(r, painter, sf);
    const MBoxSize lb = measureText(painter, lf, letter);
    const int depth = std::max(nb.height(), rb.height()) - b;
    const MBoxSize box(nb.width() + gap + lb.width() + after + rb.width(), lb.ascent() + depth, depth);
    if (measureOnly)
        return box;
    const int x0 = origin.x;
    paintAt(n, painter, x0, origin.y + b - nb.ascent(), sf, false);
    paintTextAt(painter, lf, letter, x0 + nb.width() + gap, origin.y);
    paintAt(r, painter, x0 + nb.width() + gap + lb.width() + after, origin.y + b - rb.ascent(), sf, false);
    origin.x += box.width();
    return box;
}

// ---------------------------------------------------------------------------------------------
// Values drawn through the layout

namespace {
// Numbers lie below the layout; their fractions are drawn by it.
const bool kFractionDrawerInstalled = (MNumber::installFractionDrawer(&drawFractionNumber), true);
} // namespace

// MNumber gets this function as its fraction drawer during static initialization. A quotient node
// is built for the one call, so the box cached in it is gone afterwards, and omitSign and omitUnit
// become dropSign and unitFactor.
MBoxSize drawFractionNumber(QPainter* painter, MIntPoint& origin, const QFont& font, int numerator,
    int denominator, bool omitSign, bool omitUnit, bool measureOnly)
{
    const MExpression quotient = MExpression(numerator) / MExpression(denominator);
    return MExpressionLayout::drawExpression(
        quotient, painter, origin, font, false, omitSign, omitUnit, measureOnly, false);
}

MBoxSize drawMathObject(const MMathObject& object, QPainter* painter, MIntPoint& origin, bool measureOnly)
{
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;
    QFont font = baseFont();
    // A size of 0 means the object has none of its own and takes that of baseFont().
    if (object.size() != 0)
        font.setPixelSize(object.size());
    // Only an expression goes through the layout and its cache; other kinds are painted as one run
    // of UTF-8 text.
    if (object.kind() == MMathObject::Expression)
        return MExpressionLayout::drawExpression(
            object.expression(), painter, origin, font, false, false, false, measureOnly, false);
    return drawTextBox(painter, font, QString::fromUtf8(object.textValue().constData()), origin, measureOnly);
}

} // namespace MExpressionLayout
