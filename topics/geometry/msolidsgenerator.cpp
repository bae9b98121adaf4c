/*
 * Builds multiple-choice questions that ask for the name, volume or surface area of a solid. A
 * question starts in generateQuestion, which picks a usable kind, has drawDimensions fill a Solid
 * with random sizes and the rounded key, and then either has buildFigure search for a legible view
 * or has figureDescription write a sentence. Lengths, areas and volumes travel through the Solid
 * as whole tenths of the unit, so 35 stands for 3.5 and the key is compared and printed without
 * floating point. drawDimensions has to run before the figure or the sentence is made, because
 * both read the fields it sets. A view that fails is drawn again, first with the same dimensions
 * and then with new ones, before the question is refused.
 */
#include "msolidsgenerator.h"

#include "figures/mlinesegment.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"
#include "framework/helpers/mrandomfigures.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "planefigures/mlabelclearance.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mrectangularsolids.h"
#include "solids/msolidparts.h"
#include "solids/msphere.h"
#include "topics/geometry/msimpleareasgenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MSolidsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 178;
constexpr long double kPi = 3.141592653589793238462643383279L;
// Views per set of dimensions, then dimensions per question: some dimensions have no legible view.
constexpr int kMaxFigureAttempts = 12;
constexpr int kMaxDimensionDraws = 300;
// The colour is written with its bytes in blue, green, red order, so the low byte is the red one.
constexpr int kRed = 0x0000FF;
// The sentence of a described solid wraps at this width.
constexpr int kDescriptionWidth = 4464;

using S = MSolidsSettings;

// Half up: every measure here is positive.
qint64 roundedTenths(long double value)
{
    // The half is added after scaling to tenths: 2.25 becomes 22.5 + 0.5 = 23, and 3.464 becomes
    // 35.14, which floors to 35. A negative value would round half towards zero, which is why the
    // callers must pass positive measures.
    return qint64(std::floor(value * 10.0L + 0.5L));
}

// A whole number of tenths for a rational count of hundredths, thousandths ...
qint64 roundedRatio(qint64 numerator, qint64 denominator)
{
    // Doubling both parts allows half a denominator to be added in integers, even when the
    // denominator is odd. For 80 / 3 this is (160 + 3) / 6 = 27, and for 7 / 2 it is (14 + 2) / 4
    // = 4. The numerator must not be negative, since integer division truncates towards zero.
    return (2 * numerator + denominator) / (2 * denominator);
}

// Back from tenths to whole units, in long double so that a product with pi is rounded once, at
// its end, by roundedTenths.
long double units(qint64 tenths)
{
    return tenths / 10.0L;
}

MLabel labelOf(const CString& text)
{
    return MLabel(text, MPoint(0, 0), 0x44, CString());
}

// Brings a solid to a common size, whatever its dimensions. drawFigure calls this before it labels
// or measures anything, so its minimum areas and ellipse heights are page sizes and not sizes of
// the solid. The factor multiplies a shared 0.8: a factor of 0.7 leaves 0.56 of the fitted size.
void fit(MShape& shape, double factor)
{
    shape.scaleToWidth(2880);
    shape.shrinkToFit(0, 2160, 2880);
    shape.scale(0.8 * factor);
}

// The solid and its labels stay where they are drawn; only the view is mirrored.
void mirror(MShape& shape)
{
    shape.reflect(MSimpleLineSegment(0, 100, 0, -100));
}

// The unit's first three letters as one number.
int unitCode(const CString& unit)
{
    // Each letter shifts the earlier ones up by one byte, so "cm" gives 99 * 256 + 109 = 25453.
    // Three letters fill 24 bits at most, which leaves room in an int for the doubling and the
    // diameter bit that generateQuestion adds.
    int code = 0;
    for (int i = 0; i < unit.length() && i < 3; ++i)
        code = code * 256 + static_cast<unsigned char>(unit.constData()[i]);
    return code;
}

// The angle in degrees at which the slanted side leaves the first bottom corner of a trapezoid with
// the bottom b, that side w and the top t.
double trapezoidAngle(int b, int w, int t)
{
    // For a bottom of 10, a side of 4 and a top of 6 this is atan(4 / 8), about 26.6 degrees. A
    // top longer than the bottom gives a negative angle, which the 20 degree test in
    // drawDimensions turns away. The side w must not be zero when b equals t.
    return radiansToDegrees(std::atan((b - t) / (2.0 * w)));
}

// drawDimensions uses a scale of 1 to measure the shortest side in units, and drawFigure a scale
// of 100 to draw. The angle depends only on ratios of the three lengths, so both calls describe
// the same shape.
std::unique_ptr<MTrapezoid> trapezoidBase(int b, int w, int t, double scale)
{
    return MTrapezoid::fromAngle(scale * b, trapezoidAngle(b, w, t), scale * w, scale * t, "Original Base");
}

double drawnArea(const MPolygon* base)
{
    // The absolute value makes the result independent of the direction in which the vertices run.
    // A missing base counts as zero area and so fails every minimum it is compared with.
    return base ? std::fabs(base->area()) : 0.0;
}

// Dashed red: what a label measures inside the solid.
MLineSegment* addMeasure(MShape& owner, const MPoint& from, const MPoint& to, const CString& name)
{
    // The segment belongs to the owner once it is added. The pointer returned is only for placing
    // marks and callouts on it while the owner lives.
    auto segment = std::make_unique<MLineSegment>(from, to, name);
    solidparts::applyRedDashedStyle(*segment);
    return owner.addChild(std::move(segment));
}

void addMark(MShape& owner, const MPoint& first, const MPoint& vertex, const MPoint& second)
{
    owner.addRightAngleBracket(first, vertex, second, 0.7, kRed, CString());
}

