/*
 * Makes one multiple-choice area question at a time. It picks an enabled shape and its units, then
 * draws figures until one is legible; a shape builder settles the measures, scales the drawing and
 * labels it. The Figure passed along is the shared state: its measures stay in tenths of the main
 * unit for the area, while separate shown values and units go on the labels. Builders report
 * failure by leaving the polygon or the height segment null, and the question is refused when the
 * draws run out.
 */
#include "msimpleareasgenerator.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomfigures.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mparallelogram.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"
#include "topics/geometry/mfigureclearance.h"

#include <cmath>
#include <utility>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MSimpleAreasGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 175;
// Red is the key's colour: a height, its mark or its measure drawn red on the student's copy reads
// as part of the answer.  The dashes tell the height from the sides.
constexpr int kHeightColour = 0;
constexpr int kKeyColour = 0xFF;
// Limit on whole figures tried by buildFigure; each triangle among them may in turn use up to
// kTriangleDraws attempts.
constexpr int kFigureDraws = 60;
constexpr int kTriangleDraws = 200;
constexpr int kLabelMargin = 20;

// Indexed by Shape, so the order must match that enum.
const char* const kShapeNames[MSimpleAreasSettings::ShapeCount]
    = {"Triangles", "Squares", "Rectangles", "Parallelograms", "Trapezoids"};

MLabel measureLabel(const CString& text)
{
    return MLabel(text, MPoint(0, 0), 0x44, CString());
}

// 125 with "ft" gives "12.5 ft", and 70 gives "7 ft".
CString measureText(qint64 tenths, const CString& unit)
{
    return MSimpleAreasGenerator::scaledText(tenths, 1) + " " + unit;
}

// A base or height: whole units up to n, or tenths from 0.4 to n, in tenths.
qint64 drawMeasure(int n)
{
    // With n = 8 the first branch gives 10, 20 and so on to 80, the second any value from 4 to 80.
    // The second can also land on a whole unit.
    return percentChance(50) ? qint64(randomInt(1, n)) * 10 : qint64(randomInt(4, 10 * n));
}

// Angles measured from drawn vertices carry the rounding of the trigonometry that placed them.
bool rightAngle(double degrees)
{
    return std::fabs(degrees - 90.0) < 1e-7;
}

// Scaled for the page; returns the drawn length of side 1 over its length before.
double normalizeFigure(MPolygon& figure, int shape)
{
    const MLineSegment* first = figure.side(1);
    const double before = first ? first->length() : 0.0;
    const double limit
        = shape == MSimpleAreasSettings::Square || shape == MSimpleAreasSettings::Rectangle ? 1728.0 : 2448.0;
    figure.scaleToWidth(2880);
    figure.shrinkToFit(0, limit, limit);
    // Applied after the fit, so a square held to 1728 ends at about 1210.
    figure.scale(0.7);
    if (approxEqual(before, 0.0))
        return 0.0;
    return figure.side(1)->length() / before;
}

// The red that the plane figures give every altitude, its extension and its bracket.
void takeOutKeyColour(MShape& shape)
{
    if (shape.style.colorValue() == kKeyColour)
        shape.style.setColor(kHeightColour, shape.style.alpha());
    for (int i = 0; i < shape.childCount(); ++i) {
        MGeometryElement* child = shape.childAt(i);
        if (auto* sub = dynamic_cast<MShape*>(child))
            takeOutKeyColour(*sub);
        else if (child->style.colorValue() == kKeyColour)
            child->style.setColor(kHeightColour, child->style.alpha());
    }
}

// Compares pointers, not positions: the result is a side number from 1, or 0 when the segment is a
// separate line such as an altitude inside the figure.
int sideNumberOf(const MPolygon& figure, const MLineSegment* segment)
{
    for (int i = 1; i <= figure.vertexCount(); ++i)
        if (figure.side(i) == segment)
            return i;
    return 0;
}

} // namespace

MSimpleAreasGenerator::MSimpleAreasGenerator()
{
    // The description set here is general; generateQuestion replaces it with one naming the
    // enabled shapes.
    setStandardDirections("Find the area of each.");
    setDescription("Area of Triangles and Quadrilaterals");
}

