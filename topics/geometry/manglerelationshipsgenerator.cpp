/*
 * Draws a figure with two marked angles and asks for the name of their relationship, the measure
 * of b, or the x in their labels. generateQuestion picks a relationship, has its builder make the
 * shape and both angles, labels them and starts over when the labels collide or the algebra does
 * not work out. Diagram carries the shape, the angles and a kind that tells how b follows from a.
 * The builders turn the shape before they read the angles, so the angles fit what is printed. Four
 * wrong choices are then added.
 */
#include "manglerelationshipsgenerator.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mparallelandtransversal.h"
#include "topics/geometry/mangleequations.h"
#include "topics/geometry/mfigureclearance.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MAngleRelationshipsGenerator, CObject, 1)

namespace {

using S = MAngleRelationshipsSettings;
using G = MAngleRelationshipsGenerator;

// The right-angle mark of the complementary figure, 0x00BBGGRR.
constexpr int kMarkColour = 255;
// Redraws of a whole diagram before the question gives up.
constexpr int kMaxDiagrams = 200;

CString degreesText(int degrees)
{
    return CString(QString::number(degrees) + QChar(0x00B0));
}

MPoint origin()
{
    return MPoint(0.0, 0.0);
}

// The shape owns the line; the pointer returned is for adding arrows and reading end points while
// the shape lives.
MLineSegment* addLine(MShape& shape, const MPoint& from, const MPoint& to, const char* name)
{
    return shape.addChild(std::make_unique<MLineSegment>(from, to, CString(name)));
}

void dropChild(MShape& shape, const char* name)
{
    shape.takeChildByName(CString(name));
}

int rounded(const MAnglePoints& angle)
{
    // Adding 0.5 before the cut rounds to the nearest degree, so 39.9999 after a rotation is still
    // 40.
    return int(angle.measure() + 0.5);
}

double valueAt(const MExpression& e, double x)
{
    // If no value is stored, NaN remains and makes the slope test in generateQuestion false, so
    // such an expression is rejected.
    double v = std::nan("");
    e.evaluate(v, 'x', x);
    return v;
}

MLabel plainLabel(const CString& text)
{
    return MLabel(text, MPoint(0.0, 0.0), 0x44);
}

MLabel expressionLabel(const MExpression& e)
{
    MLabel label;
    toLabel(e, label, true, 7);
    return label;
}

// Labels of complementary angles sit further out, clear of the right-angle mark.
double complementaryOffset(int relationship, const MAnglePoints& angle, double wide, double narrow)
{
    if (relationship != S::Complementary)
        return 0.0;
    return angle.measure() > 55.0 ? wide : narrow;
}

// A label nearer the other crossing of a transversal than its own reads as an angle there.
bool nearItsVertex(const MShape& shape, const char* name, const MPoint& own, const MPoint& other)
{
    const auto* label = dynamic_cast<const MLabel*>(shape.findChildByName(CString(name)));
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    // A label that is absent or has no bounds passes, as there is nothing to misread.
    if (!label || !label->bounds(0, 0, &left, &right, &bottom, &top, false))
        return true;
    const MPoint middle((left + right) / 2.0, (bottom + top) / 2.0);
    // Being a little closer to its own vertex is not enough: with 400 to the other crossing, the
    // label must be under 300 from its own.
    return distanceBetween(middle, own) < 0.75 * distanceBetween(middle, other);
}

void labelReflex(MShape& shape, const MLabel& label, const MAnglePoints& reflex)
{
    addAngleLabel(shape, label, reflex, 0.0, LabelRadial, "Reflex Angle Label", true);
    shape.addAngleArcs(1, reflex, 0.0, 1.0, "Reflex Angle Arc", 0);
}

} // namespace

MAngleRelationshipsGenerator::MAngleRelationshipsGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("Angle Relationships");
}

// Relationships count from 1, so each index into the names, like those into m_bUse, is one less. A
// number out of range gives an empty text.
CString MAngleRelationshipsGenerator::relationshipName(int relationship)
{
    static const char* const names[] = {"complementary", "supplementary", "vertical", "adjacent",
        "alternate interior", "corresponding", "alternate exterior"};
    return relationship >= Complementary && relationship <= AlternateExterior
        ? CString(names[relationship - 1])
        : CString();
}