// An arrow from the label at its tail to what it measures: the tail pushed further out, the head
// pulled back to leave the measured line clear.
void addCallout(MShape& owner, const MPoint& tail, const MPoint& head, double pushBack, double pullBack,
    const CString& text, const CString& labelName, const char* arrowName = "Arrow")
{
    // The label is hung on the start of the arrow after the tail has been pushed out, so it sits
    // at the final tail and not at the point passed in. A push of zero leaves the tail where the
    // caller put it.
    auto arrow = std::make_unique<MLineSegment>(tail, head, arrowName);
    if (pushBack != 0)
        arrow->extendStart(pushBack);
    arrow->extendEnd(-pullBack);
    arrow->addEndArrow(0.7, false);
    addLineStartLabel(*arrow, labelOf(text), 10, LabelRadial, labelName);
    owner.addChild(std::move(arrow));
}

// A radius or diameter is labelled under its segment when the ellipse it lies in is high enough to
// hold the label, else on a callout from below right.
void labelRound(MShape& solid, MLineSegment* segment, double ellipseHeight, bool diameter,
    const CString& text, bool sphere)
{
    // A solid that could not supply its radius or diameter segment simply stays without this
    // label.
    if (!segment)
        return;
    const CString name = segment->name() + " Label";
    // A diameter label sits at the middle of a line twice as long as a radius, so it is accepted
    // in a flatter ellipse: 400 against 500. An ellipse 450 high therefore holds a diameter label
    // but sends a radius label to a callout.
    if (ellipseHeight >= (diameter ? 400 : 500)) {
        addLineLabel(*segment, labelOf(text), false, diameter ? 0.5 : 0.35, 0, LabelRadial, name, false);
        return;
    }
    // The middle of a diameter is the centre: an arrow there points at a point, not at the line.
    const MPoint start = segment->startPoint();
    const MPoint end = segment->endPoint();
    // Three quarters along a diameter is halfway between the centre and its end, the same place
    // that one half gives on a radius.
    const double along = diameter ? 0.75 : 0.5;
    const MPoint at(start.x + along * (end.x - start.x), start.y + along * (end.y - start.y));
    // The callout runs diagonally down to the right by this distance, so it grows with the ellipse
    // but keeps a minimum length: a height of 300 gives 240, while a height of 200 would give 160
    // and is raised to 170. A sphere ignores it and starts its callout from the end of the segment
    // instead.
    const double d = std::max(0.8 * ellipseHeight, 170.0);
    const MPoint tail = sphere ? end + MVector(100, -300) : at + MVector(d, -d);
    addCallout(solid, tail, at, 0, 30, text, name);
}

} // namespace

// The Solid stores the radius even when the question prints a diameter, so doubling happens only
// here and in figureDescription. With a radius of 35 tenths and the diameter flag set, 70 tenths
// are printed. The formulas in drawDimensions can therefore use the radius without looking at the
// flag.
CString MSolidsGenerator::roundText(const Solid& s)
{
    return lengthText(s.diameter ? 2 * s.radius : s.radius, s.unit);
}

MSolidsGenerator::MSolidsGenerator()
{
    // Starting texts only: generateQuestion sets both again to suit the chosen complexity.
    setStandardDirections("Name each figure.");
    setDescription("Naming Solids");
}

CString MSolidsGenerator::solidName(int kind)
{
    // The order of the names has to follow the kind numbers, which start at 1. Adding or moving a
    // kind means changing this table with it, or questions will be keyed with the wrong name. A
    // number outside the range gives the error text and does not read past the table.
    static const char* const names[S::KindCount] = {"triangular prism", "square prism", "rectangular prism",
        "trapezoidal prism", "pentagonal prism", "hexagonal prism", "triangular pyramid", "square pyramid",
        "rectangular pyramid", "pentagonal pyramid", "hexagonal pyramid", "cylinder", "cone", "sphere"};
    return kind >= 1 && kind <= S::KindCount ? CString(names[kind - 1]) : CString("Error Q52");
}

CString MSolidsGenerator::lengthText(qint64 tenths, const CString& unit)
{
    return MSimpleAreasGenerator::scaledText(tenths, 1) + " " + unit;
}

CString MSolidsGenerator::measureText(qint64 tenths, const CString& unit, int complexity)
{
    // Volume alone gets the cubed unit and every other complexity the squared one, so a naming
    // question must not come here. generateQuestion sees to that by using solidName for Identify.
    return lengthText(tenths, unit) + (complexity == Volume ? "\xC2\xB3" : "\xC2\xB2");
}

