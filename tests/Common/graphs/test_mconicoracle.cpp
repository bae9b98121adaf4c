// SymPy judges the exact answers of random conics from their general equations alone: the standard
// forms, centres, vertices, foci, eccentricities and asymptotes, and the parabola's forms, focus and
// directrix.  KELBOR_CONIC_ORACLE_CASES asks for more cases than the few hundred of a normal run.
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"
#include "graphs/mhyperbola.h"
#include "graphs/mparabola.h"

#include "conictest.h"
#include "oraclesupport.h"
#include "sympytext.h"

#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

namespace test_mconicoracle {

using namespace conictest;

namespace {

std::string sym(const MExpression& e)
{
    return sympyText(e);
}

// Each value brings its own leading tab, so pairs and equations can be appended to a row in
// sequence and no row ends in a stray separator.
void writePair(std::ostream& out, const MOrderedPair& p)
{
    out << '\t' << sym(p.x()) << '\t' << sym(p.y());
}

void writeEquation(std::ostream& out, const MEquation& e)
{
    out << '\t' << sym(e.leftRef()) << '\t' << sym(e.rightRef());
}

// Plain integers, so that a case can still be altered after it is drawn and before a conic is
// built from it.
struct Coefficients
{
    int a, b, c, d, e;
    // The index runs from 0 to 4 in the order A, B, C, D, E; it is not checked.
    std::string field(int i) const
    {
        const int v[5] = {a, b, c, d, e};
        return std::to_string(v[i]);
    }
};

template <class T> std::unique_ptr<T> make(const Coefficients& k)
{
    // The temporary strings live until the end of this full expression, so the pointers stay good
    // for the whole call.
    return loaded<T>(
        k.field(0).c_str(), k.field(1).c_str(), k.field(2).c_str(), k.field(3).c_str(), k.field(4).c_str());
}

// Starts a row with seven fields: the kind, the five coefficients and the validity flag. It writes
// no newline, because a valid conic's answers follow on the same row.
void writeHead(std::ostream& out, char kind, const Coefficients& k, bool valid)
{
    out << kind;
    for (int i = 0; i < 5; ++i)
        out << '\t' << k.field(i);
    out << '\t' << (valid ? 1 : 0);
}

} // namespace

TEST(ConicOracle, ExactAnswersAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int perKind = testsupport::oracleCaseCount("KELBOR_CONIC_ORACLE_CASES", 10);
    // The fixed seed makes a failing case come back on the next run with the same standard
    // library. Adding, removing or reordering draws changes all the cases after that point.
    std::mt19937 random(31130);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Redraws until the value is not 0, so the range must hold some other number or the loop would
    // not end.
    auto nonZero = [&](int lo, int hi) {
        for (;;) {
            const int v = pick(lo, hi);
            if (v != 0)
                return v;
        }
    };
    // Counts the rows written, including those of invalid conics, while the next counter takes
    // only the valid ones.
    int lines = 0;
    int valid = 0;
    std::ofstream& out = oracle.cases();
    for (int i = 0; i < perKind; ++i) {
        // Hyperbolas: A and C of opposite signs (now and then of the same sign, or a zero N).
        {
            // The sign of A decides that of C. With A = 3, a draw of 4 gives C = -4; in every
            // ninth round the draw may also be -2 or 0, giving C = 2 or C = 0.
            const int a = nonZero(-5, 5);
            Coefficients k {
                a, pick(-9, 9), (a > 0 ? -1 : 1) * pick(i % 9 == 0 ? -2 : 1, 5), pick(-9, 9), pick(-20, 20)};
            auto h = make<MHyperbola>(k);
            writeHead(out, 'H', k, h->isValid());
            if (h->isValid()) {
                MEquation eq, rising, falling;
                MOrderedPair c, v1, v2, f1, f2;
                h->standardEquation(eq);
                h->centre(c);
                h->vertices(v1, v2);
                h->foci(f1, f2);
                h->asymptotes(rising, falling);
                writeEquation(out, eq);
                writePair(out, c);
                writePair(out, v1);
                writePair(out, v2);
                writePair(out, f1);
                writePair(out, f2);
                // Only the right sides of the asymptotes are written. A valid hyperbola's row has
                // 22 fields: 7 of the head, 2 of the equation, 10 of the five points and these 3.
                out << '\t' << sym(h->eccentricity()) << '\t' << sym(rising.rightRef()) << '\t'
                    << sym(falling.rightRef());
                ++valid;
            }
            // Stands outside the validity test, so a refused conic still leaves a complete row of
            // seven fields.
            out << '\n';
            ++lines;
        }
        // Ellipses: A and C of the same sign; E spans real, point and empty curves.
        {
            const int a = nonZero(-5, 5);
            Coefficients k {a, pick(-9, 9), (a > 0 ? 1 : -1) * pick(1, 5), pick(-9, 9), pick(-40, 20)};
            if (i % 7 == 0)
                k.c = k.a; // circles stored as ellipses
            auto e = make<MEllipse>(k);
            writeHead(out, 'E', k, e->isValid());
            if (e->isValid()) {
                MEquation eq;
                MOrderedPair c, v1, v2, f1, f2;
                e->standardEquation(eq);
                e->centre(c);
                e->vertices(v1, v2);
                e->foci(f1, f2);
                // A circle's foci coincide with its centre; its "further point" test still holds.
                writeEquation(out, eq);
                writePair(out, c);
                writePair(out, v1);
                writePair(out, v2);
                writePair(out, f1);
                writePair(out, f2);
                out << '\t' << sym(e->eccentricity());
                ++valid;
            }
            out << '\n';
            ++lines;
        }
        // Circles.
        {
            const int a = nonZero(-4, 4);
            // Every eleventh round makes C differ from A, which is no circle: A = 2 gives C = 3,
            // and A = -1 gives C = 0.
            Coefficients k {a, pick(-9, 9), i % 11 == 0 ? a + 1 : a, pick(-9, 9), pick(-30, 20)};
            auto c = make<MConicCircle>(k);
            writeHead(out, 'C', k, c->isValid());
            if (c->isValid()) {
                MEquation eq;
                MOrderedPair centre;
                c->standardEquation(eq);
                c->centre(centre);
                writeEquation(out, eq);
                writePair(out, centre);
                // The squared radius is rational for integer coefficients, so this field needs no
                // root.
                out << '\t' << sym(c->radiusSquared());
                ++valid;
            }
            out << '\n';
            ++lines;
        }
        // Parabolas, vertical and horizontal, now and then with nothing to divide by.
        {
            Coefficients k {0, 0, 0, 0, 0};
            // Even rounds are vertical. The zero divisor comes when i % 10 is 1, an odd round, so
            // it falls on horizontal parabolas, where B is the divisor: round 1 has B = 0.
            const bool vertical = i % 2 == 0;
            (vertical ? k.a : k.c) = nonZero(-5, 5);
            (vertical ? k.b : k.d) = pick(-9, 9);
            (vertical ? k.d : k.b) = i % 10 == 1 ? 0 : nonZero(-4, 4);
            k.e = pick(-9, 9);
            auto p = make<MParabola>(k);
            writeHead(out, 'P', k, p->isValid());
            if (p->isValid()) {
                MEquation eq, ex, dir;
                MOrderedPair v, f;
                p->standardEquation(eq);
                p->explicitEquation(ex);
                p->vertex(v);
                p->focus(f);
                p->directrix(dir);
                writeEquation(out, eq);
                writeEquation(out, ex);
                writePair(out, v);
                writePair(out, f);
                writeEquation(out, dir);
                ++valid;
            }
            out << '\n';
            ++lines;
        }
    }
    // Guards against a run that agrees only because nearly every conic was refused: of 40 rows at
    // least 21 must be valid.
    EXPECT_GT(valid, lines / 2);
    // Comes after the loop because the script judges the finished rows; the row count goes along
    // with the verdict to the final check.
    const testsupport::OracleVerdict verdict = oracle.judge("check_conics.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_mconicoracle
