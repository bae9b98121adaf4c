// The edge cases of the triangle classifications topic: the size table and the names, the drawn
// triangle against its kind and its printed angles, the missing angle and the solved x against the
// angle sum, the overlap rule, the stored record, the dialog and the angle-sum preset.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mtriangle.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace test_triangles {

using namespace geometry1test;

namespace {

using G = MTriangleClassificationsGenerator;
using S = MTriangleClassificationsSettings;

// Yields null both when the problem has no first item and when that item's shape is not an
// MTriangle, so callers assert on the result before using it. The pointer is borrowed from the
// question, which must stay alive while the triangle is read.
const MTriangle* triangleOf(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    return item ? dynamic_cast<const MTriangle*>(item->shape()) : nullptr;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The length test comes first because the sizes are unsigned: for a string shorter than the
    // tail the subtraction would wrap round to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The label inside the corner at vertex v, or null.
const MLabel* cornerLabel(const MTriangle& t, int v)
{
    // Corners are found by the end of the child's name, so whatever precedes " Angle 1 Label" does
    // not matter. Vertices count from 1, as they do for interiorAngle().
    const std::string tail = " Angle " + std::to_string(v) + " Label";
    for (int c = 0; c < t.childCount(); ++c)
        if (const auto* label = t.childAtAs<MLabel>(c))
            if (endsWith(text(label->name()), tail))
                return label;
    return nullptr;
}

bool hasBracket(const MTriangle& t, int v)
{
    // Unlike cornerLabel() this looks at the name alone and casts to no type, so a child of
    // whatever class counts as the bracket if its name ends this way.
    const std::string tail = " Angle " + std::to_string(v) + " Right Angle Bracket";
    for (int c = 0; c < t.childCount(); ++c)
        if (endsWith(text(t.childAt(c)->name()), tail))
            return true;
    return false;
}

std::string labelText(const MLabel& label)
{
    // A label's content may be split into several items, so their texts are joined before anything
    // is compared or parsed.
    std::string out;
    for (int i = 0; i < label.content().count(); ++i)
        out += text(label.content().itemAt(i)->text());
    return out;
}

// A printed angle read back as an expression in x: "(3x + 5)°", "40°".
MExpression labelExpression(const MLabel& label)
{
    std::string t = labelText(label);
    const std::string degree = "\u00B0";
    // The sign may take more than one byte, so the erase uses the string's own size. "(3x + 5)°"
    // reaches the parser as "(3x + 5)"; a text without the sign is parsed as it stands.
    const size_t at = t.find(degree);
    if (at != std::string::npos)
        t.erase(at, degree.size());
    return MExpression(t.c_str());
}

double valueAt(const MExpression& e, double x)
{
    // Starting from NaN makes an evaluation that leaves v unset fail the caller's check:
    // comparisons with NaN are false, so neither a range test nor EXPECT_NEAR can pass by
    // accident.
    double v = std::nan("");
    e.evaluate(v, 'x', x);
    return v;
}

// What a corner tells the student: its measure (90 for a bracket), -1 for "b" or an expression, -2
// for nothing.
int printedAngle(const MTriangle& t, int v)
{
    // The bracket is looked for before the label, so a corner marked only with a bracket counts as
    // 90 and not as unlabelled.
    if (hasBracket(t, v))
        return 90;
    const MLabel* label = cornerLabel(t, v);
    if (!label)
        return -2;
    const std::string s = labelText(*label);
    // The test for x has to precede the reading of digits: "8x + 59°" starts with a digit and
    // would otherwise be taken for a printed angle of 8.
    if (s.find('x') != std::string::npos || s == "b")
        return -1;
    // atoi stops at the degree sign, so "40°" gives 40. Text that starts with no digit, or an
    // empty label, gives -3, a value that none of the checks accept as an angle. The cast is
    // needed because isdigit is undefined for negative char values, such as the bytes of a degree
    // sign.
    return std::isdigit(static_cast<unsigned char>(s[0])) ? std::atoi(s.c_str()) : -3;
}

// Whether a class name ("isosceles", "right scalene") is true of a triangle with these drawn angles;
// an equilateral triangle is isosceles and acute too.
bool trueOfDrawn(const std::string& name, const double drawn[4])
{
    // Element 0 of drawn is a filler, so that the index is the vertex number 1 to 3.
    const double largest = std::max({drawn[1], drawn[2], drawn[3]});
    // Counts pairs of angles within half a degree of each other, out of the three pairs 1-2, 1-3
    // and 2-3. Angles 40, 70, 70 give 1 and 60, 60, 60 gives 3. Equal angles stand for equal
    // opposite sides, so no side is measured.
    int equalPairs = 0;
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
            equalPairs += std::fabs(drawn[a] - drawn[b]) < 0.5 ? 1 : 0;
    // Collects each single word that is true of the triangle. For 60, 60, 60 the set is isosceles,
    // equilateral and acute, which is what lets the choices test catch "acute isosceles" offered
    // as wrong for an equilateral triangle.
    std::set<std::string> holds;
    holds.insert(equalPairs == 0 ? "scalene" : "isosceles");
    if (equalPairs == 3)
        holds.insert("equilateral");
    holds.insert(std::fabs(largest - 90.0) < 0.5 ? "right" : largest > 90.5 ? "obtuse" : "acute");
    size_t from = 0;
    // Checks the name word by word, and one false word makes the whole name false. "right scalene"
    // is split at offset 5 into "right" and, from offset 6, "scalene". An empty name skips the
    // loop and counts as true, so callers must rule it out first.
    while (from < name.size()) {
        const size_t space = name.find(' ', from);
        const std::string word
            = name.substr(from, space == std::string::npos ? std::string::npos : space - from);
        if (!holds.count(word))
            return false;
        if (space == std::string::npos)
            break;
        from = space + 1;
    }
    return true;
}

} // namespace

TEST(TrianglesTables, SizesAndNames)
{
    // Each pair is a size position and the largest number expected for it. Positions 10 and -1
    // must both give 13 instead of reading past the sizes or carrying on from the 400 at position
    // 9.
    const std::pair<int, int> sizes[] = {{0, 3}, {4, 12}, {5, 14}, {9, 400}, {10, 13}, {-1, 13}};
    for (const auto& [position, want] : sizes)
        EXPECT_EQ(S::maxNumberFor(position), want) << position;

    struct Row
    {
        int complexity;
        int type;
        const char* want;
    };
    const Row rows[] = {
        {0, G::Equilateral, "equilateral"},
        {1, G::Equilateral, "acute"}, // an equilateral triangle is acute by its angles
        {1, G::RightIsosceles, "right"}, {2, G::ObtuseScalene, "obtuse scalene"},
        {4, G::AcuteIsosceles, "acute isosceles"}, {2, G::Random, ""}, // a random triangle has no name
    };
    for (const Row& r : rows) {
        // A new generator for each row keeps one row's complexity from reaching the next.
        G g;
        g.m_nComplexity = r.complexity;
        EXPECT_EQ(text(g.classificationName(r.type)), r.want) << r.complexity << " " << r.type;
    }
}

TEST(TrianglesFigures, TheDrawnTriangleIsOfItsKindAndTheKeyFollowsTheAngleSum)
{
    // The loops below read choices 0 to 4 by index, so the count is set here and does not depend
    // on what another test left in the shared preferences.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* why;
        int complexity;
        int classifyUsing;
        int size;
    };
    // The columns after the text are complexity, classifyUsing and size. classifyUsing is 0 for
    // the look alone, 1 for markings and 2 for measures; the branches below choose their checks by
    // these values.
    const Row rows[] = {
        {"by sides with markings", 0, 1, 4},
        {"by angles from the look alone", 1, 0, 4},
        {"both from the measures", 2, 2, 4},
        {"the missing angle", 3, 0, 4},
        {"solve for x with small numbers", 4, 0, 3},
        {"solve for x at the largest size", 4, 2, 9},
    };
    for (const Row& r : rows) {
        G g;
        g.m_nComplexity = r.complexity;
        g.m_nClassifyUsing = r.classifyUsing;
        g.m_nSizeOfNumbers = r.size;
        g.m_nQuestionType = 1;
        // The seed is built from the row, so a failure can be repeated and the rows do not share a
        // sequence: the first gives 901, the last 942.
        seedRandom(unsigned(900 + r.complexity * 10 + r.classifyUsing));
        for (int i = 0; i < 40; ++i) {
            auto q = generated(g);
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            const MTriangle* t = triangleOf(*q);
            ASSERT_NE(t, nullptr) << r.why;
            EXPECT_FALSE(hasOverlappingLabels(*t, 0, false)) << r.why;
            double drawn[4] = {0, t->interiorAngle(1), t->interiorAngle(2), t->interiorAngle(3)};
            EXPECT_NEAR(drawn[1] + drawn[2] + drawn[3], 180.0, 1e-6) << r.why;
            const std::string key = text(q->choiceText(q->correctIndex()));
            std::set<std::string> shown;
            // insert() reports false in its second member when the text is already in the set,
            // which is how two equal choices show up.
            for (int c = 0; c < 5; ++c)
                EXPECT_TRUE(shown.insert(text(q->choiceText(c))).second) << r.why << " two equal choices";
            // Complexities 0 to 2 ask for a class name, and the key is compared with a name worked
            // out from the drawn angles alone. The higher ones ask for a number and go on past the
            // continue.
            if (r.complexity <= 2) {
                // The name the key gives is the one the drawing shows.
                const double largest = std::max({drawn[1], drawn[2], drawn[3]});
                const bool right = std::fabs(largest - 90.0) < 0.5;
                const bool obtuse = largest > 90.5;
                // The count is the same as in trueOfDrawn(), but here it has to lead to the one
                // name the key uses: three equal pairs mean "equilateral" and not also
                // "isosceles".
                int equalPairs = 0;
                for (int a = 1; a <= 3; ++a)
                    for (int b = a + 1; b <= 3; ++b)
                        equalPairs += std::fabs(drawn[a] - drawn[b]) < 0.5 ? 1 : 0;
                const std::string sides = equalPairs == 3 ? "equilateral"
                    : equalPairs == 1                     ? "isosceles"
                                                          : "scalene";
                const std::string angles = right ? "right" : obtuse ? "obtuse" : "acute";
                // A 60, 60, 60 triangle is "equilateral" by sides, "acute" by angles, and plain
                // "equilateral" when both are asked, without an angle word in front. Angles 90,
                // 45, 45 by both give "right isosceles".
                const std::string want = r.complexity == 0 ? sides
                    : r.complexity == 1                    ? angles
                    : equalPairs == 3                      ? std::string("equilateral")
                                                           : angles + " " + sides;
                EXPECT_EQ(key, want) << r.why;
                for (int v = 1; v <= 3; ++v) {
                    const int printed = printedAngle(*t, v);
                    // With measures, each corner must carry a whole number, or a bracket standing
                    // for 90, that agrees with the drawing. The tolerance of 0.51 is the half
                    // degree lost by rounding plus a little slack. Without measures, a corner that
                    // has no bracket under the markings setting must print nothing at all.
                    if (r.classifyUsing == 2)
                        EXPECT_NEAR(printed, drawn[v], 0.51) << r.why;
                    else if (r.classifyUsing == 1 && printed == 90)
                        EXPECT_NEAR(drawn[v], 90.0, 1e-6)
                            << r.why << " a bracket on a corner that is not right";
                    else
                        EXPECT_EQ(printed, -2) << r.why << " numbers only with the measures";
                }
                continue;
            }
            // Vertices count from 1, so 0 means that no unknown corner has been found. The other
            // two printed angles add up in known: with 50 and 60 printed, known is 110 and the
            // unknown angle must be 70.
            int unknown = 0;
            int known = 0;
            for (int v = 1; v <= 3; ++v) {
                const int printed = printedAngle(*t, v);
                // Must stop the test here, because a -2 for a missing label would otherwise be
                // added to the sum of known angles.
                ASSERT_NE(printed, -2) << r.why << " a corner without a label";
                if (printed == -1)
                    unknown = v;
                else {
                    known += printed;
                    EXPECT_NEAR(printed, drawn[v], 0.51) << r.why;
                }
            }
            ASSERT_NE(unknown, 0) << r.why;
            if (r.complexity == 3) {
                EXPECT_EQ(std::atoi(key.c_str()), 180 - known) << r.why;
                // The two printed angles may each be half a degree off, and the errors can add up,
                // hence a full degree of tolerance. Drawn angles of 50.5, 60.5 and 69 could print
                // as 51 and 61, which leaves 68 for b.
                EXPECT_NEAR(180 - known, drawn[unknown], 1.01) << r.why;
                EXPECT_EQ(text(cornerLabel(*t, unknown)->content().itemAt(0)->text()), "b") << r.why;
            } else {
                const MExpression e = labelExpression(*cornerLabel(*t, unknown));
                // Puts the key back into the printed expression instead of solving it. With "(3x +
                // 5)°" beside angles that sum to 130, x = 15 gives 50, which is 180 - 130. The
                // tolerance is tight because this compares printed numbers with each other, not
                // with the drawing.
                EXPECT_NEAR(valueAt(e, std::atoi(key.c_str())), 180 - known, 1e-9)
                    << r.why << " x does not make the angle sum 180";
            }
        }
    }
}

