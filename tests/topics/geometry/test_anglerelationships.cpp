// The edge cases of the angle relationships topic: the size table, names and naming directions, each
// diagram as drawn (measures after the random turn, simple diagrams, the triangle variants, the
// extra transversal), the keys and wrong choices of the three complexities, the stored record and
// the dialog's rules.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "planefigures/mparallelandtransversal.h"
#include "topics/geometry/manglerelationshipsgenerator.h"
#include "topics/geometry/mfigureclearance.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace test_anglerelationships {

using namespace geometry1test;

namespace {

using G = MAngleRelationshipsGenerator;
using S = MAngleRelationshipsSettings;

// The diagram is the shape of the problem's first item; null if there is no item or it has no
// shape. The result is a bare pointer, so keep the question alive while using it.
const MShape* diagramOf(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    return item ? item->shape() : nullptr;
}

// What a label shows, its items one after another.
std::string shown(const MShape& diagram, const char* name)
{
    // A missing child and a child that is no label both end as null here and give an empty string,
    // so a comparison with the expected label fails instead of crashing.
    const auto* label = dynamic_cast<const MLabel*>(diagram.findChildByName(CString(name)));
    if (!label)
        return "";
    std::string out;
    for (int i = 0; i < label->content().count(); ++i) {
        const MMathObject* item = label->content().itemAt(i);
        const std::string t = text(item->text());
        // An item without plain text is shown by its AsciiMath, so content such as a formula still
        // appears in the result.
        out += t.empty() ? ascii(item) : t;
    }
    return out;
}

// A printed angle label read back as an expression in x: "(3x + 5)°", "40°".
MExpression labelExpression(const std::string& label)
{
    // The degree sign has to go before the label can be parsed as an expression: "(3x + 5)°"
    // becomes "(3x + 5)". The erase uses the sign's own length because it takes more than one byte
    // in UTF-8. A label without the sign is parsed as it stands.
    std::string t = label;
    const std::string degree = "\u00B0";
    const size_t at = t.find(degree);
    if (at != std::string::npos)
        t.erase(at, degree.size());
    return MExpression(t.c_str());
}

double at(const MExpression& e, double x)
{
    // Starting from NaN means that an evaluation which leaves v alone cannot pass for a real
    // value: comparisons such as at(e, v) > 0 are then false. For a label that is a plain number,
    // x makes no difference.
    double v = std::nan("");
    e.evaluate(v, 'x', x);
    return v;
}

// Counts line segments at any depth. A segment is itself a shape, so the test for it must come
// first: it counts as one line and its own children are not searched.
int lineCount(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        if (dynamic_cast<const MLineSegment*>(shape.childAt(i)))
            ++n;
        else if (const auto* sub = dynamic_cast<const MShape*>(shape.childAt(i)))
            n += lineCount(*sub);
    }
    return n;
}

// Counts children whose name ends in " Arrow", at any depth. Unlike lineCount it also goes into
// line segments, since arrowheads can be children of the line they belong to. The size test asks
// for more than the six characters of the suffix, so a child named just " Arrow" is not counted.
int arrowCount(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        const std::string name = text(shape.childAt(i)->name());
        if (name.size() > 6 && name.compare(name.size() - 6, 6, " Arrow") == 0)
            ++n;
        if (const auto* sub = dynamic_cast<const MShape*>(shape.childAt(i)))
            n += arrowCount(*sub);
    }
    return n;
}

} // namespace

