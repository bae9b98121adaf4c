#include "mquadrilateralgenerator.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomfigures.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mparallelogram.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtrapezoid.h"
#include "topics/geometry/mangleequations.h"
#include "topics/geometry/mfigureclearance.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MQuadrilateralsGenerator, CObject, 1)

namespace {

using S = MQuadrilateralSettings;
using G = MQuadrilateralsGenerator;

constexpr double kPi = 3.14159265358979323846;
// No trapezoid leans flatter than this, degrees: a flatter one reads as a line.
constexpr int kFlattestTrapezoid = 30;
// The angle a rhombus or parallelogram is drawn with, degrees.
constexpr int kLeanest = 30;
constexpr int kSteepest = 60;
// How far from the answer a wrong x may go: as far as four steps of the walk.
constexpr int kWrongReach = 40;
// Half the room kept between two labels, twips: labels that touch read as one ("110°70°").
constexpr int kLabelGap = 30;
// Redraws of the angle expressions until the x-terms do not cancel (an equation true for every x).
constexpr int kIdentityDraws = 100;
// Random quadrilaterals drawn until one has whole angles.
constexpr int kFigureDraws = 1000;

CString degreesText(int degrees)
{
    return CString(QString::number(degrees) + QChar(0x00B0));
}

// Closer labels in the wider corners, further out in the narrow ones.
double cornerOffset(int degrees)
{
    return degrees > 55 ? 30.0 : 50.0;
}

void labelCorner(MPolygon& p, int v, const MMathList& content, int degrees)
{
    const MLabel label(content, MPoint(0.0, 0.0), 0x44);
    p.addAngleLabel(v, label, false, cornerOffset(degrees), LabelInAngleBox, false);
}

MMathList textList(const CString& text)
{
    MMathList list;
    list.append(MMathObject(text));
    return list;
}

// An angle's measure in the small type of an equation's labels: "(7x + 2)°", "75°".
void labelCornerWithExpression(MPolygon& p, int v, const MExpression& e, int degrees)
{
    MLabel label;
    toLabel(e, label, true, 7);
    p.addAngleLabel(v, label, false, cornerOffset(degrees), LabelInAngleBox, false);
}

double valueAt(const MExpression& e, double x)
{
    double v = std::nan("");
    e.evaluate(v, 'x', x);
    return v;
}

void markSides(MPolygon& p, const int counts[4], double t, bool parallel)
{
    for (int i = 1; i <= 4; ++i)
        if (counts[i - 1] > 0)
            if (MLineSegment* side = p.side(i)) {
                if (parallel)
                    side->addParallelMarks(counts[i - 1], t, 1.0, MVector(), 0);
                else
                    side->addTicks(counts[i - 1], t, 1.0, 0, MVector());
            }
}

// The quadrilateral with the sides 1 and 2 of p and its angles rounded to whole degrees, so that the
// printed angles are the drawn ones; null when the rounded angles close no convex figure.
std::unique_ptr<MPolygon> withWholeAngles(const MPolygon& p)
{
    double a[5] = {0, 0, 0, 0, 0};
    for (int v = 1; v <= 3; ++v)
        a[v] = roundToInt(p.interiorAngle(v));
    a[4] = 360 - a[1] - a[2] - a[3];
    const double s1 = p.side(1)->length();
    const double s2 = p.side(2)->length();
    // From (0, 0) along the x axis, turning left by each exterior angle.
    const double d2 = (180.0 - a[2]) * kPi / 180.0;
    const double d3 = d2 + (180.0 - a[3]) * kPi / 180.0;
    const double d4 = d3 + (180.0 - a[4]) * kPi / 180.0;
    const MPoint v2(s1, 0.0);
    const MPoint v3(v2.x + s2 * std::cos(d2), v2.y + s2 * std::sin(d2));
    // v4 = v3 + u (cos d3, sin d3) = -w (cos d4, sin d4), with u and w the lengths of sides 3 and 4.
    const double det = std::cos(d3) * std::sin(d4) - std::sin(d3) * std::cos(d4);
    if (std::fabs(det) < 1e-9)
        return nullptr;
    const double u = (-v3.x * std::sin(d4) + v3.y * std::cos(d4)) / det;
    const MPoint v4(v3.x + u * std::cos(d3), v3.y + u * std::sin(d3));
    const double w = std::hypot(v4.x, v4.y);
    if (u < 0.25 * std::min(s1, s2) || w < 0.25 * std::min(s1, s2))
        return nullptr;
    // Mirrored into the clockwise order the figures keep.
    auto out = std::make_unique<MPolygon>(p.name());
    for (const MPoint& v : {MPoint(0.0, 0.0), v2, v3, v4})
        out->addVertex(MPoint(v.x, -v.y));
    return out;
}

} // namespace

MQuadrilateralsGenerator::MQuadrilateralsGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