// Fills the sizes and the key for one solid and clears the rest, so it can be called again on the
// same Solid when no view was legible. The unit and the figure are not touched: the caller sets
// the unit once beforehand, and drawFigure drops the old figure itself. Where a formula uses an
// altitude or slant height, it takes the value already rounded to tenths, because that is the
// number the student reads.
void MSolidsGenerator::drawDimensions(int kind, Solid& s) const
{
    const int n = maxNumberForSize();
    const bool measured = m_nComplexity != Identify;
    // Nothing of an earlier draw carries over.
    s.length = s.width = s.side = s.height = s.radius = s.slant = s.altitude = 0;
    s.volume = s.surfaceArea = 0;
    s.diameter = s.general = false;
    s.baseTurn = 0;
    s.kind = kind;
    switch (kind) {
    case SquarePrism:
    case RectangularPrism: {
        const int l = randomInt(1, n);
        int w = l;
        // The redraw needs a range with more than one number in it, so n must be at least 2; the
        // height below starts at 2 as well.
        while (kind == RectangularPrism && w == l)
            w = randomInt(1, n);
        const int h = randomInt(2, n);
        s.length = s.side = 10 * l;
        s.width = 10 * w;
        s.height = 10 * h;
        // Whole units multiplied together and then by 10 give tenths exactly. A 4 by 3 by 5 prism
        // has the volume 4 * 3 * 5 * 10 = 600, printed as 60, and the surface area 2 * (12 + 20 +
        // 15) * 10 = 940.
        s.volume = qint64(l) * w * h * 10;
        s.surfaceArea = 2 * (qint64(l) * w + qint64(l) * h + qint64(w) * h) * 10;
        break;
    }
    case TriangularPrism: {
        s.general = !percentChance(60);
        if (s.general) {
            // Whole sides, no angle under 15 degrees.  The area comes from the altitude as labelled on
            // the longest side, so the key is what the labels give.
            std::unique_ptr<MTriangle> t = randomTriangle(100, 100 * n, 100, "Triangle X", 15);
            if (t) {
                const qint64 a = std::lround(t->side(1)->length() / 100);
                const qint64 b = std::lround(t->side(2)->length() / 100);
                const qint64 c = std::lround(t->side(3)->length() / 100);
                const qint64 longest = std::max({a, b, c});
                const long double p = (a + b + c) / 2.0L;
                // Heron's formula, with p as half the perimeter. The lower bound of zero keeps the
                // square root defined should the rounded sides fail to form a triangle.
                const long double area = std::sqrt(std::max(0.0L, p * (p - a) * (p - b) * (p - c)));
                const int lo = std::max(1, int(a / 2));
                const int h = randomInt(lo, std::max(lo, n));
                s.length = 10 * a;
                s.width = 10 * b;
                s.side = 10 * c;
                s.height = 10 * h;
                // Sides 4, 5 and 6 have an area of about 9.92, so the altitude is 19.84 / 6 =
                // 3.307, stored as 33. With a height of 3 the volume is 6 * 33 * 3 / 2 = 297
                // tenths, or 29.7, although the unrounded altitude would give 29.8.
                s.altitude = roundedTenths(2 * area / longest);
                // Half the longest side times the altitude, in tenths of the cubed or squared unit.
                s.volume = roundedRatio(longest * s.altitude * h, 2);
                s.surfaceArea = longest * s.altitude + 10 * (a + b + c) * h;
                break;
            }
            // No triangle was found, so the flag is cleared before falling through to the right
            // triangle. drawFigure reads it to choose between an altitude and a right-angle mark,
            // and has to agree with the sides stored here.
            s.general = false;
        }
        // A right triangle on whole sides: the legs give the base area without rounding.
        const int k = randomInt(1, std::max(1, n / 5));
        int a = 3, b = 4, c = 5;
        // The limit is divided by k because the triple is multiplied by k straight afterwards. It
        // does not go below 5, the longest side of the 3-4-5 triangle the variables start with.
        pickPythagoreanTriple(a, b, c, std::max(5, n / k));
        a *= k;
        b *= k;
        c *= k;
        const int h = randomInt(std::max(1, a / 2), std::max(std::max(1, a / 2), n));
        s.length = 10 * a;
        s.width = 10 * b;
        s.side = 10 * c;
        s.height = 10 * h;
        // Half of a times b times h, in tenths, is the product times 5. Sides 3, 4, 5 with a
        // height of 2 give 3 * 4 * 2 * 5 = 120, or 12. In the surface area the two triangles
        // together are a times b, so (12 + 12 * 2) * 10 = 360.
        s.volume = qint64(a) * b * h * 5;
        s.surfaceArea = (qint64(a) * b + qint64(a + b + c) * h) * 10;
        break;
    }
    case TriangularPyramid: {
        if (m_nComplexity == Identify) {
            // Any triangle with whole sides from 5 to 10 and no angle under 15 degrees nor over 165.
            int side[3] = {8, 8, 8};
            if (std::unique_ptr<MTriangle> t = randomTriangle(50, 100, 10, CString(), 15))
                for (int i = 0; i < 3; ++i)
                    side[i] = int(std::lround(t->side(i + 1)->length() / 10));
            s.length = 10 * side[0];
            s.width = 10 * side[1];
            s.side = 10 * side[2];
            s.height = 10 * randomInt(5, 15);
        } else if (m_nComplexity == SurfaceArea) {
            const int a = randomInt(1, n);
            const int h = randomInt(std::max(1, (a + 1) / 2), std::max(std::max(1, (a + 1) / 2), n));
            s.length = s.width = s.side = 10 * a;
            s.height = 10 * h;
            s.altitude = roundedTenths(a * 0.8660254037844386L);
            // The apex stands over the centre of an equilateral base, whose distance to a side has
            // the square a * a / 12. With a = 4 and h = 3 the slant height is the root of 10.33,
            // stored as 32, and the altitude is 35. The area is then (15 * 4 * 32 + 5 * 4 * 35) /
            // 10 = 262 tenths.
            s.slant = roundedTenths(std::sqrt(a * (long double)a / 12.0L + h * (long double)h));
            // 1.5 a s + 0.5 a t, in hundredths.
            s.surfaceArea = roundedRatio(15 * a * s.slant + 5 * a * s.altitude, 10);
        } else {
            const int e = randomInt(1, std::max(1, n / 5));
            int a = 3, b = 4, c = 5;
            pickPythagoreanTriple(a, b, c, std::max(5, n / e));
            a *= e;
            b *= e;
            c *= e;
            const int lo = std::max(4, (c + 1) / 2);
            const int h = randomInt(lo, std::max(lo, n));
            s.length = 10 * a;
            s.width = 10 * b;
            s.side = 10 * c;
            s.height = 10 * h;
            // A third of the height times half the product of the legs is a b h / 6. Legs 3 and 4
            // with a height of 5 give 600 / 6 = 100 tenths.
            s.volume = roundedRatio(qint64(a) * b * h * 10, 6);
        }
        break;
    }
    case SquarePyramid:
    case RectangularPyramid: {
        int l = randomInt(1, n);
        int w = l;
        if (kind == RectangularPyramid) {
            // Never equal, never three times as long: a flat sliver reads as a line.
            for (int draw = 0; draw < topickit::kMaxDraws; ++draw) {
                w = randomInt(1, n);
                if (w != l && std::max(w, l) < 3 * std::min(w, l))
                    break;
            }
            if (w == l || std::max(w, l) >= 3 * std::min(w, l))
                w = l == 1 ? 2 : l - 1 + (l == 2);
            // From here on the length is the longer side, the one drawFigure puts on side 3 of the
            // base.
            if (w < l)
                std::swap(w, l);
        }
        // At least a fifth of the longer side, since a lower pyramid leaves little chance of an
        // apex clear of its base.
        const int lo = std::max(1, int(std::lround(std::max(l, w) / 5.0)));
        const int h = randomInt(lo, std::max(lo, n));
        s.length = s.side = 10 * l;
        s.width = 10 * w;
        s.height = 10 * h;
        s.volume = roundedRatio(qint64(l) * w * h * 10, 3);
        // The slant height runs down the face that stands on the length, so its horizontal leg is
        // half the width. A square base of 6 with a height of 4 gives the root of 9 + 16, stored
        // as 50, and a surface area of 36 * 10 + 2 * 6 * 50 = 960 tenths.
        s.slant = roundedTenths(std::sqrt(w * (long double)w / 4.0L + h * (long double)h));
        // l w + 2 l s: exact for the square the surface area asks about.
        s.surfaceArea = qint64(l) * w * 10 + 2 * qint64(l) * s.slant;
        break;
    }
    case Cylinder:
    case Cone: {
        const int r = randomInt(1, n);
        s.radius = 10 * r;
        if (kind == Cylinder) {
            const int lo = std::max(1, int(std::lround(r / 2.0)));
            const int h = randomInt(lo, std::max(lo, n));
            s.height = 10 * h;
            s.volume = roundedTenths(kPi * r * r * h);
            s.surfaceArea = roundedTenths(2 * kPi * r * r + 2 * kPi * r * h);
        } else {
            // At least twice the radius tall, even past the size's largest number.
            const int h = randomInt(2 * r, std::max(2 * r, n));
            s.height = 10 * h;
            s.slant = roundedTenths(std::sqrt((long double)h * h + (long double)r * r));
            s.volume = roundedTenths(kPi * r * r * h / 3.0L);
            // With the slant height as printed.
            s.surfaceArea = roundedTenths(kPi * r * r + kPi * r * units(s.slant));
        }
        s.diameter = percentChance(50);
        break;
    }
    case Sphere: {
        // About two radii in three are whole units; the others are any tenth from 0.5 up to n. A
        // radius of 35 tenths gives 4 / 3 * pi * 42.875 = 179.594, stored as 1796.
        s.radius = percentChance(66) ? 10 * randomInt(1, n) : randomInt(5, 10 * n);
        s.diameter = percentChance(50);
        const long double r = units(s.radius);
        s.volume = roundedTenths(4.0L * kPi * r * r * r / 3.0L);
        s.surfaceArea = roundedTenths(4.0L * kPi * r * r);
        break;
    }
    case TrapezoidalPrism: {
        // Bottom B, slanted side w from the first bottom corner and top t, whole units; never so
        // short that the two sides cannot span the bottom, nor with the slanted side flatter than 20
        // degrees.
        int b = 0, w = 0, t = 0;
        for (int draw = 0;; ++draw) {
            b = randomInt(n / 2, n);
            w = randomInt(1, std::max(1, roundToInt(0.6 * b)));
            t = randomInt(std::max(1, roundToInt(0.2 * b)), std::max(2, roundToInt(0.6 * b)));
            if (w + t >= b && t != b && trapezoidAngle(b, w, t) >= 20)
                break;
            if (draw == topickit::kMaxDraws) {
                // Met by every bottom: a top of three fifths of it, the side the rest (27 degrees).
                t = roundToInt(0.6 * b);
                w = b - t;
                break;
            }
        }
        s.length = 10 * b;
        s.width = 10 * w;
        s.side = 10 * t;
        // The drawing height: between about half and one and a half times the shortest side, even.
        const double shortest = trapezoidBase(b, w, t, 1)->shortestSideLength();
        s.height = 20
            * randomInt(std::max(1, roundToInt(0.5 * shortest)), std::max(2, roundToInt(1.5 * shortest)));
        break;
    }
    default:
        // Named only: the drawing height is the view's own.
        break;
    }
    // Naming questions have no measure to key, and the formulas above run without asking for the
    // complexity, so their results are dropped here.
    if (!measured) {
        s.volume = 0;
        s.surfaceArea = 0;
    }
}