TEST(AngleRelationshipsTables, SizesNamesAndNamingDirections)
{
    // The last two positions, 10 and -1, lie on either side of the slider's range and expect the
    // fallback of 13, so an odd position still gives a usable limit.
    const std::pair<int, int> sizes[] = {{0, 2}, {2, 6}, {6, 14}, {7, 20}, {9, 100}, {10, 13}, {-1, 13}};
    for (const auto& [position, want] : sizes)
        EXPECT_EQ(S::maxNumberFor(position), want) << position;
    EXPECT_EQ(text(G::relationshipName(S::AlternateInterior)), "alternate interior");
    // Codes run from 1 to 7; one beyond the end gives an empty name.
    EXPECT_EQ(text(G::relationshipName(8)), "");

    struct Row
    {
        const char* why;
        std::initializer_list<int> on;
        const char* want;
    };
    const Row rows[] = {
        {"one: no comma, no or", {S::Complementary}, "Name the relationship: complementary."},
        {"two: the comma stays before or", {S::Vertical, S::Corresponding},
            "Name the relationship: vertical, or corresponding."},
        {"all seven", {1, 2, 3, 4, 5, 6, 7},
            "Name the relationship: complementary, supplementary, vertical, adjacent, alternate interior, "
            "corresponding, or alternate exterior."},
    };
    for (const Row& r : rows) {
        G g;
        for (int i = 0; i < S::kRelationships; ++i)
            g.m_bUse[i] = 0;
        // Relationship codes start at 1 but the switches at 0, so code 3, vertical, is m_bUse[2].
        for (int code : r.on)
            g.m_bUse[code - 1] = 1;
        // The switches were written straight into the fields, so the texts have to be rebuilt
        // before the directions are read.
        g.updateTexts();
        EXPECT_EQ(text(g.standardDirections()), r.want) << r.why;
        EXPECT_EQ(text(g.description()), "Naming Angle Relationships") << r.why;
    }
    G g;
    // These two complexities have fixed directions that list no relationship, so the switches are
    // left at their defaults.
    const std::pair<int, const char*> texts[]
        = {{S::Measure, "Find the measure of angle b."}, {S::SolveForX, "Find the value of x."}};
    for (const auto& [complexity, want] : texts) {
        g.m_nComplexity = complexity;
        g.updateTexts();
        EXPECT_EQ(text(g.standardDirections()), want);
    }
}

TEST(AngleRelationshipsDiagrams, MeasuresAfterTheTurnFollowTheRelationship)
{
    // Six runs with seeds 300 to 302 and 310 to 312, each drawing 40 diagrams of all seven
    // relationships.
    for (int simple : {0, 1})
        for (int complexity : {0, 1, 2}) {
            G g;
            g.m_bSimple = simple;
            g.m_nComplexity = complexity;
            seedRandom(unsigned(300 + simple * 10 + complexity));
            for (int relationship = S::Complementary; relationship <= S::AlternateExterior; ++relationship)
                for (int i = 0; i < 40; ++i) {
                    const G::Diagram d = g.buildDiagram(relationship, 1250);
                    ASSERT_TRUE(d.shape) << relationship;
                    // The measures are taken from the rays of the finished diagram, not from the
                    // numbers it was built from, so an error in the mirroring or the turn shows up
                    // here.
                    const double a = d.angleA.measure();
                    const double b = d.angleB.measure();
                    // Whole degrees as drawn, whatever the mirror and the turn.
                    EXPECT_NEAR(a, std::round(a), 1e-6) << relationship;
                    EXPECT_NEAR(b, std::round(b), 1e-6) << relationship;
                    // Neither angle may be narrower than 22 degrees. The small allowance, here and
                    // below, takes up rounding from the turn.
                    EXPECT_GE(std::min(a, b), 22.0 - 1e-6) << relationship;
                    switch (relationship) {
                    case S::Complementary:
                        EXPECT_EQ(d.kind, G::ComplementKind);
                        EXPECT_NEAR(a + b, 90.0, 1e-6);
                        break;
                    case S::Supplementary:
                        EXPECT_EQ(d.kind, G::SupplementKind);
                        EXPECT_NEAR(a + b, 180.0, 1e-6);
                        break;
                    case S::Adjacent: {
                        EXPECT_EQ(d.kind, G::AdjacentKind);
                        const double r = d.reflexAngle.measure();
                        // Around one point the two angles and the reflex angle make a full turn:
                        // 70 + 50 + 240 = 360.
                        EXPECT_NEAR(a + b + r, 360.0, 1e-6);
                        EXPECT_GE(b, 23.0 - 1e-6);
                        // Two separate ranges are allowed for the reflex angle, 203 to 248 and 293
                        // to 300. As the three add up to 360, a and b together then make 112 to
                        // 157 or 60 to 67 degrees.
                        EXPECT_TRUE((r > 203 - 1e-6 && r < 248 + 1e-6) || (r > 293 - 1e-6 && r < 300 + 1e-6))
                            << r;
                        // The rays share the vertex and b's first ray is a's second.
                        EXPECT_NEAR(d.angleA.second.x, d.angleB.first.x, 1e-6);
                        break;
                    }
                    default:
                        // Vertical angles and the three transversal relationships land here: in
                        // all four the two angles are equal.
                        EXPECT_EQ(d.kind, G::EqualKind) << relationship;
                        EXPECT_NEAR(a, b, 1e-6) << relationship;
                        break;
                    }
                    // Relies on the order of the codes: the three transversal relationships are
                    // the last ones, from AlternateInterior on.
                    if (relationship >= S::AlternateInterior) {
                        // Two vertices on the transversal, never one angle twice.
                        const double apart = std::hypot(
                            d.angleA.vertex.x - d.angleB.vertex.x, d.angleA.vertex.y - d.angleB.vertex.y);
                        EXPECT_GT(apart, 100.0) << relationship;
                    } else {
                        // The other four relationships have both angles at one vertex, and that
                        // vertex must stay at the origin, where mirroring and turning leave it.
                        EXPECT_NEAR(d.angleA.vertex.x, 0.0, 1e-9) << relationship;
                        EXPECT_NEAR(d.angleA.vertex.y, 0.0, 1e-9) << relationship;
                    }
                }
        }
}