TEST(TrianglesChoices, NoWrongClassIsTrueOfTheTriangleShown)
{
    // "isosceles" for an obtuse isosceles triangle, "right" among the classes by sides of a right one,
    // "acute isosceles" for an equilateral one: each a true statement offered as wrong.
    MPreferences::instance().setNumChoices(5);
    // Steps through the settings as integers, which relies on the enumerators from BySides to
    // ByBoth having consecutive values.
    for (int complexity = S::BySides; complexity <= S::ByBoth; ++complexity) {
        G g;
        g.m_nComplexity = complexity;
        g.m_nQuestionType = 1;
        seedRandom(unsigned(4100 + complexity));
        int equilateral = 0;
        for (int i = 0; i < 300; ++i) {
            auto q = generated(g);
            ASSERT_TRUE(q) << complexity;
            const MTriangle* t = triangleOf(*q);
            ASSERT_NE(t, nullptr);
            const double drawn[4] = {0, t->interiorAngle(1), t->interiorAngle(2), t->interiorAngle(3)};
            // Two angles near 60 are enough, since the angle sum fixes the third. The tally exists
            // for the check after the loop: without an equilateral triangle in the run, the
            // hardest case for the wrong choices would pass untested.
            equilateral += std::fabs(drawn[1] - 60.0) < 0.5 && std::fabs(drawn[2] - 60.0) < 0.5 ? 1 : 0;
            for (int c = 0; c < 5; ++c) {
                const std::string shown = text(q->choiceText(c));
                // Has to come before trueOfDrawn(), which accepts an empty name as true and would
                // report a missing choice as a wrong class that fits.
                ASSERT_FALSE(shown.empty()) << complexity << " fewer than five choices";
                if (c != q->correctIndex())
                    EXPECT_FALSE(trueOfDrawn(shown, drawn))
                        << complexity << ": the wrong choice " << shown << " is true, key "
                        << text(q->choiceText(q->correctIndex()));
            }
        }
        EXPECT_GT(equilateral, 0) << complexity << " no equilateral triangle to try";
    }
}

