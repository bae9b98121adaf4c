#include "msolidsgenerator.h"

#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtriangle.h"
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mrectangularsolids.h"
#include "solids/msphere.h"
#include "topics/geometry/msimpleareasgenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MSolidsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 178;
constexpr long double kPi = 3.141592653589793238462643383279L;
constexpr int kMaxFigureAttempts = 40;
constexpr int kMaxDimensionDraws = 100;

using S = MSolidsSettings;

// Half up: every measure here is positive.
qint64 roundedTenths(long double value)
{
    return qint64(std::floor(value * 10.0L + 0.5L));
}

// A whole number of tenths for a rational count of hundredths, thousandths ...
qint64 roundedRatio(qint64 numerator, qint64 denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

long double units(qint64 tenths)
{
    return tenths / 10.0L;
}

MLabel labelOf(const CString& text)
{
    return MLabel(text, MPoint(0, 0), 0x44, CString());
}

void fit(MShape& shape, double factor)
{
    shape.scaleToWidth(2880);
    shape.shrinkToFit(0, 2160, 2880);
    shape.scale(0.8 * factor);
}

void labelSegment(
    MShape& owner, const MPoint& from, const MPoint& to, const CString& name, const CString& text)
{
    auto* segment = owner.addChild(std::make_unique<MLineSegment>(from, to, name));
    addLineLabel(*segment, labelOf(text), true, 0.5, 0.0, LabelRadial, CString(), false);
}

// The solid and its labels stay where they are drawn; only the view is mirrored.
void mirror(MShape& shape)
{
    shape.reflect(MSimpleLineSegment(0, 100, 0, -100));
}

} // namespace

MSolidsGenerator::MSolidsGenerator()
{
    setStandardDirections("Name each figure.");
    setDescription("Naming Solids");
}

CString MSolidsGenerator::solidName(int kind)
{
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
    return lengthText(tenths, unit) + (complexity == Volume ? "\xC2\xB3" : "\xC2\xB2");
}

void MSolidsGenerator::drawDimensions(int kind, Solid& s) const
{
    const int n = maxNumberForSize();
    const bool measured = m_nComplexity != Identify;
    s.kind = kind;
    switch (kind) {
    case SquarePrism:
    case RectangularPrism: {
        const int l = randomInt(1, n);
        int w = l;
        while (kind == RectangularPrism && w == l)
            w = randomInt(1, n);
        const int h = randomInt(2, n);
        s.length = s.side = 10 * l;
        s.width = 10 * w;
        s.height = 10 * h;
        s.volume = qint64(l) * w * h * 10;
        s.surfaceArea = 2 * (qint64(l) * w + qint64(l) * h + qint64(w) * h) * 10;
        break;
    }
    case TriangularPrism: {
        // A right triangle on whole sides: the legs give the base area without rounding.
        const int k = randomInt(1, std::max(1, n / 5));
        int a = 3, b = 4, c = 5;
        pickPythagoreanTriple(a, b, c, std::max(5, n / k));
        a *= k;
        b *= k;
        c *= k;
        const int h = randomInt(std::max(1, a / 2), std::max(std::max(1, a / 2), n));
        s.length = 10 * a;
        s.width = 10 * b;
        s.side = 10 * c;
        s.height = 10 * h;
        s.volume = qint64(a) * b * h * 5;
        s.surfaceArea = (qint64(a) * b + qint64(a + b + c) * h) * 10;
        break;
    }
    case TriangularPyramid: {
        if (m_nComplexity == SurfaceArea) {
            const int a = randomInt(1, n);
            const int h = randomInt(std::max(1, (a + 1) / 2), std::max(std::max(1, (a + 1) / 2), n));
            s.length = s.width = s.side = 10 * a;
            s.height = 10 * h;
            s.altitude = roundedTenths(a * 0.8660254037844386L);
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
            if (w < l)
                std::swap(w, l);
        }
        const int lo = std::max(1, int(std::lround(std::max(l, w) / 5.0)));
        const int h = randomInt(lo, std::max(lo, n));
        s.length = s.side = 10 * l;
        s.width = 10 * w;
        s.height = 10 * h;
        s.volume = roundedRatio(qint64(l) * w * h * 10, 3);
        s.slant = roundedTenths(std::sqrt(w * (long double)w / 4.0L + h * (long double)h));
        // l w + 2 l s: exact for the square the surface area asks about.
        s.surfaceArea = qint64(l) * w * 10 + 2 * qint64(l) * s.slant;
        break;
    }
    case Cylinder:
    case Cone: {
        const int r = randomInt(1, n);
        const int h = randomInt(1, n);
        s.radius = 10 * r;
        s.height = 10 * h;
        s.diameter = percentChance(50);
        if (kind == Cylinder) {
            s.volume = roundedTenths(kPi * r * r * h);
            s.surfaceArea = roundedTenths(2 * kPi * r * r + 2 * kPi * r * h);
        } else {
            // The slant printed for a surface area is longer than the radius.
            const int slant = randomInt(r + 1, std::max(r + 1, n + r / 2));
            s.slant = 10 * slant;
            s.volume = roundedTenths(kPi * r * r * h / 3.0L);
            s.surfaceArea = roundedTenths(kPi * r * r + kPi * r * slant);
        }
        break;
    }
    case Sphere: {
        s.radius = percentChance(66) ? 10 * randomInt(1, n) : randomInt(5, 10 * n);
        s.diameter = percentChance(50);
        const long double r = units(s.radius);
        s.volume = roundedTenths(4.0L * kPi * r * r * r / 3.0L);
        s.surfaceArea = roundedTenths(4.0L * kPi * r * r);
        break;
    }
    default:
        // Named only: a drawing height, no measures.
        s.height = 10 * randomInt(1, n);
        break;
    }
    if (!measured) {
        s.volume = 0;
        s.surfaceArea = 0;
    }
}