TEST(AngleRelationshipsDiagrams, SimpleDiagramsHaveNoExtraLines)
{
    G g;
    g.m_bSimple = 1;
    seedRandom(17);
    // Expected number of segments and arrowheads, counted at any depth. Supplementary has 2 and 3:
    // a straight line with arrows at both ends, and a ray with one at its far end.
    struct Row
    {
        int relationship;
        int lines;
        int arrows;
    };
    // The transversal figure: two parallels and the transversal, arrows at all six ends.
    const Row rows[]
        = {{S::Complementary, 3, 3}, {S::Supplementary, 2, 3}, {S::Vertical, 2, 4}, {S::Adjacent, 3, 3},
            {S::AlternateInterior, 3, 6}, {S::Corresponding, 3, 6}, {S::AlternateExterior, 3, 6}};
    for (const Row& r : rows)
        for (int i = 0; i < 30; ++i) {
            const G::Diagram d = g.buildDiagram(r.relationship, 1000);
            EXPECT_EQ(lineCount(*d.shape), r.lines) << r.relationship;
            EXPECT_EQ(arrowCount(*d.shape), r.arrows) << r.relationship;
            EXPECT_EQ(d.shape->findChildByName("Extra Transversal Group"), nullptr);
            // The name starts with a space, and the lookup needs it exactly so. A child of that
            // name must be there for complementary angles and for no other relationship.
            const bool bracket = d.shape->findChildByName(" Part 1") != nullptr;
            EXPECT_EQ(bracket, r.relationship == S::Complementary) << r.relationship;
        }
}