TEST(TrianglesChoices, EveryChoiceGivesAnglesATriangleCanHave)
{
    // A wrong b of 0° or past 180°, or a wrong x that makes the labelled angle 0° or negative, is ruled
    // out at a glance; so is the answer x = 0, whose label reads "8x + 59°" beside 59°.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        int complexity;
        int size;
    };
    // Solving for x is tried at size positions 0, 4 and 9, whose largest numbers are 3, 12 and 400
    // in the size table, because the risk of an impossible angle changes with the numbers used.
    const Row rows[] = {{S::MissingAngle, 4}, {S::SolveForX, 0}, {S::SolveForX, 4}, {S::SolveForX, 9}};
    for (const Row& r : rows) {
        G g;
        g.m_nComplexity = r.complexity;
        g.m_nSizeOfNumbers = r.size;
        g.m_nQuestionType = 1;
        seedRandom(unsigned(4200 + r.size));
        for (int i = 0; i < 200; ++i) {
            auto q = generated(g);
            ASSERT_TRUE(q) << r.complexity << " size " << r.size;
            const MTriangle* t = triangleOf(*q);
            ASSERT_NE(t, nullptr);
            const std::string key = text(q->choiceText(q->correctIndex()));
            // Here a choice is itself the angle in degrees, so it is tested directly. For x, each
            // choice must first be put through the label's expression.
            if (r.complexity == S::MissingAngle) {
                for (int c = 0; c < 5; ++c) {
                    const int b = std::atoi(text(q->choiceText(c)).c_str());
                    EXPECT_TRUE(b > 0 && b < 180) << text(q->choiceText(c));
                }
                continue;
            }
            EXPECT_NE(key, "0") << "size " << r.size;
            const MLabel* unknown = nullptr;
            // printedAngle() gives -1 for a label containing x, which picks out the corner whose
            // expression the choices are tried in.
            for (int v = 1; v <= 3; ++v)
                if (printedAngle(*t, v) == -1)
                    unknown = cornerLabel(*t, v);
            ASSERT_NE(unknown, nullptr);
            const MExpression e = labelExpression(*unknown);
            for (int c = 0; c < 5; ++c) {
                // Each choice, right or wrong, goes into the same expression. For "8x + 59°" the
                // choice 15 makes 179 and passes, while 16 makes 187 and -8 makes -5, and both
                // fail.
                const double angle = valueAt(e, std::atoi(text(q->choiceText(c)).c_str()));
                EXPECT_TRUE(angle > 0 && angle < 180)
                    << "size " << r.size << ": x = " << text(q->choiceText(c)) << " makes "
                    << labelText(*unknown) << " " << angle;
            }
        }
    }
}