void MQuadrilateralsGenerator::updateTexts()
{
    static const char* const directions[]
        = {"Classify each quadrilateral with the name that best describes it.",
            "Find the measure of angle b.", "Find the value of x."};
    static const char* const descriptions[]
        = {"Classifying Quadrilaterals", "Finding Angle Measures in Quadrilaterals",
            "Using the Angle Sum of Quadrilaterals to Solve Equations"};
    const int c = qBound(0, int(m_nComplexity), 2);
    setStandardDirections(directions[c]);
    setDescription(descriptions[c]);
}

CString MQuadrilateralsGenerator::quadrilateralName(int kind)
{
    static const char* const names[]
        = {"Square", "Rectangle", "Rhombus", "Parallelogram", "Trapezoid", "Quadrilateral"};
    return kind >= Square && kind <= General ? CString(names[kind - 1]) : CString();
}

int MQuadrilateralsGenerator::questionCapacity(const MQuadrilateralSettings& settings)
{
    MQuadrilateralSettings s = settings;
    // No kind at all draws squares.
    s.normaliseRules();
    const auto used = [&](int kind) { return s.m_bUse[kind - 1] != 0; };
    if (used(Trapezoid) || used(General))
        return topicquantity::kMany;
    const int leanings = kSteepest - kLeanest + 1;
    // Named, the kind is part of the question; measured, only the angles are.
    if (s.m_nComplexity == S::Identify)
        return (used(Square) ? 1 : 0) + (used(Rectangle) ? 1 : 0) + (used(Rhombus) ? leanings : 0)
            + (used(Parallelogram) ? leanings : 0);
    return (used(Square) || used(Rectangle) ? 1 : 0) + (used(Rhombus) || used(Parallelogram) ? leanings : 0);
}

std::unique_ptr<MPolygon> MQuadrilateralsGenerator::buildQuadrilateral(int kind) const
{
    std::unique_ptr<MPolygon> p;
    switch (kind) {
    case Square:
        p = std::make_unique<MRectangle>(1000, 1000, "Square");
        break;
    case Rectangle:
        p = std::make_unique<MRectangle>(randomInt(500, 800), 1000, "Rectangle");
        break;
    case Rhombus:
        p = std::make_unique<MParallelogram>(1000, randomInt(kLeanest, kSteepest), 1000, "Rhombus");
        break;
    case Parallelogram: {
        const int t = randomInt(kLeanest, kSteepest);
        p = std::make_unique<MParallelogram>(1000, t, randomInt(400, 700), "Parallelogram");
        break;
    }
    case Trapezoid: {
        const int leg = randomInt(400, 700);
        const int top = randomInt(600, 900);
        const int lo = roundToInt(std::acos((1000.0 - top) / leg) * 180.0 / kPi);
        p = MTrapezoid::fromAngle(
            1000, randomInt(std::max(lo, kFlattestTrapezoid), 90), leg, top, "Trapezoid");
        break;
    }
    default:
        for (int draws = 0;; ++draws) {
            if (draws >= kFigureDraws)
                return nullptr;
            const std::unique_ptr<MPolygon> drawn = randomPolygon(4, 300, 1000, 10, "Quadrilateral");
            if (!drawn)
                return nullptr;
            p = withWholeAngles(*drawn);
            if (!p)
                continue;
            // Not nearly a trapezoid, and never bent inwards.
            const double a1 = p->interiorAngle(1);
            const double a2 = p->interiorAngle(2);
            const double a3 = p->interiorAngle(3);
            if (std::fabs(a1 + a2 - 180.0) >= 10.0 && std::fabs(a2 + a3 - 180.0) >= 10.0
                && !p->hasReflexVertex())
                break;
        }
        break;
    }
    p->scaleToWidth(4000);
    p->randomlyReflectAndRotate(0, 80, 5);
    p->shrinkToFit(4500000, 3200, 4000);
    p->scale(m_nComplexity == Identify ? 0.5 : m_nComplexity == MissingAngle ? 0.6 : 0.8);
    if (m_nComplexity != Identify)
        return p;

    switch (kind) {
    case Square: {
        const int ticks[4] = {1, 1, 1, 1};
        markSides(*p, ticks, 0.5, false);
        static_cast<MRectangle&>(*p).addRightAngleBrackets(1.0, 0);
        break;
    }
    case Rectangle:
        static_cast<MRectangle&>(*p).addRightAngleBrackets(1.0, 0);
        if (percentChance(50)) {
            const int ticks[4] = {1, 2, 1, 2};
            markSides(*p, ticks, 0.5, false);
        }
        break;
    case Rhombus: {
        const int ticks[4] = {1, 1, 1, 1};
        const int parallels[4] = {1, 2, 1, 2};
        markSides(*p, ticks, 0.66, false);
        markSides(*p, parallels, 0.33, true);
        break;
    }
    case Parallelogram:
        static_cast<MParallelogram&>(*p).markCongruentParts(true, 0);
        break;
    case Trapezoid:
        static_cast<MTrapezoid&>(*p).addParallelMarks(0);
        break;
    default:
        break;
    }
    return p;
}