CString MAngleRelationshipsGenerator::namingDirections() const
{
    QString list;
    for (int r = Complementary; r <= AlternateExterior; ++r)
        if (m_bUse[r - 1])
            list += relationshipName(r).toQString() + QStringLiteral(", ");
    // Takes off the separator after the last name, so the last comma left is the one between the
    // final two names. Vertical and adjacent give "vertical, or adjacent"; a single name has no
    // comma and stays as it is.
    while (list.endsWith(QLatin1Char(',')) || list.endsWith(QLatin1Char(' ')))
        list.chop(1);
    const int comma = list.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        list.insert(comma + 1, QStringLiteral(" or"));
    return CString(QStringLiteral("Name the relationship: ") + list + QLatin1Char('.'));
}

void MAngleRelationshipsGenerator::updateTexts()
{
    switch (m_nComplexity) {
    case Measure:
        setStandardDirections("Find the measure of angle b.");
        setDescription("Finding Angle Measures Using Angle Relationships");
        break;
    case SolveForX:
        setStandardDirections("Find the value of x.");
        setDescription("Using Angle Relationships to Solve Equations");
        break;
    default:
        setStandardDirections(namingDirections());
        setDescription("Naming Angle Relationships");
        break;
    }
}

G::Diagram MAngleRelationshipsGenerator::buildComplementaryDiagram(double L) const
{
    Diagram d;
    d.shape = std::make_unique<MShape>();
    MShape& s = *d.shape;
    const MPoint o = origin();
    MLineSegment* horizontal = addLine(s, o, MPoint(L, 0.0), "Horizontal Line");
    horizontal->addEndArrow(1.0, false);
    MLineSegment* vertical = addLine(s, o, MPoint(0.0, L), "Vertical Line");
    vertical->addEndArrow(1.0, false);
    if (percentChance(70)) {
        s.addRightAngleBracket(MPoint(L, 0.0), o, MPoint(0.0, L), 1.0, kMarkColour, CString());
    } else {
        // The right angle shown on the other side of the vertical line.
        horizontal->extendStart(224);
        // The extended start gives the mark its second side. The horizontal is straight, so a
        // right angle here makes the one holding a and b right too.
        s.addRightAngleBracket(MPoint(0.0, L), o, horizontal->startPoint(), 1.0, kMarkColour, CString());
    }
    // From 22 to 67 the other part is 23 to 68, so neither angle is too thin for a label.
    const int t = randomInt(22, 67);
    MLineSegment* diagonal = addLine(s, o, o + MVector(double(t)) * L, "Diagonal Line");
    diagonal->addEndArrow(1.0, false);
    if (!m_bSimple)
        for (MLineSegment* line : {vertical, horizontal, diagonal})
            if (percentChance(50)) {
                // Running a line back through the vertex adds angles to look past, but the end
                // points that define a and b do not move.
                line->extendStart(L / 2);
                line->addStartArrow(1.0, false);
            }
    s.randomlyReflectAndRotate(50, 80, 10);
    d.angleA.set(horizontal->endPoint(), o, diagonal->endPoint(), false);
    d.angleB.set(vertical->endPoint(), o, diagonal->endPoint(), false);
    d.kind = ComplementKind;
    return d;
}

