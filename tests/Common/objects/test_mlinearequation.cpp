// Integer lines A x + B y = C: normal form, exact coefficients, the three forms, stored records; and the
// random lines and systems built on them, as seeded property tests.
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/mlinearequation.h"
#include "objects/morderedpair.h"

#include "archivesupport.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mlinearequation {

namespace {

// Wraps whole numbers as expressions, so the point constructors get exact coordinates and the
// expected coefficients can be compared as integers.
MOrderedPair pt(int x, int y)
{
    return MOrderedPair(MExpression(x), MExpression(y));
}

// Plain A, B, C triple. It stays an aggregate so that the tables below can list rows as nested
// braces.
struct Abc
{
    int a, b, c;
};

// Reads the coefficients back through the three output arguments of coefficients(), which lets a
// test compare them one at a time and report which one differs.
Abc abcOf(const MLinearEquation& line)
{
    Abc r {};
    line.coefficients(r.a, r.b, r.c);
    return r;
}

std::string text(const MEquation& e)
{
    // The text made by toLinearText is a temporary. Its character pointer is copied into a
    // std::string or appended within the same statement, before the temporary is destroyed.
    return std::string(toLinearText(e.leftRef()).constData()) + " = "
        + toLinearText(e.rightRef()).constData();
}

// left - right at (x, y).
double residual(const MEquation& e, double x, double y)
{
    // The difference is a new expression, so substituting into it leaves the equation untouched
    // and one pass replaces the letter on both sides. The result is 0 where the equation holds;
    // for y - 4 = 0 at (0, 5) it is 1.
    MExpression d = e.leftRef() - e.rightRef();
    d.substitute('x', MExpression(x), false);
    d.substitute('y', MExpression(y), false);
    // NaN as the starting value means that an evaluation that sets nothing cannot pass: both the
    // near and the greater-than checks in the callers fail on NaN.
    double v = NAN;
    d.evaluate(v);
    return v;
}

} // namespace

// Normal form divides by the common factor and makes the first non-zero one of A and B positive.
// So (0, -4, 6) is halved to (0, -2, 3) and then negated to (0, 2, -3). With A and B both 0 there
// is no sign or scale to settle, and C stays as given, 5 or -5.
TEST(LinearEquation, NormalFormTable)
{
    const struct
    {
        Abc in, out;
    } rows[] = {
        {{4, -6, 8}, {2, -3, 4}},
        {{-1, 2, 3}, {1, -2, -3}},
        {{0, -4, 6}, {0, 2, -3}},
        {{5, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 5}, {0, 0, 5}},
        {{0, 6, 0}, {0, 1, 0}},
        // A lone coefficient of either sign becomes a unit one; with A = 0 the sign of B is made
        // positive too, or a horizontal line would have two written forms (-y = -3 and y = 3).
        {{-6, 0, 0}, {1, 0, 0}},
        {{0, -6, 0}, {0, 1, 0}},
        {{0, -1, -3}, {0, 1, 3}},
        {{0, -2, 4}, {0, 1, -2}},
        {{-2, -4, 6}, {1, 2, -3}},
        {{0, 0, -5}, {0, 0, -5}},
    };
    for (const auto& r : rows) {
        const Abc got = abcOf(MLinearEquation(r.in.a, r.in.b, r.in.c, true));
        EXPECT_EQ(got.a, r.out.a) << r.in.a << " " << r.in.b << " " << r.in.c;
        EXPECT_EQ(got.b, r.out.b) << r.in.a << " " << r.in.b << " " << r.in.c;
        EXPECT_EQ(got.c, r.out.c) << r.in.a << " " << r.in.b << " " << r.in.c;
    }
    // With the last argument false the coefficients are kept as written: A stays 4, where the
    // first row of the table reduces it to 2.
    const Abc raw = abcOf(MLinearEquation(4, -6, 8, false));
    EXPECT_EQ(raw.a, 4);
}