TEST(AngleRelationshipsDiagrams, TheTriangleVariantsAndTheExtraTransversal)
{
    G g;
    seedRandom(29);
    int closedTriangles = 0;
    for (int i = 0; i < 300; ++i) {
        const G::Diagram d = g.buildDiagram(S::Supplementary, 1000);
        // The extra line appears in some diagrams only, and it may start at the vertex, which is
        // the origin. Just a line that starts elsewhere closes a triangle, so the other diagrams
        // are passed over.
        const auto* extra = dynamic_cast<const MLineSegment*>(d.shape->findChildByName("Extra Line Group"));
        if (!extra || distanceBetween(extra->startPoint(), MPoint(0, 0)) < 1e-6)
            continue;
        ++closedTriangles;
        // The corners of the triangle carry no arrowheads, the closing line none either.
        EXPECT_EQ(d.shape->findChildByName("Diagonal Line Group Point 2 Arrow"), nullptr);
        EXPECT_EQ(d.shape->findChildByName("Horizontal Line Group Point 1 Arrow"), nullptr);
        EXPECT_NE(d.shape->findChildByName("Horizontal Line Group Point 2 Arrow"), nullptr);
        EXPECT_EQ(arrowCount(*extra), 0);
    }
    // The checks above are skipped for diagrams without a closed triangle, so without this lower
    // bound the test could pass having checked nothing. More than 20 of the 300 must have one.
    EXPECT_GT(closedTriangles, 20);

    int extras = 0;
    for (int i = 0; i < 300; ++i) {
        const G::Diagram d = g.buildDiagram(S::Corresponding, 1500);
        const auto* figure = dynamic_cast<const MParallelAndTransversal*>(
            d.shape->findChildByName("Transversal Diagram Group"));
        ASSERT_NE(figure, nullptr);
        // The extra transversal is drawn in part of the diagrams. Those without it are skipped,
        // and the count after the loop makes sure enough were looked at.
        if (!d.shape->findChildByName("Extra Transversal Group"))
            continue;
        ++extras;
        // Angle 2 at the first line is the transversal's own angle, mirrored or not.
        const double t = figure->angle(2).measure();
        // Mirroring can turn an angle into its supplement, so the smaller of the two is compared:
        // 125 counts as 55 and passes, 135 counts as 45 and fails.
        EXPECT_GT(std::min(t, 180 - t), 50.0 - 1e-6);
        // Well right of the moved transversal: it crosses no angle of the question.
        EXPECT_TRUE(labelsAreClear(*d.shape, 0));
    }
    EXPECT_GT(extras, 20);
}