G::Diagram MAngleRelationshipsGenerator::buildSupplementaryDiagram(double L) const
{
    Diagram d;
    d.shape = std::make_unique<MShape>();
    MShape& s = *d.shape;
    const MPoint o = origin();
    // Runs from right to left, so the start point is on a side of angle A and the end point on a
    // side of angle B: with t at 50 they are 50 and 130.
    MLineSegment* horizontal = addLine(s, MPoint(L, 0.0), MPoint(-L, 0.0), "Horizontal Line");
    horizontal->addStartArrow(1.0, false);
    horizontal->addEndArrow(1.0, false);
    const int t = randomInt(22, 157);
    MLineSegment* diagonal = addLine(s, o, o + MVector(double(t)) * L, "Diagonal Line");
    diagonal->addEndArrow(1.0, false);
    if (!m_bSimple) {
        if (percentChance(33)) {
            diagonal->extendStart(L);
            diagonal->addStartArrow(1.0, false);
        } else if (percentChance(50)) {
            // The three lines close a triangle, so its corners lose their arrowheads.
            addLine(s, diagonal->endPoint(), horizontal->startPoint(), "Extra Line");
            // The arrow names start with the names given to the lines above, so renaming a line
            // means changing these too.
            dropChild(s, "Diagonal Line Group Point 2 Arrow");
            dropChild(s, "Horizontal Line Group Point 1 Arrow");
        } else {
            // The extra ray stays below the horizontal, at least 22 degrees from each end, so it
            // cuts neither a nor b.
            const int u = randomInt(-157, -22);
            addLine(s, o, o + MVector(double(u)) * L, "Extra Line")->addEndArrow(1.0, false);
        }
    }
    s.randomlyReflectAndRotate(50, 80, 10);
    d.angleA.set(horizontal->startPoint(), o, diagonal->endPoint(), false);
    d.angleB.set(horizontal->endPoint(), o, diagonal->endPoint(), false);
    d.kind = SupplementKind;
    return d;
}

G::Diagram MAngleRelationshipsGenerator::buildVerticalDiagram(double L) const
{
    Diagram d;
    d.shape = std::make_unique<MShape>();
    MShape& s = *d.shape;
    const MPoint o = origin();
    MLineSegment* horizontal = addLine(s, MPoint(L, 0.0), MPoint(-L, 0.0), "Horizontal Line");
    // Angle A lies between the left end and the diagonal's end, so it and its partner B are 180 -
    // t: 30 to 90 degrees.
    const int t = randomInt(90, 150);
    const MVector along = MVector(double(t)) * L;
    MLineSegment* diagonal = addLine(s, o - along, o + along, "Diagonal Line");
    bool arrows = true;
    if (!m_bSimple) {
        if (percentChance(33)) {
            // Its upper half runs between 22 and 67 degrees, short of the diagonal at 90 or more,
            // so it splits the other pair of vertical angles and leaves a and b whole.
            const MVector e = MVector(double(randomInt(22, 67))) * L;
            addLine(s, o - e, o + e, "Extra Intersection Line")->addArrows(1.0, false);
        } else if (percentChance(50)) {
            // Two triangles holding a and b.
            addLine(s, MPoint(L, 0.0), o - along, "Triangle Closure 1");
            addLine(s, MPoint(-L, 0.0), o + along, "Triangle Closure 2");
            arrows = false;
        } else {
            // Two triangles holding the other pair of vertical angles.
            addLine(s, MPoint(L, 0.0), o + along, "Triangle Closure 1");
            addLine(s, MPoint(-L, 0.0), o - along, "Triangle Closure 2");
            arrows = false;
        }
    }
    if (arrows) {
        horizontal->addArrows(1.0, false);
        diagonal->addArrows(1.0, false);
    }
    s.randomlyReflectAndRotate(50, 80, 10);
    d.angleA.set(horizontal->endPoint(), o, diagonal->endPoint(), false);
    d.angleB.set(horizontal->startPoint(), o, diagonal->startPoint(), false);
    d.kind = EqualKind;
    return d;
}