// Fractions are cleared by a common multiplier and the result is then normalized. 1/2, 1/3, 1
// times 6 gives 3, 2, 6; -3/4, 1, -1 times 4 gives -3, 4, -4, and the sign change makes it 3, -4,
// 4. Values that are irrational, contain a letter or do not fit the integer coefficients are
// refused.
TEST(LinearEquation, ExactCoefficientsAndRefusals)
{
    const struct
    {
        const char *a, *b, *c;
        bool ok;
        // For refused rows this is the line's starting value, 7, 8, 9.
        Abc out;
    } rows[] = {
        {"1/2", "1/3", "1", true, {3, 2, 6}},
        {"2", "4", "8", true, {1, 2, 4}},
        {"0.5", "0.25", "1", true, {2, 1, 4}},
        {"sqrt(4)", "1", "3", true, {2, 1, 3}},
        {"-3/4", "1", "-1", true, {3, -4, 4}},
        {"x", "1", "2", false, {7, 8, 9}},
        {"sqrt(2)", "1", "2", false, {7, 8, 9}},
        {"pi", "1", "2", false, {7, 8, 9}},
        {"3000000000", "1", "2", false, {7, 8, 9}},
        // Exact values whose doubles lie within a hair of a whole number or of 0 are not those.
        {"1000000000000001/1000000000000000", "1", "2", false, {7, 8, 9}},
        {"1/100000000000000", "1", "2", false, {7, 8, 9}},
        {"6000000000/3000000000", "4000000000/2000000000", "3", true, {2, 2, 3}},
    };
    for (const auto& r : rows) {
        // The line starts with recognizable coefficients, so a refusal that had already
        // overwritten one of them would show up below.
        MLinearEquation line(7, 8, 9, false);
        EXPECT_EQ(line.setFromExpressions(MExpression(r.a), MExpression(r.b), MExpression(r.c)), r.ok) << r.a;
        const Abc got = abcOf(line);
        EXPECT_EQ(got.a, r.out.a) << r.a;
        EXPECT_EQ(got.b, r.out.b) << r.a;
        EXPECT_EQ(got.c, r.out.c) << r.a;
    }
}

// Covers the constructors from two points, from a point and a slope, and from a slope and a
// y-intercept, including the cases where no ordinary slope exists.
TEST(LinearEquation, LinesFromSlopesAndPoints)
{
    const Abc vertical = abcOf(MLinearEquation(pt(2, 1), pt(2, 5)));
    EXPECT_EQ(vertical.a, 1);
    EXPECT_EQ(vertical.b, 0);
    EXPECT_EQ(vertical.c, 2);
    const Abc flat = abcOf(MLinearEquation(pt(0, 4), MExpression(0)));
    EXPECT_EQ(flat.a, 0);
    EXPECT_EQ(flat.b, 1);
    EXPECT_EQ(flat.c, 4);
    // y = (2/3)x - 1 times 3 is 3y = 2x - 3, which in normal form is 2x - 3y = 3.
    const Abc sloped = abcOf(MLinearEquation(MExpression("2/3"), MExpression(-1)));
    EXPECT_EQ(sloped.a, 2);
    EXPECT_EQ(sloped.b, -3);
    EXPECT_EQ(sloped.c, 3);
    // The quotient 1/0 is how a vertical slope is passed. A vertical line has no use for the
    // intercept 5, and the result is the y-axis, x = 0.
    const Abc up = abcOf(MLinearEquation(MExpression(1) / MExpression(0), MExpression(5)));
    EXPECT_EQ(up.a, 1);
    EXPECT_EQ(up.b, 0);
    EXPECT_EQ(up.c, 0);
    // Two equal points do not fix a direction; the constructor settles on the vertical line
    // through them, here x = 3, not on a line with A and B both 0.
    const Abc same = abcOf(MLinearEquation(pt(3, 3), pt(3, 3)));
    EXPECT_EQ(same.a, 1);
    EXPECT_EQ(same.b, 0);
    EXPECT_EQ(same.c, 3);
}

