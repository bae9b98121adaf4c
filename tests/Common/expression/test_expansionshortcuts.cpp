// The expanded form builds the terms of a product of leaves, of a leaf times a sum of leaves and of
// a power of a sum of leaves directly, where its product rules would build product nodes and
// simplify them.  A level budget turns those shortcuts off, so the same teacher-scale trees are
// expanded both ways and must give the same tree, node for node (kinds, states, options, terms as
// written, coefficient kinds and values), for the same work steps.

#include "expression/mexpression.h"
#include "expression/simplify/mworkbudget.h"
#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace test_expansionshortcuts {

namespace {

void describe(const MExpression& e, std::string& out)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%d %d %d %d %d %d %d", e.kind(), e.normalFormState(), e.quotientStyle(),
        e.displayOption2(), e.displayOption3(), e.displayOption4(), e.angleUnit());
    out += buf;
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        std::snprintf(buf, sizeof buf, " %d %d %d %.17g %s", t.normalFormFlag(), c.kind(), c.isImaginary(),
            c.value(), t.text().constData());
        out += buf;
        for (int i = 0; i < t.variables().count(); ++i) {
            const MVariableEntry& v = t.variables().entryAt(i);
            std::snprintf(buf, sizeof buf, " %c^%d", v.symbol(), v.exponent());
            out += buf;
        }
    }
    for (int i = 0; i < e.childCount(); ++i)
        describe(*e.child(i), out);
    out += "]";
}

class TeacherTrees
{
public:
    explicit TeacherTrees(unsigned seed)
        : m_rng(seed)
    {
    }

    MExpression next()
    {
        switch (pick(0, 6)) {
        case 0:
            return polynomial() * polynomial();
        case 1:
            return polynomial() * polynomial() * polynomial();
        case 2:
            return polynomial() ^ MExpression(pick(2, 14));
        case 3:
            return (polynomial() ^ MExpression(2)) - (polynomial() ^ MExpression(2));
        case 4:
            return MExpression(pick(-5, 5)) * polynomial() - MExpression(pick(-5, 5)) * polynomial();
        case 5:
            return polynomial() * (polynomial() ^ MExpression(pick(2, 3)));
        default:
            // Zero and unit terms, fractions and decimals take the product rules' own way.
            return (MExpression(MTerm(MNumber(pick(-3, 3), pick(2, 4), false, false), MVariableEntry('x', 1)))
                       + MExpression(pick(0, 1))
                       + MExpression(MTerm(MNumber(0.5 * pick(-3, 3)), MVariableEntry('y', 1))))
                * polynomial();
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    MExpression letter()
    {
        static const char letters[] = "xxyza";
        return MExpression(MTerm(letters[pick(0, 4)], pick(1, 2)));
    }

    MExpression polynomial()
    {
        MExpression s = MExpression(pick(-6, 6)) * letter() + MExpression(pick(-9, 9));
        if (pick(0, 2) == 0)
            s += MExpression(pick(-5, 5)) * letter() * letter();
        return s;
    }

    std::mt19937 m_rng;
};

// Expands input with the shortcuts and again under a level budget, which turns them off, and
// reports where the two differ in tree or work steps; false when a transform fails or the trees differ.
bool sameAsTheRules(const MExpression& input, const std::string& what)
{
    MExpression direct(input);
    const bool directDone = direct.transform(MTransformOp::ExpandedForm);
    EXPECT_TRUE(directDone) << what;
    const long directSteps = MWorkBudget::steps();
    MTransformOptions levels;
    levels.budget = 1000000;
    MExpression ruled(input);
    const bool ruledDone = ruled.transform(MTransformOp::ExpandedForm, &levels);
    EXPECT_TRUE(ruledDone) << what;
    const long ruledSteps = MWorkBudget::steps();
    std::string a, b;
    describe(direct, a);
    describe(ruled, b);
    EXPECT_EQ(a, b) << what;
    EXPECT_EQ(directSteps, ruledSteps) << what << ": " << a;
    return directDone && ruledDone && a == b;
}

} // namespace

TEST(ExpansionShortcuts, SameTreesAndStepsAsTheProductRules)
{
    TeacherTrees trees(2027);
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(sameAsTheRules(trees.next(), "tree " + std::to_string(i)));
    }
}