G::Diagram MAngleRelationshipsGenerator::buildAdjacentDiagram(double L) const
{
    Diagram d;
    d.shape = std::make_unique<MShape>();
    MShape& s = *d.shape;
    const MPoint o = origin();
    MLineSegment* horizontal = addLine(s, o, MPoint(L, 0.0), "Horizontal Line");
    horizontal->addEndArrow(1.0, false);
    // The two angles together span 60 to 67 or 112 to 157 degrees, which keeps their sum well off
    // 90 and 180, where the pair would be complementary or supplementary too.
    const int t2 = percentChance(50) ? randomInt(60, 67) : randomInt(112, 157);
    // The 22.5 leaves at least 23 degrees for angle B: with t2 at 60, t1 goes up to 37.
    const int t1 = randomInt(22, int(t2 - 22.5));
    MLineSegment* first = addLine(s, o, o + MVector(double(t1)) * L, "Diagonal Line 1");
    first->addEndArrow(1.0, false);
    MLineSegment* second = addLine(s, o, o + MVector(double(t2)) * L, "Diagonal Line 2");
    second->addEndArrow(1.0, false);
    // The measures of the other questions are read off the three rays alone.
    if (!m_bSimple && m_nComplexity == Name)
        for (MLineSegment* line : {horizontal, first, second})
            if (percentChance(50)) {
                line->extendStart(L);
                line->addStartArrow(1.0, false);
            }
    s.randomlyReflectAndRotate(50, 80, 10);
    d.angleA.set(horizontal->endPoint(), o, first->endPoint(), false);
    d.angleB.set(first->endPoint(), o, second->endPoint(), false);
    // The last argument is true for this one alone: it is the way round outside the two angles,
    // 360 - t2.
    d.reflexAngle.set(horizontal->endPoint(), o, second->endPoint(), true);
    d.kind = AdjacentKind;
    return d;
}

G::Diagram MAngleRelationshipsGenerator::buildTransversalDiagram(int relationship, double L) const
{
    Diagram d;
    d.shape = std::make_unique<MShape>();
    MShape& s = *d.shape;
    const int t = randomInt(30, 90);
    auto figure
        = std::make_unique<MParallelAndTransversal>(2, 0.6 * L, 0.0, 2.2 * L, t, "Transversal Diagram");
    figure->addParallelMarks(1, -1.0, 1.0, 0);
    MParallelAndTransversal* lines = s.addChild(std::move(figure));
    if (!m_bSimple && percentChance(75) && t > 50) {
        MLineSegment* transversal = lines->transversal();
        // The transversal moves left to make room on the right. The positions below assume level
        // parallel lines, so this has to come before the figure is turned.
        transversal->translate(-400.0, 0.0);
        const MPoint p = lines->parallelLine(1)->endPoint();
        const MPoint low = transversal->startPoint();
        const MPoint high = transversal->endPoint();
        const int from = int(p.x + high.x) / 2;
        const int to = int(p.x - 250);
        // The space on the right may be too small, which leaves no range to draw from; the figure
        // then goes without the extra line.
        if (from <= to) {
            const int x1 = randomInt(from, to);
            const int x2 = randomInt(from, to);
            addLine(s, MPoint(x1, high.y), MPoint(x2, low.y), "Extra Transversal")->addArrows(1.0, false);
        }
    }
    s.randomlyReflectAndRotate(50, 80, 10);
    d.kind = EqualKind;
    // The figure numbers its angles 1 to 4 at each line: upper left, upper right, lower right, lower
    // left of a transversal rising to the right.
    int first = 1;
    int second = 5;
    if (relationship == AlternateInterior) {
        // Angles 5 to 8 sit at the second line in the same order as 1 to 4. Between the lines are
        // 3, 4, 5 and 6, and opposite sides of the transversal pair 4 with 6 and 3 with 5.
        const bool leftFirst = percentChance(50);
        first = leftFirst ? 4 : 3;
        second = leftFirst ? 6 : 5;
    } else if (relationship == Corresponding) {
        first = randomInt(1, 4);
        second = first + 4;
    } else {
        // Outside the lines are 1, 2, 7 and 8, paired across the transversal as 1 with 7 and 2
        // with 8.
        const bool leftFirst = percentChance(50);
        first = leftFirst ? 1 : 2;
        second = leftFirst ? 7 : 8;
    }
    d.angleA = lines->angle(first);
    d.angleB = lines->angle(second);
    return d;
}

G::Diagram MAngleRelationshipsGenerator::buildDiagram(int relationship, double lineLength) const
{
    switch (relationship) {
    case Complementary:
        return buildComplementaryDiagram(lineLength);
    case Supplementary:
        return buildSupplementaryDiagram(lineLength);
    case Vertical:
        return buildVerticalDiagram(lineLength);
    case Adjacent:
        return buildAdjacentDiagram(lineLength);
    default:
        return buildTransversalDiagram(relationship, lineLength);
    }
}