TEST(LinearEquation, ThreeForms)
{
    MEquation e;
    MLinearEquation(pt(2, 1), pt(2, 5)).toSlopeInterceptForm(e);
    EXPECT_EQ(text(e), "x = 2");
    // With B = 0 there is no y to solve for, so the form falls back to x = C / A. The unreduced 2x
    // = 3 shows that the division by A is really made.
    MLinearEquation(2, 0, 3, false).toSlopeInterceptForm(e);
    EXPECT_EQ(text(e), "x = 3 / 2");
    const MLinearEquation flat(0, 1, 4, false);
    flat.toSlopeInterceptForm(e);
    EXPECT_EQ(text(e), "y = 4");
    // A horizontal line has slope 0, so the right side, slope times (x - 0), collapses to a plain
    // 0.
    flat.toPointSlopeForm(e, pt(0, 4));
    EXPECT_EQ(text(e), "y - 4 = 0");

    // Every form of a slanted line holds on the line's points and nowhere else.
    const MLinearEquation line(2, -3, 3, true);
    line.toStandardForm(e);
    EXPECT_EQ(text(e), "2x - 3y = 3");
    MEquation forms[3];
    line.toStandardForm(forms[0]);
    line.toSlopeInterceptForm(forms[1]);
    line.toPointSlopeForm(forms[2], pt(3, 1));
    for (const MEquation& f : forms) {
        // For 2x - 3y = 3, the points (3, 1) and (0, -1) give 6 - 3 = 3 and 0 + 3 = 3. The origin
        // gives 0, so it must leave a residual; without that check an equation true everywhere
        // would pass.
        EXPECT_NEAR(residual(f, 3, 1), 0, 1e-9) << text(f);
        EXPECT_NEAR(residual(f, 0, -1), 0, 1e-9) << text(f);
        EXPECT_GT(std::fabs(residual(f, 0, 0)), 1e-6) << text(f);
    }

    MInequality in;
    // Solving 2x - 3y < 6 for y divides by -3, which turns the relation round: y > (2/3)x - 2.
    MLinearInequality(MLinearEquation(2, -3, 6, false), MInequality::Less).toSlopeInterceptForm(in);
    EXPECT_EQ(in.relationCode(), MInequality::Greater);
    EXPECT_EQ(std::string(toLinearText(in.rightRef()).constData()), "((2 / 3) * x) - 2");
}

TEST(LinearEquation, StoredRecords)
{
    const MLinearEquation line(2, -3, 4, false);
    const QByteArray bytes = testsupport::storeRecord(line);
    // Comparing with literal bytes pins the field order and width. A round trip alone would still
    // pass if storing and loading changed together, while existing records became unreadable.
    EXPECT_EQ(testsupport::toHex(bytes),
        testsupport::toHex(testsupport::fromHex("01000000 02000000 FDFFFFFF 04000000")));
    MLinearEquation back;
    EXPECT_EQ(testsupport::loadRecord(back, bytes), 0);
    EXPECT_TRUE(back == line);

    const MLinearInequality in(line, MInequality::GreaterOrEqual);
    const QByteArray inBytes = testsupport::storeRecord(in);
    EXPECT_EQ(testsupport::toHex(inBytes),
        testsupport::toHex(testsupport::fromHex("01000000 02000000 FDFFFFFF 04000000 01000000 46000000")));
    MLinearInequality inBack;
    testsupport::loadRecord(inBack, inBytes);
    EXPECT_TRUE(inBack == in);

    // The object graph keeps the class.
    auto loaded = testsupport::loadObject(testsupport::storeObject(&in));
    // The object comes back through a base pointer, so the cast proves that the stored class name
    // led to the derived class. The assertion stops the test before a null pointer is used.
    auto* typed = dynamic_cast<MLinearInequality*>(loaded.get());
    ASSERT_NE(typed, nullptr);
    // The literal pins the number behind GreaterOrEqual, since that number is part of stored
    // records; renumbering the relation would change what they mean.
    EXPECT_EQ(typed->relation(), 70);

    // A record whose leading version is 2, above the 1 written above, must be refused by its own
    // exception and not read as if its layout were known.
    MLinearEquation future;
    EXPECT_THROW(testsupport::loadRecord(future, testsupport::fromHex("02000000 01000000 01000000 01000000")),
        MLoadingFutureVersionException);
    // The record ends after A. Since a() must still be 5 and not the 2 that was present, loading
    // may assign the members only after the whole record has been read.
    MLinearEquation cut(5, 5, 5, false);
    EXPECT_ANY_THROW(testsupport::loadRecord(cut, testsupport::fromHex("01000000 02000000")));
    EXPECT_EQ(cut.a(), 5);
}