// With triangles, parallelograms and trapezoids on, the result is "Finding Areas of Triangles,
// Parallelograms, Trapezoids".
CString MSimpleAreasGenerator::descriptionText() const
{
    CString d = "Finding Areas of ";
    bool first = true;
    for (int i = 0; i < ShapeCount; ++i) {
        if (!m_bShapes[i])
            continue;
        if (!first)
            d += ", ";
        d += kShapeNames[i];
        first = false;
    }
    return d;
}

CString MSimpleAreasGenerator::scaledText(qint64 value, int decimals)
{
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, as its positive
    // counterpart does not fit the signed type.
    const quint64 magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    const quint64 whole = magnitude / quint64(unit);
    quint64 part = magnitude % quint64(unit);
    CString text;
    text.format("%s%llu", negative ? "-" : "", static_cast<unsigned long long>(whole));
    if (part == 0)
        return text;
    int digits = decimals;
    // Each zero dropped also narrows the field, so the leading zeros survive: 1050 with 3 decimals
    // has part 50, which becomes 5 in a width of 2, and the text is "1.05".
    while (part % 10 == 0) {
        part /= 10;
        --digits;
    }
    CString fraction;
    fraction.format(".%0*llu", digits, static_cast<unsigned long long>(part));
    return text + fraction;
}

CString MSimpleAreasGenerator::areaText(qint64 thousandths, const CString& unit)
{
    // The two bytes are the UTF-8 form of the superscript two.
    return scaledText(thousandths, 3) + " " + unit + "\xC2\xB2";
}

qint64 MSimpleAreasGenerator::Figure::areaThousandths() const
{
    // Tenths times tenths are hundredths: ten of them make a thousandth's worth of tens.
    const qint64 product = base.tenths * height.tenths * 10;
    // A triangle of base 2.5 and height 3 has 25 * 30 * 10 = 7500, halved to 3750, or 3.75. The
    // product is a multiple of ten, so halving loses nothing. A trapezoid with bases 6 and 3 and
    // height 4 gives 90 * 40 * 5 = 18000, or 18.
    switch (shape) {
    case Triangle:
        return product / 2;
    case Trapezoid:
        return (base.tenths + secondBase.tenths) * height.tenths * 5;
    default:
        return product;
    }
}

// Changes only what the labels show. The tenths stay in the main unit, so the area is unaffected:
// a height of 25 tenths with a factor of 12 is shown as 300 tenths, "30". It must run once the
// measures are final and before they are labelled. With equal units the factor is 1 and nothing
// visible changes.
void MSimpleAreasGenerator::applyMixedUnits(Figure& f) const
{
    Measure& moved = percentChance(50) ? f.height : f.base;
    moved.unit = f.otherUnit;
    moved.shownTenths = moved.tenths * f.unitFactor;
    // The second base switches unit independently of the other two. Only the trapezoid labels it.
    if (percentChance(50)) {
        f.secondBase.unit = f.otherUnit;
        f.secondBase.shownTenths = f.secondBase.tenths * f.unitFactor;
    }
}

void MSimpleAreasGenerator::labelExtraSide(Figure& f, int side) const
{
    const MLineSegment* s = f.polygon->side(side);
    if (!s || f.drawingScale <= 0)
        return;
    // Dividing by the scale turns the drawn length back into main units: 1000 drawn at 200 per
    // unit is 5, shown as "5", or as "60" with a factor of 12. Rounding to a tenth is harmless
    // here, as the area does not use this side.
    const double length = s->length() / f.drawingScale;
    const bool main = percentChance(50);
    const qint64 tenths = roundToInt(10 * length * (main ? 1 : f.unitFactor));
    f.polygon->labelSide(
        side, measureLabel(measureText(tenths, main ? f.mainUnit : f.otherUnit)), 0.0, LabelRadial, false);
}

void MSimpleAreasGenerator::buildRectangle(Figure& f) const
{
    // A square takes its drawn base for both measures and ignores the drawn height.
    if (f.shape == Square)
        f.height = f.base;
    auto figure = std::make_unique<MRectangle>(double(f.height.tenths), double(f.base.tenths), CString());
    f.polygon = std::move(figure);
    // The rectangle was built with one length per tenth, so ten of them make a main unit.
    f.drawingScale = normalizeFigure(*f.polygon, f.shape) * 10;
    applyMixedUnits(f);
    static_cast<MRectangle&>(*f.polygon).addRightAngleBrackets(1.0, 0);
    const int baseSide = percentChance(50) ? 2 : 4;
    const int heightSide = percentChance(50) ? 1 : 3;
    f.polygon->labelSide(
        baseSide, measureLabel(measureText(f.base.shownTenths, f.base.unit)), 0.0, LabelRadial, false);
    f.polygon->labelSide(
        heightSide, measureLabel(measureText(f.height.shownTenths, f.height.unit)), 0.0, LabelRadial, false);
    f.heightSegment = f.polygon->side(heightSide);
    if (!m_bExtraInfo)
        return;
    // These are the sides opposite the two labelled ones. One of them is always labelled, the
    // other four times in ten.
    int first = baseSide == 2 ? 4 : 2;
    int second = heightSide == 1 ? 3 : 1;
    if (percentChance(50))
        std::swap(first, second);
    labelExtraSide(f, first);
    if (percentChance(40))
        labelExtraSide(f, second);
}