// Draws one random view of the solid and tells whether it is legible. There are two ways to fail:
// false with a figure in place means this view was poor and another may do, while false with no
// figure means the solid could not be built, and buildFigure then stops trying. The dimensions are
// only read, except for the plain pentagonal and hexagonal kinds, which choose their height and
// turn here.
bool MSolidsGenerator::drawFigure(Solid& s) const
{
    const bool labels = m_nComplexity != Identify;
    const CString& u = s.unit;
    s.figure.reset();
    switch (s.kind) {
    case SquarePrism:
    case RectangularPrism: {
        auto prism = std::make_unique<MRectangularPrism>(100.0 * units(s.length), 100.0 * units(s.width),
            100.0 * units(s.height), randomInt(0, 360), 0, 0, "Rectangular Prism", false);
        fit(*prism, 0.7);
        if (!labels) {
            // Without lengths only the marks can tell the two kinds apart: one tick pattern for a
            // square base and two for a rectangle with unequal sides.
            prism->addBaseRightAngleBrackets(0.75, kRed);
            prism->addBaseTicks(1, s.kind == SquarePrism ? 1 : 2, 1.0, kRed);
        } else {
            // The turn is random over the whole circle, so it is not known here which base sides
            // face the viewer. All four are offered with their lengths, odd sides taking the
            // length and even ones the width.
            for (int side = 1; side <= 4; ++side)
                prism->labelBaseSide(side, labelOf(lengthText(side % 2 ? s.length : s.width, u)), 0,
                    MPrism::OnVisibleBaseSide);
            prism->labelLateralEdge(labelOf(lengthText(s.height, u)), 0.5, 0, true);
        }
        // The tests come before the move, because the local pointer is empty afterwards. The same
        // order holds in the other cases.
        const bool legible = !prism->hasSideAlongEdges(8) && drawnArea(prism->drawnBase()) >= 196000;
        s.figure = std::move(prism);
        return legible;
    }
    case TriangularPrism: {
        // The third side is passed first, while the labels further down put length, width and side
        // on sides 1, 2 and 3. The two orders belong together: changing one alone would print
        // lengths on the wrong sides.
        std::unique_ptr<MTriangle> base = MTriangle::fromSides(100.0 * units(s.side), 100.0 * units(s.length),
            100.0 * units(s.width), s.general ? "Triangle X" : "Triangle");
        base->centerAtOrigin();
        // In a right triangle this is the right angle. In a general one it faces the longest side,
        // on which drawDimensions computed the altitude, and an altitude from the largest angle
        // meets that side between its ends.
        const int corner = base->largestAngleVertex();
        CString altitudeName;
        if (!s.general)
            base->rotate(MPoint(0, 0), randomInt(0, 360));
        else if (labels && base->addAltitude(corner, false))
            altitudeName.format("Triangle X Point %i Altitude Group", corner);
        auto prism = s.general
            ? std::make_unique<MPrism>(
                *base, 100.0 * units(s.height), randomInt(20, 40), 0, "Triangular Prism")
            : std::make_unique<MPrism>(*base, 100.0 * units(s.height), 0, 0, "Right Triangular Prism");
        fit(*prism, s.general ? 1.0 : labels ? 0.8 : 0.56);
        MPolygon* drawn = prism->drawnBase();
        if (labels && drawn) {
            if (!s.general) {
                drawn->addRightAngleBracket(corner, 0.75, kRed);
            } else if (!altitudeName.isEmpty()) {
                // Measured on the base only: the top keeps its outline.
                if (MPolygon* top = prism->drawnTop())
                    top->takeChildByName(altitudeName);
                auto* altitude = dynamic_cast<MLineSegment*>(drawn->findChildByName(altitudeName));
                // Side i starts at vertex i, so the side facing vertex 1 is side 2, the one facing
                // 2 is side 3, and the one facing 3 wraps round to side 1.
                MLineSegment* opposite = drawn->side(corner % 3 + 1);
                if (altitude && opposite) {
                    // A hidden side passed its grey to the altitude it carries.
                    solidparts::applyRedDashedStyle(*altitude);
                    const MPoint foot = altitude->endPoint();
                    const MPoint a = opposite->startPoint(), b = opposite->endPoint();
                    // The altitude splits the side in two, and the bracket opens towards the
                    // farther end, where there is more room for it.
                    altitude->addRightAngleBracket(altitude->startPoint(), foot,
                        distanceBetween(foot, a) > distanceBetween(foot, b) ? a : b, 0.75, kRed, CString());
                    // A long altitude carries its label in the middle. A short one carries it in
                    // its upper part: one that runs downwards has a negative angle and is labelled
                    // near its start, one that runs upwards near its end.
                    const double at = altitude->length() > 450              ? 0.5
                        : signedDegrees(altitude->direction().angle()) <= 0 ? 0.2
                                                                            : 0.8;
                    addLineLabel(*altitude, makeFancyTextLabel(lengthText(s.altitude, u), 7, "Arial"),
                        altitude->hasOnLeft(prism->boundsCenter()), at, 0, LabelRadial,
                        "Triangular Prism Base Altitude Label", false);
                }
            }
            prism->labelBaseSide(1, labelOf(lengthText(s.length, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelBaseSide(2, labelOf(lengthText(s.width, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelBaseSide(3, labelOf(lengthText(s.side, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelLateralEdge(labelOf(lengthText(s.height, u)), 0.5, 0, true);
        }
        const double area = drawnArea(drawn);
        // A labelled general triangle must also hold its altitude and that label, so it needs a
        // larger base: 320000 and not 200000.
        const bool legible
            = !prism->hasSideAlongEdges(8) && area >= 200000 && (!labels || !s.general || area >= 320000);
        s.figure = std::move(prism);
        return legible;
    }
    case TrapezoidalPrism: {
        // Dividing by 10 restores the whole units drawDimensions worked with, so nothing is lost.
        std::unique_ptr<MTrapezoid> base
            = trapezoidBase(int(s.length / 10), int(s.width / 10), int(s.side / 10), 100);
        base->centerAtOrigin();
        base->rotate(MPoint(0, 0), randomInt(-18, -15));
        auto prism
            = std::make_unique<MPrism>(*base, 100.0 * units(s.height), 0, randomInt(-40, -20), CString());
        fit(*prism, 0.6);
        s.figure = std::move(prism);
        return true;
    }
    case PentagonalPrism:
    case HexagonalPrism:
    case PentagonalPyramid:
    case HexagonalPyramid: {
        const bool pyramid = s.kind == PentagonalPyramid || s.kind == HexagonalPyramid;
        const int sides = s.kind == PentagonalPrism || s.kind == PentagonalPyramid ? 5 : 6;
        MPolygon base(sides, 100, pyramid ? "Polygon Pyramid" : "Polygon Prism");
        base.centerAtOrigin();
        // The turn adds up over the attempts, each view going on from the last by up to 20
        // degrees, until drawDimensions sets it back to zero.
        s.baseTurn += randomInt(0, 20);
        base.rotate(MPoint(0, 0), s.baseTurn);
        // The drawing height tells two views of the same kind apart.
        const int height = pyramid ? randomInt(70, 400) : randomInt(50, 400);
        // Stored in tenths like the other heights, so that the duplicate key carries the height of
        // the view that was finally kept.
        s.height = 10 * height;
        if (pyramid) {
            auto solid = std::make_unique<MPyramid>(base, height, 0, CString());
            fit(*solid, 0.8);
            const bool legible = !solid->hasNarrowEdgeAngle(12) && !solid->isApexOverBase();
            s.figure = std::move(solid);
            return legible;
        }
        auto solid = std::make_unique<MPrism>(base, height, 0, 0, CString());
        fit(*solid, 0.6);
        const bool legible = !solid->hasSideAlongEdges(8);
        s.figure = std::move(solid);
        return legible;
    }
    case TriangularPyramid: {
        std::unique_ptr<MTriangle> base;
        if (m_nComplexity == SurfaceArea)
            base = MTriangle::fromSides(
                100.0 * units(s.side), 100.0 * units(s.side), 100.0 * units(s.side), "Equilateral Triangle");
        else
            base = MTriangle::fromSides(
                100.0 * units(s.side), 100.0 * units(s.length), 100.0 * units(s.width), CString());
        base->centerAtOrigin();
        // Any turn for a name; a measured base keeps its labelled sides where the labels fit.
        base->rotate(MPoint(0, 0),
            m_nComplexity == SurfaceArea  ? 3 * randomInt(1, 6) - 60
                : m_nComplexity == Volume ? randomInt(0, 20)
                                          : randomInt(0, 360));
        auto pyramid = std::make_unique<MPyramid>(*base, 100.0 * units(s.height), 60,
            m_nComplexity == Volume ? "Right Triangular Pyramid" : "Triangular Pyramid");
        fit(*pyramid, m_nComplexity == Volume ? 0.9 : m_nComplexity == SurfaceArea ? 1.0 : 0.7);
        MPolygon* drawn = pyramid->drawnBase();
        MLineSegment* edge3 = pyramid->lateralEdge(3);
        // The pyramid is discarded and the figure stays empty, which buildFigure takes as a reason
        // to give up on these dimensions.
        if (!drawn || !edge3 || drawn->vertexCount() != 3)
            return false;
        const MPoint apex = pyramid->apex();
        if (m_nComplexity == Volume) {
            // The legs are sides 1 and 2, so the right angle is at vertex 2 and the hypotenuse is
            // side 3.
            drawn->addRightAngleBracket(2, 0.7, kRed);
            const MPoint foot = drawn->centroid();
            MLineSegment* height = addMeasure(*drawn, apex, foot, CString());
            addMark(*pyramid, apex, foot, foot + MVector(100, 0));
            drawn->labelSide(3, labelOf(lengthText(s.side, u)), 0, LabelRadial, true);
            const MPoint leg = drawn->side(1)->pointAt(0.6);
            addCallout(*pyramid, leg + MVector(-600, 200), leg, 0, 40, lengthText(s.length, u),
                "Right Triangular Pyramid Shorter Leg Label");
            addCallout(*pyramid, edge3->pointAt(0.2), drawn->side(2)->pointAt(0.6), 200, 40,
                lengthText(s.width, u), "Right Triangular Pyramid Longer Leg Label");
            addCallout(*pyramid, edge3->pointAt(0.8), height->pointAt(0.4), 200, 40, lengthText(s.height, u),
                "Right Triangular Pyramid Height Label");
        } else if (m_nComplexity == SurfaceArea) {
            // Side 2 faces vertex 1. In an equilateral base the altitude from that vertex ends at
            // the middle of the side, and so does the slant height of the face standing on it, so
            // both dashed lines share this foot.
            const MPoint foot = drawn->side(2)->midpoint();
            MLineSegment* altitude = addMeasure(*drawn, drawn->vertex(1), foot, "Base Altitude");
            addMark(*drawn, drawn->vertex(1), foot, drawn->vertex(2));
            MLineSegment* slant = addMeasure(*drawn, apex, foot, "Slant Height");
            addMark(*drawn, apex, foot, drawn->vertex(2));
            // Every side labelled: the base is equilateral only by its labels.
            drawn->labelSide(2, labelOf(lengthText(s.side, u)), 0, LabelRadial, true);
            drawn->labelSide(3, labelOf(lengthText(s.side, u)), 0, LabelRadial, true);
            const MPoint side = drawn->side(1)->pointAt(0.45);
            addCallout(*pyramid, side + MVector(-600, 600), side, 0, 30, lengthText(s.side, u),
                "Triangular Pyramid Base Side Label");
            const MPoint t = altitude->pointAt(0.4);
            addCallout(*pyramid, t + MVector(-600, -350), t, 0, 30, lengthText(s.altitude, u),
                "Base Altitude Label", "Arrow 2");
            const MPoint sh = slant->pointAt(0.5);
            addCallout(*pyramid, sh + MVector(700, 400), sh, 0, 40, lengthText(s.slant, u),
                "Slant Height Label", "Arrow 2");
        }
        const bool legible = !pyramid->hasNarrowEdgeAngle(12) && !pyramid->isApexOverBase()
            && (!labels || drawnArea(drawn) >= 200000);
        // The apex test reads the base's orientation, so it comes before the mirror.
        if (legible && labels && percentChance(50))
            mirror(*pyramid);
        s.figure = std::move(pyramid);
        return legible;
    }
    case SquarePyramid:
    case RectangularPyramid: {
        auto pyramid = std::make_unique<MRectangularPyramid>(100.0 * units(s.length), 100.0 * units(s.width),
            100.0 * units(s.height), -30, randomInt(55, 75), "Rectangular Pyramid");
        fit(*pyramid, 0.8);
        MPolygon* drawn = pyramid->drawnBase();
        if (!drawn || drawn->vertexCount() != 4)
            return false;
        const MPoint apex = pyramid->apex();
        if (!labels) {
            pyramid->addBaseRightAngleBrackets(0.75, kRed);
            pyramid->addBaseTicks(1, s.kind == SquarePyramid ? 1 : 2, 1.0, kRed);
        } else {
            drawn->labelSide(3, labelOf(lengthText(s.length, u)), 0, LabelRadial, true);
            drawn->labelSide(4, labelOf(lengthText(s.width, u)), 0, LabelRadial, true);
            if (m_nComplexity == Volume) {
                const MPoint foot = drawn->centroid();
                MLineSegment* height = addMeasure(*pyramid, apex, foot, "Height");
                addMark(*height, apex, foot, drawn->side(3)->midpoint());
                const MPoint at = height->pointAt(0.45);
                addCallout(
                    *pyramid, at + MVector(-500, 350), at, 0, 30, lengthText(s.height, u), "Height Label");
            } else {
                // The foot is the middle of side 3, the length, which matches the half width used
                // for the slant height in drawDimensions.
                const MPoint foot = drawn->side(3)->midpoint();
                MLineSegment* slant = addMeasure(*pyramid, apex, foot, "Slant Height");
                addMark(*slant, apex, foot, drawn->vertex(3));
                const MPoint at = slant->pointAt(0.4);
                addCallout(*pyramid, at + MVector(400, 200), at, 0, 30, lengthText(s.slant, u),
                    "Slant Height Label");
            }
        }
        const bool legible
            = !pyramid->hasNarrowEdgeAngle(12) && drawnArea(drawn) >= 196000 && !pyramid->isApexOverBase();
        if (legible && percentChance(50))
            mirror(*pyramid);
        s.figure = std::move(pyramid);
        return legible;
    }
    case Cylinder: {
        auto cylinder
            = std::make_unique<MCylinder>(100.0 * units(s.height), 100.0 * units(s.radius), 0, "Cylinder");
        fit(*cylinder, 0.7);
        if (!cylinder->base())
            return false;
        if (labels) {
            cylinder->addHeightLabel(labelOf(lengthText(s.height, u)), percentChance(50), 0, LabelRadial);
            labelRound(*cylinder, s.diameter ? cylinder->addDiameter() : cylinder->addRadius(),
                cylinder->base()->verticalAxisLength(), s.diameter, roundText(s), false);
        }
        // The tests read horizontal and vertical axes of an upright cylinder, so they have to come
        // before it is laid on its side.
        const bool legible
            = !cylinder->ellipsesTooClose() && (!labels || cylinder->base()->horizontalAxisLength() >= 325);
        // On its side, now and then.
        if (legible && percentChance(40))
            cylinder->rotate(MPoint(0, 0), 90);
        s.figure = std::move(cylinder);
        return legible;
    }
    case Cone: {
        auto cone = std::make_unique<MCone>(100.0 * units(s.height), 100.0 * units(s.radius), 0, "Cone");
        fit(*cone, 0.7);
        if (!cone->base() || !cone->rightSide())
            return false;
        // The volume needs the height and the surface area the slant height, so only the one that
        // is asked for is printed, next to the radius or diameter.
        if (labels) {
            if (m_nComplexity == Volume) {
                if (MLineSegment* altitude = cone->addAltitude(CString(), true, 0.7)) {
                    const MPoint at = altitude->pointAt(0.65);
                    addCallout(*cone, at + MVector(400, 200), at, 0, 30, lengthText(s.height, u),
                        "Cone Height Label");
                }
            } else {
                addLineLabel(*cone->rightSide(), labelOf(lengthText(s.slant, u)), true, 0.5, 0, LabelRadial,
                    "Cone Slant Height Label", false);
            }
            labelRound(*cone, s.diameter ? cone->addDiameter() : cone->addRadius(),
                cone->base()->verticalAxisLength(), s.diameter, roundText(s), false);
        }
        const bool legible = !MPyramid::isApexInBaseBounds(*cone);
        // On its side or on its apex, now and then.
        if (legible && percentChance(50))
            cone->rotate(MPoint(0, 0), 90 * randomInt(1, 2));
        s.figure = std::move(cone);
        return legible;
    }
    case Sphere: {
        // The drawing has the same proportions for every sphere, and the radius appears only in
        // the label. That is why there is no legibility test here; the label is still checked by
        // buildFigure.
        auto sphere = std::make_unique<MSphere>(10, 70, "Sphere");
        fit(*sphere, randomInt(5, 6) / 10.0);
        if (!sphere->ring())
            return false;
        if (labels)
            labelRound(*sphere, s.diameter ? sphere->addDiameter() : sphere->addRadius(),
                sphere->ring()->verticalAxisLength(), s.diameter, roundText(s), true);
        s.figure = std::move(sphere);
        return true;
    }
    default:
        return false;
    }
}

// Tries up to twelve views of the same dimensions and keeps the first that is legible and has no
// label touching another label or a line. On success the Solid owns the figure; on failure it
// holds none, so the caller cannot use a rejected view by mistake.
bool MSolidsGenerator::buildFigure(Solid& s) const
{
    for (int attempt = 0; attempt < kMaxFigureAttempts; ++attempt) {
        const bool legible = drawFigure(s);
        if (!s.figure)
            return false;
        // Nor one that an edge or a rim runs through ("3 yd" across the top of a cylinder).
        if (legible && !hasOverlappingLabels(*s.figure, 0, false)
            && labelClashes(*s.figure, MClearance {}).empty())
            return true;
    }
    s.figure.reset();
    return false;
}

// Writes the solid as a sentence with just the measures its formula needs: the square pyramid and
// the cone give the height for a volume and the slant height otherwise. The temporary strings
// handed to format last until the call returns, so their character pointers are valid for as long
// as they are read.
CString MSolidsGenerator::figureDescription(const Solid& s) const
{
    const CString& u = s.unit;
    const CString round = lengthText(s.diameter ? 2 * s.radius : s.radius, u);
    const char* const form = s.diameter ? "diameter" : "radius";
    CString t;
    switch (s.kind) {
    case SquarePrism:
        t.format("A square prism measuring %s along each edge of the base and %s tall.",
            lengthText(s.length, u).constData(), lengthText(s.height, u).constData());
        break;
    case RectangularPrism:
        t.format("A rectangular prism measuring %s and %s along the base and %s tall.",
            lengthText(s.length, u).constData(), lengthText(s.width, u).constData(),
            lengthText(s.height, u).constData());
        break;
    case SquarePyramid:
        if (m_nComplexity == Volume)
            t.format("A square pyramid measuring %s along each edge of the base with a height of %s.",
                lengthText(s.length, u).constData(), lengthText(s.height, u).constData());
        else
            t.format("A square pyramid measuring %s along the base with a slant height of %s.",
                lengthText(s.length, u).constData(), lengthText(s.slant, u).constData());
        break;
    case Cylinder:
        t.format("A cylinder with a %s of %s and a height of %s.", form, round.constData(),
            lengthText(s.height, u).constData());
        break;
    case Cone:
        t.format("A cone with %s %s and a %s of %s.", form, round.constData(),
            m_nComplexity == Volume ? "height" : "slant height",
            lengthText(m_nComplexity == Volume ? s.height : s.slant, u).constData());
        break;
    case Sphere:
        t.format("A sphere with a %s of %s.", form, round.constData());
        break;
    default:
        t = "A description for this figure is not available.";
        break;
    }
    return t;
}

// Puts one question together, or refuses when no kind is usable, no dimensions give a legible view
// or four different wrong answers cannot be found. The caller takes ownership of the question
// returned.
MQuestion* MSolidsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // A file or a preset may bring kinds the question cannot use: only the usable ones are drawn.
    const int given = m_nComplexity == Identify ? int(Diagram) : m_nGiven;
    std::vector<int> kinds;
    for (int k = 1; k <= KindCount; ++k)
        if (m_bFigures[k - 1] && kindUsable(k, m_nComplexity, given))
            kinds.push_back(k);
    if (kinds.empty())
        return topickit::refuse(std::move(q));

    Solid s;
    s.unit = randomLengthUnit();
    // The kind and the unit are settled once. Only the dimensions are redrawn when views fail, so
    // a kind that is hard to show does not give way to easier ones.
    const int kind = kinds[size_t(randomInt(0, int(kinds.size()) - 1))];
    drawDimensions(kind, s);
    MMathList problem;
    if (given == Diagram) {
        // Some dimensions have no legible view (a low pyramid on a wide base): draw them again.
        for (int draw = 1; !buildFigure(s); ++draw) {
            // The count starts at 1 for the dimensions drawn above, so 300 sets are tried before
            // the question is refused, each with up to twelve views.
            if (draw == kMaxDimensionDraws)
                return topickit::refuse(std::move(q));
            drawDimensions(kind, s);
        }
        // The Solid gives up the shape here, but its numbers stay in use for the answer and the
        // duplicate key below.
        problem.append(MMathObject(static_cast<MShape*>(s.figure.release())));
    } else {
        problem.append(MMathObject(MVerticalList(figureDescription(s).constData(), kDescriptionWidth)));
    }

    static const char* const instructions[] = {"Name: ", "Find the volume: ", "Find the surface area: "};
    static const char* const directions[]
        = {"Name each figure.", "Find the volume of each figure.  Round to the nearest tenth.",
            "Find the surface area of each figure.  Round to the nearest tenth."};
    static const char* const descriptions[]
        = {"Naming Solids", "Finding the Volume of Solids", "Finding the Surface Area of Solids"};
    // The three text tables are indexed by the complexity, so their order must stay naming,
    // volume, surface area.
    q->setInstruction(instructions[m_nComplexity]);
    setStandardDirections(directions[m_nComplexity]);
    CString description = descriptions[m_nComplexity];
    if (m_nComplexity != Identify)
        description += given == Diagram ? " Given a Diagram" : " Given a Description";
    setDescription(description);

    // For a naming question this is the zero left by drawDimensions, and it is not used.
    const qint64 key = m_nComplexity == Volume ? s.volume : s.surfaceArea;
    MMathList answer;
    answer.append(
        MMathObject(m_nComplexity == Identify ? solidName(s.kind) : measureText(key, s.unit, m_nComplexity)));
    q->setProblem(problem);
    // The right answer goes in first, so that the wrong ones added later can be turned down if
    // they repeat it.
    q->setChoice(0, answer, true);
    // A naming question stores its kind as a negative number, which cannot meet a measured key.
    // Large keys are capped to fit an int.
    const int lastKey = m_nComplexity == Identify ? -s.kind : int(std::min<qint64>(key, 2000000000));
    // What is printed tells questions apart: a radius to the tenth, whether it is given as a diameter
    // (a sphere of radius 3 cm and one of diameter 6 cm are two questions) and the unit of the labels.
    const int printedForm = m_nComplexity == Identify ? 0 : unitCode(s.unit) * 2 + (s.diameter ? 1 : 0);
    // Several values are packed into one number: a length of 12 and a width of 5 give 1205, and a
    // radius of 35 tenths with a height of 120 tenths gives 350120. Altitude and slant height are
    // left out because they follow from the other sizes.
    q->setDuplicateKey(kKindNumber, s.kind * 10000 + m_nComplexity * 100 + given,
        int(std::lround(units(s.length))) * 100 + int(std::lround(units(s.width))),
        int(std::lround(units(s.side))), int(s.radius * 10000 + s.height), printedForm, lastKey);

    qint64 v = key;
    // The draws are counted over all four wrong answers together. A rejected answer leaves j where
    // it is, and the next draw tries the same place again.
    for (int j = 1, draw = 0; j <= 4; ++draw) {
        if (draw == topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        CString text;
        if (m_nComplexity == Identify) {
            text = solidName(randomInt(1, KindCount));
        } else {
            // Each wrong value is made from the previous one and not from the key, so the choices
            // spread out. A key of 360 raised by 15 percent gives 41400 / 100 = 414, and halving
            // that next gives 207, printed as 20.7. A rejected value still moves the walk on.
            if (percentChance(30))
                v = percentChance(50) ? 2 * v : roundedRatio(v, 2);
            else
                v = roundedRatio(v * (100 + (percentChance(50) ? 1 : -1) * randomInt(10, 20)), 100);
            // A walk that shrinks to nothing starts again from the key.
            if (v <= 0)
                v = key;
            text = measureText(v, s.unit, m_nComplexity);
        }
        MMathList wrong;
        wrong.append(MMathObject(text));
        if (q->setChoice(j, wrong, false))
            ++j;
    }
    // Shuffled last, since the code above relies on the right answer being choice 0.
    q->scrambleChoices(true);
    return q.release();
}