// Angles are whole degrees. Slopes 1 and 2 lie at 45 and about 63.43 degrees, so the last row
// gives 18. Distinct parallel lines give 0, and a vertical line against a horizontal one gives 90.
TEST(RandomLines, AngleBetweenLines)
{
    const struct
    {
        MLinearEquation a, b;
        int angle;
    } rows[] = {
        {MLinearEquation(-1, 1, 0, false), MLinearEquation(1, 1, 0, false), 90},
        {MLinearEquation(1, 0, 2, false), MLinearEquation(0, 1, 3, false), 90},
        {MLinearEquation(1, 1, 0, false), MLinearEquation(1, 1, 5, false), 0},
        {MLinearEquation(-1, 1, 0, false), MLinearEquation(-2, 1, 0, false), 18},
    };
    for (const auto& r : rows)
        EXPECT_EQ(angleBetweenLines(r.a, r.b), r.angle);
}

TEST(RandomLines, LinesThroughTheirPoints)
{
    seedRandom(11);
    for (int i = 0; i < 300; ++i) {
        // The chance of a horizontal or vertical line cycles through 0, 100 and 40 percent. The
        // cycles of 3, 7 and 2 share no factor, so 300 rounds meet every combination of chance,
        // range and flag.
        const int special = i % 3 == 0 ? 0 : (i % 3 == 1 ? 100 : 40);
        const int range = i % 7;
        MOrderedPair p, q;
        const MLinearEquation line = randomLineThroughPoints(p, q, special, i % 2 == 0, range);
        int px = 0, py = 0, qx = 0, qy = 0;
        ASSERT_TRUE(p.x().toInteger(px) && p.y().toInteger(py) && q.x().toInteger(qx) && q.y().toInteger(qy));
        EXPECT_TRUE(line.passesThrough(px, py));
        EXPECT_TRUE(line.passesThrough(qx, qy));
        // Equal points would not determine the line, so the generator must keep the two apart even
        // in the smallest range.
        EXPECT_FALSE(px == qx && py == qy);
        // A range of 0 is treated as 1, since a single grid point could not supply two different
        // points.
        const int r = std::max(range, 1);
        EXPECT_LE(std::abs(px), r);
        EXPECT_LE(std::abs(qy), r);
        if (special == 0) {
            EXPECT_TRUE(line.a() != 0 && line.b() != 0);
        }
        if (special == 100) {
            EXPECT_TRUE(line.a() == 0 || line.b() == 0);
        }
    }
}