TEST(TrianglesLabels, AnEquationsLabelsAreSmallAndBracketed)
{
    // "7x + 2°" reads as 7x plus two degrees: an expression of more than one term is bracketed, and
    // the labels of an equation are in 7-point type.
    G g;
    // Only the labels are read in this test, so it sets neither the number of choices nor the
    // question type.
    g.m_nComplexity = S::SolveForX;
    seedRandom(4300);
    int bracketed = 0;
    for (int i = 0; i < 100; ++i) {
        auto q = generated(g);
        ASSERT_TRUE(q);
        const MTriangle* t = triangleOf(*q);
        ASSERT_NE(t, nullptr);
        for (int v = 1; v <= 3; ++v) {
            const MLabel* label = cornerLabel(*t, v);
            // A corner may have no label of its own, for instance when a bracket marks it, and
            // then there is no text to check.
            if (!label)
                continue;
            const std::string shown = labelText(*label);
            const MExpression e = labelExpression(*label);
            // Finds expressions of more than one term by value, not by searching for a plus sign,
            // so "7x - 2" counts too. A value that differs between x = 0 and x = 1 shows an x
            // term, and a nonzero value at 0 shows a constant. "7x + 2" gives 2 and 9 and
            // qualifies; "7x" gives 0 and 7, "40" gives 40 twice, and neither does.
            const bool terms
                = std::fabs(valueAt(e, 0) - valueAt(e, 1)) > 1e-9 && std::fabs(valueAt(e, 0)) > 1e-9;
            if (terms) {
                EXPECT_EQ(shown.front(), '(') << shown;
                // The last three bytes are the closing bracket and the degree sign, which is two
                // bytes long in UTF-8.
                EXPECT_EQ(shown.substr(shown.size() - 3), ")\u00B0") << shown;
                ++bracketed;
            }
            // With exactly one item, the type size of that item holds for the whole label.
            ASSERT_EQ(label->content().count(), 1) << shown;
            const MFancyText* run = label->content().itemAt(0)->fancyText();
            ASSERT_NE(run, nullptr) << shown;
            EXPECT_EQ(run->size(), 7) << shown;
        }
    }
    // Guards against an empty pass: if no label had two terms, the bracket checks above would not
    // have run.
    EXPECT_GT(bracketed, 0);
}