// Draws the triangle first and measures it afterwards, so the base and height that drawFigure
// chose are replaced. If no triangle passes, the polygon stays null and drawFigure reports
// failure.
void MSimpleAreasGenerator::buildTriangle(Figure& f) const
{
    const int n = maxNumberForSize();
    std::unique_ptr<MTriangle> t;
    for (int draw = 0; draw < kTriangleDraws && !t; ++draw) {
        t = percentChance(80) ? randomTriangle(200, 100 * n, 100, CString(), 15)
                              : randomTriangle(40, 100 * n, 10, CString(), 15);
        if (!t)
            continue;
        for (int v : {1, 3}) {
            // A base angle close to 90 without being right would put the altitude almost on top of
            // a side. So 80 is thrown out, while 74, 90 and 105 stay.
            const double a = t->interiorAngle(v);
            if (!rightAngle(a) && std::fabs(a - 90) < 15)
                t.reset();
            // The triangle is gone after a reset, so the second angle must not be read.
            if (!t)
                break;
        }
    }
    if (!t)
        return;
    // Whichever side is levelled, side 3 remains the base, so the base may be drawn at a slant.
    if (percentChance(60))
        t->levelSide(3);
    else
        t->levelSide(randomInt(1, 2));
    // Sides are in hundredths of a unit here.
    f.base.tenths = roundToInt(t->side3()->length() / 10);
    // A distance of 347 becomes 35 tenths, labelled 3.5. The area is worked out from these rounded
    // values and so agrees with the labels. Both are taken before scaling changes the lengths.
    f.height.tenths = roundToInt(t->side3()->distanceToLine(t->vertex(2)) / 10);
    // The shown values still held the measures drawn at first.
    f.base.shownTenths = f.base.tenths;
    f.height.shownTenths = f.height.tenths;
    MTriangle* triangle = t.get();
    f.polygon = std::move(t);
    // Lengths were in hundredths, hence the factor of 100 where the other shapes use 10.
    f.drawingScale = normalizeFigure(*triangle, Triangle) * 100;
    applyMixedUnits(f);

    const MLineSegment* altitude = triangle->addAltitude(2, true);
    f.heightSegment = altitude;
    const double a1 = normalizeDegrees(triangle->angle1());
    const double a3 = triangle->angle3();
    triangle->labelSide(
        3, measureLabel(measureText(f.base.shownTenths, f.base.unit)), 0.0, LabelRadial, false);
    // The label goes on the side of the height away from the longer part of the base.
    const double foot = std::cos(degreesToRadians(a1)) * triangle->side1()->length() / f.drawingScale;
    // The foot is measured from vertex 1 in main units, and tenths over 20 is half the base: for
    // 60 tenths, a foot at 2 lies before the middle at 3. When angle 3 is 90 or more the foot is
    // at or beyond vertex 3, so the whole base lies on one side of it.
    const bool leftSide = (a1 < 90 && foot < f.base.tenths / 20.0) || a3 >= 90;
    if (altitude) {
        MLabel* label = addLineLabel(*const_cast<MLineSegment*>(altitude),
            measureLabel(measureText(f.height.shownTenths, f.height.unit)), leftSide, 0.6, 0.0, LabelRadial,
            CString(), false);
        const int heightSide = sideNumberOf(*triangle, altitude);
        // In a right triangle the altitude can be a side itself; its label then keeps the colour
        // of any other side label.
        if (heightSide != 1 && heightSide != 2)
            label->setTextColor(kHeightColour);
    }
    if (!m_bExtraInfo)
        return;
    const int heightSide = sideNumberOf(*triangle, altitude);
    // A side that already shows the height is not labelled twice. With an obtuse angle at its base
    // vertex the altitude stands outside the triangle next to that side, so it gets no extra label
    // either.
    auto side1 = [&] {
        if (heightSide != 1 && triangle->angle1() < 90)
            labelExtraSide(f, 1);
    };
    auto side2 = [&] {
        if (heightSide != 2 && triangle->angle3() < 90)
            labelExtraSide(f, 2);
    };
    if (percentChance(50)) {
        side1();
        if (percentChance(50))
            side2();
    } else {
        side2();
        if (percentChance(50))
            side1();
    }
}