TEST(AngleRelationshipsKeys, EveryComplexityKeysWhatTheDiagramShows)
{
    // Five choices are needed below: the loops read choices 0 to 4 and expect five different
    // texts.
    MPreferences::instance().setNumChoices(5);
    for (int complexity : {0, 1, 2})
        for (int size : {0, 2, 9}) {
            G g;
            g.m_nComplexity = complexity;
            g.m_nNumRange = size;
            g.m_nQuestionType = 1;
            // The largest number for the slider position: 2, 6 and 100 for the three sizes. It
            // later limits how far a wrong x may lie from the right one.
            const int n = S::maxNumberFor(size);
            // Gives each of the nine combinations its own seed, from 700 to 729, so one can be run
            // again without the others.
            seedRandom(unsigned(700 + complexity * 10 + size));
            for (int i = 0; i < 80; ++i) {
                auto q = generated(g);
                ASSERT_TRUE(q);
                const std::string why = "complexity " + std::to_string(complexity) + " size "
                    + std::to_string(size) + " question " + std::to_string(i);
                ASSERT_FALSE(q->hasInvalidContent()) << why;
                const MShape* d = diagramOf(*q);
                ASSERT_NE(d, nullptr) << why;
                EXPECT_TRUE(labelsAreClear(*d, 0)) << why;
                // The key holds the kind, the relationship, the two measures, one value that
                // depends on the complexity, and two zeros. With the smaller measure first, a
                // question and its twin with a and b exchanged get the same key.
                const std::array<qint32, 7>& key = q->duplicateKey();
                EXPECT_EQ(key[0], G::kKind) << why;
                const int relationship = key[1];
                // These stop the test at once, since the relationship decides which formula all
                // the checks below use.
                ASSERT_GE(relationship, 1) << why;
                ASSERT_LE(relationship, 7) << why;
                EXPECT_LE(key[2], key[3]) << why;
                EXPECT_EQ(key[5], 0);
                EXPECT_EQ(key[6], 0);
                const std::string answer = text(q->choiceText(q->correctIndex()));
                std::set<std::string> choices;
                for (int c = 0; c < 5; ++c)
                    choices.insert(text(q->choiceText(c)));
                // A set drops repeated texts, so a size of five means that no two choices read the
                // same.
                EXPECT_EQ(choices.size(), 5u) << why;
                if (complexity == 0) {
                    EXPECT_EQ(answer, text(G::relationshipName(relationship))) << why;
                    EXPECT_EQ(shown(*d, "Angle A Label"), "a") << why;
                    EXPECT_EQ(shown(*d, "Angle B Label"), "b") << why;
                    EXPECT_EQ(key[4], 0) << why;
                    // A complementary or supplementary pair drawn side by side at one vertex is
                    // adjacent as well, so offering "adjacent" would give the question a second
                    // right answer.
                    if (relationship <= S::Supplementary) {
                        EXPECT_EQ(choices.count("adjacent"), 0u) << why;
                    }
                    // Naming questions show just the letters a and b, so there is nothing to
                    // calculate from their labels.
                    continue;
                }
                const bool adjacent = relationship == S::Adjacent;
                EXPECT_EQ(d->findChildByName("Reflex Angle Arc") != nullptr, adjacent) << why;
                const MExpression ea = labelExpression(shown(*d, "Angle A Label"));
                // Only the adjacent diagram labels its reflex angle. For the others a constant 0
                // stands in, so the code below can evaluate er without asking.
                const MExpression er
                    = adjacent ? labelExpression(shown(*d, "Reflex Angle Label")) : MExpression(0);
                if (complexity == 1) {
                    EXPECT_EQ(shown(*d, "Angle B Label"), "b") << why;
                    // At this complexity the labels hold plain numbers, so evaluating at x = 0
                    // simply reads them, and rounding removes any floating-point remainder.
                    const int a = int(std::lround(at(ea, 0)));
                    const int r = int(std::lround(at(er, 0)));
                    // The answer is worked out again from what is printed: complementary with a =
                    // 35 gives 55, adjacent with a = 70 and r = 240 gives 360 - 70 - 240 = 50, and
                    // the equal pairs give a itself.
                    const int b = relationship == S::Complementary ? 90 - a
                        : relationship == S::Supplementary         ? 180 - a
                        : adjacent                                 ? 360 - a - r
                                                                   : a;
                    EXPECT_EQ(answer, std::to_string(b) + "\u00B0") << why;
                    EXPECT_EQ(key[4], a) << why;
                    // The conversion stops at the degree sign, so "50°" reads as 50. A text that
                    // does not start with a number reads as 0 and fails as well.
                    for (const std::string& c : choices)
                        EXPECT_GT(std::atoi(c.c_str()), 0) << why << " " << c;
                    continue;
                }
                const MExpression eb = labelExpression(shown(*d, "Angle B Label"));
                const double x = std::atof(answer.c_str());
                EXPECT_EQ(key[4], int(x)) << why;
                // Puts the keyed x into the printed labels. With 3x + 5 and 2x + 10 as
                // complementary angles, x = 15 gives 50 + 40 = 90. For the equal pairs the
                // difference is taken, which must come out as 0.
                const double sum = relationship == S::Complementary ? at(ea, x) + at(eb, x)
                    : relationship == S::Supplementary              ? at(ea, x) + at(eb, x)
                    : adjacent                                      ? at(ea, x) + at(eb, x) + at(er, x)
                                                                    : at(ea, x) - at(eb, x);
                const double want = relationship == S::Complementary ? 90
                    : relationship == S::Supplementary               ? 180
                    : adjacent                                       ? 360
                                                                     : 0;
                EXPECT_NEAR(sum, want, 1e-9) << why;
                // One x only: the two sides never cancel.
                const double at0 = sum
                    - (relationship == S::Complementary || relationship == S::Supplementary
                            ? at(ea, x + 1) + at(eb, x + 1)
                            : adjacent ? at(ea, x + 1) + at(eb, x + 1) + at(er, x + 1)
                                       : at(ea, x + 1) - at(eb, x + 1));
                // The step from x to x + 1 shows the combined coefficient of x: for 3x + 5 and 2x
                // + 10 it is 90 - 95 = -5. A result of 0, as for two equal angles 3x + 5 and 3x +
                // 5, would mean that every x fits or none does.
                EXPECT_GT(std::fabs(at0), 1e-9) << why;
                // At the smallest slider position x must be positive; the larger ones may have a
                // zero or negative x.
                if (size == 0) {
                    EXPECT_GE(x, 1) << why;
                }
                // A wrong x may not make a labelled angle 0° or negative (x = -88 gives 38x - 13 =
                // -3357°), nor larger than the diagram allows.
                const double part = relationship == S::Complementary ? 90 : 180;
                for (const std::string& c : choices) {
                    const int v = std::atoi(c.c_str());
                    // Wrong answers stay near the right one: within 8 at size 0, 24 at size 2 and
                    // 400 at size 9. The right choice is in the set too and passes with a distance
                    // of 0.
                    EXPECT_LE(std::abs(v - int(x)), 4 * n) << why;
                    for (const MExpression* e : {&ea, &eb})
                        EXPECT_TRUE(at(*e, v) > 0 && at(*e, v) < part)
                            << why << " x = " << c << " gives " << at(*e, v);
                    // The reflex angle has its own limit, a full turn, since it is wider than the
                    // 180 degrees allowed for the other two.
                    if (adjacent)
                        EXPECT_TRUE(at(er, v) > 0 && at(er, v) < 360) << why << " x = " << c;
                }
            }
        }
}