TEST(TrianglesDraws, AcuteScaleneTrianglesAreNeverNearlyEquilateralFromTheirLook)
{
    G g;
    g.m_nComplexity = S::ByBoth;
    seedRandom(17);
    for (int i = 0; i < 3000; ++i) {
        // Set again on each pass, so that a change made to the variable during buildTriangle()
        // could not carry over to the next triangle.
        int type = G::AcuteScalene;
        const auto t = g.buildTriangle(type);
        ASSERT_TRUE(t);
        const int a = roundToInt(t->interiorAngle(1));
        const int b = roundToInt(t->interiorAngle(3));
        // The third angle is taken from the sum instead of being rounded by itself, so the three
        // whole numbers add up to exactly 180.
        const int c = 180 - a - b;
        EXPECT_TRUE(a != b && b != c && a != c) << a << " " << b;
        // Too close to equilateral means that all three angles are less than 10 degrees from 60.
        // Angles 55, 60, 65 fail, while 50, 60, 70 pass because two of them are exactly 10 away.
        EXPECT_FALSE(std::abs(a - 60) < 10 && std::abs(b - 60) < 10 && std::abs(c - 60) < 10)
            << a << " " << b;
        EXPECT_LT(std::max({a, b, c}), 90);
    }
}

TEST(TrianglesDraws, ScaleneTrianglesHaveNoTwoSidesThatLookEqual)
{
    // Sides of 2248 and 2257 twips read as equal: a student classifying by the figure says isosceles.
    for (int classify = 0; classify < 3; ++classify)
        for (int kind : {G::ObtuseScalene, G::RightScalene, G::AcuteScalene}) {
            // Each pairing of triangle kind and classify setting gets its own generator and a seed
            // computed from both, so a failing pair can be run again by itself.
            G g;
            g.m_nComplexity = S::BySides;
            g.m_nClassifyUsing = classify;
            seedRandom(unsigned(23 + kind + 10 * classify));
            for (int i = 0; i < 1500; ++i) {
                int type = kind;
                const auto t = g.buildTriangle(type);
                ASSERT_TRUE(t);
                double sides[3] = {t->side1()->length(), t->side2()->length(), t->side3()->length()};
                // Once the sides are sorted, comparing neighbours covers all three pairs, since
                // the longest differs from the shortest by at least as much. The lengths 2248 and
                // 2257 have a ratio of about 1.004, far below the 1.05 required.
                std::sort(sides, sides + 3);
                EXPECT_GE(sides[1] / sides[0], 1.05) << kind << " " << classify;
                EXPECT_GE(sides[2] / sides[1], 1.05) << kind << " " << classify;
            }
        }
}

