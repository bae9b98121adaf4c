/*
 * Builds multiple-choice questions on triangles: naming the class by sides, angles or both,
 * finding a missing angle, or solving for x in an angle's expression. generateQuestion draws one
 * of seven types, and buildTriangle turns it into a shape, or replaces it by an arbitrary one when
 * an angle is asked for. The shape is then measured and labelled, and drawn again if its labels
 * collide. Wrong class names pass through classHolds, which drops those that are true of the
 * triangle; wrong numbers come from a random walk that starts at the answer.
 */
#include "mtriangleclassificationsgenerator.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelclearance.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtriangle.h"
#include "topics/geometry/mangleequations.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MTriangleClassificationsGenerator, CObject, 1)

namespace {

using S = MTriangleClassificationsSettings;
using G = MTriangleClassificationsGenerator;

// How far from the answer a wrong x may go: as far as four steps of the walk.
constexpr int kWrongReach = 40;
// Half the room kept between two labels, twips: labels that touch read as one ("110°70°").
constexpr int kLabelGap = 30;

CString degreesText(int degrees)
{
    return CString(QString::number(degrees) + QChar(0x00B0));
}

// Inside the corner at vertex i, clear of the sides.
void labelCorner(MTriangle& t, int i, const MMathList& content, double distance)
{
    const MLabel label(content, MPoint(0.0, 0.0), 0x44);
    t.addAngleLabel(i, label, false, distance, LabelInAngleBox, false);
}

MMathList textList(const CString& text)
{
    MMathList list;
    list.append(MMathObject(text));
    return list;
}

// The small label of an angle of an equation: "(7x + 2)°", "59°".
void labelCornerWithExpression(MTriangle& t, int i, const MExpression& e, double distance)
{
    MLabel label;
    toLabel(e, label, true, 7);
    t.addAngleLabel(i, label, false, distance, LabelInAngleBox, false);
}

// A known angle: the right-angle bracket for 90, else its measure.
void markKnownAngle(MTriangle& t, int vertex, int degrees, bool asExpression)
{
    // asExpression is set in questions on x, where the known angles get the same kind of label as
    // the expression beside them.
    if (degrees == 90)
        t.addRightAngleBracket(vertex, 1.0, 0);
    else if (asExpression)
        labelCornerWithExpression(t, vertex, MExpression(degrees), 60.0);
    else
        labelCorner(t, vertex, textList(degreesText(degrees)), 60.0);
}

enum Sides { Scalene, Isosceles, EquilateralSides };
enum Angles { Acute, Right, Obtuse };

Sides sidesOf(int type)
{
    // The types alternate, isosceles on even numbers and scalene on odd ones. Equilateral is even
    // too, so it has to be tested first.
    if (type == G::Equilateral)
        return EquilateralSides;
    return type % 2 == 0 ? Isosceles : Scalene;
}

Angles anglesOf(int type)
{
    if (type == G::ObtuseIsosceles || type == G::ObtuseScalene)
        return Obtuse;
    if (type == G::RightIsosceles || type == G::RightScalene)
        return Right;
    // The equilateral type ends up here as well, since its angles are 60 degrees.
    return Acute;
}

// Sides within a few percent of each other look equal: a scalene triangle drawn so reads as
// isosceles to a student who classifies it by its look.
constexpr double kLeastSideDifference = 0.05;

bool looksScalene(const MTriangle& t)
{
    const MLineSegment* sides[3] = {t.side1(), t.side2(), t.side3()};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            // A triangle with a missing side cannot be judged and counts as not scalene.
            if (!sides[i] || !sides[j])
                return false;
            const double a = sides[i]->length(), b = sides[j]->length();
            // The gap is measured against the longer side: lengths 100 and 96 are too close, 100
            // and 94 pass.
            if (std::fabs(a - b) < kLeastSideDifference * std::max(a, b))
                return false;
        }
    return true;
}