void MSimpleAreasGenerator::buildParallelogram(Figure& f) const
{
    // Whole measures are swapped, so the longer one is always the base.
    if (f.base.tenths < f.height.tenths)
        std::swap(f.base, f.height);
    int t = randomInt(23, 63);
    // A height of 30 tenths at 30 degrees needs a slanted side of 60. The supplement taken below
    // has the same sine, so this length holds for both leanings.
    const double slant = double(f.height.tenths) / std::sin(degreesToRadians(t));
    if (percentChance(50))
        t = 180 - t;
    auto figure = std::make_unique<MParallelogram>(double(f.base.tenths), double(t), slant, CString());
    MParallelogram* p = figure.get();
    f.polygon = std::move(figure);
    f.drawingScale = normalizeFigure(*p, Parallelogram) * 10;
    applyMixedUnits(f);

    MLineSegment* altitude = p->addAltitude(4, true);
    if (!altitude)
        return;
    f.heightSegment = altitude;
    // Tells which end of the opposite side the altitude starts from; the choices below depend on
    // it.
    const bool fromSecond = distanceBetween(altitude->startPoint(), p->vertex(2))
        < distanceBetween(altitude->startPoint(), p->vertex(3));
    const double a1 = p->interiorAngle(1);
    const double a4 = p->interiorAngle(4);
    p->labelSide(4, measureLabel(measureText(f.base.shownTenths, f.base.unit)), 0.0, LabelRadial, false);
    MLabel* label = addLineLabel(*altitude, measureLabel(measureText(f.height.shownTenths, f.height.unit)),
        a1 < 90, 0.5, 0.0, LabelRadial, CString(), false);
    label->setTextColor(kHeightColour);
    // The condition holds when the altitude falls inward from its corner rather than outside the
    // figure. Nine in ten of those figures get a quarter turn, which stands the base upright.
    if (((fromSecond && a1 < 90) || (!fromSecond && a4 < 90)) && percentChance(90))
        p->rotate(MPoint(0, 0), percentChance(50) ? 90.0 : -90.0);
    if (!m_bExtraInfo)
        return;
    // Side 1 is left out when the altitude drops outside the figure beside it, and side 3 below
    // for the same reason at the other end. Side 2 faces the base and has no such condition.
    if (percentChance(50) && !(fromSecond && a1 >= 90))
        labelExtraSide(f, 1);
    if (percentChance(50))
        labelExtraSide(f, 2);
    if (percentChance(50) && !(!fromSecond && a4 >= 90))
        labelExtraSide(f, 3);
}