TEST(TrianglesDraws, AcuteIsoscelesTrianglesAreNeverEquilateral)
{
    for (int classify = 0; classify < 3; ++classify) {
        G g;
        g.m_nComplexity = S::ByBoth;
        g.m_nClassifyUsing = classify;
        seedRandom(19);
        for (int i = 0; i < 1000; ++i) {
            int type = G::AcuteIsosceles;
            const auto t = g.buildTriangle(type);
            ASSERT_TRUE(t);
            // Corner 1 is taken as the apex. An apex of 60 leaves (180 - 60) / 2 = 60 for each
            // base angle, so the distance from 60 alone tells whether the triangle is equilateral.
            const double apex = t->interiorAngle(1);
            // Printed measures let a student tell 62, 59, 59 from an equilateral triangle, so half
            // a degree is enough there. Without them the eye has to see the difference, and the
            // apex must be more than 9.5 degrees away from 60.
            EXPECT_GT(std::fabs(apex - 60.0), classify == S::AngleMeasures ? 0.5 : 9.5) << classify;
        }
    }
}

TEST(TrianglesRecords, StoredInOrderAndThePresetFindsTheMissingAngle)
{
    G g;
    g.m_nQuestionType = 1;
    g.m_nSizeOfNumbers = 7;
    g.m_nComplexity = 4;
    g.m_nClassifyUsing = 2;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The last four values are the question type, size, complexity and classifyUsing, in the order
    // they are stored. Adding or reordering a stored field changes this layout, and records
    // already saved would be read differently.
    const qint32 want[] = {1, 1, 7, 4, 2};
    // Compares only the last 20 bytes, five 32-bit values, so whatever the record holds before
    // them plays no part.
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 5; ++i) {
        qint32 v = 0;
        // The values are stored with the low byte first, so the number is built from byte 3 down
        // to byte 0: 07 00 00 00 gives 7. The quint8 cast keeps a byte of 0x80 or more from being
        // sign-extended over the bytes already read.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }

    // Creating the preset by its class name also checks that the name is registered. The
    // unique_ptr owns the object, and preset is a borrowed view of it.
    std::unique_ptr<CObject> object(createObjectByName("MTriangleAngleSumGenerator"));
    auto* preset = dynamic_cast<G*>(object.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->m_nComplexity, S::MissingAngle);
    EXPECT_EQ(preset->m_nSizeOfNumbers, 4);
    EXPECT_EQ(preset->m_nClassifyUsing, 0);
    // All three presets are applied to the same object, so each must overwrite the complexity left
    // by the one before. Hard comes last because the directions checked after the loop are those
    // for solving for x.
    const std::pair<Preset, int> rows[] = {{Preset::Medium, 3}, {Preset::Easy, 2}, {Preset::Hard, 4}};
    for (const auto& [which, complexity] : rows) {
        applyPreset(*preset, which);
        EXPECT_EQ(preset->m_nComplexity, complexity);
    }
    EXPECT_EQ(text(preset->standardDirections()), "Find the value of x.");
}