// Whether one word of a class holds for the triangle: an equilateral triangle is isosceles too.
bool wordHolds(const QString& word, int type)
{
    const Sides sides = sidesOf(type);
    const Angles angles = anglesOf(type);
    if (word == QLatin1String("scalene"))
        return sides == Scalene;
    if (word == QLatin1String("isosceles"))
        return sides != Scalene;
    if (word == QLatin1String("equilateral"))
        return sides == EquilateralSides;
    if (word == QLatin1String("acute"))
        return angles == Acute;
    if (word == QLatin1String("right"))
        return angles == Right;
    if (word == QLatin1String("obtuse"))
        return angles == Obtuse;
    // An unknown word counts as false of every triangle, so offerFalse would let it through as a
    // wrong choice. A new class word needs its own test above.
    return false;
}

} // namespace

bool MTriangleClassificationsGenerator::classHolds(const CString& name, int type)
{
    // A name of two words claims both.
    const QStringList words = name.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An empty name claims nothing and is not taken as true.
    if (words.isEmpty())
        return false;
    // One false word is enough to make the whole name false. For a right scalene triangle, "right
    // isosceles" fails on its second word and may be offered as a wrong choice.
    for (const QString& w : words)
        if (!wordHolds(w, type))
            return false;
    return true;
}