// The outcome always says what the two lines are.
TEST(RandomLines, SystemsKeepTheirOutcome)
{
    seedRandom(5);
    // Counts the outcomes 25, 30 and 35: lines crossing at s, the same line twice, and distinct
    // parallel lines.
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        const int parallel = i % 4 == 0 ? 100 : (i % 4 == 1 ? 0 : 30);
        const int same = i % 4 == 3 ? 100 : 0;
        const bool onAxis = i % 5 == 0;
        const int range = i % 9; // 0 ... 8: tiny ranges too
        MLinearEquation a, b;
        int outcome = 0;
        MOrderedPair s;
        randomLinearSystem(a, b, outcome, s, parallel, same, 30, onAxis, range, i % 2 ? 20 : 0);
        ASSERT_TRUE(outcome == 25 || outcome == 30 || outcome == 35);
        if (parallel == 100) {
            EXPECT_NE(outcome, 25);
        }
        // The determinant is 0 exactly when the two lines have the same direction. It separates
        // crossing lines from the rest but cannot tell one line from a parallel pair, hence the
        // extra comparison below.
        const long det = long(a.a()) * b.b() - long(a.b()) * b.a();
        if (outcome == 25) {
            ++seen[0];
            int sx = 0, sy = 0;
            ASSERT_TRUE(s.x().toInteger(sx) && s.y().toInteger(sy));
            EXPECT_NE(det, 0);
            EXPECT_TRUE(a.passesThrough(sx, sy));
            EXPECT_TRUE(b.passesThrough(sx, sy));
        } else if (outcome == 30) {
            ++seen[1];
            EXPECT_TRUE(a == b);
        } else {
            ++seen[2];
            EXPECT_EQ(det, 0);
            EXPECT_FALSE(a == b) << "a parallel pair that is one line";
        }
        // Parallel lines asked for on the axis must cut it at different heights; otherwise they
        // would share a point and be one line.
        if (onAxis && outcome == 35) {
            EXPECT_FALSE(a.yIntercept() == b.yIntercept());
        }
    }
    // The checks above depend on the outcome, so a generator stuck on one of them would skip the
    // others unnoticed. Each outcome must have occurred.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(RandomLines, ScrambledFormsAreTheSameLine)
{
    seedRandom(3);
    const MLinearEquation lines[] = {MLinearEquation(2, 3, 6, false), MLinearEquation(1, -4, 0, false),
        MLinearEquation(0, 5, 10, false), MLinearEquation(3, 0, -7, false)};
    for (int i = 0; i < 120; ++i) {
        const MLinearEquation& line = lines[i % 4];
        MEquation e;
        line.toScrambledForm(e);
        // left - right is a non-zero multiple of A x + B y - C.
        const double at0 = residual(e, 0, 0), at1 = residual(e, 1, 0), at2 = residual(e, 0, 1);
        // At the origin the residual is -kC, which gives k unless C is 0; then the change along x
        // or y gives it. For 6 - 2x = 3y, written from 2x + 3y = 6, the origin leaves 6, so k =
        // -1, and the step to x = 1 changes the residual by -2 = kA.
        const double k = (line.c() != 0) ? at0 / -line.c()
                                         : (line.a() ? (at1 - at0) / line.a() : (at2 - at0) / line.b());
        ASSERT_TRUE(std::isfinite(k)) << text(e);
        // With k = 0 both sides would cancel, and the equation would hold at every point instead
        // of on the line.
        EXPECT_GT(std::fabs(k), 1e-9) << text(e);
        EXPECT_NEAR(at1 - at0, k * line.a(), 1e-9) << text(e);
        EXPECT_NEAR(at2 - at0, k * line.b(), 1e-9) << text(e);
    }
}