void MSimpleAreasGenerator::buildTrapezoid(Figure& f) const
{
    if (f.height.tenths > f.base.tenths)
        std::swap(f.base, f.height);
    const int p = randomInt(25, 50);
    f.secondBase.tenths = roundToInt(double(p) * double(f.base.tenths) / 100.0);
    // The bases sum to an even number of tenths, so half their sum is whole tenths too.
    if ((f.secondBase.tenths + f.base.tenths) % 2 != 0)
        f.base.tenths -= 1;
    // Both bases may have changed since drawFigure copied them, so the shown values are copied
    // again before any unit change.
    f.base.shownTenths = f.base.tenths;
    f.secondBase.shownTenths = f.secondBase.tenths;
    f.secondBase.unit = f.mainUnit;
    const double h = double(f.height.tenths);
    const double run = double(f.base.tenths - f.secondBase.tenths);
    // At the angle atan(h / run) the first side would use up the whole difference of the bases and
    // leave the other side upright. Starting about a degree above it makes both sides lean inward:
    // bases 60 and 20 with height 40 give 45 degrees, so the lowest angle is 46. The second base
    // is at most about half the base, so run is never zero.
    const int lo = qMin(90, roundToInt(radiansToDegrees(std::atan(h / run)) + 1));
    const int t = randomInt(lo, 90);
    const double slant = h / std::sin(degreesToRadians(t));
    std::unique_ptr<MTrapezoid> figure = MTrapezoid::fromAngle(
        double(f.base.tenths), double(t), slant, double(f.secondBase.tenths), CString());
    MTrapezoid* z = figure.get();
    f.polygon = std::move(figure);
    f.drawingScale = normalizeFigure(*z, Trapezoid) * 10;
    applyMixedUnits(f);

    const MLineSegment* height = nullptr;
    int heightSide = 0;
    // An upright side serves as the height and gets the bracket; otherwise an altitude is added.
    // Between 80 and 90 degrees side 1 runs nearly parallel to that altitude, so those figures ask
    // for it at 0.5 instead of 0.0.
    if (rightAngle(z->interiorAngle(1))) {
        z->addRightAngleBracket(1, 1.0, kHeightColour);
        heightSide = 1;
    } else if (rightAngle(z->interiorAngle(4))) {
        z->addRightAngleBracket(4, 1.0, kHeightColour);
        heightSide = 3;
    }
    height
        = heightSide ? z->side(heightSide) : z->addAltitude(z->interiorAngle(1) > 80 ? 0.5 : 0.0, true, 1.0);
    if (!height)
        return;
    f.heightSegment = height;
    z->labelSide(4, measureLabel(measureText(f.base.shownTenths, f.base.unit)), 0.0, LabelRadial, false);
    MLabel* label = addLineLabel(*const_cast<MLineSegment*>(height),
        measureLabel(measureText(f.height.shownTenths, f.height.unit)), true, 0.5, 0.0, LabelRadial,
        CString(), false);
    if (!heightSide)
        label->setTextColor(kHeightColour);
    z->labelSide(
        2, measureLabel(measureText(f.secondBase.shownTenths, f.secondBase.unit)), 0.0, LabelRadial, false);
    // A half turn makes the two bases trade places on the page.
    if (percentChance(30))
        z->rotate(MPoint(0, 0), 180.0);
    if (!m_bExtraInfo)
        return;
    const double a1 = z->interiorAngle(1);
    const double a4 = z->interiorAngle(4);
    // At 70 degrees a slanted side is only about 6 percent longer than the height; steeper ones
    // are not labelled.
    auto side1 = [&] {
        if (heightSide != 1 && a1 < 70)
            labelExtraSide(f, 1);
    };
    auto side3 = [&] {
        if (heightSide != 3 && a4 < 70)
            labelExtraSide(f, 3);
    };
    if (percentChance(50)) {
        side1();
        if (percentChance(50))
            side3();
    } else {
        side3();
        if (percentChance(50))
            side1();
    }
}

// Makes a single attempt. Everything but the units is reset first, so nothing of a rejected figure
// carries over.
bool MSimpleAreasGenerator::drawFigure(int shape, Figure& f) const
{
    const int n = maxNumberForSize();
    f.shape = shape;
    f.base = Measure {};
    f.height = Measure {};
    f.secondBase = Measure {};
    f.polygon.reset();
    f.heightSegment = nullptr;
    f.drawingScale = 0;
    for (int draw = 0;; ++draw) {
        if (draw == topickit::kMaxDraws)
            return false;
        f.base.tenths = drawMeasure(n);
        f.height.tenths = drawMeasure(n);
        // A rectangle with equal sides is a square, which "Rectangles" alone must not give.
        if (4 * f.base.tenths >= f.height.tenths && f.base.tenths <= 4 * f.height.tenths
            && (shape != Rectangle || f.base.tenths != f.height.tenths))
            break;
    }
    // Labels print the shown values, so a builder that alters a measure after this must copy it
    // again.
    for (Measure* m : {&f.base, &f.height, &f.secondBase}) {
        m->shownTenths = m->tenths;
        m->unit = f.mainUnit;
    }
    switch (shape) {
    case Triangle:
        buildTriangle(f);
        break;
    case Square:
    case Rectangle:
        buildRectangle(f);
        break;
    case Parallelogram:
        buildParallelogram(f);
        break;
    default:
        buildTrapezoid(f);
        break;
    }
    // The builders return nothing, so an early return is noticed here by what it left null or
    // zero.
    return f.polygon && f.heightSegment && f.base.tenths > 0 && f.height.tenths > 0 && f.drawingScale > 0;
}