MTriangleClassificationsGenerator::MTriangleClassificationsGenerator()
{
    // Stand until generateQuestion calls updateTexts.
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

void MTriangleClassificationsGenerator::updateTexts()
{
    static const char* const directions[] = {"Classify each triangle by its sides.",
        "Classify each triangle by its angles.", "Classify each triangle by its angles and sides.",
        "Find the measure of angle b.", "Find the value of x."};
    static const char* const descriptions[] = {"Classifying Triangles by Sides",
        "Classifying Triangles by Angles", "Classifying Triangles by Angles and Sides",
        "Finding Angle Measures in Triangles", "Using the Angle Sum of Triangles to Solve Equations"};
    // Keeps an out-of-range setting inside both tables; generateQuestion limits its instructions
    // the same way.
    const int c = qBound(0, int(m_nComplexity), 4);
    setStandardDirections(directions[c]);
    setDescription(descriptions[c]);
}

CString MTriangleClassificationsGenerator::classificationName(int type) const
{
    // The three tables are indexed by type and must keep one order, which is also that of the arcs
    // and ticks in buildTriangle and of the even and odd numbers in sidesOf.
    static const char* const bySides[]
        = {"isosceles", "scalene", "isosceles", "scalene", "isosceles", "scalene", "equilateral"};
    static const char* const byAngles[] = {"obtuse", "obtuse", "right", "right", "acute", "acute", "acute"};
    static const char* const byBoth[] = {"obtuse isosceles", "obtuse scalene", "right isosceles",
        "right scalene", "acute isosceles", "acute scalene", "equilateral"};
    // A type outside the seven classes, for which the tables have no entry, gets an empty name.
    if (type < 0 || type > Equilateral)
        return CString();
    if (m_nComplexity == BySides)
        return bySides[type];
    if (m_nComplexity == ByAngles)
        return byAngles[type];
    return byBoth[type];
}

std::unique_ptr<MTriangle> MTriangleClassificationsGenerator::buildTriangle(int& type) const
{
    const bool measures = m_nClassifyUsing == AngleMeasures;
    const bool askingAngles = m_nComplexity == MissingAngle || m_nComplexity == SolveForX;
    std::unique_ptr<MTriangle> t;
    // When an angle is asked for, the class doesn't matter, and 60 percent of the draws take an
    // arbitrary shape.
    if (type == Random || (askingAngles && percentChance(60))) {
        const int a = randomInt(25, 130);
        // Leaves at least 25 degrees for the third angle: with a = 130, b is 24 or 25 and the
        // third 26 or 25.
        const int b = randomInt(24, 155 - a);
        t = MTriangle::fromSideAndAngles(1000, a, 180 - a - b, "Random Triangle");
        // The caller's type changes too. When generateQuestion draws again it passes Random back
        // in, so its later draws stay in this branch.
        type = Random;
    } else {
        for (int tries = 0;; ++tries) {
            if (tries >= topickit::kMaxDraws)
                return nullptr;
            // The second angle stays about 5 degrees below half of what the first one leaves, so
            // the other two differ by about 10 or more. With a = 100, b is at most 35 and the
            // third angle at least 45.
            const auto scaleneSecond = [](int a) { return roundToInt((180 - a) * 0.5 - 5); };
            // An even apex leaves whole base angles, so the printed angles are the drawn ones.
            const auto evenApex = [](int lo, int hi) {
                // An odd draw moves up by one, or down at the upper limit: 101 becomes 102, with
                // base angles of 39 each.
                const int apex = randomInt(lo, hi);
                return apex % 2 == 0 ? apex : apex < hi ? apex + 1 : apex - 1;
            };
            switch (type) {
            case ObtuseIsosceles:
                // Without printed measures the apex starts at 100 instead of 92, so that the angle
                // can be seen to be more than a right one.
                t = MTriangle::fromSidesAndAngle(
                    1000, evenApex(measures ? 92 : 100, 140), 1000, "Obtuse isosceles");
                break;
            case ObtuseScalene: {
                const int a = randomInt(measures ? 92 : 100, 130);
                const int b = randomInt(15, scaleneSecond(a));
                t = MTriangle::fromSideAndAngles(1000, a, 180 - a - b, "Obtuse scalene");
                break;
            }
            case RightIsosceles:
                t = MTriangle::fromSidesAndAngle(1000, 90, 1000, "Right isosceles");
                break;
            case RightScalene: {
                // An acute angle of at most 40 leaves 50 or more for the other; with printed
                // measures 43 and 47 are still allowed.
                const int b = randomInt(15, measures ? 43 : 40);
                t = MTriangle::fromSideAndAngles(1000, 90, 90 - b, "Right scalene");
                break;
            }
            case AcuteIsosceles: {
                // Never equilateral, and unless the measures are printed, clearly not.
                int apex = 60;
                // The starting value of 60 forces the first draw. Without printed measures an apex
                // strictly between 50 and 70 is drawn again.
                for (int draws = 0; apex == 60 || (!measures && std::abs(apex - 60) < 10); ++draws) {
                    if (draws >= topickit::kMaxDraws)
                        return nullptr;
                    apex = evenApex(20, measures ? 88 : 80);
                }
                t = MTriangle::fromSidesAndAngle(1000, apex, 1000, "Acute isosceles");
                break;
            }
            case AcuteScalene: {
                // Never two equal angles, and unless the measures are printed, clearly not equilateral.
                int a = 0;
                int b = 0;
                int c = 0;
                for (int draws = 0;; ++draws) {
                    if (draws >= topickit::kMaxDraws)
                        return nullptr;
                    a = randomInt(20, measures ? 88 : 80);
                    b = randomInt(15, scaleneSecond(a));
                    c = 180 - a - b;
                    const bool nearEquilateral
                        = std::abs(a - 60) < 10 && std::abs(b - 60) < 10 && std::abs(c - 60) < 10;
                    // a + b above 100 keeps the third angle below 80 and so acute. The angles 70,
                    // 45 and 65 pass: they differ, and 45 lies far enough from 60. Angles that are
                    // all within 10 degrees of 60 pass only when their measures are printed.
                    if (a + b > 100 && a != b && b != c && a != c && (measures || !nearEquilateral))
                        break;
                }
                t = MTriangle::fromSideAndAngles(1000, a, c, "Acute scalene");
                break;
            }
            default:
                t = MTriangle::fromSides(1000, 1000, 1000, "Equilateral");
                break;
            }
            // Only scalene types can be sent back for their look, and then all their angles are
            // drawn anew. The angles can differ while the sides still look alike.
            if (!t || sidesOf(type) != Scalene || looksScalene(*t))
                break;
        }
    }
    t->scaleToWidth(4000);
    t->randomlyReflectAndRotate(0, 80, 1);
    // The fit comes after the turn, because turning changes the width and height that the triangle
    // takes up.
    t->shrinkToFit(4500000, 3200, 4000);
    t->scale(m_nComplexity <= ByBoth ? 0.7 : m_nComplexity == MissingAngle ? 0.75 : 0.85);

    // Marks belong to the classification questions only. Leaving here for Random also keeps the
    // index into the two tables below within their seven rows.
    if (m_nClassifyUsing != Markings || m_nComplexity > ByBoth || type == Random)
        return t;
    if (type == RightIsosceles || type == RightScalene)
        t->addRightAngleBracket(1, 1.0, 0);
    // Equal marks on equal parts: arcs in the corners or ticks on the sides.
    static const int arcs[7][3]
        = {{0, 1, 1}, {1, 2, 3}, {0, 1, 1}, {0, 1, 2}, {0, 1, 1}, {1, 2, 3}, {1, 1, 1}};
    // Rows follow the type, columns the parts 1 to 3. Equal numbers mark equal parts, and 0 leaves
    // a part bare. In an isosceles type the equal sides are 1 and 3, which meet at the apex,
    // vertex 1, and the equal angles are 2 and 3.
    static const int ticks[7][3]
        = {{1, 2, 1}, {1, 2, 3}, {1, 0, 1}, {1, 2, 3}, {1, 2, 1}, {1, 2, 3}, {1, 1, 1}};
    // One kind of mark is used for the whole triangle, either arcs or ticks.
    const bool withArcs = percentChance(50);
    for (int i = 1; i <= 3; ++i) {
        const int count = withArcs ? arcs[type][i - 1] : ticks[type][i - 1];
        if (count == 0)
            continue;
        if (withArcs)
            t->addAngleArcs(i, count, 1.0, 0);
        else if (MLineSegment* side = t->side(i))
            side->addTicks(count, 0.5, 1.0, 0, MVector());
    }
    return t;
}

MQuestion* MTriangleClassificationsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    static const char* const instructions[] = {"Classify by its sides: ", "Classify by its angles: ",
        "Classify by its angles and sides: ", "Find b: ", "Find x: "};
    const int complexity = qBound(0, int(m_nComplexity), 4);
    q->setInstruction(instructions[complexity]);
    const int n = maxNumberForSize();

    int type = randomInt(0, Equilateral);
    // Indexed by vertex number from 1; entry 0 is not used.
    int angles[4] = {0, 0, 0, 0};
    int key0 = 0;
    int xValue = 0;
    MPossibleX possibleX;
    CString answer;
    std::unique_ptr<MTriangle> t;
    for (int draws = 0;; ++draws) {
        if (draws >= 200)
            return topickit::refuse(std::move(q));
        // Each draw starts from a new triangle, so labels added to a rejected one go with it.
        t = buildTriangle(type);
        if (!t)
            return topickit::refuse(std::move(q));
        angles[2] = roundToInt(t->interiorAngle(2));
        const bool isosceles = type == ObtuseIsosceles || type == RightIsosceles || type == AcuteIsosceles;
        // Equal base angles take one rounded value, so they can't be printed as different numbers.
        // The first angle is the remainder, which keeps the sum at exactly 180: base angles of 70
        // leave 40.
        angles[3] = isosceles ? angles[2] : roundToInt(t->interiorAngle(3));
        angles[1] = 180 - angles[2] - angles[3];

        if (complexity <= ByBoth) {
            if (m_nClassifyUsing == AngleMeasures)
                for (int v = 1; v <= 3; ++v)
                    markKnownAngle(*t, v, angles[v], false);
            answer = classificationName(type);
            // A classification has no asked-for number to put into the key. A random 1 to 5 lets
            // the same three angles come back under a different key.
            key0 = randomInt(1, 5);
        } else if (complexity == MissingAngle) {
            const int j = randomInt(1, 3);
            for (int v = 1; v <= 3; ++v)
                if (v != j)
                    markKnownAngle(*t, v, angles[v], false);
            labelCorner(*t, j, textList("b"), 60.0);
            xValue = angles[j];
            answer = degreesText(xValue);
            key0 = xValue;
        } else {
            const int j = randomInt(1, 3);
            for (int v = 1; v <= 3; ++v)
                if (v != j)
                    markKnownAngle(*t, v, angles[v], true);
            // A divisor above the angle would make x = 0, and the label "8x + 59°" beside 59°.
            const int divisor = randomInt(2, qMax(2, qMin(n, angles[j])));
            // Integer division gives a whole x: an angle of 59 with the divisor 8 gives x = 7.
            xValue = angles[j] / divisor;
            MExpression e;
            makeLinearExpression(e, MExpression("x"), xValue, angles[j], n, percentChance(90));
            // Four wrong values of x must leave the angle a measure it could have.
            possibleX = possibleValuesOfX({{&e, 180.0}});
            // Too few wrong values near the answer: the triangle, the angle and the expression are
            // all drawn again.
            if (possibleX.othersNear(xValue, kWrongReach) < 4)
                continue;
            labelCornerWithExpression(*t, j, e, 50.0);
            answer = CString(QString::number(xValue));
            // The expression's value at x = 100 stands for it in the key. 8x + 3 and 7x + 10 both
            // make 59 at x = 7, but give 803 and 710. A copy is used, as the substitution changes
            // the expression.
            MExpression at100(e);
            at100.substitute('x', MExpression(100), false);
            double v = 0.0;
            at100.evaluate(v);
            key0 = roundToInt(v);
        }
        // Labels that overlap cannot be read, nor one that a side runs through: another triangle.
        if (!hasOverlappingLabels(*t, kLabelGap, false) && labelClashes(*t, MClearance {}).empty())
            break;
    }
    // Sorting makes the key independent of which vertex holds which angle.
    int sorted[3] = {angles[1], angles[2], angles[3]};
    std::sort(sorted, sorted + 3);
    q->setDuplicateKey(kKind, key0, sorted[0], sorted[1], sorted[2], 0, 0);

    MMathList problem;
    // The problem takes the triangle over, and t is null from here on. The wrong choices need only
    // type, xValue and possibleX.
    problem.append(MMathObject(static_cast<MShape*>(t.release())));
    q->setProblem(problem);
    q->setChoice(0, MMathObject(answer), true);

    int index = 1;
    const auto offer = [&](const CString& text) {
        // The index moves on only when setChoice accepts the text, so a refused one costs a draw
        // but no place.
        if (index < 5 && q->setChoice(index, MMathObject(text), false))
            ++index;
    };
    // xValue wanders in the loop below; this copy keeps the right value to measure from.
    const int answerX = xValue;
    // Every wrong choice must be false of the triangle shown.
    const auto offerFalse = [&](const CString& text) {
        if (!classHolds(text, type))
            offer(text);
    };
    if (complexity == BySides) {
        // For an obtuse scalene triangle, isosceles, equilateral and right are offered here.
        // "acute" becomes the fourth only if the coin below picks it; otherwise the loop further
        // down has to find one.
        for (const char* word : {"scalene", "isosceles", "equilateral", "right"})
            offerFalse(word);
        offerFalse(percentChance(50) ? "acute" : "obtuse");
    } else if (complexity == ByAngles) {
        for (const char* word : {"acute", "obtuse", "right", "scalene", "isosceles"})
            offerFalse(word);
    }
    // Fills the places still free. When the class by both is asked, none has been filled yet, and
    // all four come from here.
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        if (complexity <= ByBoth) {
            // Where the single words run out (an equilateral triangle is acute and isosceles as
            // well), a false class of both kinds.
            const int other = randomInt(0, Equilateral);
            static const char* const bothNames[] = {"obtuse isosceles", "obtuse scalene", "right isosceles",
                "right scalene", "acute isosceles", "acute scalene", "equilateral"};
            // classificationName gives two-word names only when the class by both is asked. For
            // the other two complexities it would repeat single words already tried, hence the
            // table.
            offerFalse(complexity == ByBoth ? classificationName(other) : CString(bothNames[other]));
            continue;
        }
        // A walk away from the answer and back, never below 0.
        const int step = randomInt(5, 10);
        // The absolute value turns a step below zero back up: from 3, a step of 8 down gives 5.
        xValue = std::abs(percentChance(50) ? xValue + step : xValue - step);
        if (complexity == MissingAngle) {
            // No angle of a triangle is 0° or 180° and more.
            if (xValue > 0 && xValue < 180)
                offer(degreesText(xValue));
        } else {
            // A value that x cannot take, or one more than 40 from the answer, is replaced by a
            // possible value near it. The walk then goes on from that replacement.
            if (!possibleX.contains(xValue) || std::abs(xValue - answerX) > kWrongReach)
                xValue = possibleX.drawNear(answerX, kWrongReach);
            offer(CString(QString::number(xValue)));
        }
    }
    // Index 0 holds the right answer until this shuffle, so no choice may be set after it.
    q->scrambleChoices(true);
    return q.release();
}