TEST(RandomLines, VariantsAndInequalities)
{
    seedRandom(9);
    const MLinearEquation line(2, 3, 6, false);
    for (int i = 0; i < 200; ++i) {
        const MLinearEquation v = line.randomVariant(i % 2 == 0);
        EXPECT_FALSE(v.a() == 0 && v.b() == 0);
        EXPECT_GE(v.a(), 0);
        // A horizontal variant reads y = c, never -y = -c.
        const MLinearEquation flat = MLinearEquation(0, 1, 3, false).randomVariant(i % 2 == 0);
        // A variant of a horizontal line may gain an x term, so the sign of B is checked only
        // where A is 0.
        if (flat.a() == 0)
            EXPECT_GT(flat.b(), 0) << flat.b() << " " << flat.c();
        const MLinearInequality in = randomLinearInequality(20, false, 6);
        EXPECT_TRUE(in.relation() == 40 || in.relation() == 50 || in.relation() == 60 || in.relation() == 70);
        EXPECT_FALSE(in.a() == 0 && in.b() == 0);
    }
    // A line with no x or y term still ends: every attempt is bounded.
    EXPECT_FALSE(MLinearEquation(0, 0, 4, false).randomVariant(true).b() == 99);
}

// SymPy solves each random system: one solution is exactly the stated pair, the same line leaves a
// free parameter, parallel lines have no solution; the slope-intercept forms are the same lines.
TEST(RandomLines, SystemsJudgedBySympy)
{
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    seedRandom(21);
    const int count = testsupport::oracleCaseCount("KELBOR_LINESYSTEM_CASES", 150);
    for (int i = 0; i < count; ++i) {
        MLinearEquation a, b;
        int outcome = 0;
        MOrderedPair s;
        randomLinearSystem(a, b, outcome, s, i % 3 == 0 ? 100 : 20, i % 7 == 0 ? 100 : 10, 30, i % 4 == 0,
            2 + i % 8, i % 2 ? 15 : 0);
        int sx = 0, sy = 0;
        s.x().toInteger(sx);
        s.y().toInteger(sy);
        MEquation fa, fb;
        a.toSlopeInterceptForm(fa);
        b.toSlopeInterceptForm(fb);
        // One tab-separated line per system: outcome, both coefficient triples, the solution, then
        // the sides of the two slope-intercept forms. The judging script depends on this order, so
        // the two must change together.
        oracle.cases() << outcome << '\t' << a.a() << ' ' << a.b() << ' ' << a.c() << '\t' << b.a() << ' '
                       << b.b() << ' ' << b.c() << '\t' << sx << ' ' << sy << '\t' << sympyText(fa.leftRef())
                       << '\t' << sympyText(fa.rightRef()) << '\t' << sympyText(fb.leftRef()) << '\t'
                       << sympyText(fb.rightRef()) << '\n';
    }
    // The skip comes after the loop, so the systems are still generated and converted on a machine
    // without SymPy.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    EXPECT_TRUE(testsupport::judgedRight(oracle.judge("check_linesystem.py"), count));
}

TEST(RandomLines, Slopes)
{
    seedRandom(17);
    int vertical = 0, flat = 0;
    for (int i = 0; i < 200; ++i) {
        const MExpression plain = randomSlope(0);
        double v = 0;
        ASSERT_TRUE(plain.isLegal());
        ASSERT_TRUE(plain.evaluate(v));
        EXPECT_NE(v, 0);
        EXPECT_LE(std::fabs(v), 5);
        // The smallest slope allowed is 1/5 in size. The tiny allowance is there because 0.2 has
        // no exact double.
        EXPECT_GE(std::fabs(v), 0.2 - 1e-12);
        const MExpression special = randomSlope(100);
        if (!special.isLegal())
            ++vertical;
        else if (special.equalsInteger(0))
            ++flat;
    }
    // With a chance of 100 a slope is either vertical, which shows as an illegal expression, or 0.
    // Other slopes are not counted, so the sum reaches 200 only if none occurred.
    EXPECT_EQ(vertical + flat, 200);
    EXPECT_GT(vertical, 50);
    EXPECT_GT(flat, 50);
    // A vertical slope makes a vertical line through the point.
    const MLinearEquation up(MOrderedPair(MExpression(3), MExpression(1)), MExpression(1) / MExpression(0));
    EXPECT_EQ(up.b(), 0);
    EXPECT_EQ(up.c(), 3);
}

} // namespace test_mlinearequation