// The units are set once because drawFigure leaves them alone. After a false result, out may still
// hold the last rejected figure and must not be used.
bool MSimpleAreasGenerator::buildFigure(
    int shape, const CString& mainUnit, const CString& otherUnit, int unitFactor, Figure& out) const
{
    out.mainUnit = mainUnit;
    out.otherUnit = otherUnit;
    out.unitFactor = unitFactor;
    // A figure whose measures run into each other, or that a side, the dashed height or its mark
    // crosses, cannot be read: it is drawn again.
    for (int draw = 0; draw < kFigureDraws; ++draw)
        if (drawFigure(shape, out) && !hasOverlappingLabels(*out.polygon, kLabelMargin, false)
            && labelsAreClear(*out.polygon, 0)) {
            // Done only for the accepted figure, once its altitude and brackets exist.
            takeOutKeyColour(*out.polygon);
            return true;
        }
    return false;
}

MQuestion* MSimpleAreasGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    std::vector<int> shapes;
    for (int i = 0; i < ShapeCount; ++i)
        if (m_bShapes[i])
            shapes.push_back(i);
    if (shapes.empty())
        return topickit::refuse(std::move(q));
    const int shape = shapes[size_t(randomInt(0, int(shapes.size()) - 1))];

    CString mainUnit;
    CString otherUnit;
    double factor = 1;
    if (m_nMixUnits == Always || (m_nMixUnits == Sometimes && percentChance(40))) {
        randomUnitPair(mainUnit, otherUnit, factor);
    } else {
        mainUnit = randomLengthUnit();
        otherUnit = mainUnit;
    }
    Figure f;
    // The factor counts other units in one main unit and stays 1 when both are the same.
    if (!buildFigure(shape, mainUnit, otherUnit, roundToInt(factor), f))
        return topickit::refuse(std::move(q));

    // A rectangle turned a quarter is the same figure, and a triangle or parallelogram of base 3 and
    // height 5 asks what one of base 5 and height 3 asks: the two measures in either order.
    qint64 first = f.height.tenths;
    qint64 second = f.base.tenths;
    if ((shape == Rectangle || shape == Triangle || shape == Parallelogram) && first > second)
        std::swap(first, second);
    // The units are not part of the key, so the same measures in feet and in metres count as one
    // question. A trapezoid's key also needs its second base.
    q->setDuplicateKey(kKindNumber, shape, qint32(first), qint32(second), qint32(f.secondBase.tenths), 0, 0);
    q->setInstruction("Find the area: ");
    setDescription(descriptionText());
    // Needs only the measures; after the release below the figure no longer holds its polygon.
    const qint64 area = f.areaThousandths();
    q->setProblem(MMathList(MMathObject(static_cast<MShape*>(f.polygon.release()))));
    q->setChoice(0, MMathObject(areaText(area, mainUnit)), true);

    // Refuses zero and negative areas, and reports whether the choice was taken so that j moves on
    // only then.
    auto offer = [&](int index, qint64 value) {
        return value > 0 && q->setChoice(index, MMathObject(areaText(value, mainUnit)), false);
    };
    // Halving rounds to tenths, as a student's written half would be.
    auto halved = [](qint64 value) { return qint64(roundToInt(double(value) / 200.0)) * 100; };
    // Next free slot: 0 holds the right answer, 1 to 4 the wrong ones.
    int j = 1;
    if (percentChance(80) && offer(j, 2 * area))
        j = 2;
    // An area of 3750 gives 18.75, rounded to 19, and so 1900: the choice reads 1.9, not 1.875.
    if (percentChance(80) && offer(j, halved(area)))
        ++j;
    // A walk away from the true area. Each step is 0.8 to 10 square units and goes down only if
    // the total stays above zero. It moves on even when the choice is refused, while doubling and
    // halving leave it where it is.
    qint64 running = area;
    for (int draw = 0; j <= 4; ++draw) {
        // Ends the search when too few different values turn up.
        if (draw == topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        qint64 value = 0;
        if (percentChance(50)) {
            qint64 d = qint64(randomInt(8, 100)) * 100;
            if (percentChance(50) && d < running)
                d = -d;
            running += d;
            value = running;
        } else {
            value = percentChance(50) ? 2 * running : halved(running);
        }
        if (offer(j, value))
            ++j;
    }
    // Last, because the slots above are filled by position.
    q->scrambleChoices(true);
    return q.release();
}