TEST(AngleRelationshipsKeys, OnlyComplementaryNamesItAndOffersTheFiveOthers)
{
    MPreferences::instance().setNumChoices(5);
    G g;
    for (int i = 0; i < S::kRelationships; ++i)
        g.m_bUse[i] = i == 0;
    g.m_nQuestionType = 1;
    seedRandom(41);
    // The seven names without complementary, the answer, and without adjacent. Wrong choices come
    // from relationships that are switched off, as a single one is on here.
    const std::set<std::string> others
        = {"supplementary", "vertical", "alternate interior", "corresponding", "alternate exterior"};
    for (int i = 0; i < 30; ++i) {
        auto q = generated(g);
        EXPECT_EQ(q->duplicateKey()[1], S::Complementary);
        // Slots 2 and 3 of the key are the two measures, so for complementary angles they add up
        // to 90.
        EXPECT_EQ(q->duplicateKey()[2] + q->duplicateKey()[3], 90);
        for (int c = 0; c < 5; ++c)
            if (c != q->correctIndex()) {
                EXPECT_EQ(others.count(text(q->choiceText(c))), 1u) << text(q->choiceText(c));
            }
    }
    // This test does not call updateTexts itself, so the directions must have followed the
    // switches by the time the questions are made.
    EXPECT_EQ(text(g.standardDirections()), "Name the relationship: complementary.");
}

TEST(AngleRelationshipsRecords, ElevenFieldsInOrderAndNoRelationshipMeansComplementary)
{
    G g;
    g.m_nQuestionType = 1;
    g.m_nNumRange = 6;
    g.m_nComplexity = 2;
    g.m_bSimple = 1;
    for (int i = 0; i < S::kRelationships; ++i)
        g.m_bUse[i] = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // Twelve numbers: the version, 1, and then the eleven fields, which are question type, range,
    // complexity, simple and the seven switches. A new field or another order changes the stored
    // format and must show up here.
    const qint32 want[] = {1, 1, 6, 2, 1, 0, 0, 0, 0, 0, 0, 0};
    const int n = int(sizeof(want) / sizeof(want[0]));
    // Compares the last 48 bytes, twelve numbers of four bytes. What the record holds before them
    // is not looked at.
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // The numbers are stored with the low byte first, so they are put together from byte 3
        // down to byte 0: 6, 0, 0, 0 reads as 6.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
    G loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // The record was stored with all seven switches off. Loading turns complementary on, so the
    // set has something to ask, and the question generated below confirms it.
    EXPECT_EQ(loaded.m_bUse[0], 1) << "complementary";
    for (int i = 1; i < S::kRelationships; ++i)
        EXPECT_EQ(loaded.m_bUse[i], 0) << i;
    seedRandom(3);
    EXPECT_FALSE(generated(loaded)->hasInvalidContent());

    // Values no dialog makes come back in range; a later version is refused.
    QByteArray odd = bytes;
    const qint32 bad[] = {7, 40, 5, -3};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            odd[odd.size() - (n - 1 - i) * 4 + b] = char((bad[i] >> (8 * b)) & 0xFF);
    G repaired;
    EXPECT_EQ(testsupport::loadRecord(repaired, odd), 0);
    EXPECT_EQ(repaired.m_nQuestionType, 0);
    // The repairs differ by field: a range of 40 is pulled back to the highest position, 9, while
    // a question type of 7 and a complexity of 5 fall back to 0, and a nonzero simple switch
    // becomes 1.
    EXPECT_EQ(repaired.m_nNumRange, 9);
    EXPECT_EQ(repaired.m_nComplexity, 0);
    EXPECT_EQ(repaired.m_bSimple, 1);
    QByteArray future = bytes;
    // The version starts 48 bytes before the end, and its low byte comes first, so this one byte
    // turns version 1 into 2.
    future[future.size() - n * 4] = 2;
    G newer;
    EXPECT_THROW(testsupport::loadRecord(newer, future), MLoadingFutureVersionException);
}

