#include "sympytext.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace test_mtransform {

namespace {

MExpression v(char letter, int exponent = 1)
{
    return MExpression(MTerm(letter, exponent));
}
MExpression n(int value)
{
    return MExpression(MTerm(value));
}
MExpression frac(int a, int b)
{
    return MExpression(MTerm(MNumber(a, b, false, false)));
}
MExpression root(const MExpression& index, const MExpression& radicand)
{
    return MExpression(MExpression::Root, new MExpression(index), new MExpression(radicand));
}
MExpression logOf(const MExpression& base, const MExpression& arg)
{
    return MExpression(MExpression::Log, new MExpression(base), new MExpression(arg));
}

std::string expanded(MExpression e)
{
    EXPECT_TRUE(e.transform(MTransformOp::ExpandedForm));
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

struct Row
{
    const char* name;
    std::function<MExpression()> build;
    const char* expected;
};

// A function node of one argument, raw.
MExpression functionOf(int kind, const MExpression& argument)
{
    MExpression e;
    e.setKind(kind);
    e.appendChild(new MExpression(argument));
    e.markRaw();
    return e;
}

// The transform collects repeated factors and leaves its top unmarked; the search's copies are marked.
MExpression finished(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    e.setNormalFormState(MExpression::NormalA);
    return e;
}

// Two trees and whether the equality must find them equal, asked both ways.
struct EqualityPair
{
    MExpression a, b;
    bool equal;
};

void expectBothWays(const EqualityPair& p)
{
    EXPECT_EQ(p.a == p.b, p.equal) << sympyText(p.a) << " vs " << sympyText(p.b);
    EXPECT_EQ(p.b == p.a, p.equal) << sympyText(p.b) << " vs " << sympyText(p.a);
}

} // namespace

TEST(TransformExpanded, EdgeCasesThroughTransform)
{
    const MExpression x = v('x'), y = v('y');
    const Row rows[] = {
        {"1/2 + 1/3", [] { return frac(1, 2) + frac(1, 3); }, "((5))/((6))"},
        {"x/2 + x/3", [&] { return x / n(2) + x / n(3); }, "((5*x))/((6))"},
        {"1 + 1/x", [&] { return n(1) + n(1) / x; }, "(((1*x) + (1)))/((1*x))"},
        {"(x+1)^2", [&] { return (x + n(1)) ^ n(2); }, "((1*x**(2)) + (2*x) + (1))"},
        {"(x+1)^13 top terms", [&] { return ((x + n(1)) ^ n(13)) - ((x + n(1)) ^ n(13)); }, "(0)"},
        {"x^0", [&] { return x ^ n(0); }, "(1)"},
        {"0^0", [] { return n(0) ^ n(0); }, "ILLEGAL"},
        {"0^-1", [] { return n(0) ^ n(-1); }, "ILLEGAL"},
        {"x^-2", [&] { return x ^ n(-2); }, "((1))/((1*x**(2)))"},
        {"x - x", [&] { return x - x; }, "(0)"},
        {"y + x + x", [&] { return y + x + x; }, "((1*y) + (2*x))"},
        {"(x+y)(x-y)", [&] { return (x + y) * (x - y); }, "((1*x**(2)) + (-1*y**(2)))"},
        {"x/0", [&] { return x / n(0); }, "ILLEGAL"},
        {"(2x+4)/2", [&] { return (n(2) * x + n(4)) / n(2); }, "((1*x) + (2))"},
        {"x^5/x^2", [&] { return (x ^ n(5)) / (x ^ n(2)); }, "(1*x**(3))"},
        {"log_1 x", [&] { return logOf(n(1), x); }, "ILLEGAL"},
        {"log_2 0", [] { return logOf(n(2), n(0)); }, "ILLEGAL"},
        {"log_2 8", [] { return logOf(n(2), n(8)); }, "(3)"},
        // Rational powers of the base: the numeric value is no integer, the log is still exact.
        {"log_16 4", [] { return logOf(n(16), n(4)); }, "(Rational(1,2))"},
        {"log_9 3", [] { return logOf(n(9), n(3)); }, "(Rational(1,2))"},
        {"log_27 9", [] { return logOf(n(27), n(9)); }, "(Rational(2,3))"},
        {"log_8 1/2", [] { return logOf(n(8), frac(1, 2)); }, "(Rational(-1,3))"},
        {"log_(4/9) (27/8)", [] { return logOf(frac(4, 9), frac(27, 8)); }, "(Rational(-3,2))"},
        {"log_(e^2) e", [] { return logOf(v('e', 2), v('e')); }, "(Rational(1,2))"},
        {"log_5 25 m + log_16 4", [] { return logOf(n(5), n(25)) * v('m') + logOf(n(16), n(4)); },
            "((2*m) + (Rational(1,2)))"},
        {"log_4 6 stays", [] { return logOf(n(4), n(6)); }, "log((6), (4))"},
        {"log_4 2x stays", [] { return logOf(n(4), n(2) * v('x')); }, "log((2*x), (4))"},
        {"root(2, 1)", [] { return root(n(2), n(1)); }, "(1)"},
        {"root(0, x)", [&] { return root(n(0), x); }, "ILLEGAL"},
        {"2.5/pi stays legal",
            [] { return MExpression(2.5) / MExpression(MTerm(MNumber(1), MVariableEntry(SymbolPi, 1))); },
            "((2.5))/((1*pi))"},
        {"2 sqrt 3 + 5 sqrt 3", [] { return n(2) * root(n(2), n(3)) + n(5) * root(n(2), n(3)); },
            "((7)*root((3), (2)))"},
        {"3 log x - 3 log x", [&] { return n(3) * logOf(n(10), x) - n(3) * logOf(n(10), x); }, "(0)"},
        {"ninth derivative evaluated",
            [&] {
                MExpression d;
                return makeDerivative(d, x ^ n(9), x, 9);
            },
            "(362880)"},
        {"3/4 x split",
            [] { return MExpression(MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 1))); },
            "((3*x))/((4))"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(expanded(row.build()), row.expected) << row.name;
}

TEST(TransformExpanded, PowerAboveTwelveGoesThroughRepeatedProduct)
{
    const MExpression x = v('x');
    MExpression e = (x + n(1)) ^ n(13);
    ASSERT_TRUE(e.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(e.kind(), MExpression::Sum);
    EXPECT_EQ(e.childCount(), 14);
    double value = 0.0;
    ASSERT_TRUE(e.evaluate(value, 'x', 0.5));
    EXPECT_NEAR(value, std::pow(1.5, 13), 1e-6);
}

TEST(TransformExpanded, TenthLeibnizDerivativeIsNotEvaluated)
{
    const MExpression x = v('x');
    MExpression d;
    makeDerivative(d, x ^ n(12), x, 10);
    ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(d.kind(), MExpression::LeibnizNotation);
    EXPECT_TRUE(d.isValid());
    EXPECT_TRUE(d.child(0)->equalsInteger(10));
}

TEST(TransformExpanded, SinesOfOppositeAnglesStayApart)
{
    // No table value for 1 degree, and sin(1) and sin(-1) are different parts: the sum stays,
    // worth 0 only by value.
    const MExpression sum = MExpression(MExpression::Sin, new MExpression(1), nullptr)
        + MExpression(MExpression::Sin, new MExpression(-1), nullptr);
    MExpression e(sum);
    ASSERT_TRUE(e.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(e.kind(), MExpression::Sum);
    EXPECT_EQ(e.childCount(), 2);
    double value = 1.0;
    ASSERT_TRUE(e.evaluate(value));
    EXPECT_NEAR(value, 0.0, 1e-12);
}

// Like terms over one part the factored form writes otherwise (2(x + 1) inside, or 2(2 + root(2))
// under the root of a table value): the merged term keeps the part as the expanded form writes it,
// and a third term that takes it back away leaves 0.
TEST(TransformExpanded, LikeTermsKeepTheirCommonPartWrittenOut)
{
    const MExpression x = v('x');
    auto degrees = [](int kind, double angle) {
        MExpression e(kind, new MExpression(angle), nullptr);
        e.setDisplayOption(MExpression::Degrees);
        return e;
    };
    const MExpression parts[] = {root(n(2), n(4) + n(2) * x),
        MExpression(MExpression::Sin, new MExpression(n(2) * x + n(2)), nullptr),
        degrees(MExpression::Csc, 22.5), degrees(MExpression::Sec, 157.5),
        root(n(2), n(4) + n(2) * root(n(2), n(2))), root(n(2), n(3))};
    const int pairs[][2] = {{-1, 2}, {3, -1}, {3, -2}, {2, 5}};
    for (size_t p = 0; p < std::size(parts); ++p) {
        for (const auto& [a, b] : pairs) {
            const std::string what
                = "part " + std::to_string(p) + ", " + std::to_string(a) + " and " + std::to_string(b);
            const MExpression first = n(a) * parts[p], second = n(b) * parts[p];
            EXPECT_EQ(expanded(first + second), expanded(n(a + b) * parts[p])) << what;
            EXPECT_EQ(expanded(first + second - n(a + b) * parts[p]), "(0)") << what;
        }
    }
}

// A long sum whose like terms lie far apart, among unlike terms over the same parts: the merge of
// like terms passes over pairs that answers it has kept already tell apart, and must still merge
// every like pair, in the first term's place, and drop the pairs that cancel.
TEST(TransformExpanded, LikeTermsFarApartInALongSumMergeInPlace)
{
    const MExpression x = v('x');
    auto f
        = [](int kind, const MExpression& arg) { return MExpression(kind, new MExpression(arg), nullptr); };
    const MExpression parts[]
        = {f(MExpression::Sin, x), f(MExpression::Cos, x), f(MExpression::Sin, n(2) * x),
            f(MExpression::Cos, n(2) * x), f(MExpression::Tan, x), f(MExpression::Sin, n(3) * x)};
    std::vector<MExpression> shapes(std::begin(parts), std::end(parts));
    for (size_t a = 0; a < std::size(parts); ++a)
        for (size_t b = a + 1; b < std::size(parts); ++b)
            shapes.push_back(parts[a] * parts[b]);
    shapes.push_back(root(n(2), n(3)));
    shapes.push_back(root(n(2), n(5)));
    const size_t count = shapes.size();
    // The second pass meets the shapes in another order; every seventh pair cancels.
    std::vector<int> first(count), second(count);
    MExpression sum = n(1) * shapes[0];
    first[0] = 1;
    for (size_t k = 1; k < count; ++k) {
        first[k] = 1 + int(k) % 5;
        sum = sum + n(first[k]) * shapes[k];
    }
    for (size_t step = 0; step < count; ++step) {
        const size_t k = (step * 5 + 3) % count;
        second[k] = k % 7 == 0 ? -first[k] : 2 + int(k) % 3;
        sum = sum + n(second[k]) * shapes[k];
    }
    MExpression merged = n(first[1] + second[1]) * shapes[1];
    for (size_t k = 2; k < count; ++k)
        if (k % 7 != 0)
            merged = merged + n(first[k] + second[k]) * shapes[k];
    EXPECT_EQ(expanded(sum), expanded(merged));
}

// Sums of number fractions whose exact value outgrows the exact range: the parts must not grow as
// reals until they overflow (0 and NaN came out); the value is kept approximately instead.
TEST(TransformExpanded, ExactSumsBeyondTheExactRangeKeepTheirValue)
{
    const auto isPrime = [](int p) {
        for (int d = 2; d * d <= p; ++d)
            if (p % d == 0)
                return false;
        return p > 1;
    };
    struct Row
    {
        const char* name;
        std::vector<int> denominators;
    };
    std::vector<int> harmonic, primes;
    for (int k = 1; k <= 178; ++k)
        harmonic.push_back(k);
    for (int p = 1000003; primes.size() < 52; ++p)
        if (isPrime(p))
            primes.push_back(p);
    const Row rows[] = {{"1/1 + ... + 1/178", harmonic}, {"1/p over 52 primes from 1000003", primes},
        {"1/2 + 1/3 stays exact", {2, 3}}};
    for (const Row& row : rows) {
        MExpression sum = n(1) / n(row.denominators.front());
        double truth = 1.0 / row.denominators.front();
        for (size_t i = 1; i < row.denominators.size(); ++i) {
            sum += n(1) / n(row.denominators[i]);
            truth += 1.0 / row.denominators[i];
        }
        ASSERT_TRUE(sum.transform(MTransformOp::ExpandedForm)) << row.name;
        ASSERT_TRUE(sum.isValid()) << row.name;
        double value = 0.0;
        ASSERT_TRUE(sum.evaluate(value)) << row.name;
        EXPECT_NEAR(value, truth, 1e-9 * truth) << row.name << ": " << sympyText(sum);
    }
}

TEST(TransformExpanded, ResourceBoundsLeavePowersUnexpanded)
{
    const MExpression x = v('x');
    // Each must come back at once with the power still a power, never a huge term list.
    MExpression big = x ^ n(1000000000);
    ASSERT_TRUE(big.transform(MTransformOp::ExpandedForm));
    EXPECT_EQ(big.kind(), MExpression::Power);

    MExpression binomial = (x + n(1)) ^ n(999999);
    ASSERT_TRUE(binomial.transform(MTransformOp::ExpandedForm));
    EXPECT_EQ(binomial.kind(), MExpression::Power);

    MExpression number = n(2) ^ n(1000000);
    ASSERT_TRUE(number.transform(MTransformOp::ExpandedForm));
    EXPECT_EQ(number.kind(), MExpression::Power);

    // Twelve letters to the tenth power: C(21, 11) = 352716 terms, refused by the estimate.
    MExpression many = v('a');
    for (char c = 'b'; c <= 'l'; ++c)
        many += v(c);
    MExpression multinomial = many ^ n(10);
    ASSERT_TRUE(multinomial.transform(MTransformOp::ExpandedForm));
    EXPECT_EQ(multinomial.kind(), MExpression::Power);

    // Below the bound the same shape is expanded: (a+b+c)^4 has C(6, 2) = 15 terms.
    MExpression small = (v('a') + v('b') + v('c')) ^ n(4);
    ASSERT_TRUE(small.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(small.kind(), MExpression::Sum);
    EXPECT_EQ(small.childCount(), 15);

    // A unit base never loops, whatever the exponent.
    MExpression unit = n(1) ^ n(2000000000);
    ASSERT_TRUE(unit.transform(MTransformOp::ExpandedForm));
    EXPECT_TRUE(unit.equalsInteger(1));
}

TEST(TransformDispatcher, EveryCodeIsCarriedOut)
{
    const MExpression x = v('x');
    for (MTransformOp code : {MTransformOp::ExpandedForm, MTransformOp::FactoredForm,
             MTransformOp::ExpandedFormWithDivision, MTransformOp::ShortestForm, MTransformOp::TidyLeaves,
             MTransformOp::TidyProducts, MTransformOp::ExpandedFormWithExponentRules, MTransformOp::Normalize,
             MTransformOp::ArrangeFactors, MTransformOp::ArrangeFactorsMultiplyingTerms,
             MTransformOp::ArrangeNumeratorFactors, MTransformOp::PositiveExponentsKeepingSums,
             MTransformOp::NegativeExponentsKeepingSums, MTransformOp::PositiveExponents,
             MTransformOp::PositiveExponentsSplitOverTerms, static_cast<MTransformOp>(645),
             MTransformOp::NegativeExponents, MTransformOp::NegativeExponentsSplitOverTerms,
             MTransformOp::RemoveDoubleNegation, MTransformOp::ExponentFormWithoutRoots,
             MTransformOp::FactoredFormNoRationalizing, MTransformOp::FactoredExponentForm,
             MTransformOp::NormalizeLeaves, MTransformOp::DropIdentities}) {
        MExpression e = (x + n(1)) * (x + n(1));
        EXPECT_TRUE(e.transform(code)) << transformCode(code);
        EXPECT_TRUE(e.isValid()) << transformCode(code);
    }
}

TEST(TransformDispatcher, PresetsAreWrittenIntoCallersRecord)
{
    MTransformOptions o;
    MExpression e = v('x') * v('x');
    e.transform(MTransformOp::ExpandedFormWithExponentRules, &o);
    EXPECT_EQ(o.exponentsToRoots, 0);
    EXPECT_EQ(o.distributeOverProducts, 1);
    EXPECT_EQ(o.distributeOverTerms, 1);
    EXPECT_EQ(o.separateQuotientParts, 1);
    EXPECT_EQ(o.exponentOperation, 600);
    EXPECT_EQ(sympyText(e), "(1*x**(2))");

    MTransformOptions f;
    MExpression g = v('x');
    g.transform(MTransformOp::FactoredExponentForm, &f);
    EXPECT_EQ(f.quotientStep, 0);
    EXPECT_EQ(f.absForEvenRoots, 0);
    EXPECT_EQ(f.factoringOption, 0);
    EXPECT_EQ(f.expandPowersOfSums, 0);

    MTransformOptions h;
    g.transform(MTransformOp::PositiveExponentsSplitOverTerms, &h);
    EXPECT_EQ(h.absForEvenRoots, 0);
    EXPECT_EQ(h.quotientStep, 0);
    EXPECT_EQ(h.expandPowersOfSums, 1);
}

TEST(TransformDispatcher, DepthBudgetAndPreparation)
{
    const MExpression x = v('x');
    MTransformOptions zero;
    zero.budget = 0;
    MExpression e = x + n(1);
    e.transform(MTransformOp::ExpandedForm, &zero);
    EXPECT_FALSE(e.isValid());

    // A root already in normal form is left by the simplifier even with budget 0.
    MTransformOptions none;
    none.budget = 0;
    MExpression done(7);
    done.transform(MTransformOp::ExpandedForm, &none);
    EXPECT_TRUE(done.equalsInteger(7));

    // The budget bounds depth: a shallow tree fits a small budget, its nesting does not.
    MTransformOptions two;
    two.budget = 2;
    MExpression shallow = x + n(1);
    shallow.transform(MTransformOp::ExpandedForm, &two);
    EXPECT_TRUE(shallow.isValid());
    EXPECT_EQ(two.budget, 2);
    MExpression deep = ((x + n(1)) * (x + n(2))) + n(3);
    deep.transform(MTransformOp::ExpandedForm, &two);
    EXPECT_FALSE(deep.isValid());

    // 605 keeps fraction coefficients; an unlisted code only splits them.
    MExpression leaf(MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 1)));
    MExpression tidy(leaf);
    EXPECT_TRUE(tidy.transform(MTransformOp::TidyLeaves));
    EXPECT_EQ(tidy.kind(), MExpression::TermLeaf);
    MExpression other(leaf);
    EXPECT_TRUE(other.transform(static_cast<MTransformOp>(645)));
    EXPECT_EQ(sympyText(other), "((3*x))/((4))");
}

TEST(TransformDispatcher, AngleUnitRestoredOverWholeTree)
{
    MExpression e = (v('x') + n(1)) ^ n(2);
    e.setDisplayOption(MExpression::Radians);
    e.transform(MTransformOp::ExpandedForm);
    ASSERT_EQ(e.kind(), MExpression::Sum);
    for (int i = 0; i < e.childCount(); ++i)
        EXPECT_EQ(e.child(i)->angleUnit(), int(MExpression::Radians));
}

TEST(TransformIdentities, DropIdentitiesTable)
{
    const MExpression x = v('x');
    const Row rows[] = {
        {"x + 0", [&] { return x + n(0); }, "(1*x)"},
        {"1*x", [&] { return n(1) * x; }, "(1*x)"},
        {"x^1", [&] { return x ^ n(1); }, "(1*x)"},
        {"0 + 0", [] { return n(0) + n(0); }, "(0)"},
        {"3*x", [&] { return n(3) * x; }, "(3*x)"},
        {"x/1", [&] { return x / n(1); }, "(1*x)"},
    };
    for (const Row& row : rows) {
        MExpression e = row.build();
        EXPECT_TRUE(e.transform(MTransformOp::DropIdentities));
        EXPECT_EQ(sympyText(e), row.expected) << row.name;
    }
}

TEST(ExpressionEquality, NormalFormsAndSymmetry)
{
    const MExpression x = v('x'), y = v('y');
    // 1 + 2 + ... + count in one node, wider than the one-walk value of a constant takes.
    auto wideSum = [](int count) {
        MExpression s(MExpression::Sum, nullptr, nullptr);
        for (int i = 1; i <= count; ++i)
            s.appendCopy(n(i));
        s.markRaw();
        return s;
    };
    const EqualityPair pairs[] = {
        {(x + n(1)) ^ n(2), (x ^ n(2)) + n(2) * x + n(1), true},
        {x + y, y + x, true},
        {x * y, y * x, true},
        {((x ^ n(2)) - n(1)) / (x - n(1)), x + n(1), true},
        {n(1) / x + n(1) / y, (x + y) / (x * y), true},
        {x + n(1), x + n(2), false},
        {x / n(2), x, false},
        {root(n(2), n(2)), n(2) ^ frac(1, 2), true},
        // Constants apart by value are unequal at once; e, pi and letters that cancel are no
        // constants to that test, and a leaf 0x holds no letter.
        {(n(2) ^ frac(1, 2)) + n(1), n(3), false},
        {v('e') ^ n(2), v('e', 2), true},
        {v('e'), n(3), false},
        {x - x + n(3), n(3), true},
        {MExpression(MTerm(MNumber(0), MVariableEntry('x', 1))) + n(5), n(5), true},
        {MExpression(MTerm(MNumber(0), MVariableEntry('x', 1))) + n(5), n(6), false},
        {wideSum(40), n(820), true},
        {wideSum(40), n(821), false},
    };
    for (const EqualityPair& p : pairs) {
        const MExpression a0(p.a), b0(p.b);
        expectBothWays(p);
        // Neither operand changes.
        EXPECT_TRUE(p.a.isIdenticalTo(a0));
        EXPECT_TRUE(p.b.isIdenticalTo(b0));
    }
}

// Finished forms, as the common-factor search compares the factors of two terms: a product of
// factors apart by kind is decided by its form, without copies, and a product of copies of one
// factor, which the comparison collects into a power first, still meets its power, and is told
// apart at once from a tree without that factor's kind.
TEST(ExpressionEquality, FinishedProductsAgainstFinishedFactors)
{
    const MExpression x = v('x'), y = v('y');
    const auto f = functionOf;
    const MExpression sinX = f(MExpression::Sin, x), cosX = f(MExpression::Cos, x),
                      tanX = f(MExpression::Tan, x), secX = f(MExpression::Sec, x),
                      sinY = f(MExpression::Sin, y), cosY = f(MExpression::Cos, y);
    // The node the search makes: finished factors under a product marked finished as it stands.
    const auto finishedProduct = [&](std::vector<MExpression> factors) {
        MExpression p(MExpression::Product, nullptr, nullptr);
        for (const MExpression& factor : factors)
            p.appendCopy(finished(factor));
        p.setNormalFormState(MExpression::NormalA);
        return p;
    };
    const EqualityPair pairs[] = {
        {finishedProduct({n(2), sinX, cosX}), finishedProduct({cosX, n(2), sinX}), true},
        {finishedProduct({n(2), sinX, cosX}), finishedProduct({n(2), sinX, tanX}), false},
        {finishedProduct({n(-1), cosX}), finished(n(-1)), false},
        {finishedProduct({n(-1), cosX}), finished(cosX), false},
        {finishedProduct({n(-1), cosX}), finishedProduct({n(-1), cosY}), false},
        {finishedProduct({n(2), sinX}), finished(n(2) * sinX), true},
        {finishedProduct({secX, secX}), finished(secX ^ n(2)), true},
        {finishedProduct({n(-1), secX, secX}), finished(n(-1) * (secX ^ n(2))), true},
        {finishedProduct({secX, secX}), finished(tanX), false},
        {finishedProduct({n(-1), secX, secX}), finished(sinX), false},
        {finishedProduct({n(2), sinX, sinX}), finished(n(2) * (sinX ^ n(2))), true},
        {finishedProduct({n(2), sinX, sinX}), finished(n(3) * (sinX ^ n(2))), false},
        {finishedProduct({sinX, sinX}), finished(sinY ^ n(2)), false},
        {finishedProduct({sinX, sinX}), finishedProduct({n(2), cosX}), false},
        {finishedProduct({root(n(2), n(2)), root(n(2), n(3))}), finished(root(n(2), n(6))), true},
    };
    for (const EqualityPair& p : pairs)
        expectBothWays(p);
}

// Finished trees of two kinds: a sum holding products against a power or a function is told apart
// as it stands, while the kinds collecting may change (a product of copies), a quotient whose bar
// is crossed and constants of roots compared by value still meet their equals.
TEST(ExpressionEquality, FinishedTreesOfTwoKinds)
{
    const MExpression x = v('x');
    const MExpression sinX = functionOf(MExpression::Sin, x), cosX = functionOf(MExpression::Cos, x);
    // Marked finished as the rules leave parts they compare, without simplifying it.
    const auto asItStands = [](MExpression e) {
        e.setNormalFormState(MExpression::NormalA);
        return e;
    };
    const EqualityPair pairs[] = {
        {finished(n(2) * sinX + x), finished(v('e') ^ x), false},
        {finished(n(2) * sinX + x), finished(cosX), false},
        {finished(n(2) * sinX + x), finished(n(2) * sinX + x), true},
        {asItStands(finished(sinX) * finished(sinX)), finished(sinX ^ n(2)), true},
        {asItStands(finished((x ^ n(2)) - n(1)) / finished(x - n(1))), finished(x + n(1)), true},
        // 1 + 2 root(2) is the root of 9 + root(32).
        {finished(n(1) + n(2) * root(n(2), n(2))), asItStands(root(n(2), n(9) + root(n(2), n(32)))), true},
        {finished(n(1) + n(2) * root(n(2), n(2))), asItStands(root(n(2), n(9) + root(n(2), n(33)))), false},
    };
    for (const EqualityPair& p : pairs)
        expectBothWays(p);
}

// A negative radicand under a negative or fractional power with an even denominator is real for
// x < 0: no transform may bring an i out of it.
TEST(TransformForms, NegativeRadicandsKeepTheirSignUnderEvenRoots)
{
    const MExpression x = v('x'), y = v('y');
    auto xTerm = [](int c, int k) { return MExpression(MTerm(MNumber(c), MVariableEntry('x', k))); };
    const MExpression minus5x = xTerm(-5, 1), minusX = xTerm(-1, 1);
    struct FormRow
    {
        const char* name;
        MTransformOp op;
        std::function<MExpression()> build;
        const char* expected;
    };
    const FormRow rows[] = {
        {"(-5x)^(-1/2)", MTransformOp::ExpandedForm, [&] { return minus5x ^ frac(-1, 2); },
            "(((-1)*root((-5*x), (2))))/((5*x))"},
        {"(-5x)^(-1/2) factored", MTransformOp::FactoredForm, [&] { return minus5x ^ frac(-1, 2); },
            "(((-1)*root((-5*x), (2))))/((5*x))"},
        {"(-5x)^(-1/2) divided", MTransformOp::ExpandedFormWithDivision,
            [&] { return minus5x ^ frac(-1, 2); }, "(((-1)*root((-5*x), (2))))/((5*x))"},
        {"(-5x)^(-1/2) exponent rules", MTransformOp::ExpandedFormWithExponentRules,
            [&] { return minus5x ^ frac(-1, 2); }, "((1))/((((5))**(((1))/((2)))*((-1*x))**(((1))/((2)))))"},
        {"(-4x^3)^(1/2) exponent rules", MTransformOp::ExpandedFormWithExponentRules,
            [&] { return xTerm(-4, 3) ^ frac(1, 2); }, "(((4))**(((1))/((2)))*((-1*x))**(((3))/((2))))"},
        {"(-5x)^(-1/2) without rationalising", MTransformOp::FactoredFormNoRationalizing,
            [&] { return minus5x ^ frac(-1, 2); }, "((1))/(root((-5*x), (2)))"},
        {"(-5x)^(-1/2) positive exponents", MTransformOp::PositiveExponents,
            [&] { return minus5x ^ frac(-1, 2); }, "((1))/(((-5*x))**(((1))/((2))))"},
        {"(-x)^(-3/2)", MTransformOp::ExpandedForm, [&] { return minusX ^ frac(-3, 2); },
            "(root((-1*x), (2)))/(((-1*x)*Abs((1*x))))"},
        {"sqrt(-1/x)", MTransformOp::ExpandedForm, [&] { return root(n(2), n(-1) / x); },
            "(((-1)*root((-1*x), (2))))/((1*x))"},
        {"sqrt(-5/x) factored", MTransformOp::FactoredForm, [&] { return root(n(2), n(-5) / x); },
            "(((-1)*root((-5*x), (2))))/((1*x))"},
        {"root(4, -1/x)", MTransformOp::ExpandedForm, [&] { return root(n(4), n(-1) / x); },
            "(root((-1*x**(3)), (4)))/(Abs((1*x)))"},
        {"(-3x)^(-5/6)", MTransformOp::ExpandedForm, [&] { return xTerm(-3, 1) ^ frac(-5, 6); },
            "((1))/(root((-243*x**(5)), (6)))"},
        // Neither sign known: the denominator comes out under bars.
        {"sqrt(x/y)", MTransformOp::ExpandedForm, [&] { return root(n(2), x / y); },
            "(root((1*x*y), (2)))/(Abs((1*y)))"},
        // Negative for every x: the i is right.
        {"sqrt(-3/x^2)", MTransformOp::ExpandedForm, [&] { return root(n(2), n(-3) / v('x', 2)); },
            "((((1)*I)*root((3), (2))))/(Abs((1*x)))"},
    };
    for (const FormRow& row : rows) {
        MExpression e = row.build();
        EXPECT_TRUE(e.transform(row.op)) << row.name;
        EXPECT_EQ(e.isValid() ? sympyText(e) : "ILLEGAL", row.expected) << row.name;
    }
}

// Equal even roots multiply to their radicand, which cannot be negative where they are defined: no
// bars come out (sqrt(2x) sqrt(2x) is 2x, defined for x >= 0 only, not 2|x|).
TEST(TransformExpanded, ProductsOfEqualEvenRootsNeedNoBars)
{
    const MExpression x = v('x');
    const Row rows[] = {
        {"sqrt 2x sqrt 2x", [&] { return root(n(2), n(2) * x) * root(n(2), n(2) * x); }, "(2*x)"},
        {"sqrt 2x sqrt 8x", [&] { return root(n(2), n(2) * x) * root(n(2), n(8) * x); }, "(4*x)"},
        {"sqrt(x+1)^2 as a product", [&] { return root(n(2), x + n(1)) * root(n(2), x + n(1)); },
            "((1*x) + (1))"},
        {"sqrt -x sqrt -x", [&] { return root(n(2), n(-1) * x) * root(n(2), n(-1) * x); }, "(-1*x)"},
        // Different radicands: the bars of the merged root stay (x y may be positive for x, y < 0).
        {"sqrt x sqrt y", [&] { return root(n(2), x) * root(n(2), v('y')); }, "root((1*x*y), (2))"},
        {"sqrt 3 sqrt 3", [] { return root(n(2), n(3)) * root(n(2), n(3)); }, "(3)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(expanded(row.build()), row.expected) << row.name;
    MExpression factored = root(n(2), n(2) * x) * root(n(2), n(2) * x);
    ASSERT_TRUE(factored.transform(MTransformOp::FactoredForm));
    EXPECT_EQ(sympyText(factored), "(2*x)");
}

// The divided form divides a monomial over a polynomial as it divides a sum; a monomial of lower
// degree than the denominator stays a quotient.
TEST(TransformDivided, MonomialOverBinomial)
{
    const MExpression x = v('x');
    const Row rows[] = {
        {"x^2/(x-3)", [&] { return v('x', 2) / (x - n(3)); }, "((1*x) + (3) + ((9))/(((1*x) + (-3))))"},
        {"-2x^2/(x-3)", [&] { return (n(-2) * v('x', 2)) / (x - n(3)); },
            "((-2*x) + (-6) + ((-18))/(((1*x) + (-3))))"},
        {"x^3/(x^2+1)", [&] { return v('x', 3) / (v('x', 2) + n(1)); },
            "((1*x) + ((-1*x))/(((1*x**(2)) + (1))))"},
        {"3x/(x+2)", [&] { return (n(3) * x) / (x + n(2)); }, "((3) + ((-6))/(((1*x) + (2))))"},
        {"3/(x-3)", [&] { return n(3) / (x - n(3)); }, "((3))/(((1*x) + (-3)))"},
        {"x/(x^2+1)", [&] { return x / (v('x', 2) + n(1)); }, "((1*x))/(((1*x**(2)) + (1)))"},
    };
    for (const Row& row : rows) {
        MExpression e = row.build();
        ASSERT_TRUE(e.transform(MTransformOp::ExpandedFormWithDivision)) << row.name;
        EXPECT_EQ(sympyText(e), row.expected) << row.name;
    }
}

// The factored form strikes out factors equal or opposite across the bar, also once a side is
// factored, and keeps factors that differ, in another letter or by a whole number.
TEST(TransformFactored, QuotientsCancelEqualAndOppositeFactorsOnly)
{
    const MExpression x = v('x'), y = v('y');
    const Row rows[] = {
        {"(x+5)/(x+5)", [&] { return (x + n(5)) / (x + n(5)); }, "(1)"},
        {"(x+5)/(-x-5)", [&] { return (x + n(5)) / (n(-1) * x - n(5)); }, "(-1)"},
        {"(x+5)(x-2)/(x+5)", [&] { return ((x + n(5)) * (x - n(2))) / (x + n(5)); }, "((1*x) + (-2))"},
        {"(x^2+7x+10)/(x+5)", [&] { return (v('x', 2) + n(7) * x + n(10)) / (x + n(5)); }, "((1*x) + (2))"},
        {"(x-2)(x+3)/((2-x)(x+4))", [&] { return ((x - n(2)) * (x + n(3))) / ((n(2) - x) * (x + n(4))); },
            "(((-1*x) + (-3)))/(((1*x) + (4)))"},
        {"(x+1)(y+1)/((y+1)(x+2))", [&] { return ((x + n(1)) * (y + n(1))) / ((y + n(1)) * (x + n(2))); },
            "(((1*x) + (1)))/(((1*x) + (2)))"},
        {"(2x+2)/(x+1)", [&] { return (n(2) * x + n(2)) / (x + n(1)); }, "(2)"},
        {"(x+1)/(y+1)", [&] { return (x + n(1)) / (y + n(1)); }, "(((1*x) + (1)))/(((1*y) + (1)))"},
        {"(x+5)/(x+6)", [&] { return (x + n(5)) / (x + n(6)); }, "(((1*x) + (5)))/(((1*x) + (6)))"},
    };
    for (const Row& row : rows) {
        MExpression e = row.build();
        ASSERT_TRUE(e.transform(MTransformOp::FactoredForm)) << row.name;
        EXPECT_EQ(sympyText(e), row.expected) << row.name;
    }
}

TEST(TransformExpanded, RootsAndExactTrigValues)
{
    const MExpression x = v('x');
    const MExpression pi(MTerm(MNumber(1), MVariableEntry(SymbolPi, 1)));
    auto trig = [](int kind, const MExpression& arg, bool radians) {
        MExpression e(kind, new MExpression(arg), nullptr);
        e.setDisplayOption(radians ? MExpression::Radians : MExpression::Degrees);
        return e;
    };
    const Row rows[] = {
        {"sqrt 12", [] { return root(n(2), n(12)); }, "((2)*root((3), (2)))"},
        {"sqrt x^2", [&] { return root(n(2), x ^ n(2)); }, "Abs((1*x))"},
        {"sqrt 12x^3", [&] { return root(n(2), n(12) * (x ^ n(3))); }, "((2)*Abs((1*x))*root((3*x), (2)))"},
        {"cbrt x^3", [&] { return root(n(3), x ^ n(3)); }, "(1*x)"},
        {"((x+1)^2)^(1/2) is |x+1|, not x+1", [&] { return ((x + n(1)) ^ n(2)) ^ (n(1) / n(2)); },
            "Abs(((1*x) + (1)))"},
        {"sqrt -4 is 2i", [] { return root(n(2), n(-4)); }, "((2)*I)"},
        // The sign of -3x depends on x: no i comes out of its even root.
        {"sqrt -3x", [&] { return root(n(2), n(-3) * x); }, "root((-3*x), (2))"},
        {"sqrt -12x", [&] { return root(n(2), n(-12) * x); }, "((2)*root((-3*x), (2)))"},
        {"sqrt -3(x+1)", [&] { return root(n(2), n(-3) * (x + n(1))); }, "root(((-3*x) + (-3)), (2))"},
        {"root(4, -16x)", [&] { return root(n(4), n(-16) * x); }, "((2)*root((-1*x), (4)))"},
        {"sqrt -3x^2 is i sqrt 3 |x|", [&] { return root(n(2), n(-3) * (x ^ n(2))); },
            "(((1)*I)*Abs((1*x))*root((3), (2)))"},
        {"sqrt -3(x+1)^2", [&] { return root(n(2), n(-3) * ((x + n(1)) ^ n(2))); },
            "(((1)*I)*Abs(((1*x) + (1)))*root((3), (2)))"},
        {"sqrt -3 pi", [&] { return root(n(2), n(-3) * pi); }, "(((1)*I)*root((3*pi), (2)))"},
        {"cbrt -8x", [&] { return root(n(3), n(-8) * x); }, "((-2)*root((1*x), (3)))"},
        {"sin 30 deg", [&] { return trig(MExpression::Sin, n(30), false); }, "((1))/((2))"},
        {"cos 225 deg", [&] { return trig(MExpression::Cos, n(225), false); },
            "(((-1)*root((2), (2))))/((2))"},
        {"tan 30 deg", [&] { return trig(MExpression::Tan, n(30), false); }, "(root((3), (2)))/((3))"},
        {"tan 90 deg undefined", [&] { return trig(MExpression::Tan, n(90), false); }, "ILLEGAL"},
        {"sin -30 deg", [&] { return trig(MExpression::Sin, n(-30), false); }, "((-1))/((2))"},
        // Multiples of 15 and 22.5 degrees come from the same table as the factored form's.
        {"sin 15 deg", [&] { return trig(MExpression::Sin, n(15), false); },
            "((root((6), (2)) + ((-1)*root((2), (2)))))/((4))"},
        {"cos 75 deg", [&] { return trig(MExpression::Cos, n(75), false); },
            "((root((6), (2)) + ((-1)*root((2), (2)))))/((4))"},
        {"sin 75^2 + cos 75^2",
            [&] {
                return (trig(MExpression::Sin, n(75), false) ^ n(2))
                    + (trig(MExpression::Cos, n(75), false) ^ n(2));
            },
            "(1)"},
        {"tan 22.5 deg", [&] { return trig(MExpression::Tan, MExpression(22.5), false); },
            "root(((3) + ((-2)*root((2), (2)))), (2))"},
        {"sec 112.5 deg", [&] { return trig(MExpression::Sec, frac(225, 2), false); },
            "((-1)*root(((4) + ((2)*root((2), (2)))), (2)))"},
        {"cos 5pi/12 rad", [&] { return trig(MExpression::Cos, n(5) * pi / n(12), true); },
            "((root((6), (2)) + ((-1)*root((2), (2)))))/((4))"},
        {"cot 345 deg", [&] { return trig(MExpression::Cot, n(345), false); },
            "((-2) + ((-1)*root((3), (2))))"},
        // Like terms over a nested root of constants merge, the one over a root of another value stays.
        {"3 sqrt(2+sqrt 2) - sqrt(2+sqrt 2) + sqrt(2-sqrt 2)",
            [] {
                return n(3) * root(n(2), n(2) + root(n(2), n(2))) - root(n(2), n(2) + root(n(2), n(2)))
                    + root(n(2), n(2) - root(n(2), n(2)));
            },
            "(((2)*root(((2) + root((2), (2))), (2))) + root(((2) + ((-1)*root((2), (2)))), (2)))"},
        // Terms over nodes of other kinds stay apart while the like ones beside them merge.
        {"tan x cos x + 4 sin x + tan x cos x",
            [&] {
                const MExpression tanCos
                    = trig(MExpression::Tan, x, false) * trig(MExpression::Cos, x, false);
                return tanCos + n(4) * trig(MExpression::Sin, x, false) + tanCos;
            },
            "(((2)*tan((1*x)*pi/180)*cos((1*x)*pi/180)) + ((4)*sin((1*x)*pi/180)))"},
        {"sin x sqrt(2-sqrt 2) + 2 sqrt(2-sqrt 2) sin x",
            [&] {
                const MExpression r = root(n(2), n(2) - root(n(2), n(2)));
                return trig(MExpression::Sin, x, false) * r + n(2) * r * trig(MExpression::Sin, x, false);
            },
            "((3)*sin((1*x)*pi/180)*root(((2) + ((-1)*root((2), (2)))), (2)))"},
        {"sin 10 deg has no table value", [&] { return trig(MExpression::Sin, n(10), false); },
            "sin((10)*pi/180)"},
        {"sin pi/6 rad", [&] { return trig(MExpression::Sin, pi / n(6), true); }, "((1))/((2))"},
        {"sin 30 rad has no table value", [&] { return trig(MExpression::Sin, n(30), true); }, "sin((30))"},
        {"sin x", [&] { return trig(MExpression::Sin, x, false); }, "sin((1*x)*pi/180)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(expanded(row.build()), row.expected) << row.name;

    // Without the absolute-value option the even root of x^2 is x.
    MTransformOptions plain;
    plain.absForEvenRoots = 0;
    MExpression e = root(n(2), x ^ n(2));
    e.transform(MTransformOp::ExpandedForm, &plain);
    EXPECT_EQ(sympyText(e), "(1*x)");
}

TEST(TransformExpanded, ProductBeyondTermBoundStaysAProduct)
{
    // 100 by 100 distinct monomials would give 10000 terms: the product is kept, its factors in
    // normal form.
    MExpression a = v('x');
    MExpression b = v('y');
    for (int i = 2; i <= 100; ++i) {
        a += v('x', i);
        b += v('y', i);
    }
    MExpression product = a * b;
    ASSERT_TRUE(product.transform(MTransformOp::ExpandedForm));
    EXPECT_TRUE(product.isValid());
    ASSERT_EQ(product.kind(), MExpression::Product);
    EXPECT_EQ(product.childCount(), 2);
}

// Sums in letters of their own multiply out into the product of their term counts: eleven binomials
// (2048 terms) are refused before any are multiplied out, ten (1024) expand, and powers of one sum,
// whose terms combine, still expand far past the count of their repeated product.
TEST(TransformExpanded, ProductsOfSumsInTheirOwnLettersAreCountedFirst)
{
    const char* letters = "abcdfghjklm";
    for (const int k : {10, 11}) {
        // One product of k factors, as the reader makes of (a+1)(b+1)...
        MExpression product(MExpression::Product, nullptr, nullptr);
        for (int i = 0; i < k; ++i)
            product.appendChild(new MExpression(v(letters[i]) + n(1)));
        product.markRaw();
        ASSERT_TRUE(product.transform(MTransformOp::ExpandedForm));
        if (k == 10) {
            ASSERT_EQ(product.kind(), MExpression::Sum);
            EXPECT_EQ(product.childCount(), 1024);
        } else {
            ASSERT_EQ(product.kind(), MExpression::Product);
            EXPECT_EQ(product.childCount(), 11);
            for (int i = 0; i < product.childCount(); ++i)
                EXPECT_EQ(product.child(i)->kind(), MExpression::Sum);
        }
    }
    MExpression power = (v('x') + n(1)) ^ n(40);
    ASSERT_TRUE(power.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(power.kind(), MExpression::Sum);
    EXPECT_EQ(power.childCount(), 41);
}

// Two cases the large oracle runs found: a constant power without a real value, and bars around
// an even root whose simplified form carries i.
TEST(TransformOracleFinds, ImaginaryConstantsAndBars)
{
    const MExpression zeroX(MTerm(MNumber(0, 2, false, false), MVariableEntry('x', 1)));
    const MExpression a = (root(n(2), n(-3)) + root(n(2), zeroX)) ^ n(2);
    const MExpression b = (root(n(2), zeroX) + root(n(2), n(-3))) ^ n(2);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    EXPECT_FALSE(a == (root(n(2), n(-2)) ^ n(2)));

    // -x^2/2 is negative for every x: its root is i times a real root.
    const MExpression halfX(MTerm(MNumber(-1, 2, false, false), MVariableEntry('x', 2)));
    MExpression bars(MExpression::Absolute, new MExpression(root(n(2), halfX)), nullptr);
    ASSERT_TRUE(bars.transform(MTransformOp::ExpandedForm));
    EXPECT_EQ(bars.kind(), MExpression::Absolute) << sympyText(bars);
}

} // namespace test_mtransform