MQuestion* MAngleRelationshipsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    // Keeps the index into lengths valid; equations get the longest lines, as their labels take
    // the most room.
    const int complexity = qBound(0, int(m_nComplexity), 2);
    const int n = maxNumberForSize();

    // A set read from a file with no relationship on asks about complementary angles, as the dialog would.
    int relationships[kRelationships];
    int count = 0;
    for (int r = Complementary; r <= AlternateExterior; ++r)
        if (m_bUse[r - 1])
            relationships[count++] = r;
    if (count == 0)
        relationships[count++] = Complementary;

    static const double lengths[] = {1000.0, 1250.0, 1500.0};
    int relationship = Complementary;
    int keys[3] = {0, 0, 0};
    int answerMeasure = 0;
    int xValue = 0;
    MPossibleX possibleX;
    CString answer;
    Diagram d;
    for (int draws = 0;; ++draws) {
        if (draws >= kMaxDiagrams)
            return topickit::refuse(std::move(q));
        // Drawn afresh on each try, so a relationship whose figures keep failing does not hold up
        // a mixed set.
        relationship = relationships[randomInt(0, count - 1)];
        d = buildDiagram(relationship, lengths[complexity]);
        MShape& s = *d.shape;
        // Sorted before the swap below, so a pair such as 40 and 140 gives the same key whichever
        // of the two is called a.
        keys[0] = std::min(rounded(d.angleA), rounded(d.angleB));
        keys[1] = std::max(rounded(d.angleA), rounded(d.angleB));
        if (percentChance(50))
            std::swap(d.angleA, d.angleB);

        if (complexity == Name) {
            const double e = complementaryOffset(relationship, d.angleA, 170, 70);
            addAngleLabel(s, plainLabel("a"), d.angleA, e + 40, LabelInAngleBox, "Angle A Label", true);
            addAngleLabel(s, plainLabel("b"), d.angleB, e + 40, LabelInAngleBox, "Angle B Label", true);
            answer = relationshipName(relationship);
        } else {
            const int a = rounded(d.angleA);
            int b = a;
            // Where the kind gives a rule, b is worked out from the rounded a, so the printed
            // numbers add up exactly: 40 goes with 140 or 50.
            if (d.kind == SupplementKind)
                b = 180 - a;
            else if (d.kind == ComplementKind)
                b = 90 - a;
            else if (d.kind == AdjacentKind)
                b = rounded(d.angleB);
            const int r = 360 - a - b;
            if (complexity == Measure) {
                // Adjacent angles have no fixed sum, so the third angle of the turn is given: a of
                // 30 and r of 280 leave 50 for b.
                if (d.kind == AdjacentKind)
                    labelReflex(s, plainLabel(degreesText(r)), d.reflexAngle);
                const double e = complementaryOffset(relationship, d.angleA, 170, 70);
                addAngleLabel(
                    s, plainLabel(degreesText(a)), d.angleA, e + 40, LabelInAngleBox, "Angle A Label", true);
                addAngleLabel(s, plainLabel("b"), d.angleB, e + 40, LabelInAngleBox, "Angle B Label", true);
                keys[2] = a;
                answerMeasure = b;
                answer = degreesText(b);
            } else {
                int m = std::max(a, b);
                if (d.kind == AdjacentKind)
                    m = std::max(m, r);
                const MExpression letter("x");
                MExpression ea;
                MExpression eb;
                MExpression er(r);
                bool found = false;
                for (int tries = 0; !found && tries < topickit::kMaxDraws; ++tries) {
                    // Dividing the largest measure keeps x in proportion to the figure: 130 with a
                    // divisor from 2 to 10 gives 65 down to 13. A divisor above m gives 0, which
                    // is drawn again.
                    xValue = m / randomInt(2, qMax(2, n));
                    if (xValue == 0)
                        continue;
                    makeLinearExpression(ea, letter, xValue, a, n, percentChance(90));
                    // Angle A gets an expression each time, the others now and then; otherwise
                    // their plain measure is printed.
                    if (percentChance(d.kind == AdjacentKind ? 20 : 35))
                        makeLinearExpression(eb, letter, xValue, b, n, percentChance(90));
                    else
                        eb = MExpression(b);
                    if (d.kind == AdjacentKind) {
                        if (percentChance(20))
                            makeLinearExpression(er, letter, xValue, r, n, percentChance(90));
                        else
                            er = MExpression(r);
                    }
                    // An equation whose x-terms cancel holds for every x or for none.
                    const MExpression check = d.kind == EqualKind ? ea - eb
                        : d.kind == AdjacentKind                  ? ea + eb + er
                                                                  : ea + eb;
                    // Equal values at 0 and 1 mean no slope: 2x + 40 and 140 - 2x add to 180
                    // whatever x is.
                    found = std::fabs(valueAt(check, 0.0) - valueAt(check, 1.0)) > 1e-9;
                }
                if (!found)
                    continue;
                // Four wrong values of x must leave each labelled angle a measure the diagram allows.
                const double part = d.kind == ComplementKind ? 90.0 : 180.0;
                std::vector<MAngleLabel> labels {{&ea, part}, {&eb, part}};
                if (d.kind == AdjacentKind)
                    labels.push_back({&er, 360.0});
                possibleX = possibleValuesOfX(labels);
                // The reach is that of the wrong choices further down, so a figure kept here has
                // at least four different values left for them.
                if (possibleX.othersNear(xValue, 4 * n) < 4)
                    continue;
                if (d.kind == AdjacentKind)
                    labelReflex(s, expressionLabel(er), d.reflexAngle);
                const double ea0 = complementaryOffset(relationship, d.angleA, 110, 50);
                addAngleLabel(
                    s, expressionLabel(ea), d.angleA, ea0 + 60, LabelInAngleBox, "Angle A Label", true);
                const double eb0 = complementaryOffset(relationship, d.angleB, 110, 50);
                addAngleLabel(
                    s, expressionLabel(eb), d.angleB, eb0 + 60, LabelInAngleBox, "Angle B Label", true);
                keys[2] = xValue;
                answer = CString(QString::number(xValue));
            }
        }
        // Labels that touch each other, a line or a mark cannot be read: another diagram.
        const bool transversal = relationship >= AlternateInterior;
        if (labelsAreClear(s, 0)
            && (!transversal
                || (nearItsVertex(s, "Angle A Label", d.angleA.vertex, d.angleB.vertex)
                    && nearItsVertex(s, "Angle B Label", d.angleB.vertex, d.angleA.vertex))))
            break;
    }
    // The third number tells apart questions on the same figure: the measure given, or x; it stays
    // 0 for naming.
    q->setDuplicateKey(kKind, relationship, keys[0], keys[1], keys[2], 0, 0);

    MMathList problem;
    problem.append(MMathObject(d.shape.release()));
    q->setProblem(problem);
    q->setChoice(0, MMathObject(answer), true);
    const int answerX = xValue;

    int index = 1;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        CString wrong;
        if (complexity == Name) {
            // Complementary and supplementary angles are adjacent too: never offered as wrong.
            const int t = randomInt(Complementary, AlternateExterior);
            if (t == relationship
                || (t == Adjacent && (relationship == Complementary || relationship == Supplementary)))
                continue;
            wrong = relationshipName(t);
        } else if (complexity == Measure) {
            // The supplement, the complement or a fresh measure, each from the last value given.
            const int k = randomInt(1, 5);
            // From 50, the supplement is 130 and the complement step then gives |90 - 130| = 40. A
            // 0 is passed over as a choice but still feeds the next step.
            if (k <= 2)
                answerMeasure = 180 - answerMeasure;
            else if (k <= 4)
                answerMeasure = std::abs(90 - answerMeasure);
            else
                answerMeasure = randomInt(15, 165);
            if (answerMeasure == 0)
                continue;
            wrong = degreesText(answerMeasure);
        } else {
            // The walk goes on from the last value, taken or not. A step that leaves the possible
            // range or strays more than 4n from the answer is replaced by a fresh draw: with an
            // answer of 12 and n at 5, straying means outside -8 to 32.
            xValue += randomInt(-n, n);
            // Within the four steps of the walk from the answer.
            if (!possibleX.contains(xValue) || std::abs(xValue - answerX) > 4 * n)
                xValue = possibleX.drawNear(answerX, 4 * n);
            wrong = CString(QString::number(xValue));
        }
        if (q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