// A power of one term is built as the term multiplied by itself; its coefficient may be a fraction,
// a decimal or imaginary, or e and pi among its letters, and the power may sit in a quotient or a sum.
TEST(ExpansionShortcuts, PowersOfOneTermAsTheProductRulesBuildThem)
{
    const MExpression x(MTerm('x', 1)), y(MTerm('y', 2));
    const MExpression bases[] = {x, MExpression(MTerm(MNumber(-2), MVariableEntry('x', 3))),
        MExpression(MTerm(MNumber(2, 3, false, false), MVariableEntry('y', 1))),
        MExpression(MTerm(MNumber(1.5), MVariableEntry('x', 1))), MExpression(MTerm('e', 1)) * x,
        MExpression(MTerm(SymbolPi, 1, 1)), MExpression(MTerm(MNumber(46340), MVariableEntry('x', 1))),
        x * y};
    for (size_t b = 0; b < std::size(bases); ++b) {
        for (int n : {2, 3, 7}) {
            const MExpression power = bases[b] ^ MExpression(n);
            for (const MExpression& input : {power, MExpression(5) * power / x, power + x, power / (x + y)})
                ASSERT_TRUE(
                    sameAsTheRules(input, "base " + std::to_string(b) + " power " + std::to_string(n)));
        }
    }
}

// Fractions over linear denominators added: denominators without a common factor are told apart
// from equal, opposite and scaled ones and from ones in other letters, the same way with or without
// the search for a common factor.
TEST(ExpansionShortcuts, LinearDenominatorsAddedAsTheCommonFactorSearchAddsThem)
{
    const auto linear = [](int c, char letter, int k) {
        return MExpression(MTerm(MNumber(c), MVariableEntry(letter, 1))) + MExpression(k);
    };
    const MExpression denominators[] = {linear(1, 'x', 2), linear(1, 'x', 5), linear(-1, 'x', -2),
        linear(2, 'x', 4), linear(3, 'x', -7), linear(-5, 'x', 4), linear(1, 'y', 2),
        MExpression(3) + MExpression(MTerm('x', 1)), linear(2, 'x', 1) * linear(1, 'x', 5)};
    const MExpression numerators[] = {MExpression(8), MExpression(-6), linear(1, 'x', -1)};
    for (size_t i = 0; i < std::size(denominators); ++i) {
        for (size_t j = 0; j < std::size(denominators); ++j) {
            for (const MExpression& top : numerators) {
                ASSERT_TRUE(sameAsTheRules(top / denominators[i] - MExpression(7) / denominators[j],
                    "denominators " + std::to_string(i) + " and " + std::to_string(j)));
            }
        }
    }
}

// Like terms over a root of a whole number are merged without the gcd search: coefficients that
// share a factor or none, one of them missing, equal, opposite or a unit, roots that reach the sum
// already simplified or only after their square factor comes out, and a third term beside them.
TEST(ExpansionShortcuts, LikeRadicalTermsMergedAsTheGcdSearchMergesThem)
{
    const auto root = [](int index, int n) {
        MExpression r(MExpression::Root, new MExpression(index), new MExpression(n));
        r.markRaw();
        return r;
    };
    const int roots[][3] = {{2, 5, 80}, {2, 10, 490}, {2, 3, 3}, {3, 2, 54}, {2, 2, 8}};
    // 0 for no coefficient at all.
    const int coefficients[] = {0, -1, 1, 2, -3, 4, -6, 12, 15, 1 << 28};
    const MExpression thirds[] = {MExpression(), MExpression(7), MExpression(-1) * root(2, 6),
        MExpression(MTerm(MNumber(2), MVariableEntry('x', 1)))};
    for (const auto& r : roots) {
        for (int a : coefficients) {
            for (int b : coefficients) {
                for (size_t k = 0; k < std::size(thirds); ++k) {
                    const MExpression first = a ? MExpression(a) * root(r[0], r[1]) : root(r[0], r[1]);
                    const MExpression second = b ? MExpression(b) * root(r[0], r[2]) : root(r[0], r[2]);
                    MExpression sum = first + second;
                    if (k > 0)
                        sum += thirds[k];
                    sum.markRaw();
                    ASSERT_TRUE(sameAsTheRules(sum,
                        "root " + std::to_string(r[0]) + " of " + std::to_string(r[1]) + ", coefficients "
                            + std::to_string(a) + " and " + std::to_string(b) + ", third term "
                            + std::to_string(k)));
                }
            }
        }
    }
}

} // namespace test_expansionshortcuts