MQuestion* MQuadrilateralsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    static const char* const instructions[] = {"Classify: ", "Find b: ", "Find x: "};
    const int complexity = qBound(0, int(m_nComplexity), 2);
    q->setInstruction(instructions[complexity]);
    const int n = maxNumberForSize();

    // A set read from a file with no kind on draws squares, as the dialog would.
    int kinds[kKinds];
    int kindCount = 0;
    for (int i = 0; i < kKinds; ++i)
        if (m_bUse[i])
            kinds[kindCount++] = i + 1;
    const int kind = kindCount ? kinds[randomInt(0, kindCount - 1)] : int(Square);

    int angles[5] = {0, 0, 0, 0, 0};
    int answerValue = 0;
    MPossibleX possibleX;
    CString answer;
    std::unique_ptr<MPolygon> p;
    for (int draws = 0;; ++draws) {
        if (draws >= 200)
            return topickit::refuse(std::move(q));
        p = buildQuadrilateral(kind);
        if (!p)
            return topickit::refuse(std::move(q));
        for (int v = 1; v <= 3; ++v)
            angles[v] = roundToInt(p->interiorAngle(v));
        angles[4] = 360 - angles[1] - angles[2] - angles[3];

        if (complexity == Identify) {
            answer = quadrilateralName(kind);
        } else if (complexity == MissingAngle) {
            const int b = randomInt(1, 4);
            for (int v = 1; v <= 4; ++v) {
                if (v == b)
                    continue;
                if (angles[v] == 90)
                    p->addRightAngleBracket(v, 1.0, 0);
                else
                    labelCorner(*p, v, textList(degreesText(angles[v])), angles[v]);
            }
            labelCorner(*p, b, textList("b"), angles[b]);
            answerValue = angles[b];
            answer = degreesText(answerValue);
        } else {
            const int largest = *std::max_element(angles + 1, angles + 5);
            // Never x = 0, whose labels would read "8x + 59°" beside 59°.
            const int x = largest / randomInt(2, qMax(2, qMin(n, largest)));
            const int k = randomInt(1, 4);
            const MExpression letter("x");
            MExpression e[5];
            // An equation whose x-terms cancel holds for every x: drawn again.
            bool identity = true;
            for (int tries = 0; identity && tries < kIdentityDraws; ++tries) {
                for (int v = 1; v <= 4; ++v) {
                    if (v == k || percentChance(30))
                        makeLinearExpression(e[v], letter, x, angles[v], n, percentChance(90));
                    else
                        e[v] = MExpression(angles[v]);
                }
                const MExpression sum = e[1] + e[2] + e[3] + e[4];
                identity = std::fabs(valueAt(sum, 0.0) - valueAt(sum, 1.0)) < 1e-9;
            }
            if (identity)
                continue;
            // Four wrong values of x must leave every angle of the convex figure below 180°.
            possibleX = possibleValuesOfX({{&e[1], 180.0}, {&e[2], 180.0}, {&e[3], 180.0}, {&e[4], 180.0}});
            if (possibleX.othersNear(x, kWrongReach) < 4)
                continue;
            for (int v = 1; v <= 4; ++v)
                labelCornerWithExpression(*p, v, e[v], angles[v]);
            answerValue = x;
            answer = CString(QString::number(x));
        }
        // A label touching another, a side or a mark cannot be read: another figure.  Wide
        // expressions in a narrow corner first get the figure a quarter larger, labels as they are.
        const auto readable
            = [&] { return labelsAreClear(*p, 0) && !hasOverlappingLabels(*p, kLabelGap, false); };
        if (readable())
            break;
        if (complexity == SolveForX) {
            p->scale(1.25);
            if (readable())
                break;
        }
    }
    int sorted[4] = {angles[1], angles[2], angles[3], angles[4]};
    std::sort(sorted, sorted + 4);
    // An angle question with the angles of another reads as the same question, whatever the kind.
    q->setDuplicateKey(
        kKind, complexity == Identify ? kind : 0, sorted[0], sorted[1], sorted[2], sorted[3], 0);

    MMathList problem;
    problem.append(MMathObject(static_cast<MShape*>(p.release())));
    q->setProblem(problem);
    q->setChoice(0, MMathObject(answer), true);
    const int answerX = answerValue;
    int index = 1;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        CString wrong;
        if (complexity == Identify)
            wrong = quadrilateralName(randomInt(Square, General));
        else {
            // A walk away from the answer and back, turned at 0 so that it stays among the values
            // a student could give.
            const int step = randomInt(5, 10);
            answerValue = std::abs(percentChance(50) ? answerValue + step : answerValue - step);
            if (complexity == MissingAngle) {
                // No angle of the convex figure is 0° or 180° and more.
                if (answerValue == 0 || answerValue >= 180)
                    continue;
                wrong = degreesText(answerValue);
            } else {
                if (!possibleX.contains(answerValue) || std::abs(answerValue - answerX) > kWrongReach)
                    answerValue = possibleX.drawNear(answerX, kWrongReach);
                wrong = CString(QString::number(answerValue));
            }
        }
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
