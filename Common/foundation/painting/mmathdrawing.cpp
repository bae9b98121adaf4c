/*
 * Draws stretched text, parentheses, angle brackets and radical signs around mathematical content,
 * on a page whose y axis points up. The text and bracket routines work out a box first, return it
 * untouched when only measuring or without a painter, and otherwise paint and move position.x past
 * it. The radical sign is built as a closed outline from the font's rule width and then filled.
 * Colour comes from the painter's current pen, so it must be set beforehand.
 */
#include "foundation/painting/mmathdrawing.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

QPointF unitAt(double degrees)
{
    return QPointF(std::cos(radians(degrees)), std::sin(radians(degrees)));
}

double length(const QPointF& v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

// Angle at the vertex between the rays to a and b, in [0, 180].
double angleAt(const QPointF& a, const QPointF& vertex, const QPointF& b)
{
    const double start = std::atan2(a.y() - vertex.y(), a.x() - vertex.x()) * 180.0 / kPi;
    double end = std::atan2(b.y() - vertex.y(), b.x() - vertex.x()) * 180.0 / kPi;
    // The added turn keeps the difference non-negative, and the fold below picks the smaller
    // angle: for 170 and -170 degrees, end becomes 190 and the result is 20.
    if (end < start)
        end += 360.0;
    const double d = end - start;
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace

// Reads the colour from the painter's current pen, so the painter must not be null. Flat caps end
// a line exactly at its endpoints.
QPen mathLinePen(QPainter* painter, const QFont& font)
{
    QPen pen(painter->pen().color());
    pen.setWidth(mathRuleWidth(font));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The angle turns only the drawing, about its top left corner; the returned box and the advance
// ignore it.
MBoxSize drawStretchedText(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position,
    const MBoxSize& target, bool inkFit, bool measureOnly, int widthFactor, double angle)
{
    MIntPoint origin(0, 0);
    const MBoxSize natural = drawTextBox(painter, font, text, origin, true);
    const qint64 w0 = natural.width();
    const qint64 h0 = natural.height();
    const qint64 targetHeight = target.height();
    const bool symbol = isSymbolFont(font);
    // Adds widthFactor percent of the proportionally stretched width, then keeps k percent of the
    // sum. Text 80 wide and 274 high, stretched to 1096 with factor 15, gives 4800, so 48 + 80 =
    // 128, and 82 percent of that rounds to 105.
    const qint64 extra = h0 > 0 ? targetHeight * w0 * widthFactor / h0 : 0;
    const int k = symbol ? 46 : 82;
    const int width = roundToInt(double(extra / 100 + w0) * k / 100.0);
    const MBoxSize box(width, target.height(), target.depth());
    if (measureOnly || !painter)
        return box;

    double top = position.y + target.ascent();
    double drawnHeight = targetHeight;
    if (inkFit) {
        const int size = fontPixelSize(font);
        int fw;
        int fs;
        if (symbol) {
            fw = roundToInt(size * 300.0 / 240.0);
            fs = size / 4;
        } else {
            fw = roundToInt(size * 285.0 / 240.0);
            fs = roundToInt(size * 45.0 / 225.0);
        }
        // Equal values, as at size 0, would divide by zero. At size 240 outside Symbol, fw is 285
        // and fs 48, so a target of 1096 is drawn 1317 high with its top raised by 205.
        if (fw != fs) {
            // The font box is taller than the ink: enlarge so that the ink spans the target.
            const qint64 a = targetHeight * fw / (fw - fs);
            top += roundToInt(double(a) - 1.015 * double(targetHeight));
            drawnHeight = double(a);
        }
    }
    // A zero size would divide by zero or flatten the transform; nothing is drawn then, but
    // position.x still advances.
    if (w0 > 0 && h0 > 0 && width != 0 && drawnHeight != 0) {
        painter->save();
        painter->setFont(font);
        painter->translate(position.x, top);
        painter->rotate(angle);
        // Negative y scale: the text's own y-down box becomes upright on the y-up page.
        painter->scale(double(width) / double(w0), -drawnHeight / double(h0));
        // This bypasses drawTextBox, so Symbol codes must be translated here.
        painter->drawText(QRectF(0, 0, double(w0), double(h0)),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, textForFont(font, text));
        painter->restore();
    }
    position.x += width;
    return box;
}

MBoxSize drawStretchedParenthesis(QPainter* painter, MIntPoint& position, const QFont& font,
    const MBoxSize& target, bool left, bool measureOnly)
{
    return drawStretchedText(painter, font, left ? QStringLiteral("(") : QStringLiteral(")"), position,
        target, true, measureOnly, 15, 0.0);
}

MBoxSize drawAngleBracket(const MBoxSize& content, bool left, QPainter* painter, MIntPoint& position,
    const QFont& font, bool measureOnly)
{
    const int b = spaceWidth(painter, font);
    // With b = 60 the height loses 40 and the depth 10, so the ascent loses 30.
    const MBoxSize box(b, content.height() - b / 2 - b / 6, content.depth() - b / 6);
    if (measureOnly || !painter)
        return box;
    const int lw = b / 5;
    const int bottom = position.y - box.depth();
    const int middle = bottom + box.height() / 2;
    const int top = position.y + box.ascent();
    const int x = position.x;
    QPointF points[3];
    if (left) {
        points[0] = QPointF(x + b, bottom);
        // The stroke is centred on its points, so the tip moves in by half the line width.
        points[1] = QPointF(x + lw / 2, middle);
        points[2] = QPointF(x + b, top);
    } else {
        points[0] = QPointF(x, bottom);
        points[1] = QPointF(x + b - lw / 2, middle);
        points[2] = QPointF(x, top);
    }
    const QPen previous = painter->pen();
    painter->setPen(QPen(previous.color(), lw, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->drawPolyline(points, 3);
    painter->setPen(previous);
    position.x += b;
    return box;
}

void radicalSignPoints(
    int height, int width, MIntPoint& p1, MIntPoint& p2, MIntPoint& p3, MIntPoint& p4, MIntPoint& p5)
{
    // Multiplying before dividing keeps the fraction: width 80 puts p3 at x = 50, where 5 / 8
    // alone would be 0.
    p1.set(0, height * 3 / 10);
    p2.set(width * 2 / 10, height * 4 / 10);
    p3.set(width * 5 / 8, 0);
    p4.set(width, height);
    p5.set(width * 15 / 20, height * 8 / 20);
}

QVector<QPointF> radicalSignOutline(const QFont& font, int x0, int y0, int signWidth, const MBoxSize& area)
{
    const double t = mathRuleWidth(font);
    const double T = 1.5 * t;
    const double d = xDepth(nullptr, font);
    const double b = signWidth;
    const double W = area.width();
    const double H = area.height();

    const QPointF p0(0.22 * b, 0.4 * H + d);
    const QPointF p4(0.62 * b, 0.75 * d);
    const QPointF p6(b + W, H - t);
    const QPointF p7(b + W, H);
    const double phi = angleAt(QPointF(b + t / 2, H), p4, QPointF(p4.x() + 1000, p4.y()));
    // A stroke t thick at slope phi is t / sin(phi) wide horizontally.
    const QPointF p8(b + t / 2 - t / std::sin(radians(phi)), H);
    const QPointF p5(b + t / 2 - t / std::tan(radians(phi)), H - t);
    const double thickLength = length(p0 - p4);
    // Tilts the thick stroke so that p0 and p4 lie on opposite edges, T apart; a distance of T or
    // less has no such angle, hence 90.
    const double psi = thickLength > T ? std::asin(T / thickLength) * 180.0 / kPi : 90.0;
    const double theta = angleAt(p0, p4, QPointF(p4.x() - 1000, p4.y()));
    const double lower = theta - psi;
    // The tick leaves p0 at right angles to the thick stroke.
    const QPointF p1(-t / 2, p0.y() - (p0.x() + t / 2) / std::tan(radians(lower)));
    const QPointF p2 = p1 + t * unitAt(360.0 - lower);
    const QPointF tick = p0 - p1;
    const double tickLength = length(tick);
    // Stopping T short lands p3 on the thick stroke's lower edge.
    const QPointF p3 = tickLength > 0 ? p2 + tick / tickLength * (tickLength - T) : p2;
    const double kappa = 180.0 - phi - lower;
    const double sinKappa = std::sin(radians(kappa));
    // Inner corner where the far edges of both strokes meet; parallel strokes have none, so p4 is
    // used.
    const QPointF p9
        = sinKappa != 0.0 ? p4 + unitAt(phi) * (T / sinKappa) + unitAt(180.0 - lower) * (t / sinKappa) : p4;

    // The order follows the perimeter; changing it would make the filled outline cross itself.
    QVector<QPointF> corners {p0, p1, p2, p3, p4, p5, p6, p7, p8, p9};
    const QPointF offset(x0, y0);
    for (QPointF& corner : corners)
        corner += offset;
    return corners;
}

void paintRadicalSign(
    QPainter* painter, const QFont& font, int x0, int y0, int signWidth, const MBoxSize& area)
{
    const QVector<QPointF> corners = radicalSignOutline(font, x0, y0, signWidth, area);
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    painter->fillPath(path, QBrush(painter->pen().color(), Qt::SolidPattern));
}