void MSolidsGenerator::drawFigure(Solid& s) const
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
            prism->addBaseRightAngleBrackets(0.75, 255);
            prism->addBaseTicks(1, s.kind == SquarePrism ? 1 : 2, 1.0, 255);
        } else {
            prism->labelBaseSide(1, labelOf(lengthText(s.length, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelBaseSide(2, labelOf(lengthText(s.width, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelLateralEdge(labelOf(lengthText(s.height, u)), 0.5, 0, true);
        }
        s.figure = std::move(prism);
        break;
    }
    case TriangularPrism: {
        std::unique_ptr<MTriangle> base = MTriangle::fromSides(
            100.0 * units(s.side), 100.0 * units(s.length), 100.0 * units(s.width), "Triangle");
        base->centerAtOrigin();
        base->rotate(MPoint(0, 0), randomInt(0, 360));
        auto prism = std::make_unique<MPrism>(*base, 100.0 * units(s.height), 0, 0, "Right Triangular Prism");
        fit(*prism, labels ? 0.8 : 0.56);
        if (labels) {
            prism->labelBaseSide(1, labelOf(lengthText(s.length, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelBaseSide(2, labelOf(lengthText(s.width, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelBaseSide(3, labelOf(lengthText(s.side, u)), 0, MPrism::OnVisibleBaseSide);
            prism->labelLateralEdge(labelOf(lengthText(s.height, u)), 0.5, 0, true);
        }
        s.figure = std::move(prism);
        break;
    }
    case TrapezoidalPrism: {
        const double b = 100.0 * units(s.height) + 300;
        const double top = b * randomInt(30, 60) / 100.0;
        const double rise = b * randomInt(30, 50) / 100.0;
        const double shift = (b - top) * randomInt(30, 70) / 100.0;
        MPolygon base("Original Base");
        base.addVertex(MPoint(0, 0));
        base.addVertex(MPoint(shift, rise));
        base.addVertex(MPoint(shift + top, rise));
        base.addVertex(MPoint(b, 0));
        base.centerAtOrigin();
        base.rotate(MPoint(0, 0), randomInt(-18, -15));
        auto prism
            = std::make_unique<MPrism>(base, b * randomInt(5, 15) / 10.0, 0, randomInt(-40, -20), CString());
        fit(*prism, 0.6);
        s.figure = std::move(prism);
        break;
    }
    case PentagonalPrism:
    case HexagonalPrism:
    case PentagonalPyramid:
    case HexagonalPyramid: {
        const bool pyramid = s.kind == PentagonalPyramid || s.kind == HexagonalPyramid;
        const int sides = s.kind == PentagonalPrism || s.kind == PentagonalPyramid ? 5 : 6;
        MPolygon base(sides, 100, pyramid ? "Polygon Pyramid" : "Polygon Prism");
        base.centerAtOrigin();
        base.rotate(MPoint(0, 0), randomInt(0, 20));
        if (pyramid) {
            auto solid = std::make_unique<MPyramid>(base, randomInt(70, 400), 0, CString());
            fit(*solid, 0.8);
            s.figure = std::move(solid);
        } else {
            auto solid = std::make_unique<MPrism>(base, randomInt(50, 400), 0, 0, CString());
            fit(*solid, 0.6);
            s.figure = std::move(solid);
        }
        break;
    }
    case TriangularPyramid: {
        std::unique_ptr<MTriangle> base;
        if (m_nComplexity == SurfaceArea)
            base = MTriangle::fromSides(
                100.0 * units(s.side), 100.0 * units(s.side), 100.0 * units(s.side), "Equilateral Triangle");
        else if (labels)
            base = MTriangle::fromSides(
                100.0 * units(s.side), 100.0 * units(s.length), 100.0 * units(s.width), CString());
        else
            base = MTriangle::fromSides(randomInt(5, 10) * 100.0, randomInt(6, 9) * 100.0, 800, CString());
        base->centerAtOrigin();
        base->rotate(
            MPoint(0, 0), m_nComplexity == SurfaceArea ? 3 * randomInt(1, 6) - 60 : randomInt(0, 20));
        auto pyramid = std::make_unique<MPyramid>(*base, 100.0 * units(s.height), 60,
            m_nComplexity == Volume ? "Right Triangular Pyramid" : "Triangular Pyramid");
        fit(*pyramid, m_nComplexity == Volume ? 0.9 : m_nComplexity == SurfaceArea ? 1.0 : 0.7);
        if (labels) {
            MPolygon& drawn = *pyramid->drawnBase();
            if (m_nComplexity == Volume) {
                drawn.labelSide(1, labelOf(lengthText(s.length, u)), 0, LabelRadial, true);
                drawn.labelSide(2, labelOf(lengthText(s.width, u)), 0, LabelRadial, true);
                drawn.labelSide(3, labelOf(lengthText(s.side, u)), 0, LabelRadial, true);
                labelSegment(*pyramid, pyramid->apex(), drawn.centroid(), "Height", lengthText(s.height, u));
            } else {
                // Every side labelled: the base is equilateral only by its labels.
                for (int side = 1; side <= 3; ++side)
                    drawn.labelSide(side, labelOf(lengthText(s.side, u)), 0, LabelRadial, true);
                const MPoint foot = drawn.side(2)->midpoint();
                labelSegment(*pyramid, drawn.vertex(1), foot, "Base Altitude", lengthText(s.altitude, u));
                labelSegment(*pyramid, pyramid->apex(), foot, "Slant Height", lengthText(s.slant, u));
            }
        }
        s.figure = std::move(pyramid);
        break;
    }
    case SquarePyramid:
    case RectangularPyramid: {
        auto pyramid = std::make_unique<MRectangularPyramid>(100.0 * units(s.length), 100.0 * units(s.width),
            100.0 * units(s.height), -30, randomInt(55, 75), "Rectangular Pyramid");
        fit(*pyramid, 0.8);
        MPolygon& drawn = *pyramid->drawnBase();
        if (!labels) {
            pyramid->addBaseRightAngleBrackets(0.75, 0x0000FF);
            pyramid->addBaseTicks(1, s.kind == SquarePyramid ? 1 : 2, 1.0, 0x0000FF);
        } else {
            drawn.labelSide(3, labelOf(lengthText(s.length, u)), 0, LabelRadial, true);
            drawn.labelSide(4, labelOf(lengthText(s.width, u)), 0, LabelRadial, true);
            if (m_nComplexity == Volume)
                labelSegment(*pyramid, pyramid->apex(), drawn.centroid(), "Height", lengthText(s.height, u));
            else
                labelSegment(*pyramid, pyramid->apex(), drawn.side(3)->midpoint(), "Slant Height",
                    lengthText(s.slant, u));
        }
        s.figure = std::move(pyramid);
        break;
    }
    case Cylinder: {
        auto cylinder
            = std::make_unique<MCylinder>(100.0 * units(s.height), 100.0 * units(s.radius), 0, "Cylinder");
        fit(*cylinder, 0.8);
        if (labels) {
            MLineSegment* r = s.diameter ? cylinder->addDiameter() : cylinder->addRadius();
            if (r)
                addLineLabel(*r, labelOf(lengthText(s.diameter ? 2 * s.radius : s.radius, u)), true, 0.5, 0.0,
                    LabelRadial, CString(), false);
            cylinder->addHeightLabel(labelOf(lengthText(s.height, u)), true, 0, LabelRadial);
        }
        s.figure = std::move(cylinder);
        break;
    }
    case Cone: {
        auto cone = std::make_unique<MCone>(100.0 * units(s.height), 100.0 * units(s.radius), 0, "Cone");
        fit(*cone, 0.8);
        if (labels) {
            if (s.diameter) {
                if (MLineSegment* d = cone->addDiameter())
                    addLineLabel(*d, labelOf(lengthText(2 * s.radius, u)), false, 0.25, 0.0, LabelRadial,
                        CString(), false);
            } else {
                // Named for what it measures, wherever the cone hangs it.
                if (MLabel* label = cone->addRadiusLabel(labelOf(lengthText(s.radius, u))))
                    label->setName("Cone Radius Label");
            }
            if (m_nComplexity == Volume) {
                if (MLineSegment* h = cone->addAltitude("Height", true, 0.7))
                    addLineLabel(
                        *h, labelOf(lengthText(s.height, u)), true, 0.6, 0.0, LabelRadial, CString(), false);
            } else if (MLineSegment* side = cone->leftSide()) {
                addLineLabel(
                    *side, labelOf(lengthText(s.slant, u)), true, 0.5, 0.0, LabelRadial, CString(), false);
            }
        }
        s.figure = std::move(cone);
        break;
    }
    case Sphere: {
        auto sphere = std::make_unique<MSphere>(10, 70, "Sphere");
        fit(*sphere, randomInt(5, 6) / 10.0);
        if (labels) {
            MLineSegment* r = s.diameter ? sphere->addDiameter() : sphere->addRadius();
            if (r)
                addLineLabel(*r, labelOf(lengthText(s.diameter ? 2 * s.radius : s.radius, u)), true,
                    s.diameter ? 0.5 : 0.35, 0.0, LabelRadial, CString(), false);
        }
        s.figure = std::move(sphere);
        break;
    }
    default:
        break;
    }
}

bool MSolidsGenerator::buildFigure(Solid& s) const
{
    for (int attempt = 0; attempt < kMaxFigureAttempts; ++attempt) {
        drawFigure(s);
        if (!s.figure)
            return false;
        bool acceptable = true;
        if (auto* pyramid = dynamic_cast<MPyramid*>(s.figure.get())) {
            // Judged on the view as drawn: a mirrored base runs the other way round, and the apex test
            // reads a base's orientation.
            acceptable = !pyramid->hasNarrowEdgeAngle(12) && !pyramid->isApexOverBase();
            if (acceptable && s.kind != PentagonalPyramid && s.kind != HexagonalPyramid && percentChance(50))
                mirror(*pyramid);
        }
        if (acceptable && !hasOverlappingLabels(*s.figure, 0, false))
            return true;
    }
    s.figure.reset();
    return false;
}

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
    const int kind = kinds[size_t(randomInt(0, int(kinds.size()) - 1))];
    drawDimensions(kind, s);
    MMathList problem;
    if (given == Diagram) {
        // Some dimensions have no legible view (a low pyramid on a wide base): draw them again.
        for (int draw = 1; !buildFigure(s); ++draw) {
            if (draw == kMaxDimensionDraws)
                return topickit::refuse(std::move(q));
            drawDimensions(kind, s);
        }
        problem.append(MMathObject(static_cast<MShape*>(s.figure.release())));
    } else {
        problem.append(MMathObject(figureDescription(s)));
    }

    static const char* const instructions[] = {"Name: ", "Find the volume: ", "Find the surface area: "};
    static const char* const directions[]
        = {"Name each figure.", "Find the volume of each figure.  Round to the nearest tenth.",
            "Find the surface area of each figure.  Round to the nearest tenth."};
    static const char* const descriptions[]
        = {"Naming Solids", "Finding the Volume of Solids", "Finding the Surface Area of Solids"};
    q->setInstruction(instructions[m_nComplexity]);
    setStandardDirections(directions[m_nComplexity]);
    CString description = descriptions[m_nComplexity];
    if (m_nComplexity != Identify)
        description += given == Diagram ? " Given a Diagram" : " Given a Description";
    setDescription(description);

    const qint64 key = m_nComplexity == Volume ? s.volume : s.surfaceArea;
    MMathList answer;
    answer.append(
        MMathObject(m_nComplexity == Identify ? solidName(s.kind) : measureText(key, s.unit, m_nComplexity)));
    q->setProblem(problem);
    q->setChoice(0, answer, true);
    const int lastKey = m_nComplexity == Identify ? -s.kind : int(std::min<qint64>(key, 2000000000));
    q->setDuplicateKey(kKindNumber, s.kind * 10000 + m_nComplexity * 100 + given,
        int(std::lround(units(s.length))) * 100 + int(std::lround(units(s.width))),
        int(std::lround(units(s.side))),
        int(std::lround(units(s.radius))) * 100 + int(std::lround(units(s.height))), 0, lastKey);

    qint64 v = key;
    for (int j = 1, draw = 0; j <= 4; ++draw) {
        if (draw == topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        CString text;
        if (m_nComplexity == Identify) {
            text = solidName(randomInt(1, KindCount));
        } else {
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
    q->scrambleChoices(true);
    return q.release();
}