TEST(AngleRelationshipsDialog, RangeLabelPresetsAndTheLastRelationship)
{
    G g;
    auto* dialog = static_cast<MAngleRelationshipsOptions*>(g.optionsDialog());
    g.settingsToDialog();
    // The dialog is never shown here, so the test makes the sync and update calls itself before it
    // looks at the widgets.
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("numRange"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Angle Relationships"));
    EXPECT_EQ(label->text(), QStringLiteral("\u00B16")) << "the set's default position 2";
    // Moves the widget rather than the field, so the label has to pick up the slider's value:
    // position 0 shows 2, position 9 shows 100, as in the size table.
    slider->setValue(0);
    dialog->optionsChanged();
    EXPECT_EQ(label->text(), QStringLiteral("\u00B12"));
    slider->setValue(9);
    dialog->optionsChanged();
    EXPECT_EQ(label->text(), QStringLiteral("\u00B1100"));

    // Easy keeps the slider where it is, Hard moves it to position 2.
    dialog->findChild<QPushButton*>(QStringLiteral("easy"))->click();
    EXPECT_EQ(dialog->m_nNumRange, 9);
    EXPECT_EQ(dialog->m_nComplexity, S::Name);
    EXPECT_EQ(dialog->m_bSimple, 1);
    // Entries 4 to 6 are the three transversal relationships. A sum of 0 means that Easy has
    // turned off all three.
    EXPECT_EQ(dialog->m_bUse[4] + dialog->m_bUse[5] + dialog->m_bUse[6], 0);
    dialog->findChild<QPushButton*>(QStringLiteral("hard"))->click();
    EXPECT_EQ(dialog->m_nNumRange, 2);
    // The field and the widget are checked separately, because a preset that changed just one of
    // them would leave the dialog showing something other than what it stores.
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("\u00B16"));
    EXPECT_EQ(dialog->m_nComplexity, S::SolveForX);
    EXPECT_EQ(dialog->m_bUse[6], 1);

    // In the order of the switches, so the box at place i belongs to m_bUse[i].
    const char* names[] = {"IDC_COMPLEMENTARY", "IDC_SUPPLEMENTARY", "IDC_VERTICAL", "IDC_ADJACENT",
        "IDC_ALTINTERIOR", "IDC_CORRESPONDING", "IDC_ALTEXTERIOR"};
    for (const char* name : names) {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        // Hard leaves the boxes on, so one click each turns them off in turn. Complementary goes
        // first, while others are still on; the click on the last box would leave none, and the
        // dialog then checks complementary again.
        box->click();
    }
    auto* complementary = dialog->findChild<QCheckBox*>(QStringLiteral("IDC_COMPLEMENTARY"));
    // Both the box and the stored switch must be back on, and the loop below confirms that no
    // other relationship came back with it.
    EXPECT_TRUE(complementary->isChecked());
    EXPECT_EQ(dialog->m_bUse[0], 1);
    for (int i = 1; i < S::kRelationships; ++i)
        EXPECT_EQ(dialog->m_bUse[i], 0) << i;
}

} // namespace test_anglerelationships