TEST(TrianglesDialog, TheSliderServesOnlySolveForX)
{
    G g;
    g.m_nSizeOfNumbers = 9;
    auto* dialog = static_cast<MTriangleClassificationsOptions*>(g.optionsDialog());
    // The settings have to travel from the generator to the dialog and on to its widgets before a
    // widget is read; the expected "400" depends on the size 9 set above.
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("numRange"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    auto* value = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_VALUE"));
    auto* sides = dialog->findChild<QRadioButton*>(QStringLiteral("IDC_SIDES"));
    // findChild() returns null when no child has both the name and the type asked for, so a
    // renamed widget stops the test here and not in a null dereference below.
    ASSERT_TRUE(slider && label && value && sides);
    // Position 9 stands for numbers up to 400, the same pairing as in the size table test. The
    // label shows that limit, not the slider's position.
    EXPECT_EQ(label->text(), QStringLiteral("400"));
    EXPECT_FALSE(slider->isEnabled());
    // click() runs the connected slots before it returns, so the slider and the dialog's
    // complexity can be checked straight away.
    value->click();
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(dialog->m_nComplexity, 4);
    sides->click();
    EXPECT_FALSE(slider->isEnabled());
    // Leaving solve for x disables the slider but must not move it, so the size chosen earlier is
    // still there on coming back.
    EXPECT_EQ(slider->value(), 9) << "greyed out where it was";
}

} // namespace test_triangles
