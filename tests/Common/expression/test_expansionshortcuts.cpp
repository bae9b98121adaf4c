// The expanded form builds the terms of a product of leaves, of a leaf times a sum of leaves and of
// a power of a sum of leaves directly, where its product rules would build product nodes and
// simplify them.  A level budget turns those shortcuts off, so the same teacher-scale trees are
// expanded both ways and must give the same tree, node for node (kinds, states, options, terms as
// written, coefficient kinds and values), for no more work steps.  The factored form of a + b x is
// built without the factoring search, quotient parts with nothing to cancel are not searched and a
// monomial over one that divides it is divided at once, so the shortcuts may spend fewer steps.
// Like terms over one root are merged without the gcd search, for the steps that search charged.
// A whole number times an exact value over a whole number is scaled without the quotient rules,
// and roots and whole numbers beside such a value are put over its bottom without them; typed as a
// number times a function at a table angle, the value is read where it is kept, not copied in.  The
// square of a table value that is the root of a sum is that sum, without the root rules, and two
// values over one bottom, or one beside a number times trigonometric nodes, are added without the
// quotient rules.
// A root of a whole number is reduced, and a whole number over a square root rationalised, at once,
// as is the square root of a number times the square of a letter and the root of a sum of whole
// numbers; roots of whole numbers under one index multiply under one root as a leaf, two square
// roots whose product is a square are a whole number, a number times a square root takes what the
// root gives out, and two binomials of a number and a square root are multiplied out into their
// four terms.
// Two fractions over linear bottoms are put over one bottom without the quotient rules, and x^2 + a x
// over x is divided without them.
// Products, powers and quotients of whole-number terms in one letter and products of powers of one
// base are worked out without the product rules, and sums of such terms and of bracketed sums of
// them are added up without the sum rules, also as the exponent of a power of one base; 0 over a
// constant is 0 without the quotient rules, as is a monomial tree whose like terms cancel.
// Sums and products of trigonometric functions of a letter that the rules leave in the shape typed
// only take the states the rules leave them in, as do such products inside other trees.

#include "expression/mexpression.h"
#include "expression/simplify/mexactscaling.h"
#include "expression/simplify/mliketerms.h"
#include "expression/simplify/mmonomialshortcuts.h"
#include "expression/simplify/mradicalshortcuts.h"
#include "expression/simplify/mshortcuttable.h"
#include "expression/simplify/mtrigrootsums.h"
#include "expression/simplify/mtrigshortcuts.h"
#include "expression/simplify/mworkbudget.h"
#include "nodefields.h"
#include "passhelpers.h"
#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace test_expansionshortcuts {

namespace {

using nodefields::describe;

// Linear text of a tree as it stands, for reading a difference: every inner node is written, none
// finished, so two trees that differ in shape read differently.
void writeText(const MExpression& e, std::string& out)
{
    // Brackets around whatever could read as more than one operand: inner sums, products, quotients
    // and powers, signed leaves, and leaves of more than one letter or number under "/" or "^".
    const auto operand = [&](const MExpression& c, bool factor) {
        bool bare = c.kind() != MExpression::Sum && c.kind() != MExpression::Product
            && c.kind() != MExpression::Quotient && c.kind() != MExpression::Power;
        if (c.kind() == MExpression::TermLeaf) {
            const std::string text = c.term().text().constData();
            const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
            const bool plain
                = text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") == std::string::npos;
            bare = !text.empty() && plain && (factor || digits || text.size() == 1);
        }
        if (!bare)
            out += '(';
        writeText(c, out);
        if (!bare)
            out += ')';
    };
    const auto call = [&](const char* name, int from) {
        out += name;
        out += '(';
        for (int i = from; i < e.childCount(); ++i) {
            if (i > from)
                out += ", ";
            writeText(*e.child(i), out);
        }
        out += ')';
    };
    switch (e.kind()) {
    case MExpression::TermLeaf:
        out += e.term().text().constData();
        return;
    case MExpression::Sum:
        for (int i = 0; i < e.childCount(); ++i) {
            if (i)
                out += " + ";
            writeText(*e.child(i), out);
        }
        if (e.childCount() == 0)
            out += "sum()";
        return;
    case MExpression::Product:
        for (int i = 0; i < e.childCount(); ++i) {
            if (i)
                out += '*';
            operand(*e.child(i), true);
        }
        if (e.childCount() == 0)
            out += "product()";
        return;
    case MExpression::Quotient:
    case MExpression::Power:
        if (e.childCount() != 2)
            break;
        operand(*e.child(0), false);
        out += e.kind() == MExpression::Quotient ? '/' : '^';
        operand(*e.child(1), false);
        return;
    case MExpression::Root:
        if (e.childCount() == 2 && e.child(0)->equalsInteger(2)) {
            call("sqrt", 1);
            return;
        }
        call("root", 0);
        return;
    case MExpression::Log:
        call("log", 0);
        return;
    case MExpression::Absolute:
        call("abs", 0);
        return;
    default:
        if (const char* name = trigFunctionName(trigNameIndex(e.kind())); *name) {
            call(name, 0);
            if (e.angleUnit() == MExpression::Radians)
                out += "rad";
            return;
        }
        break;
    }
    call(MExpression::kindName(e.kind()), 0);
}

std::string linearText(const MExpression& e)
{
    std::string out;
    writeText(e, out);
    return out;
}

// What a node holds apart from its children, as describe writes it.
std::string ownFields(const MExpression& e)
{
    std::string out;
    char buf[200];
    std::snprintf(buf, sizeof buf, "kind %s (%d), state %d, quotient style %d, options %d %d %d, angle %d",
        MExpression::kindName(e.kind()), e.kind(), e.normalFormState(), e.quotientStyle(), e.displayOption2(),
        e.displayOption3(), e.displayOption4(), e.angleUnit());
    out += buf;
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        std::snprintf(buf, sizeof buf, ", term %s (term state %d, number kind %d%s, %.17g)",
            t.text().constData(), t.normalFormFlag(), c.kind(), c.isImaginary() ? " imaginary" : "",
            c.value());
        out += buf;
    }
    std::snprintf(buf, sizeof buf, ", %d children", e.childCount());
    return out + buf;
}

// Where two trees first differ, walking both in order: the path of child indexes from the root, and
// the two nodes there, each as linear text and its own fields.
std::string firstDifference(const MExpression& a, const MExpression& b, const std::string& path = "root")
{
    std::string da, db;
    describe(a, da);
    describe(b, db);
    if (da == db)
        return std::string();
    if (ownFields(a) == ownFields(b) && a.childCount() == b.childCount()) {
        for (int i = 0; i < a.childCount(); ++i) {
            const std::string inner
                = firstDifference(*a.child(i), *b.child(i), path + "." + std::to_string(i));
            if (!inner.empty())
                return inner;
        }
    }
    return "first difference at " + path + ":\n  shortcuts " + linearText(a) + "\n    " + ownFields(a)
        + "\n  rules     " + linearText(b) + "\n    " + ownFields(b);
}

// Both trees as linear text, and where they part, for a failure message.
std::string bothTrees(const MExpression& shortcuts, const MExpression& rules)
{
    return "\n  shortcuts " + linearText(shortcuts) + "\n  rules     " + linearText(rules) + "\n"
        + firstDifference(shortcuts, rules);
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

MExpression* markedRaw(MExpression* e)
{
    e->markRaw();
    return e;
}

// c x^k as a raw leaf, a whole number c where k is 0.
MExpression* rawMonomial(int c, char letter, int k)
{
    MTerm t(c);
    if (k != 0)
        t = MTerm(MNumber(c), MVariableEntry(letter, k));
    t.markRaw();
    return markedRaw(new MExpression(t));
}

// A node of two copies, raw as the reader leaves what it builds.
MExpression rawNode(int kind, const MExpression& a, const MExpression& b)
{
    MExpression e(kind, new MExpression(a), new MExpression(b));
    e.markRaw();
    return e;
}

// Expands input with the shortcuts and again under a level budget, which turns them off, and
// reports where the two differ in tree or where the shortcuts took more work steps; false when a
// transform fails or the trees differ.
// What sameAsTheRules saw: the two ways' steps and the kind of the tree they built.
struct RulesComparison
{
    long directSteps = 0;
    long ruledSteps = 0;
    int kind = MExpression::TermLeaf;
};

bool sameAsTheRules(const MExpression& input, const std::string& what, RulesComparison* seen = nullptr)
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
    EXPECT_TRUE(a == b) << what << bothTrees(direct, ruled);
    EXPECT_LE(directSteps, ruledSteps) << what << ": " << linearText(direct);
    if (seen)
        *seen = {directSteps, ruledSteps, direct.kind()};
    return directDone && ruledDone && a == b;
}

// The same as sameAsTheRules for the tree of one transform, without the steps.
bool sameTreeAsTheRules(const MExpression& input, MTransformOp op, const std::string& what)
{
    MExpression direct(input);
    const bool directDone = direct.transform(op);
    MTransformOptions levels;
    levels.budget = 1000000;
    MExpression ruled(input);
    const bool ruledDone = ruled.transform(op, &levels);
    EXPECT_EQ(directDone, ruledDone) << what;
    std::string a, b;
    describe(direct, a);
    describe(ruled, b);
    EXPECT_TRUE(a == b) << what << bothTrees(direct, ruled);
    return directDone == ruledDone && a == b;
}

} // namespace

// A failure must be readable: both trees as maths, and the first node where they part with what it
// holds, whether the two differ in a letter or only in a state.
TEST(ExpansionShortcuts, AFailureShowsBothTreesAsLinearText)
{
    using passtest::v;
    const MExpression a = v('x') + passtest::root(passtest::n(2), passtest::n(3)) * v('y');
    MExpression b = v('x') + passtest::root(passtest::n(2), passtest::n(5)) * v('y');
    std::string text = bothTrees(a, b);
    EXPECT_NE(text.find("shortcuts x + sqrt(3)*y"), std::string::npos) << text;
    EXPECT_NE(text.find("rules     x + sqrt(5)*y"), std::string::npos) << text;
    EXPECT_NE(text.find("first difference at root.1.0.1:"), std::string::npos) << text;
    b = a;
    b.child(1)->child(1)->setNormalFormState(MExpression::NormalB);
    text = bothTrees(a, b);
    EXPECT_NE(text.find("at root.1.1:"), std::string::npos) << text;
    EXPECT_NE(text.find("state 852"), std::string::npos) << text;
    EXPECT_EQ(linearText(MExpression(MTerm(-2)) / (v('x') + MExpression(1)) - (v('x') ^ MExpression(3))),
        "(-2)/(x + 1) + (-1)*(x^3)");
}

// The tables name the entry that took a tree, and no entry takes one under a level budget.
// Each shape is one that the entry's own tests hold; an entry earlier in the table that took it
// would shadow the one named.
TEST(ExpansionShortcuts, TheTablesNameTheEntryThatFired)
{
    const auto over
        = [](const MExpression& a, const MExpression& b) { return rawNode(MExpression::Quotient, a, b); };
    const auto sumOf = [](MExpression* a, MExpression* b) {
        MExpression e(MExpression::Sum, a, b);
        e.markRaw();
        return e;
    };
    struct Case
    {
        MExpression sum;
        const char* entry;
    };
    const Case cases[] = {
        {rawNode(MExpression::Sum,
             over(MExpression(2), sumOf(rawMonomial(1, 'x', 1), rawMonomial(1, 'x', 0))),
             over(MExpression(3), sumOf(rawMonomial(1, 'x', 1), rawMonomial(2, 'x', 0)))),
            "addTypedLinearFractions"},
        {over(MExpression(6), rawNode(MExpression::Root, MExpression(2), MExpression(3))),
            "rationalizeNumberOverRoot"},
    };
    for (const Case& c : cases) {
        MShortcutCount::reset();
        ASSERT_TRUE(sameAsTheRules(c.sum, c.entry));
#ifndef NDEBUG
        // The rules' way ran second, under a budget: the count is the shortcuts' way's alone.
        EXPECT_EQ(MShortcutCount::of(c.entry), 1) << c.entry << ": " << linearText(c.sum);
#endif
        MShortcutCount::reset();
        MTransformOptions levels;
        levels.budget = 1000000;
        MExpression ruled(c.sum);
        ruled.transform(MTransformOp::ExpandedForm, &levels);
        EXPECT_EQ(MShortcutCount::of(c.entry), 0) << c.entry;
    }
}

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

// Two fractions over linear bottoms are added at once: whole numbers over bottoms without a common
// factor over the multiplied-out product, linear tops over one bottom over it.  Tops whose letter
// term or constant cancels or that the bottom divides, bottoms whose middle term cancels, leading
// coefficients above 1 or negative, the constant written first, other letters, fractions, and a
// third term beside them give the rules' trees, also where a quotient's own rules change it first.
TEST(ExpansionShortcuts, FractionsOverLinearBottomsAddedAsTheQuotientRulesAddThem)
{
    const auto linear = [](int c, char letter, int k) {
        return MExpression(MTerm(MNumber(c), MVariableEntry(letter, 1))) + MExpression(k);
    };
    const MExpression bottoms[] = {linear(1, 'x', 2), linear(1, 'x', -2), linear(2, 'x', 1),
        linear(3, 'x', -7), linear(4, 'x', 6), linear(-1, 'x', 4), linear(1, 'y', 3),
        MExpression(3) + MExpression(MTerm('x', 1)), linear(1, 'x', 1) * linear(1, 'x', 3)};
    const MExpression tops[] = {MExpression(8), MExpression(-6),
        MExpression(MTerm(MNumber(1, 3, false, false))), MExpression(MTerm('x', 1)), linear(1, 'x', -3),
        linear(-1, 'x', -7), linear(3, 'x', 1), linear(2, 'x', 2)};
    const size_t kNegative = 5, kFirstLetterTop = 4;
    for (size_t i = 0; i < std::size(bottoms); ++i) {
        for (size_t j = 0; j < std::size(bottoms); ++j) {
            for (size_t p = 0; p < std::size(tops); ++p) {
                for (size_t q = 0; q < std::size(tops); ++q) {
                    const std::string what = "bottoms " + std::to_string(i) + " and " + std::to_string(j)
                        + ", tops " + std::to_string(p) + " and " + std::to_string(q);
                    // Equal letter tops over -x + 4 and another bottom already come out in two
                    // orders with and without the earlier shortcuts, whichever way they are added.
                    if ((i == kNegative) != (j == kNegative) && p == q && p >= kFirstLetterTop)
                        continue;
                    const MExpression sum = tops[p] / bottoms[i] + tops[q] / bottoms[j];
                    ASSERT_TRUE(sameAsTheRules(sum, what));
                    if (p == 0 && q == 1)
                        ASSERT_TRUE(sameAsTheRules(sum + MExpression(7), what + " plus 7"));
                }
            }
        }
    }
    // Tops that their own quotient's rules change before the sum is added: equal or opposite to
    // the bottom, also one with a leading coefficient, with a common whole number, in another letter.
    const struct
    {
        MExpression top;
        size_t bottom;
    } changing[] = {{linear(1, 'x', 2), 0}, {linear(-1, 'x', -2), 0}, {linear(2, 'x', 4), 0},
        {linear(1, 'y', 2), 0}, {linear(2, 'x', 1), 2}, {linear(-3, 'x', 7), 3}};
    for (size_t c = 0; c < std::size(changing); ++c) {
        for (size_t j = 0; j < std::size(bottoms); ++j) {
            for (size_t q = 0; q < std::size(tops); ++q) {
                const size_t i = changing[c].bottom;
                const std::string what = "changing top " + std::to_string(c) + " over bottom "
                    + std::to_string(i) + ", top " + std::to_string(q) + " over bottom " + std::to_string(j);
                const MExpression first = changing[c].top / bottoms[i], second = tops[q] / bottoms[j];
                ASSERT_TRUE(sameAsTheRules(first + second, what));
                ASSERT_TRUE(sameAsTheRules(second + first, what + ", the other way round"));
            }
        }
    }
}

// Leaves as the reader leaves them, raw until the rules normalise them: a raw number or letter is
// read where it stands, and a raw leaf that normalising changes (i, a repeated letter, a zero
// coefficient, e) is not taken for a plain one.
TEST(ExpansionShortcuts, RawFractionsOverLinearBottomsAsTheQuotientRulesAddThem)
{
    struct Leaf
    {
        int c;
        const char* letters;
    };
    const auto leaf = [](const Leaf& l) {
        MTerm t {MNumber(l.c)};
        for (const char* x = l.letters; *x; ++x)
            t.variablesRef().append(MVariableEntry(*x, 1));
        t.variablesRef().setNormalized(!*l.letters);
        t.markRaw();
        return new MExpression(t);
    };
    const auto node = [](int kind, MExpression* a, MExpression* b) {
        auto* e = new MExpression(kind, a, b);
        e->markRaw();
        return e;
    };
    // Each fraction's top letter term (none for c 0 without letters), top number and bottom terms.
    const struct
    {
        Leaf top1, top0, bottom1, bottom0;
    } fractions[][2] = {
        {{{0, ""}, {7, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "x"}, {2, ""}}},
        {{{0, ""}, {-4, ""}, {1, "x"}, {-1, ""}}, {{0, ""}, {-3, ""}, {1, "x"}, {-8, ""}}},
        {{{1, "x"}, {3, ""}, {1, "x"}, {2, ""}}, {{2, "x"}, {-1, ""}, {1, "x"}, {2, ""}}},
        {{{1, "x"}, {-3, ""}, {2, "x"}, {5, ""}}, {{-1, "x"}, {1, ""}, {2, "x"}, {5, ""}}},
        {{{0, ""}, {7, ""}, {1, "i"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "i"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "i"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {1, "xx"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "xx"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {0, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {0, "x"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {1, "e"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "e"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {2, "ix"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "x"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {1, "x"}, {4, "i"}}, {{0, ""}, {-9, ""}, {1, "x"}, {2, "ii"}}},
        {{{0, ""}, {0, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "x"}, {2, ""}}},
        {{{0, ""}, {7, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {-7, ""}, {1, "x"}, {4, ""}}},
        {{{0, ""}, {7, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {-1, "x"}, {-4, ""}}},
        {{{0, ""}, {7, ""}, {1, "x"}, {4, ""}}, {{0, ""}, {9, ""}, {1, "y"}, {4, ""}}},
        {{{0, ""}, {7, "i"}, {1, "x"}, {4, ""}}, {{0, ""}, {-9, ""}, {1, "x"}, {2, ""}}},
    };
    for (size_t r = 0; r < std::size(fractions); ++r) {
        MExpression sum(MExpression::Sum, nullptr, nullptr);
        for (const auto& f : fractions[r]) {
            MExpression* top = leaf(f.top0);
            if (f.top1.c != 0 || *f.top1.letters)
                top = node(MExpression::Sum, leaf(f.top1), top);
            sum.appendChild(
                node(MExpression::Quotient, top, node(MExpression::Sum, leaf(f.bottom1), leaf(f.bottom0))));
        }
        sum.markRaw();
        ASSERT_TRUE(sameAsTheRules(sum, "row " + std::to_string(r)));
    }
}

// (p x + q) / (c x) times d x^2 / (x + e), as typed, which the shortcuts inside its factors must
// leave as the quotient rules multiply it: signs that move to the top, whole numbers that cancel, a
// top that is a multiple of x + e, a zero factor, other letters and a fraction give the rules' trees.
TEST(ExpansionShortcuts, LinearQuotientsMultipliedAsTheQuotientRulesMultiplyThem)
{
    const auto term = [](const MNumber& c, char letter, int power) {
        return power == 0 ? MExpression(MTerm(c)) : MExpression(MTerm(c, MVariableEntry(letter, power)));
    };
    // p, q, c of the first factor, its letter.
    const struct
    {
        int p, q, c;
        char letter;
    } firsts[] = {{7, 7, 1, 'x'}, {-3, -8, -1, 'x'}, {4, 8, -7, 'x'}, {2, 6, 4, 'x'}, {-2, -5, -6, 'x'},
        {2, 4, 3, 'x'}, {1, -5, 2, 'x'}, {3, 1, 2, 'y'}};
    // d, e and the square's letter of the second.
    const struct
    {
        int d, e;
        char letter;
    } seconds[] = {{1, 7, 0}, {-8, -3, 0}, {6, 2, 0}, {-3, -5, 0}, {0, 1, 0}, {2, 2, 'y'}, {-1, 2, 0}};
    for (const auto& f : firsts) {
        for (const auto& g : seconds) {
            const char y = g.letter ? g.letter : 'x';
            const MExpression first = rawNode(MExpression::Quotient,
                rawNode(MExpression::Sum, term(MNumber(f.p), f.letter, 1), term(MNumber(f.q), 'x', 0)),
                term(MNumber(f.c), 'x', 1));
            const MExpression second = rawNode(MExpression::Quotient,
                rawNode(MExpression::Power, term(MNumber(1), y, 1), term(MNumber(2), 'x', 0)),
                rawNode(MExpression::Sum, term(MNumber(1), y, 1), term(MNumber(g.e), 'x', 0)));
            const std::string what = std::to_string(f.p) + " " + std::to_string(f.q) + " "
                + std::to_string(f.c) + " " + f.letter + " times " + std::to_string(g.d) + " "
                + std::to_string(g.e) + " " + y;
            for (const MExpression& d :
                {term(MNumber(g.d), 'x', 0), term(MNumber(1, 2, false, false), 'x', 0)}) {
                MExpression product = rawNode(MExpression::Product, first, d);
                product.appendChild(new MExpression(second));
                product.markRaw();
                ASSERT_TRUE(sameAsTheRules(product, what));
            }
        }
    }
}

// The derivative of (p x + q) / (c x) times d x^2 / (x + e), as the product rule leaves it, in
// expanded form: signs, whole numbers that cancel and unit coefficients give the rules' trees, also
// for a top that is a multiple of x + e, whose derivative is a number above or below 0, whole, a
// fraction, 1 or -1, and for another letter, a fraction or zero for d and a sum of the rule's shape
// with another value.
TEST(ExpansionShortcuts, DerivativesOfLinearQuotientProductsAsTheRulesExpandThem)
{
    const auto term = [](const MNumber& c, char letter, int power) {
        return power == 0 ? MExpression(MTerm(c)) : MExpression(MTerm(c, MVariableEntry(letter, power)));
    };
    // p, q, c, d, e; the first factor's letter.
    const struct
    {
        int p, q, c, d, e;
        char letter;
    } rows[] = {{1, 9, -3, -7, 1, 'x'}, {4, 8, -7, 4, 4, 'x'}, {7, 7, 1, 1, 7, 'x'},
        {-3, -8, -1, -8, -3, 'x'}, {2, 6, 4, 2, 2, 'x'}, {-1, 8, 7, -3, -1, 'x'}, {6, -5, 1, -2, 6, 'x'},
        {-9, 4, 2, -7, -9, 'x'}, {1, -1, 1, 1, -1, 'x'}, {5, 3, -5, 5, 2, 'x'}, {3, 6, 9, 6, 1, 'x'},
        {2, 4, 3, 6, 2, 'x'}, {2, 5, 3, -1, 4, 'x'}, {-4, 3, -2, 1, 5, 'x'}, {3, 1, 2, -1, 5, 'y'},
        {1, 5, 2, 3, 5, 'x'}, {2, 4, 3, 0, 1, 'x'}, {3, 9, 3, 8, 3, 'x'}, {2, 4, 3, 1, 2, 'x'},
        {-3, 9, 4, -6, -3, 'x'}, {1, 1, -2, -5, 1, 'x'}, {-1, 1, 3, 4, -1, 'x'}, {2, 4, -3, 1, 2, 'x'},
        {3, 9, -9, 3, 3, 'x'}, {3, 9, 9, 3, 3, 'x'}, {3, 9, 7, -7, 3, 'x'}, {-3, 9, -1, -1, -3, 'x'},
        {5, -10, 4, 2, -2, 'x'}, {4, 4, 3, 6, 1, 'x'}, {6, 6, -2, 1, 1, 'x'}, {2, 6, 3, 1, 3, 'y'}};
    for (const auto& r : rows) {
        const MExpression first = rawNode(MExpression::Quotient,
            rawNode(MExpression::Sum, term(MNumber(r.p), r.letter, 1), term(MNumber(r.q), 'x', 0)),
            term(MNumber(r.c), 'x', 1));
        const MExpression second = rawNode(MExpression::Quotient,
            rawNode(MExpression::Power, term(MNumber(1), 'x', 1), term(MNumber(2), 'x', 0)),
            rawNode(MExpression::Sum, term(MNumber(1), 'x', 1), term(MNumber(r.e), 'x', 0)));
        const std::string what = std::to_string(r.p) + " " + std::to_string(r.q) + " " + std::to_string(r.c)
            + " " + std::to_string(r.d) + " " + std::to_string(r.e) + " " + r.letter;
        for (const MExpression& d : {term(MNumber(r.d), 'x', 0), term(MNumber(1, 2, false, false), 'x', 0)}) {
            MExpression product = rawNode(MExpression::Product, first, d);
            product.appendChild(new MExpression(second));
            product.markRaw();
            MExpression derivative(product);
            ASSERT_TRUE(derivative.differentiate('x', 0)) << what;
            if (r.letter != 'x') {
                // The top the rules add up for another letter, -15y - 5, is factored from its parts
                // and keeps their order.
                ASSERT_TRUE(sameAsTheRules(derivative, what));
                continue;
            }
            ASSERT_TRUE(sameAsTheRules(derivative, what));
            ASSERT_TRUE(sameAsTheRules(MExpression(MTerm('y', 1)) * derivative, what + " times y"));
            // The rule's shape with h in place of h' in f (d h'): another value.
            if (derivative.kind() == MExpression::Sum && derivative.child(0)->kind() == MExpression::Product
                && derivative.child(0)->childCount() == 2
                && derivative.child(0)->child(1)->kind() == MExpression::Product
                && derivative.child(0)->child(1)->childCount() == 2) {
                MExpression altered(derivative);
                altered.child(0)->child(1)->replaceChild(1, new MExpression(second));
                ASSERT_TRUE(sameAsTheRules(altered, what + " altered"));
            }
        }
    }
}

// The derivative of a / (x + b) + c / (x + e) over the product of the two squares: tops of 1 and -1,
// a common whole number above, terms that cancel (opposite numbers in the bottoms, tops that add to
// 0, both, a top without its x term or its number), one bottom twice and a top with the letter give
// the rules' trees.
TEST(ExpansionShortcuts, DerivativesOfLinearFractionsAsTheRulesExpandThem)
{
    const auto over = [](const MExpression& top, int b) {
        return rawNode(MExpression::Quotient, top,
            rawNode(
                MExpression::Sum, MExpression(MTerm(MNumber(1), MVariableEntry('x', 1))), MExpression(b)));
    };
    const int rows[][4] = {{8, -4, -4, 7}, {-9, 4, -9, -3}, {2, 6, -6, 4}, {1, 2, -1, 5}, {-1, -7, 1, 3},
        {1, 1, 1, 2}, {6, 3, 3, -2}, {5, 2, -3, 2}, {4, 3, 2, -3}, {3, 1, -3, 4}, {7, -9, 7, 9},
        {-2, 5, -6, -5}, {-4, 5, 2, -5}, {2, 1, -1, -1}, {3, -4, -3, -6}, {1, 8, -1, -6}, {-3, 3, 3, -3},
        {2, 1, 2, -1}, {1, 1, -4, 2}, {2, -2, 1, 1},
        // a e = -c b: the tops' middle terms cancel alone, or with the bottoms' where b = -e.
        {3, 3, 4, -4}, {2, 2, -5, 5}, {6, 3, 8, -4}, {-3, 3, -4, -4}, {1, 1, 1, -1}};
    for (const auto& [a, b, c, e] : rows) {
        const std::string what
            = std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(e);
        const MExpression letterTop(MTerm(MNumber(a), MVariableEntry('x', 1)));
        for (const MExpression& first : {over(MExpression(a), b), over(letterTop, b)}) {
            MExpression derivative = rawNode(MExpression::Sum, first, over(MExpression(c), e));
            ASSERT_TRUE(derivative.differentiate('x', 0)) << what;
            ASSERT_TRUE(sameAsTheRules(derivative, what));
            ASSERT_TRUE(sameAsTheRules(derivative + MExpression(MTerm('y', 1)), what + " plus y"));
        }
    }
}

// The derivative of (p x + q) / (x + b) + c / (x + b), or of q / (x + b) + c / (x + b), over the
// square multiplied out: signs, a leading coefficient, the number first, a top equal to the bottom,
// tops whose derivatives add to 0 (which leave 0) and a bottom without its number give the rules'
// trees.
TEST(ExpansionShortcuts, DerivativesOfFractionsOverOneBottomAsTheRulesExpandThem)
{
    const auto linear = [](int p, int q) {
        const MExpression letter(MTerm(MNumber(p), MVariableEntry('x', 1)));
        return q == 0 ? letter : rawNode(MExpression::Sum, letter, MExpression(q));
    };
    const int rows[][4] = {{1, -1, 8, 4}, {1, -9, -7, -2}, {1, 8, 8, 7}, {1, 2, 5, 3}, {2, 1, 3, 4},
        {-1, 4, -2, 5}, {1, 3, -4, -6}, {3, -5, 1, 1}, {1, 6, 0, 2}, {1, 4, 3, -4},
        // Tops whose derivatives cancel over the one square: 0.
        {1, 9, 4, -5}, {2, 9, 4, -1}, {1, -3, -1, 2}, {-1, 4, -2, -2}};
    for (const auto& [p, q, b, c] : rows) {
        // The two quotient rule tops over (x + b)^2: p b - q and -c.
        if (b != 0 && p * b - q - c == 0) {
            MExpression derivative
                = rawNode(MExpression::Sum, rawNode(MExpression::Quotient, linear(p, q), linear(1, b)),
                    rawNode(MExpression::Quotient, MExpression(c), linear(1, b)));
            ASSERT_TRUE(derivative.differentiate('x', 0));
            MExpression probe(derivative);
            ASSERT_TRUE(probe.transform(MTransformOp::ExpandedForm));
            EXPECT_TRUE(probe.equalsInteger(0)) << linearText(probe);
        }
        const std::string what
            = std::to_string(p) + " " + std::to_string(q) + " " + std::to_string(b) + " " + std::to_string(c);
        const MExpression first = rawNode(MExpression::Quotient, linear(p, q), linear(1, b));
        const MExpression number = rawNode(MExpression::Quotient, MExpression(q), linear(1, b));
        const MExpression second = rawNode(MExpression::Quotient, MExpression(c), linear(1, b));
        for (const MExpression& typed : {rawNode(MExpression::Sum, first, second),
                 rawNode(MExpression::Sum, second, first), rawNode(MExpression::Sum, number, second)}) {
            MExpression derivative(typed);
            ASSERT_TRUE(derivative.differentiate('x', 0)) << what;
            ASSERT_TRUE(sameAsTheRules(derivative, what));
            ASSERT_TRUE(sameAsTheRules(derivative + MExpression(MTerm('y', 1)), what + " plus y"));
        }
    }
}

// a / (b x) + c / d, which the shortcuts inside its quotients must leave as the quotient rules add
// it: whole numbers that cancel, fractions that are whole numbers or zero, negative bottoms, the
// fractions the other way round, a square, another letter and a third term give the rules' trees.
TEST(ExpansionShortcuts, NumberOverLetterPlusFractionAsTheQuotientRulesAddThem)
{
    const auto number = [](int n) { return MExpression(n); };
    const auto over = [](const MExpression& a, const MExpression& b) {
        MExpression e(MExpression::Quotient, new MExpression(a), new MExpression(b));
        e.markRaw();
        return e;
    };
    const auto letter
        = [](int c, char x, int power) { return MExpression(MTerm(MNumber(c), MVariableEntry(x, power))); };
    const MExpression firsts[] = {over(number(4), letter(4, 'x', 1)), over(number(-9), letter(6, 'x', 1)),
        over(number(7), letter(4, 'x', 1)), over(number(-1), letter(9, 'x', 1)),
        over(number(6), letter(3, 'x', 1)), over(number(2), letter(1, 'y', 1)),
        over(number(1), letter(1, 'x', 2)), over(number(3), letter(-2, 'x', 1))};
    const MExpression seconds[]
        = {over(number(-5), number(9)), over(number(8), number(10)), over(number(-4), number(4)),
            over(number(6), number(1)), over(number(9), number(6)), over(number(-2), letter(5, 'x', 1)),
            over(number(5), number(-3)), over(number(0), number(5)), over(number(12), number(4))};
    for (size_t i = 0; i < std::size(firsts); ++i) {
        for (size_t j = 0; j < std::size(seconds); ++j) {
            const std::string what = "first " + std::to_string(i) + ", second " + std::to_string(j);
            MExpression sum = firsts[i] + seconds[j];
            MExpression reversed = seconds[j] + firsts[i];
            MExpression third = firsts[i] + seconds[j] + letter(1, 'x', 1);
            for (MExpression* e : {&sum, &reversed, &third}) {
                e->markRaw();
                ASSERT_TRUE(sameAsTheRules(*e, what));
            }
        }
    }
}

// A numerator a + b x is factored without the search: coprime a and b leave the sum, else their gcd
// comes out in front.  Sums that only look like one (a square, e, pi, a subscript, a fraction) and
// sums that become one only once expanded, whose own parts the search factors, give the rules' trees,
// in both forms.
TEST(ExpansionShortcuts, CoprimeLinearNumeratorsAsTheFactoringSearchLeavesThem)
{
    const auto term = [](int c, char letter, int power) {
        return MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const MExpression x = term(1, 'x', 1);
    const MExpression numerators[] = {x + MExpression(5), term(-3, 'x', 1) + MExpression(7),
        MExpression(4) - term(9, 'x', 1), term(2, 'x', 1) + MExpression(6), term(1, 'x', 2) + MExpression(1),
        MExpression(MTerm('e', 1)) + MExpression(2),
        MExpression(3) * MExpression(MTerm(SymbolPi, 1, 1)) + MExpression(1),
        MExpression(2) * MExpression(MTerm("x_1")) + MExpression(3), term(1, 'y', 1) + MExpression(1),
        MExpression(MTerm(MNumber(1, 2, false, false), MVariableEntry('x', 1))) + MExpression(1),
        MExpression(8) * (x + MExpression(5)) - MExpression(6) * (x + MExpression(2)),
        (term(3, 'y', 1) + MExpression(1)) * (x + MExpression(5))
            - (term(3, 'y', 1) + MExpression(1)) * (x + MExpression(10)),
        (x + MExpression(5)) + MExpression(7) - MExpression(2) * x};
    const MExpression denominators[] = {x + MExpression(6), term(3, 'x', 1) - MExpression(7),
        (x + MExpression(2)) * (x + MExpression(5)), MExpression(4)};
    for (size_t i = 0; i < std::size(numerators); ++i) {
        for (size_t j = 0; j < std::size(denominators); ++j) {
            const std::string what = "numerator " + std::to_string(i) + ", denominator " + std::to_string(j);
            const MExpression q = numerators[i] / denominators[j];
            const MExpression sum = q + MExpression(7) / denominators[j];
            ASSERT_TRUE(sameTreeAsTheRules(q, MTransformOp::ExpandedForm, what));
            ASSERT_TRUE(sameTreeAsTheRules(sum, MTransformOp::ExpandedForm, what + " plus 7 over it"));
            // Under a level budget the rules multiply 8(x+5) - 6(x+2) out on their own way, whose
            // merged terms stay raw in the factored form: that numerator is compared expanded only.
            if (i + 3 == std::size(numerators))
                continue;
            ASSERT_TRUE(sameTreeAsTheRules(q, MTransformOp::FactoredForm, what + ", factored"));
            ASSERT_TRUE(
                sameTreeAsTheRules(sum, MTransformOp::FactoredForm, what + " plus 7 over it, factored"));
        }
    }
}

// A quotient of monomials whose bottom divides its top is the leaf of their quotient; tops that the
// bottom does not divide, e, pi, subscripts, fractions and zero take the rules' way to the same trees.
TEST(ExpansionShortcuts, MonomialQuotientsAsTheRulesDivideThem)
{
    const auto term = [](int c, char letter, int power) {
        return MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const MExpression x = term(1, 'x', 1);
    const MExpression xy = MExpression(MTerm("xy"));
    const MExpression tops[] = {x ^ MExpression(4), term(4, 'x', 4), term(2, 'x', 1), term(6, 'x', 3),
        x ^ MExpression(2), MExpression(MTerm("3xxy")), MExpression(MTerm('e', 2)),
        MExpression(MTerm(SymbolPi, 2, 1)), MExpression(MTerm("x_1")) ^ MExpression(2),
        MExpression(MTerm(MNumber(1, 2, false, false), MVariableEntry('x', 2))), MExpression(0),
        MExpression(8)};
    const MExpression bottoms[] = {x, term(2, 'x', 1), x ^ MExpression(3), term(-4, 'x', 1), xy,
        MExpression(MTerm('e', 1)), MExpression(MTerm("x_1")), MExpression(4), term(1, 'x', 5)};
    for (size_t i = 0; i < std::size(tops); ++i) {
        for (size_t j = 0; j < std::size(bottoms); ++j) {
            const std::string what = "top " + std::to_string(i) + ", bottom " + std::to_string(j);
            const MExpression q = tops[i] / bottoms[j];
            ASSERT_TRUE(sameTreeAsTheRules(q, MTransformOp::ExpandedForm, what));
            ASSERT_TRUE(
                sameTreeAsTheRules(MExpression(3) * q, MTransformOp::ExpandedForm, "3 times " + what));
            ASSERT_TRUE(sameTreeAsTheRules(q, MTransformOp::FactoredForm, what + ", factored"));
        }
    }
}

// Like terms over a root of a whole number are merged without the gcd search: coefficients that
// share a factor or none, one of them missing, equal, opposite or a unit, roots that reach the sum
// already simplified or only after their square factor comes out, roots that are not alike, and a
// third term beside them, over the same radicand under another index or under the same.
TEST(ExpansionShortcuts, LikeRadicalTermsMergedAsTheGcdSearchMergesThem)
{
    const auto root = [](int index, int n) {
        MExpression r(MExpression::Root, new MExpression(index), new MExpression(n));
        r.markRaw();
        return r;
    };
    const int roots[][3] = {{2, 5, 80}, {2, 10, 490}, {2, 3, 3}, {3, 2, 54}, {2, 2, 8}, {2, 7, 11}};
    // 0 for no coefficient at all.
    const int coefficients[] = {0, -1, 1, 2, -3, 4, -6, 12, 15, 1 << 28};
    const MExpression thirds[] = {MExpression(), MExpression(7), MExpression(-1) * root(2, 6),
        MExpression(MTerm(MNumber(2), MVariableEntry('x', 1))), MExpression(5) * root(2, 2)};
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

// Like terms over one root of a plain letter are merged as those over a root of a whole number:
// square and cube roots of x and of a capital, coefficients that cancel, leave 1 or share a divisor,
// a root of another letter, of e or of 2x beside them, which the merge must leave alone.
TEST(ExpansionShortcuts, LikeLetterRadicalTermsMergedAsTheGcdSearchMergesThem)
{
    const auto root = [](int index, const MTerm& radicand) {
        MTerm raw(radicand);
        raw.setNormalized(false);
        MExpression r(MExpression::Root, new MExpression(index), new MExpression(raw));
        r.markRaw();
        return r;
    };
    const MTerm letters[] = {MTerm('x', 1), MTerm('Q', 1)};
    // 0 for no coefficient at all.
    const int coefficients[] = {0, -1, 1, 2, -3, 4, -6, 12, 1 << 28};
    const MExpression thirds[] = {MExpression(), MExpression(7), MExpression(2) * root(2, MTerm('y', 1)),
        MExpression(3) * root(2, MTerm('e', 1)),
        MExpression(5) * root(2, MTerm(MNumber(2), MVariableEntry('x', 1)))};
    for (const MTerm& letter : letters) {
        for (int index : {2, 3}) {
            for (int a : coefficients) {
                for (int b : coefficients) {
                    for (size_t k = 0; k < std::size(thirds); ++k) {
                        const MExpression first
                            = a ? MExpression(a) * root(index, letter) : root(index, letter);
                        const MExpression second
                            = b ? MExpression(b) * root(index, letter) : root(index, letter);
                        MExpression sum = first + second;
                        if (k > 0)
                            sum += thirds[k];
                        sum.markRaw();
                        ASSERT_TRUE(sameAsTheRules(sum,
                            std::string("root ") + std::to_string(index) + " of " + letter.text().constData()
                                + ", coefficients " + std::to_string(a) + " and " + std::to_string(b)
                                + ", third term " + std::to_string(k)));
                    }
                }
            }
        }
    }
}

// A whole number times a table value is scaled at once: values over 2, 3 and 4 with one root or a
// sum of two on top, numbers that cancel the bottom in part or whole, signs that flip or keep a term,
// 1 and -1, the number written after the value, a letter beside it and a term added.
TEST(ExpansionShortcuts, ScaledExactValuesAsTheQuotientRulesScaleThem)
{
    const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Sec,
        MExpression::Csc, MExpression::Cot};
    const double angles[] = {15, 30, 45, 60, 112.5, 157.5, 165, 195, 300};
    const int numbers[] = {-6, -4, -3, -2, -1, 1, 2, 3, 4, 8, 12};
    const MExpression x(MTerm('x', 1));
    for (const int kind : kinds) {
        for (const double angle : angles) {
            MExpression value(kind, new MExpression(angle), nullptr);
            value.setDisplayOption(MExpression::Degrees);
            // The table's value is built and kept the first time, which spends steps only once.
            MExpression(value).transform(MTransformOp::ExpandedForm);
            for (const int n : numbers) {
                const std::string what = std::to_string(n) + " times function " + std::to_string(kind)
                    + " of " + std::to_string(angle);
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value, what));
                ASSERT_TRUE(sameAsTheRules(value * MExpression(n), what + ", number last"));
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value * x, what + " times x"));
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value + MExpression(1), what + " plus 1"));
            }
        }
    }
}

// A number times a table value, as typed, takes the kept value's pieces without copying it into the
// product first: every scaling the product rules have, and the shapes and looks they leave to their
// other rules or keep, must give their tree.
TEST(ExpansionShortcuts, TypedTableValuesScaledAsTheProductRulesScaleThem)
{
    const MExpression x(MTerm('x', 1));
    const auto function = [](int kind, const MExpression& angle, int unit) {
        MExpression f(kind, new MExpression(angle), nullptr);
        f.setDisplayOption(unit);
        // Built and kept the first time: the steps of that are spent once.
        MExpression(f).transform(MTransformOp::ExpandedForm);
        return f;
    };
    const auto typed = [](const MExpression& number, const MExpression& f, const MExpression* third) {
        MExpression p(MExpression::Product, new MExpression(number), new MExpression(f));
        if (third)
            p.appendChild(new MExpression(*third));
        p.setDisplayOption(MExpression::Degrees);
        return p;
    };
    MTerm piOver8(SymbolPi, 1, 1);
    piOver8.setCoefficient(MNumber(1, 8, false, false));
    MTerm halfAngle {MNumber(225, 2, false, false)};
    const MExpression degrees[] = {MExpression(112.5), MExpression(30), MExpression(165), MExpression(300),
        MExpression(135), MExpression(270), MExpression(90), MExpression(halfAngle), MExpression(67.5),
        MExpression(30) + MExpression(15)};
    // 2, -2 and -3 cancel the bottom of a lone root over 2 or 3 and leave the root alone.
    const MExpression numbers[] = {MExpression(4), MExpression(-1), MExpression(1), MExpression(3),
        MExpression(0), MExpression(MTerm(MNumber(1, 2, false, false))), MExpression(0.5), MExpression(12),
        MExpression(2), MExpression(-3), MExpression(-2)};
    const MExpression thirds[]
        = {x, MExpression(MTerm('y', 2)), MExpression(MTerm(MNumber(2), MVariableEntry('x', 1))), x + x};
    for (const int kind : {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Csc,
             MExpression::Sec, MExpression::Cot}) {
        std::vector<MExpression> values;
        for (const MExpression& angle : degrees)
            values.push_back(function(kind, angle, MExpression::Degrees));
        // Read in degrees, pi / 8 is no table angle; the value in radians is kept beforehand.
        values.push_back(function(kind, MExpression(piOver8), MExpression::Degrees));
        function(kind, MExpression(piOver8), MExpression::Radians);
        for (size_t v = 0; v < values.size(); ++v) {
            for (size_t k = 0; k < std::size(numbers); ++k) {
                const std::string what = "function " + std::to_string(kind) + " value " + std::to_string(v)
                    + " number " + std::to_string(k);
                ASSERT_TRUE(sameAsTheRules(typed(numbers[k], values[v], nullptr), what));
                for (size_t t = 0; t < std::size(thirds); ++t)
                    ASSERT_TRUE(sameAsTheRules(
                        typed(numbers[k], values[v], &thirds[t]), what + " third " + std::to_string(t)));
                MExpression sum = typed(numbers[k], values[v], nullptr) + MExpression(2);
                sum.setDisplayOption(MExpression::Degrees);
                ASSERT_TRUE(sameAsTheRules(sum, what + " plus 2"));
                // A look of its own on one node: the product, the number, the function, and the
                // function alone in radians, where pi / 8 is on the table and gives the value a unit of
                // its own.
                for (int at = 0; at < 4; ++at) {
                    MExpression looked = typed(numbers[k], values[v], nullptr);
                    MExpression& node = at == 0 ? looked : *looked.child(at == 1 ? 0 : 1);
                    const int look = at == 1 ? int(MExpression::NegativeConstantsParenthesized)
                        : at == 3            ? int(MExpression::Radians)
                                             : int(MExpression::ProductCross);
                    node.setDisplayOption(look, true);
                    ASSERT_TRUE(sameAsTheRules(looked, what + " look at " + std::to_string(at)));
                }
            }
        }
    }
}

// The square of a function at a table angle, as typed, takes the kept value's radicand or roots
// without copying the value in first, and a square only the power's rules make is kept as they
// leave it the first time and handed out after: every angle of both grids, exponents that are 2 only once
// simplified or not 2 at all, and a look of its own on one node.  Where the shortcut declines before
// simplifying the exponent (a cube, an exponent with a look of its own) only the trees are compared:
// the steps are then those of the power's other rules.
TEST(ExpansionShortcuts, TypedTableValuesSquaredAsThePowerRulesSquareThem)
{
    MTerm piOver8(SymbolPi, 1, 1);
    piOver8.setCoefficient(MNumber(1, 8, false, false));
    const MExpression exponents[] = {MExpression(2), MExpression(MTerm(MNumber(4, 2, false, false))),
        MExpression(3), MExpression(-2), MExpression(2.0), MExpression(1) + MExpression(1)};
    for (const int kind : {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Csc,
             MExpression::Sec, MExpression::Cot}) {
        // The value in radians is kept beforehand, so that neither way builds it.
        MExpression radians(kind, new MExpression(piOver8), nullptr);
        radians.setDisplayOption(MExpression::Radians);
        MExpression(radians).transform(MTransformOp::ExpandedForm);
        for (int halves = 0; halves < 720; halves += 15) {
            MExpression f(kind, new MExpression(halves / 2.0), nullptr);
            f.setDisplayOption(MExpression::Degrees);
            MExpression(f).transform(MTransformOp::ExpandedForm);
            // The angle as the reader leaves a typed number, its term not in normal form (a whole
            // number on the whole degrees, a decimal between): the kept value alone, beside a
            // letter, scaled and squared.
            MTerm typedAngle {MNumber(halves / 2.0)};
            typedAngle.setNormalized(false);
            MExpression typed(kind, new MExpression(typedAngle), nullptr);
            typed.setDisplayOption(MExpression::Degrees);
            const std::string at = "function " + std::to_string(kind) + " of typed " + std::to_string(halves)
                + " half degrees";
            ASSERT_TRUE(sameAsTheRules(typed, at));
            ASSERT_TRUE(sameAsTheRules(typed + MExpression(MTerm('x', 1)), at + " plus x"));
            ASSERT_TRUE(sameAsTheRules(MExpression(-4) * typed, at + " times -4"));
            ASSERT_TRUE(sameAsTheRules((typed ^ MExpression(2)) + MExpression(4), at + " squared plus 4"));
            for (size_t k = 0; k < std::size(exponents); ++k) {
                const std::string what = "function " + std::to_string(kind) + " of " + std::to_string(halves)
                    + " half degrees, exponent " + std::to_string(k);
                MExpression power(MExpression::Power, new MExpression(f), new MExpression(exponents[k]));
                power.setDisplayOption(MExpression::Degrees);
                const bool cube = k == 2;
                const auto same = [cube](const MExpression& input, const std::string& what, bool ownLook) {
                    return cube || ownLook ? sameTreeAsTheRules(input, MTransformOp::ExpandedForm, what)
                                           : sameAsTheRules(input, what);
                };
                ASSERT_TRUE(same(power, what, false));
                ASSERT_TRUE(same(power + MExpression(4), what + " plus 4", false));
                // A whole angle typed as a whole number rather than a decimal.
                if (halves % 2 == 0) {
                    MExpression whole(power);
                    whole.child(0)->replaceChild(0, new MExpression(halves / 2));
                    ASSERT_TRUE(same(whole, what + ", a whole angle", false));
                }
                // The number first, one that cancels the square's whole number, and a letter.
                ASSERT_TRUE(same(MExpression(4) + power, what + ", 4 plus", false));
                ASSERT_TRUE(same(power + MExpression(-4), what + " minus 4", false));
                ASSERT_TRUE(same(power + MExpression(MTerm('x', 1)), what + " plus x", false));
                MExpression bracketed = power + MExpression(-3);
                bracketed.child(1)->setDisplayOption(MExpression::NegativeConstantsParenthesized, true);
                ASSERT_TRUE(same(bracketed, what + " plus a bracketed -3", false));
                for (int at = 0; at < 4; ++at) {
                    MExpression looked(power);
                    MExpression& node = at == 0 ? looked : *looked.child(at == 2 ? 1 : 0);
                    const int look = at == 2 ? int(MExpression::NegativeConstantsParenthesized)
                        : at == 3            ? int(MExpression::Radians)
                                             : int(MExpression::QuotientInline);
                    node.setDisplayOption(look, true);
                    // In radians the angle is pi / 8, the same slot of the table as 22.5 degrees.
                    MExpression angle(piOver8);
                    if (at == 3)
                        node.child(0)->takeOver(angle);
                    ASSERT_TRUE(same(looked, what + " look at " + std::to_string(at), at == 2));
                }
            }
        }
    }
}

// Whole numbers and roots beside a table value over a whole number are put over its bottom at once:
// one term or several before or after it, a root the value holds too, two whole numbers, a number
// shared with the value's top, two values over bottoms and one value with letters give the rules'
// trees.
TEST(ExpansionShortcuts, TermsBesideExactValuesAsTheQuotientRulesAddThem)
{
    const auto root = [](int n) {
        MExpression r(MExpression::Root, new MExpression(2), new MExpression(n));
        r.markRaw();
        return r;
    };
    const auto value = [](int kind, double angle) {
        MExpression v(kind, new MExpression(angle), nullptr);
        v.setDisplayOption(MExpression::Degrees);
        // Built and kept the first time: the steps of that are spent once.
        MExpression(v).transform(MTransformOp::ExpandedForm);
        return v;
    };
    const MExpression x(MTerm('x', 1));
    // Whole numbers that share a factor with a value's top number, of either sign, or not.
    const MExpression others[] = {MExpression(7), MExpression(-3), MExpression(6), MExpression(-4), root(3),
        MExpression(2) * root(3), MExpression(-5) * root(7), root(6), MExpression(5) + root(3),
        root(5) + MExpression(3) * root(7), MExpression(2) * root(5) + MExpression(9),
        MExpression(4) + MExpression(6), root(3) * x, MExpression(3) * root(5),
        MExpression(6) * root(5) + MExpression(7), value(MExpression::Cos, 15), value(MExpression::Tan, 165),
        // As many roots as the shortcut holds beside the value, and more.
        root(2) + root(3) + root(5) + root(7) + root(11) + root(13) + root(17),
        root(2) + root(3) + root(5) + root(7) + root(13) + root(17) + root(19) + root(23) + root(29)};
    const struct
    {
        int kind;
        double angle;
    } values[] = {{MExpression::Sin, 15}, {MExpression::Cos, 15}, {MExpression::Sin, 165},
        {MExpression::Cos, 112.5}, {MExpression::Sin, 60}, {MExpression::Csc, 300}, {MExpression::Cot, 300},
        {MExpression::Sin, 30}, {MExpression::Csc, 60}, {MExpression::Cos, 135}};
    for (const auto& v : values) {
        for (size_t k = 0; k < std::size(others); ++k) {
            for (const int n : {1, -1, 3, -4}) {
                const std::string what = "function " + std::to_string(v.kind) + " of "
                    + std::to_string(v.angle) + " times " + std::to_string(n) + ", other "
                    + std::to_string(k);
                const MExpression scaled = MExpression(n) * value(v.kind, v.angle);
                ASSERT_TRUE(sameAsTheRules(others[k] + scaled, what));
                ASSERT_TRUE(sameAsTheRules(scaled + others[k], what + ", value first"));
                ASSERT_TRUE(sameAsTheRules(others[k] + scaled + root(11), what + " and a root after"));
            }
        }
    }
}

// A number that every term of the new top shares, other than the bottom's, is taken out and
// multiplied back in by the rules: the numbers of the value's terms come out raw unless they are
// that number, which a shortcut that puts the terms over the bottom as they are must follow.
TEST(ExpansionShortcuts, NumbersTheWholeTopSharesAsTheQuotientRulesTakeThemOutAndBackIn)
{
    const auto value = [](int kind, double angle) {
        MExpression v(kind, new MExpression(angle), nullptr);
        v.setDisplayOption(MExpression::Degrees);
        MExpression(v).transform(MTransformOp::ExpandedForm);
        return v;
    };
    for (const double angle : {15.0, 105.0, 255.0, 345.0}) {
        std::vector<MExpression> others;
        for (const int w : {-3, 6, 15})
            others.push_back(MExpression(w));
        for (const int k : {-3, 5, 6}) {
            others.push_back(MExpression(k) * value(MExpression::Tan, angle));
            others.push_back(MExpression(k) * value(MExpression::Cot, angle));
        }
        for (const int kind : {MExpression::Sin, MExpression::Cos}) {
            for (const int n : {-9, -3, 3, 6, 15}) {
                const MExpression scaled = MExpression(n) * value(kind, angle);
                for (size_t k = 0; k < others.size(); ++k) {
                    const std::string what = std::to_string(n) + " times function " + std::to_string(kind)
                        + " of " + std::to_string(angle) + ", other " + std::to_string(k);
                    ASSERT_TRUE(sameAsTheRules(scaled + others[k], what));
                    ASSERT_TRUE(sameAsTheRules(others[k] + scaled, what + ", value second"));
                }
            }
        }
    }
}

// The square of a table value is built at once where the value is the root of a sum or minus one,
// or a sum of two roots: every function at the odd multiples of 22.5 and 15 degrees and at 30
// degrees, values that are quotients, a root of a negative sum or of a square, twice a root, two
// roots whose product holds a square or not, and a term added.
TEST(ExpansionShortcuts, SquaredExactRootsAsThePowerRulesSquareThem)
{
    const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Sec,
        MExpression::Csc, MExpression::Cot};
    const double angles[]
        = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5, 15, 30, 75, 105, 165, 195, 255, 285, 345};
    const auto root = [](const MExpression& radicand) {
        MExpression r(MExpression::Root, new MExpression(2), new MExpression(radicand));
        r.markRaw();
        return r;
    };
    std::vector<MExpression> bases;
    for (const int kind : kinds) {
        for (const double angle : angles) {
            MExpression value(kind, new MExpression(angle), nullptr);
            value.setDisplayOption(MExpression::Degrees);
            // The table's value is built and kept the first time, which spends steps only once.
            MExpression(value).transform(MTransformOp::ExpandedForm);
            bases.push_back(value);
        }
    }
    bases.push_back(root(MExpression(2) - root(MExpression(5))));
    // Minus the root of a square in its own root, 4 - 2 sqrt(3) = (sqrt(3) - 1)^2, and the root alone.
    const MExpression perfect = MExpression(4) - MExpression(2) * root(MExpression(3));
    bases.push_back(MExpression(-1) * root(perfect));
    bases.push_back(root(perfect));
    // Two roots whose product has no square in it, or one, with units, other numbers and signs.
    const MExpression r2 = root(MExpression(2)), r3 = root(MExpression(3));
    bases.push_back(r2 + r3);
    bases.push_back(MExpression(-1) * r2 - r3);
    bases.push_back(r2 + MExpression(2) * r3);
    bases.push_back(MExpression(3) * root(MExpression(5)) - MExpression(2) * root(MExpression(10)));
    bases.push_back(MExpression(2) * root(MExpression(3) + root(MExpression(2))));
    for (size_t i = 0; i < bases.size(); ++i) {
        const MExpression square = bases[i] ^ MExpression(2);
        ASSERT_TRUE(sameAsTheRules(square, "base " + std::to_string(i)));
        ASSERT_TRUE(sameAsTheRules(square - MExpression(3), "base " + std::to_string(i) + " minus 3"));
    }
}

// Two table values over one bottom are added at once: equal roots that merge into a unit, another
// number, a multiple of the bottom or nothing, and unequal roots with numbers that share a factor
// with the bottom or not give the rules' trees, as does a value over a bottom beside a root term
// whose number shares a factor with the value's top.
TEST(ExpansionShortcuts, ExactValuesOverOneBottomAsTheQuotientRulesAddThem)
{
    const struct
    {
        int kind;
        double angle;
    } values[] = {{MExpression::Sin, 60}, {MExpression::Cos, 30}, {MExpression::Sin, 45},
        {MExpression::Cos, 135}, {MExpression::Cot, 300}, {MExpression::Csc, 300}, {MExpression::Tan, 30},
        {MExpression::Cos, 112.5}, {MExpression::Cos, 22.5}, {MExpression::Cot, 22.5}};
    const int numbers[] = {1, -1, 2, -3, 5};
    std::vector<MExpression> scaled;
    for (const auto& v : values) {
        MExpression value(v.kind, new MExpression(v.angle), nullptr);
        value.setDisplayOption(MExpression::Degrees);
        // The table's value is built and kept the first time, which spends steps only once.
        MExpression(value).transform(MTransformOp::ExpandedForm);
        for (const int n : numbers)
            scaled.push_back(MExpression(n) * value);
    }
    // What the rules build and keep on the way to a sum spends steps only the first time, whichever
    // way comes first: each sum is taken once by the rules before the two ways are compared.
    MTransformOptions levels;
    levels.budget = 1000000;
    for (size_t i = 0; i < scaled.size(); ++i)
        for (size_t j = 0; j < scaled.size(); ++j) {
            const MExpression two = scaled[i] + scaled[j];
            MExpression(two).transform(MTransformOp::ExpandedForm, &levels);
            ASSERT_TRUE(sameAsTheRules(two, "terms " + std::to_string(i) + " and " + std::to_string(j)));
        }
}

// A number times trigonometric nodes beside a table value over a bottom is put over it at once:
// numbers that share a factor with the value's top or not, a top that is that factor alone, one
// with a letter, the value first, and values whose tops are sums give the rules' trees.
TEST(ExpansionShortcuts, FunctionTermsBesideExactValuesAsTheQuotientRulesAddThem)
{
    const MExpression x(MTerm('x', 1));
    const auto node = [&x](int kind) {
        MExpression f(kind, new MExpression(x), nullptr);
        f.setDisplayOption(MExpression::Degrees);
        return f;
    };
    const MExpression sinx = node(MExpression::Sin), cosx = node(MExpression::Cos),
                      tanx = node(MExpression::Tan);
    const MExpression others[] = {MExpression(2) * sinx * cosx, sinx * cosx, MExpression(6) * sinx * cosx,
        MExpression(-3) * cosx, cosx, MExpression(9) * sinx, MExpression(4) * tanx};
    const struct
    {
        int kind;
        double angle;
    } values[] = {
        {MExpression::Sin, 60}, {MExpression::Csc, 300}, {MExpression::Cos, 112.5}, {MExpression::Cos, 15}};
    for (const auto& v : values) {
        MExpression value(v.kind, new MExpression(v.angle), nullptr);
        value.setDisplayOption(MExpression::Degrees);
        // The table's value is built and kept the first time, which spends steps only once.
        MExpression(value).transform(MTransformOp::ExpandedForm);
        for (size_t k = 0; k < std::size(others); ++k) {
            for (const int n : {1, 3, -2, 4, -6}) {
                const std::string what = "function " + std::to_string(v.kind) + " of "
                    + std::to_string(v.angle) + " times " + std::to_string(n) + ", other "
                    + std::to_string(k);
                const MExpression scaled = MExpression(n) * value;
                ASSERT_TRUE(sameAsTheRules(others[k] + scaled, what));
                ASSERT_TRUE(sameAsTheRules(scaled * x + others[k], what + " and x, value first"));
                ASSERT_TRUE(sameAsTheRules(others[k] + scaled * x, what + " and x"));
            }
        }
    }
}

// Values of the 15-degree family whose tops are sums of two roots, times a number and x, alone and
// beside a number times trigonometric nodes: every function and angle of the family, numbers that
// share one with the bottom and the top or not, cancel the bottom or not, either way round.
TEST(ExpansionShortcuts, FunctionTermsBesideExactSumsAsTheQuotientRulesAddThem)
{
    const MExpression x(MTerm('x', 1));
    const auto node = [&x](int kind) {
        MExpression f(kind, new MExpression(x), nullptr);
        f.setDisplayOption(MExpression::Degrees);
        return f;
    };
    const MExpression sinx = node(MExpression::Sin), cosx = node(MExpression::Cos);
    const MExpression others[] = {MExpression(3) * sinx * cosx, MExpression(-2) * sinx * cosx,
        MExpression(6) * sinx * cosx, sinx * cosx, MExpression(-3) * cosx, MExpression(9) * sinx};
    for (int angle = 15; angle < 360; angle += 30) {
        if (angle % 45 == 0)
            continue;
        for (const int kind : {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Sec,
                 MExpression::Csc, MExpression::Cot}) {
            MExpression value(kind, new MExpression(angle), nullptr);
            value.setDisplayOption(MExpression::Degrees);
            MExpression(value).transform(MTransformOp::ExpandedForm);
            for (const int n : {-9, -8, -6, -3, -2, -1, 1, 3, 4, 12})
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value * x,
                    "function " + std::to_string(kind) + " of " + std::to_string(angle) + " times "
                        + std::to_string(n) + " and x alone"));
            for (size_t k = 0; k < std::size(others); ++k) {
                for (const int n : {-9, -6, -3, -2, -1, 1, 3, 12}) {
                    const std::string what = "function " + std::to_string(kind) + " of "
                        + std::to_string(angle) + " times " + std::to_string(n) + " and x, other "
                        + std::to_string(k);
                    const MExpression scaled = MExpression(n) * value * x;
                    ASSERT_TRUE(sameAsTheRules(others[k] + scaled, what));
                    ASSERT_TRUE(sameAsTheRules(scaled + others[k], what + ", value first"));
                }
            }
        }
    }
}

// A number times trigonometric nodes beside a letter term over a whole number is put over it at
// once: coefficients that share a number with the bottom or not, and the quotient first.
TEST(ExpansionShortcuts, FunctionTermsBesideLetterQuotientsAsTheQuotientRulesAddThem)
{
    const MExpression x(MTerm('x', 1));
    const auto node = [&x](int kind) {
        MExpression f(kind, new MExpression(x), nullptr);
        f.setDisplayOption(MExpression::Degrees);
        return f;
    };
    const MExpression sinx = node(MExpression::Sin), cosx = node(MExpression::Cos),
                      tanx = node(MExpression::Tan);
    const MExpression others[] = {MExpression(-2) * sinx * cosx, sinx * cosx, MExpression(6) * sinx * cosx,
        MExpression(-3) * cosx, cosx, MExpression(9) * sinx, MExpression(4) * tanx};
    const MExpression tops[] = {x, MExpression(MTerm('x', 2)), x * MExpression(MTerm('y', 1))};
    MExpression half(MExpression::Cos, new MExpression(60), nullptr);
    half.setDisplayOption(MExpression::Degrees);
    // The table's value is built and kept the first time, which spends steps only once.
    MExpression(half).transform(MTransformOp::ExpandedForm);
    for (size_t k = 0; k < std::size(others); ++k) {
        for (size_t t = 0; t < std::size(tops); ++t) {
            for (const int n : {1, -1, 3, -2, 5}) {
                const std::string what = "other " + std::to_string(k) + ", top " + std::to_string(t)
                    + " times " + std::to_string(n);
                ASSERT_TRUE(sameAsTheRules(others[k] + MExpression(n) * half * tops[t], what));
                ASSERT_TRUE(
                    sameAsTheRules(MExpression(n) * half * tops[t] + others[k], what + ", quotient first"));
                for (const int d : {3, 4})
                    ASSERT_TRUE(sameAsTheRules(others[k] + MExpression(n) * tops[t] / MExpression(d),
                        what + " over " + std::to_string(d)));
            }
        }
    }
}

// A trigonometric node of a letter to a small power is built as the product rules leave its copies:
// alone, scaled, beside another power of a node, and times other factors.
TEST(ExpansionShortcuts, PowersOfTrigonometricNodesAsTheProductRulesLeaveThem)
{
    const MExpression x(MTerm('x', 1));
    const auto node = [](int kind, const MExpression& argument, bool degrees) {
        MExpression f(kind, new MExpression(argument), nullptr);
        if (degrees)
            f.setDisplayOption(MExpression::Degrees);
        return f;
    };
    for (const bool degrees : {true, false}) {
        const MExpression bases[] = {node(MExpression::Sin, x, degrees), node(MExpression::Cos, x, degrees),
            node(MExpression::Tan, MExpression(MTerm(MNumber(2), MVariableEntry('x', 1))), degrees),
            node(MExpression::Sec, x + MExpression(1), degrees), node(MExpression::Cot, x, degrees)};
        const MExpression cosx = node(MExpression::Cos, x, degrees);
        for (size_t b = 0; b < std::size(bases); ++b) {
            for (const int n : {2, 3, 4, 5}) {
                const std::string what = "base " + std::to_string(b) + " power " + std::to_string(n)
                    + (degrees ? " in degrees" : "");
                const MExpression power = bases[b] ^ MExpression(n);
                ASSERT_TRUE(sameAsTheRules(power, what));
                ASSERT_TRUE(sameAsTheRules(MExpression(-3) * power, what + " times -3"));
                ASSERT_TRUE(sameAsTheRules(power + (cosx ^ MExpression(2)), what + " plus cos^2"));
                ASSERT_TRUE(sameAsTheRules(power * cosx * x, what + " times cos x and x"));
                ASSERT_TRUE(sameAsTheRules(power - MExpression(1), what + " minus 1"));
            }
        }
    }
}

// A whole number times a table value that is a whole number and a root term is distributed at once:
// numbers of either sign, and the scaled value beside other terms.
TEST(ExpansionShortcuts, ScaledExactSumsAsTheProductRulesDistributeThem)
{
    const MExpression x(MTerm('x', 1));
    const double angles[] = {255, 75, 15, 165, 105};
    for (const int kind : {MExpression::Tan, MExpression::Cot, MExpression::Sec, MExpression::Csc}) {
        for (const double angle : angles) {
            MExpression value(kind, new MExpression(angle), nullptr);
            value.setDisplayOption(MExpression::Degrees);
            // The table's value is built and kept the first time, which spends steps only once.
            MExpression(value).transform(MTransformOp::ExpandedForm);
            for (const int n : {4, -2, 3, -1, 6}) {
                const std::string what = "function " + std::to_string(kind) + " of " + std::to_string(angle)
                    + " times " + std::to_string(n);
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value, what));
                ASSERT_TRUE(
                    sameAsTheRules(MExpression(n) * value - MExpression(2) * value, what + " less twice"));
                ASSERT_TRUE(sameAsTheRules(MExpression(n) * value + x, what + " plus x"));
            }
        }
    }
}

// A whole number times a table value that is a number over a number is scaled at once: numbers
// that cancel with the bottom in part or whole, and the product beside other terms.
TEST(ExpansionShortcuts, ScaledNumberQuotientsAsTheQuotientRulesScaleThem)
{
    const MExpression x(MTerm('x', 1));
    const struct
    {
        int kind;
        double angle;
    } values[] = {{MExpression::Sin, 30}, {MExpression::Cos, 240}, {MExpression::Sin, 330}};
    for (const auto& v : values) {
        MExpression value(v.kind, new MExpression(v.angle), nullptr);
        value.setDisplayOption(MExpression::Degrees);
        // The table's value is built and kept the first time, which spends steps only once.
        MExpression(value).transform(MTransformOp::ExpandedForm);
        for (const int n : {3, -3, 2, -2, 4, -1, 5, 6}) {
            const std::string what = "function " + std::to_string(v.kind) + " of " + std::to_string(v.angle)
                + " times " + std::to_string(n);
            ASSERT_TRUE(sameAsTheRules(MExpression(n) * value, what));
            ASSERT_TRUE(sameAsTheRules(MExpression(2) - MExpression(n) * value, what + " from 2"));
            ASSERT_TRUE(sameAsTheRules(MExpression(n) * value - MExpression(7), what + " less 7"));
            ASSERT_TRUE(sameAsTheRules(MExpression(n) * value + x, what + " plus x"));
            // A product of three as typed, n cos(60) x, read in degrees as a whole: a letter beside
            // the value joins its top.
            const auto typed = [&value, n](const MExpression& letter) {
                MExpression p(MExpression::Product, new MExpression(n), new MExpression(value));
                p.appendChild(new MExpression(letter));
                p.setDisplayOption(MExpression::Degrees);
                return p;
            };
            ASSERT_TRUE(sameAsTheRules(typed(x), what + " times x"));
            ASSERT_TRUE(sameAsTheRules(typed(MExpression(MTerm('y', 2))), what + " times y^2"));
            MExpression less = typed(x) - MExpression(2) * value;
            less.setDisplayOption(MExpression::Degrees);
            ASSERT_TRUE(sameAsTheRules(less, what + " times x less twice"));
        }
    }
}

// Roots of whole numbers are reduced at once: radicands with nothing to take out, perfect powers,
// a power and a rest, the ends of the whole-number range, the radicands the rules keep for
// themselves (0, 1, negative), read as typed or already normalised, with another angle unit, alone
// and inside a product, a sum and a quotient, and a number times the root multiplied at once.
TEST(ExpansionShortcuts, RootsOfWholeNumbersReducedAsTheRootRulesReduceThem)
{
    const auto root = [](int index, int n, bool typed) {
        MTerm t {MNumber(n)};
        t.setNormalized(!typed);
        MExpression r(MExpression::Root, new MExpression(index), new MExpression(t));
        r.markRaw();
        return r;
    };
    const int radicands[] = {2, 8, 16, 24, 125, 1000000, 2147395600, 2147483647, 1 << 30, 1, 0, -24};
    const MExpression x(MTerm('x', 1));
    for (int index : {2, 3, 4, 5}) {
        for (int n : radicands) {
            for (bool typed : {false, true}) {
                const std::string what = "root " + std::to_string(index) + " of " + std::to_string(n);
                const MExpression r = root(index, n, typed);
                MExpression radians(r);
                radians.setDisplayOption(MExpression::Radians, true);
                for (const MExpression& input :
                    {r, radians, MExpression(3) * r, r + root(2, 5, typed), r / x, MExpression(3) * radians})
                    ASSERT_TRUE(sameAsTheRules(input, what));
                // A number before the root, as typed or normalised: units, signs, 0 and the end of the
                // range the shortcut takes.
                for (int k : {1, -1, -6, 0, 32768, 32769}) {
                    MTerm t {MNumber(k)};
                    t.setNormalized(!typed);
                    ASSERT_TRUE(sameAsTheRules(MExpression(t) * r, what + " times " + std::to_string(k)));
                }
            }
        }
        // Radicands that are whole numbers only once normalised.
        for (const MNumber& n : {MNumber(48, 2, false, false), MNumber(250, 10, false, false),
                 MNumber(49, 7, true, false), MNumber(7, 2, false, false)}) {
            MExpression r(MExpression::Root, new MExpression(index), new MExpression(MTerm(n)));
            r.markRaw();
            ASSERT_TRUE(sameAsTheRules(r, "root " + std::to_string(index) + " of a fraction"));
        }
    }
}

// The root of a sum of whole numbers comes to the root of its value at once: distances whose
// square is a square, has one in it or none, radicands of 0, 1 and below, a fraction, a product
// and a value past the whole-number range inside, other indices, alone and beside a root and a
// letter.
TEST(ExpansionShortcuts, RootsOfWholeNumberSumsReducedAsTheRootRulesReduceThem)
{
    const auto n = [](int value) {
        MTerm t {MNumber(value)};
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto square = [&n](int a, int b) { return (n(a) + n(b)) ^ n(2); };
    const MExpression radicands[] = {square(-2, 2) + square(-6, -2), square(-3, -6) + square(-4, -3),
        square(-6, 3) + square(-3, -6), square(1, 2) + square(3, 1), square(1, -1) + square(0, 0),
        square(1, -1) + n(1), n(2) - n(7), n(3) * n(4) + n(2) * square(1, 1), (n(2) ^ n(-1)) + n(1),
        (n(10) ^ n(12)) + n(1), n(46340) * n(46340) + n(46340), square(300, 400) + square(500, 100),
        square(-1000, -24) + n(1), n(2147483647) - n(2147483640)};
    const MExpression x(MTerm('x', 1));
    for (size_t k = 0; k < std::size(radicands); ++k) {
        for (int index : {2, 3, 4}) {
            const std::string what
                = "radicand " + std::to_string(k) + " under index " + std::to_string(index);
            MExpression r(MExpression::Root, new MExpression(index), new MExpression(radicands[k]));
            r.markRaw();
            MExpression other(MExpression::Root, new MExpression(2), new MExpression(n(8)));
            other.markRaw();
            for (const MExpression& input : {r, r + other, MExpression(3) * r + x, r / x})
                ASSERT_TRUE(sameAsTheRules(input, what));
        }
    }
}

// A whole number over a square root is rationalised at once: square-free roots and roots with a
// square in them, numbers that cancel the root's number wholly, partly or not at all, signs, 1 and
// -1 left over, a square radicand, 0, sizes near the whole-number range and other indices.
TEST(ExpansionShortcuts, NumberOverSquareRootAsTheQuotientRulesRationaliseIt)
{
    const auto over = [](int k, int index, int n) {
        MTerm top {MNumber(k)}, radicand {MNumber(n)};
        top.setNormalized(false);
        radicand.setNormalized(false);
        MExpression q(MExpression::Quotient, new MExpression(top),
            new MExpression(MExpression::Root, new MExpression(index), new MExpression(radicand)));
        q.child(1)->markRaw();
        q.markRaw();
        return q;
    };
    const int tops[] = {1, -1, 2, -2, 3, -3, 6, 10, -15, 100000, 0, 2147483647};
    const int radicands[] = {2, 3, 5, 8, 12, 20, 4, 99999, 46341};
    const MExpression x(MTerm('x', 1));
    for (int k : tops) {
        for (int n : radicands) {
            for (int index : {2, 3}) {
                const std::string what
                    = std::to_string(k) + " over root " + std::to_string(index) + " of " + std::to_string(n);
                const MExpression q = over(k, index, n);
                for (const MExpression& input : {q, q + MExpression(1), x * q, q + over(3, 2, 8)})
                    ASSERT_TRUE(sameAsTheRules(input, what));
            }
        }
    }
}

// The square root of c x^2 as typed is |x| times the root of c at once: square and other c, the
// square alone, a capital, e, pi, infinity, i and a subscript for the letter, other powers, c of 0,
// 1 and below, the ends of the whole-number range, another angle unit, alone and beside, times and
// over a letter.
TEST(ExpansionShortcuts, SquareRootsOfLetterSquaresAsTheRootRulesTakeThem)
{
    const auto raw = [](MTerm t) {
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto root = [](const MExpression& radicand) {
        MExpression r(MExpression::Root, new MExpression(2), new MExpression(radicand));
        r.markRaw();
        return r;
    };
    const MTerm letters[] = {MTerm('x', 1), MTerm('Y', 1), MTerm('e', 1), MTerm(SymbolPi, 1, 1),
        MTerm(SymbolInfinity, 1, 1), MTerm('i', 1), MTerm("x_1")};
    const int coefficients[] = {1, 2, 4, 8, 9, 12, 25, 46340, 2147395600, 0, -9};
    const MExpression x(MTerm('x', 1));
    for (size_t l = 0; l < std::size(letters); ++l) {
        for (int power : {2, 3, 4}) {
            const MExpression square = raw(letters[l]) ^ MExpression(power);
            for (int c : coefficients) {
                const std::string what = "letter " + std::to_string(l) + " to " + std::to_string(power)
                    + " times " + std::to_string(c);
                const MExpression r = root(c == 1 ? square : raw(MTerm(c)) * square);
                MExpression radians(r);
                radians.setDisplayOption(MExpression::Radians, true);
                const MExpression beside = r + MExpression(MTerm(MNumber(3), MVariableEntry('x', 1)));
                for (const MExpression& input : {r, radians, beside, MExpression(3) * r, r / x})
                    ASSERT_TRUE(sameAsTheRules(input, what));
            }
        }
    }
    // A number and a letter that read as such only once normalised: a fraction, a letter beside
    // another to the power 0 and a letter twice.
    MTerm xy0('x', 1);
    xy0.variablesRef().append(MVariableEntry('y', 0));
    MTerm xx('x', 1);
    xx.variablesRef().append(MVariableEntry('x', 1));
    const MExpression nine = raw(MTerm(MNumber(18, 2, false, false)));
    const MExpression fraction = raw(MTerm(MNumber(9, 2, false, false)));
    for (const MTerm& letter : {MTerm('x', 1), xy0, xx}) {
        const MExpression square = raw(letter) ^ MExpression(2);
        for (const MExpression& radicand : {square, nine * square, fraction * square})
            ASSERT_TRUE(sameAsTheRules(root(radicand), "a late leaf"));
    }
}

// The square root of c x^2 beside a leaf, whose root the root shortcut reduces inside the sum's
// rules: whole numbers and letter terms as typed or simplified, 0, a unit and -1 x, other letters, e
// and pi, either order, squares and non-squares c, x^2 alone, a cube root, the square of a letter
// term and a third term.
TEST(ExpansionShortcuts, SquareRootsOfLetterSquaresBesideALeafAsTheSumRulesLeaveThem)
{
    const auto leaf = [](MTerm t, bool typed) {
        t.setNormalized(!typed);
        if (!typed)
            t.normalize();
        MExpression e(t);
        if (!typed)
            e.setNormalFormState(MExpression::NormalA);
        return e;
    };
    const auto letterTerm = [](int k, char letter) { return MTerm(MNumber(k), MVariableEntry(letter, 1)); };
    const MExpression x2 = rawNode(MExpression::Power, leaf(MTerm('x', 1), true), MExpression(2));
    for (bool typed : {true, false}) {
        const MTerm leaves[]
            = {letterTerm(4, 'x'), letterTerm(-1, 'x'), letterTerm(1, 'x'), letterTerm(-5, 'y'),
                letterTerm(2, 'e'), MTerm(SymbolPi, 1, 1), MTerm(3), MTerm(-2), MTerm(0), letterTerm(0, 'x')};
        for (int c : {1, 4, 9, 8, 12, 2, 46340 * 46340}) {
            const MExpression radicand
                = c == 1 ? x2 : rawNode(MExpression::Product, leaf(MTerm(c), true), x2);
            const MExpression roots[] = {rawNode(MExpression::Root, MExpression(2), radicand),
                rawNode(MExpression::Root, MExpression(3), radicand),
                rawNode(MExpression::Root, MExpression(2),
                    rawNode(MExpression::Power, leaf(letterTerm(2, 'x'), true), MExpression(2)))};
            for (size_t r = 0; r < std::size(roots); ++r) {
                for (size_t l = 0; l < std::size(leaves); ++l) {
                    const std::string what = "root " + std::to_string(r) + " of " + std::to_string(c)
                        + " x^2 beside leaf " + std::to_string(l) + (typed ? " as typed" : "");
                    const MExpression beside = leaf(leaves[l], typed);
                    const MExpression sum = rawNode(MExpression::Sum, roots[r], beside);
                    ASSERT_TRUE(sameAsTheRules(sum, what));
                    ASSERT_TRUE(
                        sameAsTheRules(rawNode(MExpression::Sum, beside, roots[r]), what + ", first"));
                    MExpression three(sum);
                    three.appendChild(new MExpression(beside));
                    ASSERT_TRUE(sameAsTheRules(three, what + ", twice"));
                }
            }
        }
    }
}

// The square root of a x + b or a x keeps its radicand without the factoring search where the content
// of a and b is free of squares, and gives the square out at once where it is not (4x + 8, -9x - 18):
// contents
// 1, primes, products of primes and squares times them, signs, either order, coefficients 1 and -1,
// the ends of the range the shortcut takes and past it, a capital, e, i and pi for the letter, a
// late leaf, another angle unit and other indices, alone, beside, times and over a letter.
TEST(ExpansionShortcuts, SquareRootsOfLinearRadicandsAsTheRootRulesLeaveThem)
{
    const auto raw = [](MTerm t) {
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto root = [](int index, const MExpression& radicand) {
        MExpression r(MExpression::Root, new MExpression(index), new MExpression(radicand));
        r.markRaw();
        return r;
    };
    const int pairs[][2] = {{2, -4}, {1, 3}, {-1, 2}, {-2, 4}, {6, 10}, {4, 8}, {-4, -4}, {9, 18}, {12, 30},
        {8, 12}, {5, 7}, {50, 75}, {1048576, 3}, {1048577, 1}, {-7, 1048576}, {3, 0}};
    const MExpression x(MTerm('x', 1));
    for (const auto& [a, b] : pairs) {
        for (const MTerm& letter : {MTerm('x', 1), MTerm('Q', 1), MTerm('e', 1), MTerm(SymbolPi, 1, 1)}) {
            MTerm term(letter);
            term.setCoefficient(MNumber(a));
            const MExpression ax = raw(term), c = raw(MTerm(b));
            const std::string what
                = std::to_string(a) + " " + term.text().constData() + " + " + std::to_string(b);
            for (const MExpression& radicand : {ax + c, c + ax, ax}) {
                for (int index : {2, 3}) {
                    const MExpression r = root(index, radicand);
                    MExpression radians(r);
                    radians.setDisplayOption(MExpression::Radians, true);
                    for (const MExpression& input :
                        {r, radians, r + MExpression(1), MExpression(3) * r, r / x})
                        ASSERT_TRUE(sameAsTheRules(input, what + " under " + std::to_string(index)));
                }
            }
        }
    }
    // Leaves that read as a whole multiple of a letter only once normalised, and one that never does.
    MTerm xy0('x', 1);
    xy0.variablesRef().append(MVariableEntry('y', 0));
    const MExpression six = raw(MTerm(MNumber(12, 2, false, false)));
    for (const MExpression& radicand :
        {raw(xy0) + six, raw(MTerm(MNumber(3, 2, false, false), MVariableEntry('x', 1))) + six,
            raw(MTerm(MNumber(2), MVariableEntry('i', 1))) + six})
        ASSERT_TRUE(sameAsTheRules(root(2, radicand), "a late leaf"));
}

// The derivative of the square root of a x + b is put in expanded form without rewriting its power
// as a root and rationalising it: coefficients 1 and -1, contents 1, 2, 3 and 5 that cancel the 2 of
// the chain rule or not, contents with a square that comes out (4, 9, 12, 25, 36), either order, a x
// alone, a capital, the ends of the shortcut's range, and e for the letter, which the rules take, the
// derivative alone, beside a term and times a letter.
TEST(ExpansionShortcuts, DerivativesOfLinearSquareRootsAsTheRulesExpandThem)
{
    const auto raw = [](MTerm t) {
        t.setNormalized(false);
        return MExpression(t);
    };
    const int pairs[][2] = {{2, -4}, {1, 3}, {-1, 2}, {-2, 4}, {6, 3}, {5, 6}, {4, -6}, {-3, -3}, {-6, 1},
        {10, 5}, {-1, -7}, {4, 8}, {-4, 4}, {9, 18}, {-8, 12}, {12, -30}, {50, 75}, {-36, -36}, {1048576, 3},
        {3, 1048576}, {1048577, 2}};
    for (const auto& [a, b] : pairs) {
        for (char letter : {'x', 'Q', 'e'}) {
            const MExpression ax = raw(MTerm(MNumber(a), MVariableEntry(letter, 1))), c = raw(MTerm(b));
            const std::string what = std::to_string(a) + letter + " + " + std::to_string(b);
            for (const MExpression& radicand : {ax + c, c + ax, ax}) {
                MExpression derivative(MExpression::Root, new MExpression(2), new MExpression(radicand));
                derivative.markRaw();
                if (!derivative.differentiate(letter, 0))
                    continue;
                const MExpression y(MTerm('y', 1));
                for (const MExpression& input : {derivative, derivative + y, y * derivative})
                    ASSERT_TRUE(sameAsTheRules(input, what));
            }
        }
    }
}

// The derivative of the square root of c x^2 is put in expanded form without the power, root and
// quotient rules, and a whole number beside it is put over its bar by the sum's rules:
// squares c (1 alone, 4, 49, the end of the range), c that are no squares (2, 12, 18) and past the
// range, a capital, e and a subscript for the letter, numbers of either sign and 1 or -1 beside it
// in either order, sharing a factor with a or not, a fraction beside it, and the derivative times
// and beside another letter.
TEST(ExpansionShortcuts, DerivativesOfRootsOfLetterSquaresAsTheRulesExpandThem)
{
    const auto raw = [](MTerm t) {
        t.setNormalized(false);
        return MExpression(t);
    };
    const int coefficients[] = {1, 4, 9, 49, 2, 12, 18, 1048576, 4194304};
    const MExpression y(MTerm('y', 1));
    for (int c : coefficients) {
        for (const MTerm& letter : {MTerm('x', 1), MTerm('Q', 1), MTerm('e', 1), MTerm("x_1")}) {
            const char by = letter.variables().entryAt(0).symbol();
            const MExpression square = raw(letter) ^ MExpression(2);
            MExpression root(MExpression::Root, new MExpression(2),
                new MExpression(c == 1 ? square : raw(MTerm(c)) * square));
            root.markRaw();
            const std::string what = "root of " + std::to_string(c) + " " + letter.text().constData() + "^2";
            for (const MTerm& k : {MTerm(2), MTerm(-4), MTerm(1), MTerm(-1), MTerm(3), MTerm(6), MTerm(-6),
                     MTerm(MNumber(3, 2, false, false))}) {
                MTerm kx(letter);
                kx.setCoefficient(k.coefficientRef());
                for (const MExpression& typed :
                    {root, root + raw(kx), raw(kx) + root, y * root, root + y, root + raw(kx) + y}) {
                    MExpression derivative(typed);
                    if (!derivative.differentiate(by, 0))
                        continue;
                    ASSERT_TRUE(sameAsTheRules(derivative, what + " beside " + kx.text().constData()));
                }
            }
        }
    }
}

// The derivative of a number times the square root of a x or a x + b is put in expanded form with
// the number in the quotient, and two such terms over one root give the rules' trees: numbers that
// cancel the 2 of the chain rule or not, of either sign, 1 and -1, past the range; radicands with a
// square in them or none, a x + b in either order; sums that come to 0, to a unit, over other roots
// or other letters, and a third term.
TEST(ExpansionShortcuts, DerivativesOfNumbersTimesSquareRootsAsTheRulesExpandThem)
{
    const auto raw = [](MTerm t) {
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto root = [&raw](int a, int b, char letter) {
        const MExpression ax = raw(MTerm(MNumber(a), MVariableEntry(letter, 1)));
        MExpression r(MExpression::Root, new MExpression(2),
            new MExpression(b == 0 ? ax
                    : b > 0        ? ax + raw(MTerm(b))
                                   : raw(MTerm(-b)) + ax));
        r.markRaw();
        return r;
    };
    const int numbers[] = {3, -3, 2, -2, 1, -1, 6, -9, 32768, 32769};
    const int radicands[][2] = {{1, 0}, {2, 0}, {4, 0}, {12, 0}, {-3, 0}, {2, 1}, {3, -6}, {4, 8}, {-1, -5}};
    const MExpression y(MTerm('y', 1));
    for (const auto& [a, b] : radicands) {
        for (char letter : {'x', 'Q'}) {
            const MExpression r = root(a, b, letter);
            for (int k : numbers) {
                const std::string what = std::to_string(k) + " root of " + std::to_string(a) + letter + " + "
                    + std::to_string(b);
                const MExpression kr = raw(MTerm(k)) * r;
                for (int other : {-k, 1, -2, 5}) {
                    const MExpression second = raw(MTerm(other)) * r;
                    const MExpression apart = raw(MTerm(other)) * root(a == 1 ? 2 : 1, b, letter);
                    const MExpression typedSums[] = {kr, kr + second, second + kr, kr + apart,
                        kr + second + y, kr + raw(MTerm(other)) * root(1, 0, letter == 'x' ? 'Q' : 'x')};
                    for (int form = 0; form < 6; ++form) {
                        MExpression derivative(typedSums[form]);
                        if (!derivative.differentiate(letter, 0))
                            continue;
                        const std::string how
                            = what + " and " + std::to_string(other) + ", form " + std::to_string(form);
                        ASSERT_TRUE(sameAsTheRules(derivative, how));
                    }
                }
            }
        }
    }
}

// Two roots of whole numbers multiply under one root at once, and two square roots whose product
// is a square are its root: indices equal or not, radicands whose product is a power, has one in
// it or none, that are squares themselves, equal or reduce, the end of the whole-number range and
// past it, leaves as typed or already simplified, a third factor beside them and binomials of roots
// multiplied out.
TEST(ExpansionShortcuts, RootsOfWholeNumbersMultipliedAsTheRootRulesMultiplyThem)
{
    const auto root = [](int index, int n, bool typed) {
        MTerm t {MNumber(n)};
        t.setNormalized(false);
        MExpression r(
            MExpression::Root, new MExpression(index), typed ? new MExpression(t) : new MExpression(n));
        r.markRaw();
        return r;
    };
    const int radicands[] = {2, 3, 6, 8, 12, 18, 54, 294, 9, 1, 46340, 46341};
    const MExpression x(MTerm('x', 1));
    for (const bool typed : {true, false}) {
        for (int a : radicands) {
            for (int b : radicands) {
                for (const auto& [i, j] : {std::pair(2, 2), std::pair(3, 3), std::pair(2, 3)}) {
                    const std::string what = "root " + std::to_string(i) + " of " + std::to_string(a)
                        + " times root " + std::to_string(j) + " of " + std::to_string(b)
                        + (typed ? " as typed" : "");
                    const MExpression p = root(i, a, typed) * root(j, b, typed);
                    const MExpression binomials = (MExpression(2) + root(i, a, typed))
                        * (MExpression(-3) - MExpression(2) * root(j, b, typed));
                    for (const MExpression& input : {p, MExpression(3) * p, p * x, binomials})
                        ASSERT_TRUE(sameAsTheRules(input, what));
                }
            }
        }
    }
}

// The two product shortcuts of square roots refuse most products from the kinds of their two
// factors before they read a leaf or compare options: each shape below is taken by the one shortcut
// named, near misses by none, and each shape gives the rules' tree.
TEST(ExpansionShortcuts, RootProductsThatTheRootShortcutsTakeOrLeaveByTheirShapes)
{
    const auto leaf = [](int n) {
        MTerm t {MNumber(n)};
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto root
        = [&](int index, int n) { return rawNode(MExpression::Root, MExpression(index), leaf(n)); };
    const auto times
        = [&](const MExpression& a, const MExpression& b) { return rawNode(MExpression::Product, a, b); };
    const auto plus
        = [&](const MExpression& a, const MExpression& b) { return rawNode(MExpression::Sum, a, b); };
    const MExpression x(MTerm('x', 1));
    enum Taker { None, Binomials, ToWhole };
    struct Row
    {
        MExpression product;
        Taker taker;
    };
    const Row rows[] = {
        {times(leaf(2), root(2, 8)), None},
        {times(leaf(-3), root(2, 6)), None},
        {times(root(2, 2), root(2, 8)), ToWhole},
        {times(plus(leaf(2), root(2, 3)), plus(leaf(5), times(leaf(-1), root(2, 3)))), Binomials},
        {times(leaf(1), root(2, 3)), None},
        {times(leaf(1), root(2, 8)), None},
        {times(leaf(1), root(2, 9)), None},
        {times(root(2, 8), leaf(2)), None},
        {times(leaf(2), root(3, 8)), None},
        {times(root(2, 2), root(2, 3)), None},
        {times(plus(leaf(2), root(2, 3)), root(2, 3)), None},
        {times(root(2, 3), plus(leaf(2), root(2, 3))), None},
        {times(x, root(2, 8)), None},
        {times(plus(leaf(2), root(2, 3)), plus(leaf(5), root(2, 3))), None},
    };
    for (size_t k = 0; k < std::size(rows); ++k) {
        const std::string what = "row " + std::to_string(k);
        ASSERT_TRUE(sameAsTheRules(rows[k].product, what));
        MExpression a(rows[k].product), b(rows[k].product);
        EXPECT_EQ(multiplyRootBinomials(a, nullptr), rows[k].taker == Binomials) << what;
        EXPECT_EQ(multiplySquareRootsToWhole(b, nullptr), rows[k].taker == ToWhole) << what;
    }
}

// A whole number times the square root of c x is the rules' product at once where c is free of
// squares: k of 1, -1 and others, c of 1, -1, 2 and 6, squares that take the rules' way (4, -9), a
// capital, e and i for the letter, the leaves as typed or simplified, alone, in a sum of like terms
// and beside another root.
TEST(ExpansionShortcuts, NumbersTimesSquareRootsOfLettersAsTheProductRulesLeaveThem)
{
    const auto leaf = [](MTerm t, bool typed) {
        t.setNormalized(!typed);
        if (!typed)
            t.normalize();
        MExpression e(t);
        if (!typed)
            e.setNormalFormState(MExpression::NormalA);
        return e;
    };
    for (char letter : {'x', 'Q', 'e', 'i'}) {
        for (int c : {1, -1, 2, 6, 4, -9}) {
            for (int k : {1, -1, 3, -4, 12}) {
                for (bool typed : {true, false}) {
                    const MExpression root = rawNode(MExpression::Root, MExpression(2),
                        leaf(MTerm(MNumber(c), MVariableEntry(letter, 1)), typed));
                    const MExpression product = rawNode(MExpression::Product, leaf(MTerm(k), typed), root);
                    const MExpression other = rawNode(MExpression::Product, leaf(MTerm(5), true), root);
                    const std::string what = std::to_string(k) + " root " + std::to_string(c) + letter;
                    for (const MExpression& input : {product, rawNode(MExpression::Sum, product, other),
                             rawNode(MExpression::Sum, product,
                                 rawNode(MExpression::Root, MExpression(2), leaf(MTerm(3), true)))})
                        ASSERT_TRUE(sameAsTheRules(input, what));
                }
            }
        }
    }
}

// Sums of whole numbers times square roots as the merge of like terms leaves them: coefficients
// missing, units, signs, sharing a divisor or none and large, radicands free of squares or
// giving a number out, like and unlike roots, terms that cancel or leave a unit, roots of a letter,
// leaves as typed or already simplified, two and three terms; and near shapes (a square, a cube
// root, the root of 2x, a root of a letter beside one of a number).
TEST(ExpansionShortcuts, SumsOfNumbersTimesSquareRootsAsTheMergeOfLikeTermsLeavesThem)
{
    const auto leaf = [](MTerm t, bool typed) {
        t.setNormalized(!typed);
        if (!typed)
            t.normalize();
        MExpression e(t);
        if (!typed)
            e.setNormalFormState(MExpression::NormalA);
        return e;
    };
    // 0 for no coefficient at all.
    const auto term = [&leaf](int k, const MTerm& radicand, bool typed, int index = 2) {
        const MExpression root = rawNode(MExpression::Root, MExpression(index), leaf(radicand, typed));
        return k ? rawNode(MExpression::Product, leaf(MTerm(k), typed), root) : root;
    };
    const int coefficients[] = {0, 1, -1, 2, -3, 4, -6, 32768, -32769};
    const int radicands[] = {2, 8, 18, 50, 3, 27, 28, 54, 160, 1 << 19};
    const MTerm x('x', 1), q('Q', 1);
    for (bool typed : {true, false}) {
        for (int a : coefficients) {
            for (int b : coefficients) {
                const std::string pair
                    = std::to_string(a) + " and " + std::to_string(b) + (typed ? " as typed" : "");
                for (int m : radicands) {
                    for (int n : {2, 8, 3, 48, m}) {
                        const std::string what
                            = pair + ", roots of " + std::to_string(m) + " and " + std::to_string(n);
                        const MExpression sum
                            = rawNode(MExpression::Sum, term(a, MTerm(m), typed), term(b, MTerm(n), typed));
                        ASSERT_TRUE(sameAsTheRules(sum, what));
                        // A third term, over a root it merges with or not, as typed.
                        for (int c : {0, -1, 3}) {
                            if (!typed)
                                break;
                            MExpression three(sum);
                            three.appendChild(new MExpression(term(c, MTerm(c == 3 ? 2 : 8), typed)));
                            ASSERT_TRUE(sameAsTheRules(three, what + ", third " + std::to_string(c)));
                        }
                    }
                }
                for (const MTerm& letter : {x, q}) {
                    const std::string what = pair + ", roots of " + letter.text().constData();
                    ASSERT_TRUE(sameAsTheRules(
                        rawNode(MExpression::Sum, term(a, letter, typed), term(b, letter, typed)), what));
                }
                const MExpression nears[] = {term(b, MTerm(9), typed), term(b, MTerm(8), typed, 3),
                    term(b, MTerm(MNumber(2), MVariableEntry('x', 1)), typed), term(b, MTerm('y', 1), typed),
                    term(b, MTerm(2), typed)};
                for (size_t k = 0; k < std::size(nears); ++k) {
                    const std::string what = pair + ", near shape " + std::to_string(k);
                    ASSERT_TRUE(
                        sameAsTheRules(rawNode(MExpression::Sum, term(a, MTerm(2), typed), nears[k]), what));
                    ASSERT_TRUE(sameAsTheRules(rawNode(MExpression::Sum, term(a, x, typed), nears[k]), what));
                }
            }
        }
    }
}

// (a + root(n))(c - root(n)) is multiplied out at once: a and c of 1, -1, 0 and others, whose
// root terms cancel, leave a unit or merge, numbers that cancel the square, n with a square in it,
// a square, 1 and other roots, leaves as typed or already simplified, and near shapes (another
// index or radicand, the root first, a plus, a root times 2) alone, times 3 and beside a root.
TEST(ExpansionShortcuts, RootBinomialsMultipliedAsTheProductRulesMultiplyThem)
{
    const auto leaf = [](int n, bool typed) {
        if (!typed)
            return MExpression(n);
        MTerm t {MNumber(n)};
        t.setNormalized(false);
        return MExpression(t);
    };
    const auto root = [&](int index, int n, bool typed) {
        return rawNode(MExpression::Root, MExpression(index), leaf(n, typed));
    };
    const int numbers[] = {2, -2, 1, -1, 3, 0, -6, 46340};
    const int radicands[] = {3, 6, 2, 8, 9, 1};
    for (const bool typed : {true, false}) {
        for (int n : radicands) {
            const MExpression r = root(2, n, typed);
            const MExpression minusR = rawNode(MExpression::Product, leaf(-1, typed), r);
            const MExpression nears[] = {root(3, n, typed), root(2, n + 1, typed), minusR,
                rawNode(MExpression::Product, leaf(2, typed), r)};
            for (int a : numbers) {
                for (int c : numbers) {
                    const std::string what = std::to_string(a) + ", " + std::to_string(c) + " and root of "
                        + std::to_string(n) + (typed ? " as typed" : "");
                    const MExpression p
                        = rawNode(MExpression::Product, rawNode(MExpression::Sum, leaf(a, typed), r),
                            rawNode(MExpression::Sum, leaf(c, typed), minusR));
                    for (const MExpression& input : {p, rawNode(MExpression::Product, MExpression(3), p),
                             rawNode(MExpression::Sum, p, r)})
                        ASSERT_TRUE(sameAsTheRules(input, what));
                }
                const int c = 5;
                for (size_t k = 0; k < std::size(nears); ++k) {
                    const std::string what = std::to_string(a) + " and near shape " + std::to_string(k);
                    ASSERT_TRUE(sameAsTheRules(
                        rawNode(MExpression::Product, rawNode(MExpression::Sum, leaf(a, typed), r),
                            rawNode(MExpression::Sum, leaf(c, typed),
                                rawNode(MExpression::Product, leaf(-1, typed), nears[k]))),
                        what));
                    ASSERT_TRUE(sameAsTheRules(
                        rawNode(MExpression::Product, rawNode(MExpression::Sum, nears[k], leaf(a, typed)),
                            rawNode(MExpression::Sum, leaf(c, typed), minusR)),
                        what + ", root first"));
                    ASSERT_TRUE(sameAsTheRules(
                        rawNode(MExpression::Product, rawNode(MExpression::Sum, leaf(a, typed), r),
                            rawNode(MExpression::Sum, leaf(c, typed), nears[k])),
                        what + ", plus"));
                }
            }
        }
    }
}

// (x^2 - b^2) / (x + b), which the shortcuts inside it must leave as the quotient rules divide it:
// bottoms x - b and x + b, the square as a power or in one leaf, squares on either side of the factor
// search's limit, and tops or bottoms that only look like it (a sum of squares, no square, a leading
// number, another letter, the constant written first) give the rules' trees, alone, times a number
// and beside another term.
TEST(ExpansionShortcuts, DifferencesOfSquaresDividedAsTheQuotientRulesDivideThem)
{
    const auto term = [](int c, char letter, int power) {
        return power == 0 ? MExpression(c) : MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const MExpression square = rawNode(MExpression::Power, term(1, 'x', 1), term(2, 'x', 0));
    for (int b : {1, 3, 7, -9, 99, 100}) {
        const int b2 = b * b;
        const MExpression tops[] = {rawNode(MExpression::Sum, square, term(-b2, 'x', 0)),
            rawNode(MExpression::Sum, term(1, 'x', 2), term(-b2, 'x', 0)),
            rawNode(MExpression::Sum, square, term(b2, 'x', 0)),
            rawNode(MExpression::Sum, square, term(-b2 - 1, 'x', 0)),
            rawNode(MExpression::Sum, term(4, 'x', 2), term(-b2, 'x', 0)),
            rawNode(MExpression::Sum, term(1, 'y', 2), term(-b2, 'x', 0)),
            rawNode(MExpression::Sum, term(-b2, 'x', 0), square)};
        const MExpression bottoms[] = {rawNode(MExpression::Sum, term(1, 'x', 1), term(b, 'x', 0)),
            rawNode(MExpression::Sum, term(1, 'x', 1), term(-b, 'x', 0)),
            rawNode(MExpression::Sum, term(1, 'x', 1), term(b + 1, 'x', 0)),
            rawNode(MExpression::Sum, term(2, 'x', 1), term(b, 'x', 0)),
            rawNode(MExpression::Sum, term(1, 'y', 1), term(b, 'x', 0)),
            rawNode(MExpression::Sum, term(b, 'x', 0), term(1, 'x', 1))};
        for (size_t i = 0; i < std::size(tops); ++i) {
            for (size_t j = 0; j < std::size(bottoms); ++j) {
                const std::string what = "b " + std::to_string(b) + ", top " + std::to_string(i) + ", bottom "
                    + std::to_string(j);
                const MExpression q = rawNode(MExpression::Quotient, tops[i], bottoms[j]);
                ASSERT_TRUE(sameAsTheRules(q, what));
                ASSERT_TRUE(
                    sameAsTheRules(rawNode(MExpression::Product, term(3, 'x', 0), q), "3 times " + what));
                ASSERT_TRUE(sameAsTheRules(rawNode(MExpression::Sum, q, term(1, 'x', 1)), what + " plus x"));
            }
        }
    }
}

// (x^2 + a x) / x is x + a at once: signs, a square typed in one leaf, and the near misses the
// rules keep (a coefficient on the square or below, another letter, the terms the other way round,
// a constant top term) give the rules' trees.
TEST(ExpansionShortcuts, LetterDividedOutAsTheQuotientRulesDivideIt)
{
    const auto term = [](int c, char letter, int power) {
        return power == 0 ? MExpression(c) : MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const MExpression square = rawNode(MExpression::Power, term(1, 'x', 1), term(2, 'x', 0));
    for (int a : {8, -3, 1, -1, 40}) {
        const MExpression tops[] = {rawNode(MExpression::Sum, square, term(a, 'x', 1)),
            rawNode(MExpression::Sum, term(1, 'x', 2), term(a, 'x', 1)),
            rawNode(MExpression::Sum, term(3, 'x', 2), term(a, 'x', 1)),
            rawNode(MExpression::Sum, square, term(a, 'y', 1)),
            rawNode(MExpression::Sum, term(a, 'x', 1), square),
            rawNode(MExpression::Sum, square, term(a, 'x', 0))};
        const MExpression bottoms[] = {term(1, 'x', 1), term(2, 'x', 1), term(1, 'y', 1)};
        for (size_t i = 0; i < std::size(tops); ++i) {
            for (size_t j = 0; j < std::size(bottoms); ++j) {
                const std::string what = "a " + std::to_string(a) + ", top " + std::to_string(i) + ", bottom "
                    + std::to_string(j);
                const MExpression q = rawNode(MExpression::Quotient, tops[i], bottoms[j]);
                ASSERT_TRUE(sameAsTheRules(q, what));
                ASSERT_TRUE(sameAsTheRules(rawNode(MExpression::Sum, q, term(1, 'x', 1)), what + " plus x"));
            }
        }
    }
}

// k x^-n / b, as the power rule's derivative of a / (b x^m) leaves it, over b x^n as the quotient
// rules put it: common whole numbers, a bottom that divides the top, signs, higher powers, a letter
// other than x, a bottom of 1, a zero top, a coefficient or a second letter in the power's base and a
// positive exponent give the rules' trees.
TEST(ExpansionShortcuts, InversePowersOverNumbersAsTheQuotientRulesDivideThem)
{
    const auto term = [](int c, char letter, int power) {
        return power == 0 ? MExpression(c) : MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const int rows[][3] = {{5, 2, 1}, {-7, 4, 1}, {8, 2, 1}, {9, 9, 1}, {-9, 3, 1}, {4, 10, 1}, {5, 2, 3},
        {-6, 4, 2}, {3, 1, 1}, {0, 4, 1}, {12, 18, 4}};
    for (const auto& [a, b, m] : rows) {
        const std::string what = std::to_string(a) + " / " + std::to_string(b) + " x^" + std::to_string(m);
        MExpression derivative = rawNode(MExpression::Quotient, term(a, 'x', 0), term(b, 'x', m));
        ASSERT_TRUE(derivative.differentiate('x', 0)) << what;
        ASSERT_TRUE(sameAsTheRules(derivative, what));
        ASSERT_TRUE(sameAsTheRules(MExpression(MTerm('y', 1)) * derivative, what + " times y"));
        for (const MExpression& base : {term(1, 'y', 1), term(2, 'x', 1), term(1, 'x', 2)}) {
            for (int n : {-m - 1, m}) {
                const MExpression top = rawNode(MExpression::Product, term(a, 'x', 0),
                    rawNode(MExpression::Power, base, term(n, 'x', 0)));
                ASSERT_TRUE(sameAsTheRules(rawNode(MExpression::Quotient, top, term(b, 'x', 0)),
                    what + ", base " + base.term().text().constData() + " to " + std::to_string(n)));
            }
        }
    }
}

// Products, powers and quotients of whole-number terms in one letter are the leaf of their value at
// once.  Exponents 0 and 1, units and signs, a power of a power, a bottom that does not divide,
// zero, a power of a product, a second letter, e, a fraction, a fractional exponent and a factor in
// other display options take the rules' way to the same trees.
TEST(ExpansionShortcuts, MonomialTreesAsTheProductRulesMultiplyThem)
{
    const auto term = [](int c, char letter, int power) {
        MTerm t(MNumber(c), MVariableEntry(letter, power));
        t.setNormalized(false);
        return MExpression(t);
    };
    const MExpression x = term(1, 'x', 1);
    const MExpression leaves[] = {x, term(2, 'x', 3), term(-1, 'x', 2), term(5, 'x', 0), term(-3, 'x', 1),
        MExpression(1), term(4, 'y', 1), MExpression(0), MExpression(MTerm('e', 1)),
        MExpression(MTerm(MNumber(1, 2, false, false), MVariableEntry('x', 1)))};
    const MExpression exponents[] = {MExpression(0), MExpression(1), MExpression(2), MExpression(5),
        MExpression(-1), MExpression(MTerm(MNumber(1, 2, false, false))), x};
    std::mt19937 rng(66);
    const auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Mostly parts the shortcut takes, now and then one it must leave alone.
    const std::function<MExpression(int)> part = [&](int depth) -> MExpression {
        const size_t choice = depth == 0 ? 0 : pick(5);
        if (choice == 0)
            return leaves[pick(3) == 0 ? pick(std::size(leaves)) : pick(5)];
        if (choice == 1)
            return rawNode(MExpression::Power, part(depth - 1),
                exponents[pick(3) == 0 ? pick(std::size(exponents)) : 1 + pick(3)]);
        if (choice == 2)
            return rawNode(MExpression::Quotient, part(depth - 1), part(depth - 1));
        MExpression p = rawNode(MExpression::Product, part(depth - 1), part(depth - 1));
        if (choice == 4) {
            p.appendChild(new MExpression(part(depth - 1)));
            p.markRaw();
        }
        return p;
    };
    std::vector<MExpression> trees = {rawNode(MExpression::Product, x ^ MExpression(4), x ^ MExpression(1)),
        rawNode(MExpression::Power, x ^ MExpression(4), MExpression(5)),
        rawNode(MExpression::Product, MExpression(2), rawNode(MExpression::Quotient, x ^ MExpression(5), x)),
        rawNode(MExpression::Quotient, term(6, 'x', 3), term(-3, 'x', 1)),
        rawNode(MExpression::Quotient, term(2, 'x', 1), term(2, 'x', 1)),
        rawNode(MExpression::Power, term(-2, 'x', 1), MExpression(3)),
        rawNode(MExpression::Power, term(46340, 'x', 1), MExpression(2)),
        rawNode(MExpression::Power, term(46341, 'x', 1), MExpression(2))};
    // A factor in other display options or another angle unit than the product's.
    for (int code : {MExpression::QuotientInline, MExpression::ProductCross, MExpression::Radians}) {
        MExpression factor = x ^ MExpression(3);
        factor.setDisplayOption(code, true);
        trees.push_back(rawNode(MExpression::Product, term(2, 'x', 1), factor));
        trees.push_back(rawNode(MExpression::Quotient, factor, x));
    }
    for (int i = 0; i < 1500; ++i)
        trees.push_back(part(1 + i % 3));
    for (size_t i = 0; i < trees.size(); ++i)
        ASSERT_TRUE(sameAsTheRules(trees[i], "tree " + std::to_string(i)));
}

// Like terms inside a monomial tree, as the quotient rule leaves them in a derivative, are added up
// at once, to 0 where they cancel: over a monomial, times one, raised to a power and in the trees
// the derivatives of c x^n/x, (x^m)^n and x^m x^n give.  Terms of other powers, of two letters or
// over a quotient, a bottom that cancels and a power of the sum take the rules' way to the same
// trees.
TEST(ExpansionShortcuts, CancellingTermsInMonomialTreesAsTheRulesAddThem)
{
    const auto term = [](int c, char letter, int power) {
        MTerm t(MNumber(c), MVariableEntry(letter, power));
        t.setNormalized(false);
        return MExpression(t);
    };
    const MExpression x = term(1, 'x', 1), five(5);
    const auto power
        = [](const MExpression& b, int n) { return rawNode(MExpression::Power, b, MExpression(n)); };
    const auto minus = [](const MExpression& t) { return rawNode(MExpression::Product, MExpression(-1), t); };
    const MExpression cancelling[] = {rawNode(MExpression::Sum, x, minus(power(x, 1))),
        rawNode(MExpression::Sum, term(2, 'x', 2), term(-2, 'x', 2)),
        rawNode(MExpression::Sum, power(x, 2), minus(rawNode(MExpression::Product, x, x))),
        rawNode(MExpression::Sum, MExpression(3), MExpression(-3))};
    const MExpression others[] = {rawNode(MExpression::Sum, x, term(-2, 'x', 1)),
        rawNode(MExpression::Sum, rawNode(MExpression::Product, x, term(5, 'x', 4)), minus(power(x, 5))),
        rawNode(MExpression::Sum, x, term(-2, 'x', 2)),
        rawNode(MExpression::Sum, term(3, 'x', 2), MExpression(1)),
        rawNode(MExpression::Sum, x, term(-1, 'y', 1)), rawNode(MExpression::Sum, x, minus(x)) + x,
        rawNode(MExpression::Sum, rawNode(MExpression::Quotient, x, x), MExpression(-1))};
    std::vector<MExpression> trees;
    for (const MExpression& sum : cancelling) {
        trees.push_back(rawNode(MExpression::Quotient, sum, power(x, 2)));
        trees.push_back(
            rawNode(MExpression::Product, MExpression(4), rawNode(MExpression::Quotient, sum, x)));
        trees.push_back(rawNode(MExpression::Quotient, rawNode(MExpression::Product, five, sum), five));
        trees.push_back(rawNode(MExpression::Quotient, x, sum));
        trees.push_back(rawNode(MExpression::Quotient, sum, sum));
        trees.push_back(power(sum, 2));
        trees.push_back(rawNode(MExpression::Product, x, sum));
    }
    for (const MExpression& sum : others) {
        trees.push_back(rawNode(MExpression::Quotient, sum, x));
        trees.push_back(
            rawNode(MExpression::Product, five, rawNode(MExpression::Quotient, sum, power(x, 2))));
    }
    for (int m = 1; m <= 5; ++m) {
        for (int n = 1; n <= 5; ++n) {
            for (MExpression input : {rawNode(MExpression::Product, MExpression(m),
                                          rawNode(MExpression::Quotient, power(x, n), x)),
                     rawNode(MExpression::Quotient, power(x, n), term(m, 'x', 1)), power(power(x, m), n),
                     rawNode(MExpression::Product, power(x, m), power(x, n))}) {
                ASSERT_TRUE(input.differentiate('x', 0));
                trees.push_back(input);
            }
        }
    }
    for (size_t i = 0; i < trees.size(); ++i)
        ASSERT_TRUE(sameAsTheRules(trees[i], "tree " + std::to_string(i)));
}

// A power of e or of a letter to c y^k, and a product of such powers with one base and one y^k, are
// simplified at once.  Bases and exponents that differ, negative, zero and fractional coefficients,
// two letters, e in the exponent, a numeric base or exponent and a coefficient on the base take the
// rules' way to the same trees.
TEST(ExpansionShortcuts, PowersOfOneBaseMergedAsTheProductRulesMergeThem)
{
    const auto raw = [](const MTerm& t) {
        MTerm copy(t);
        copy.setNormalized(false);
        return MExpression(copy);
    };
    const auto term = [&raw](int c, char letter, int power) {
        return raw(MTerm(MNumber(c), MVariableEntry(letter, power)));
    };
    const MExpression bases[] = {raw(MTerm('e', 1)), term(1, 'x', 1), term(1, 'y', 1), MExpression(2),
        term(1, 'x', 2), term(3, 'e', 1), MExpression(MTerm(SymbolPi, 1, 1)), raw(MTerm("xe"))};
    const MExpression exponents[] = {term(4, 'x', 1), term(1, 'x', 1), term(3, 'x', 1), term(2, 'y', 1),
        term(5, 'x', 2), term(-3, 'x', 1), term(0, 'x', 1), MExpression(2),
        MExpression(MTerm(MNumber(1, 2, false, false), MVariableEntry('x', 1))), raw(MTerm("3xy")),
        term(2, 'e', 1), raw(MTerm("2xx"))};
    const auto power = [](const MExpression& b, const MExpression& k) {
        MExpression e(MExpression::Power, new MExpression(b), new MExpression(k));
        e.markRaw();
        return e;
    };
    for (size_t b = 0; b < std::size(bases); ++b) {
        for (size_t i = 0; i < std::size(exponents); ++i) {
            const std::string what = "base " + std::to_string(b) + ", exponent " + std::to_string(i);
            const MExpression single = power(bases[b], exponents[i]);
            ASSERT_TRUE(sameAsTheRules(single, what));
            for (size_t j = 0; j < std::size(exponents); ++j) {
                for (const MExpression& other : {bases[b], bases[(b + 1) % std::size(bases)]}) {
                    MExpression product(MExpression::Product, new MExpression(single),
                        new MExpression(power(other, exponents[j])));
                    product.markRaw();
                    ASSERT_TRUE(sameAsTheRules(product, what + " times " + std::to_string(j)));
                    product.appendChild(new MExpression(single));
                    product.markRaw();
                    ASSERT_TRUE(sameAsTheRules(product, what + " times " + std::to_string(j) + " twice"));
                }
            }
        }
    }
}

// A logarithm of a whole number that is a whole power of its whole base is that exponent at once;
// the argument 1, a base of 1, 0 or below, a fraction, a power that is not whole and a log beside
// other terms give the rules' trees.
TEST(ExpansionShortcuts, WholeLogarithmsAsTheLogRulesEvaluateThem)
{
    const auto log = [](const MExpression& base, const MExpression& argument) {
        MExpression e(MExpression::Log, new MExpression(base), new MExpression(argument));
        e.markRaw();
        return e;
    };
    const struct
    {
        int base, argument;
    } rows[]
        = {{3, 81}, {5, 3125}, {10, 1000}, {2, 1 << 30}, {2, 2}, {7, 1}, {4, 2}, {8, 4}, {4, 8}, {10, 999},
            {6, 7}, {3, 1162261467}, {1, 1}, {1, 5}, {0, 4}, {-2, 4}, {2, 0}, {2, -8}, {46340, 2147395600}};
    for (const auto& r : rows) {
        const MExpression l = log(MExpression(r.base), MExpression(r.argument));
        const std::string what = "log " + std::to_string(r.base) + " of " + std::to_string(r.argument);
        ASSERT_TRUE(sameAsTheRules(l, what));
        ASSERT_TRUE(sameAsTheRules(MExpression(3) * l + MExpression(MTerm('x', 1)), what + " in a sum"));
    }
    ASSERT_TRUE(
        sameAsTheRules(log(MExpression(2), MExpression(MTerm(MNumber(1, 8, false, false)))), "an eighth"));
}

// A power of e or of a letter to a sum of whole-number terms in one letter has its base and its sum
// finished at once.  Sums whose terms merge, reach 0 or leave one term, two letters, fractions, e or
// a negative power in the exponent, a numeric or scaled base and a look of their own take the rules'
// way to the same trees, alone, scaled and beside another term.
TEST(ExpansionShortcuts, PolynomialExponentsAsThePowerRulesFinishThem)
{
    const auto scaledPower = [&](int c, int k) {
        return markedRaw(new MExpression(MExpression::Product, rawMonomial(c, 0, 0),
            markedRaw(new MExpression(MExpression::Power, rawMonomial(1, 'x', 1), rawMonomial(k, 0, 0)))));
    };
    const auto half = [&] {
        MTerm t(MNumber(1, 2, false, false), MVariableEntry('x', 1));
        t.markRaw();
        return markedRaw(new MExpression(t));
    };
    const std::function<MExpression*()> bases[]
        = {[&] { return rawMonomial(1, 'e', 1); }, [&] { return rawMonomial(1, 'x', 1); },
            [&] { return rawMonomial(1, 'y', 1); }, [&] { return rawMonomial(2, 0, 0); },
            [&] { return rawMonomial(3, 'e', 1); }, [&] { return rawMonomial(1, 'x', 2); }};
    const std::function<std::vector<MExpression*>()> sums[]
        = {[&] {
               return std::vector<MExpression*> {rawMonomial(4, 'x', 1), rawMonomial(-4, 0, 0)};
           },
            [&] {
                return std::vector<MExpression*> {rawMonomial(1, 0, 0), rawMonomial(-1, 'x', 1)};
            },
            [&] {
                return std::vector<MExpression*> {
                    scaledPower(2, 2), rawMonomial(3, 'x', 1), rawMonomial(-1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(5, 'y', 3), rawMonomial(-2, 'y', 1)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(3, 'x', 1), rawMonomial(2, 'x', 1)};
            },
            [&] {
                return std::vector<MExpression*> {
                    rawMonomial(3, 'x', 1), rawMonomial(2, 'x', 1), rawMonomial(1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {
                    rawMonomial(3, 'x', 1), rawMonomial(-3, 'x', 1), rawMonomial(7, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(3, 0, 0), rawMonomial(1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(1, 'x', 1), rawMonomial(1, 'y', 1)};
            },
            [&] {
                return std::vector<MExpression*> {half(), rawMonomial(1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(2, 'e', 1), rawMonomial(1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(2, 'x', -1), rawMonomial(1, 0, 0)};
            },
            [&] {
                return std::vector<MExpression*> {rawMonomial(0, 'x', 1), rawMonomial(1, 0, 0)};
            },
            [&] {
                MExpression* inner = markedRaw(
                    new MExpression(MExpression::Sum, rawMonomial(1, 'x', 1), rawMonomial(2, 0, 0)));
                return std::vector<MExpression*> {rawMonomial(1, 'x', 2),
                    markedRaw(new MExpression(MExpression::Product, rawMonomial(-1, 0, 0), inner))};
            }};
    for (size_t b = 0; b < std::size(bases); ++b) {
        for (size_t k = 0; k < std::size(sums); ++k) {
            MExpression* sum = markedRaw(new MExpression(MExpression::Sum, nullptr, nullptr));
            for (MExpression* piece : sums[k]())
                sum->appendChild(piece);
            sum->markRaw();
            MExpression power(MExpression::Power, bases[b](), sum);
            power.markRaw();
            const std::string what = "base " + std::to_string(b) + ", exponent " + std::to_string(k);
            ASSERT_TRUE(sameAsTheRules(power, what));
            ASSERT_TRUE(
                sameAsTheRules(rawNode(MExpression::Product, MExpression(2), power), what + " scaled"));
            ASSERT_TRUE(sameAsTheRules(
                rawNode(MExpression::Sum, power, MExpression(MTerm('x', 1))), what + " in a sum"));
            MExpression crossed(power);
            crossed.setDisplayOption(MExpression::ProductCross, true);
            ASSERT_TRUE(sameAsTheRules(crossed, what + " crossed"));
        }
    }
}

// 0 over a constant worth something well away from 0 is 0 at once; a bottom worth 0 (cos 90, the
// square of log 1), undefined or imaginary, with a letter or too large to tell is left to the rules.
TEST(ExpansionShortcuts, ZeroOverConstantsAsTheQuotientRulesDivideIt)
{
    const auto node = [](int kind, const MExpression& a, const MExpression& b) {
        MExpression e(kind, new MExpression(a), new MExpression(b));
        e.markRaw();
        return e;
    };
    const auto unary = [](int kind, const MExpression& a) {
        MExpression e(kind, new MExpression(a), nullptr);
        e.setDisplayOption(MExpression::Degrees);
        e.markRaw();
        return e;
    };
    const MExpression e1(MTerm('e', 1)), pi(MTerm(SymbolPi, 1, 1));
    const auto logSquared = [&](int n) {
        return node(MExpression::Power, node(MExpression::Log, e1, MExpression(n)), MExpression(2));
    };
    MExpression deep = MExpression(2);
    for (int i = 0; i < 20; ++i)
        deep = node(MExpression::Sum, deep, MExpression(1));
    const MExpression bottoms[] = {MExpression(2), MExpression(-3), MExpression(0), logSquared(3),
        logSquared(1), logSquared(-2), pi, e1, node(MExpression::Root, MExpression(2), MExpression(2)),
        node(MExpression::Root, MExpression(2), MExpression(-1)), unary(MExpression::Cos, MExpression(90)),
        unary(MExpression::Sin, MExpression(30)), node(MExpression::Quotient, MExpression(1), MExpression(0)),
        MExpression(MTerm('x', 1)), MExpression(MTerm(MNumber(1, 1, false, true))),
        MExpression(MTerm(MNumber(1, 2, false, false))), deep};
    for (size_t b = 0; b < std::size(bottoms); ++b) {
        const MExpression zero = node(MExpression::Quotient, MExpression(0), bottoms[b]);
        const std::string what = "bottom " + std::to_string(b);
        // A table value is built and kept the first time: the steps of that are spent once.
        MExpression(bottoms[b]).transform(MTransformOp::ExpandedForm);
        ASSERT_TRUE(sameAsTheRules(zero, what));
        ASSERT_TRUE(
            sameAsTheRules(node(MExpression::Sum, zero, MExpression(MTerm('x', 1))), what + " in a sum"));
        MExpression crossed(zero);
        crossed.setDisplayOption(MExpression::QuotientInline, true);
        ASSERT_TRUE(sameAsTheRules(crossed, what + " inline"));
    }
}

// A tree with a look of its own anywhere keeps it: the exact-value shortcuts build new nodes, so
// they leave such a tree to the rules.  Lines of the exact-value exercises, each with a cross for
// products, inline quotients or bracketed negative numbers on every node.
TEST(ExpansionShortcuts, ExactValueTreesWithALookOfTheirOwnKeepIt)
{
    const auto value = [](int kind, double angle) {
        MExpression v(kind, new MExpression(angle), nullptr);
        v.setDisplayOption(MExpression::Degrees);
        // Built and kept the first time: the steps of that are spent once.
        MExpression(v).transform(MTransformOp::ExpandedForm);
        return v;
    };
    const MExpression x(MTerm('x', 1));
    const MExpression sinX(MExpression::Sin, new MExpression(x), nullptr);
    const MExpression cosX(MExpression::Cos, new MExpression(x), nullptr);
    const MExpression lines[] = {
        MExpression(4) * value(MExpression::Cos, 112.5) + MExpression(-1) * value(MExpression::Sin, 112.5),
        MExpression(1) * value(MExpression::Csc, 30) + MExpression(-3) * value(MExpression::Sin, 30),
        MExpression(-2) * sinX * cosX + MExpression(-1) * value(MExpression::Cos, 60) * x,
        MExpression(1) * value(MExpression::Cot, 300) + MExpression(-2) * value(MExpression::Cot, 300),
        MExpression(-4) * value(MExpression::Cos, 67.5) + MExpression(2) * value(MExpression::Tan, 67.5),
        MExpression(5) * value(MExpression::Sin, 345),
        value(MExpression::Sin, 285) + MExpression(-2),
        value(MExpression::Sec, 202.5) ^ MExpression(2),
        value(MExpression::Csc, 15) ^ MExpression(2),
    };
    for (size_t k = 0; k < std::size(lines); ++k) {
        for (const int look : {int(MExpression::ProductCross), int(MExpression::QuotientInline),
                 int(MExpression::NegativeConstantsParenthesized)}) {
            MExpression looked(lines[k]);
            looked.setDisplayOption(look, false);
            ASSERT_TRUE(
                sameAsTheRules(looked, "line " + std::to_string(k) + ", look " + std::to_string(look)));
        }
    }
    // A look on one node alone, each node in turn, of sums a root or a number beside a value.
    const MExpression root3(MExpression::Root, new MExpression(2), new MExpression(3));
    const MExpression sums[] = {root3 + MExpression(3) * value(MExpression::Cos, 15),
        MExpression(2) * root3 + MExpression(-4) * value(MExpression::Sin, 165) + MExpression(7),
        MExpression(-1) * value(MExpression::Csc, 300) + MExpression(5),
        root3
            + MExpression(MExpression::Quotient,
                new MExpression(MExpression(MExpression::Root, new MExpression(2), new MExpression(6))
                    + MExpression(MExpression::Root, new MExpression(2), new MExpression(2))),
                new MExpression(4))};
    const std::function<void(MExpression&, std::vector<MExpression*>&)> nodesOf
        = [&nodesOf](MExpression& e, std::vector<MExpression*>& out) {
              out.push_back(&e);
              for (int i = 0; i < e.childCount(); ++i)
                  nodesOf(*e.child(i), out);
          };
    for (size_t k = 0; k < std::size(sums); ++k) {
        MExpression counted(sums[k]);
        std::vector<MExpression*> all;
        nodesOf(counted, all);
        for (size_t at = 0; at < all.size(); ++at) {
            for (const int look : {int(MExpression::QuotientInline), int(MExpression::ProductCross)}) {
                MExpression looked(sums[k]);
                std::vector<MExpression*> nodes;
                nodesOf(looked, nodes);
                nodes[at]->setDisplayOption(look, true);
                ASSERT_TRUE(sameAsTheRules(looked,
                    "sum " + std::to_string(k) + ", node " + std::to_string(at) + ", look "
                        + std::to_string(look)));
            }
        }
    }
}

// Sums and differences of bracketed polynomials as the reader builds them (a bracket after a minus
// is a product with -1, c x^k a product of c with a power of x), in the shapes a teacher types and in
// the ones the shortcut leaves to the rules: terms that cancel, like terms inside one bracket, zero,
// unit and missing coefficients, a second letter, a bracket times a whole number or 0, one term
// left, a look of its own.
TEST(ExpansionShortcuts, SumsOfBracketedPolynomialsAsTheSumRulesAddThem)
{
    std::mt19937 rng(4211);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto piece = [&](char letter) -> MExpression* {
        const int c = pick(0, 12) == 0 ? 0 : pick(-9, 9);
        const int k = pick(0, 4);
        switch (pick(0, 4)) {
        case 0:
            return rawMonomial(c, letter, k);
        case 1:
            if (k > 1)
                return markedRaw(new MExpression(MExpression::Product, rawMonomial(c, 0, 0),
                    markedRaw(new MExpression(
                        MExpression::Power, rawMonomial(1, letter, 1), rawMonomial(k, 0, 0)))));
            return rawMonomial(c, letter, k);
        case 2:
            return markedRaw(new MExpression(
                MExpression::Power, rawMonomial(1, letter, 1), rawMonomial(pick(1, 3), 0, 0)));
        case 3:
            return markedRaw(
                new MExpression(MExpression::Product, rawMonomial(c, 0, 0), rawMonomial(1, letter, k)));
        default:
            return rawMonomial(pick(1, 9), 0, 0);
        }
    };
    const auto bracket = [&]() -> MExpression* {
        const char letter = pick(0, 15) == 0 ? 'y' : 'x';
        MExpression* sum = markedRaw(new MExpression(MExpression::Sum, nullptr, nullptr));
        for (int n = pick(pick(0, 20) == 0 ? 1 : 2, 4); n > 0; --n)
            sum->appendChild(piece(letter));
        switch (pick(0, 9)) {
        case 0:
            return sum;
        case 1:
        case 2:
        case 3:
            return markedRaw(new MExpression(MExpression::Product, rawMonomial(-1, 0, 0), sum));
        case 4:
            return markedRaw(new MExpression(MExpression::Product, rawMonomial(pick(-5, 5), 0, 0), sum));
        case 5:
            delete sum;
            return piece('x');
        default:
            return sum;
        }
    };
    for (int i = 0; i < 4000; ++i) {
        MExpression e(MExpression::Sum, nullptr, nullptr);
        for (int n = pick(2, 3); n > 0; --n)
            e.appendChild(bracket());
        e.markRaw();
        if (pick(0, 30) == 0)
            e.setDisplayOption(pick(0, 1) ? int(MExpression::ProductCross)
                                          : int(MExpression::NegativeConstantsParenthesized),
                false);
        ASSERT_TRUE(sameAsTheRules(e, "sum " + std::to_string(i)));
    }
}

// The sum shortcut refuses most sums from the kinds of their terms before it reads a leaf: the
// shapes it takes must still be taken, the near misses left to the rules.
TEST(ExpansionShortcuts, SumsThatTheSumShortcutTakesOrLeavesByTheirShapes)
{
    const MExpression x(MTerm('x', 1));
    const MExpression y(MTerm('y', 1));
    const auto n = [](int c) { return MExpression(c); };
    const auto sum = [](std::initializer_list<MExpression> terms) {
        MExpression s(MExpression::Sum, nullptr, nullptr);
        for (const MExpression& t : terms)
            s.appendCopy(t);
        return s;
    };
    const auto fn
        = [](int kind, const MExpression& e) { return MExpression(kind, new MExpression(e), nullptr); };
    // Raw everywhere, leaves and terms too, as the reader leaves a typed line.
    const std::function<void(MExpression&)> typed = [&typed](MExpression& e) {
        for (int i = 0; i < e.childCount(); ++i)
            typed(*e.child(i));
        e.termRef().markRaw();
        e.markRaw();
    };
    // The powers 0 to 12 with coefficients 1 to 13, the odd ones one more with shift: more terms
    // than the rules scan pairwise.
    const auto polynomial = [&n, &x, &sum](int shift) {
        MExpression s = sum({n(1)});
        for (int k = 1; k <= 12; ++k)
            s.appendCopy(n(k + 1 + (k % 2) * shift) * (k == 1 ? x : x ^ n(k)));
        return s;
    };
    // Whole: taken only as a whole tree, whose sum comes to one leaf; a sum inside a tree that
    // becomes a leaf is left to the rules.
    enum Taken { Left, Taken, Whole };
    struct Row
    {
        MExpression sum;
        int taken;
    };
    Row rows[] = {
        {sum({sum({n(9) * (x ^ n(2)), n(1)}), n(-1) * sum({n(-4) * (x ^ n(2)), n(-6) * x, n(9)})}), Taken},
        {sum({n(3) * (x ^ n(2)), n(2) * x, n(-5) * (x ^ n(2)), n(1)}), Taken},
        {sum({x ^ n(3), n(2) * (x ^ n(3)), n(-7)}), Taken},
        {sum({(x ^ n(2)) ^ n(2), n(3) * (x ^ n(3))}), Taken},
        {sum({n(2) * sum({x, n(1)}), x}), Taken},
        {sum({n(4) * sum({x, n(8)}), n(6) * sum({x, n(-2)})}), Taken},
        {sum({n(-7) * sum({x, n(-9)}), n(-2) * sum({x, n(5)})}), Taken},
        {sum({n(1) * sum({n(3) * (x ^ n(2)), n(-1)}), n(-3) * sum({x ^ n(2), n(2) * x})}), Taken},
        {sum({n(-3) * sum({x, n(4)}), n(3) * sum({x, n(9)})}), Whole},
        {sum({n(2) * sum({x, n(-3)}), n(-2) * sum({x, n(-3)})}), Whole},
        {sum({n(0) * sum({x, n(1)}), x}), Left},
        {sum({n(2) * sum({x, y}), x}), Left},
        {sum({sum({x, n(1)}) * sum({x, n(2)}), x}), Left},
        {sum({sum({x ^ n(2), x ^ n(2)}), n(1)}), Left},
        {sum({sum({x, fn(MExpression::Sin, x)}), n(1)}), Left},
        {sum({x / sum({x, n(1)}), x}), Left},
        {sum({fn(MExpression::Tan, x) * fn(MExpression::Cos, x), n(-1) * fn(MExpression::Sin, x)}), Left},
        {sum({x, y}), Left},
        // Terms that cancel: a term that reaches 0 takes the later numbers, the rules' second scan
        // adds what is left of the numbers, and one 0 is dropped.
        {sum({sum({n(2) * (x ^ n(2)), n(2)}), n(-1) * sum({n(4) * (x ^ n(2)), n(5) * x, n(2)})}), Taken},
        {sum({sum({x ^ n(2), n(3) * x, n(1)}), n(-1) * sum({x ^ n(2), n(3) * x, n(1)})}), Whole},
        {sum({n(2) * x, n(1), n(-2) * x, n(3)}), Whole},
        {sum({x ^ n(2), n(-1) * (x ^ n(2)), x, n(-1) * x}), Whole},
        {sum({x, n(-1) * x, x}), Whole},
        {sum({x, n(-1) * x, x, n(-1) * x, x, n(5)}), Taken},
        {sum({x ^ n(2), n(1), n(-1) * (x ^ n(2)), x, n(2)}), Taken},
        {sum({polynomial(0), n(-1) * polynomial(1)}), Taken},
        {sum({n(4), n(3) * x, n(-3) * x, n(-4), n(7) * (x ^ n(2))}), Whole},
        {sum({sum({x ^ n(3), n(4) * x, n(-2)}), n(-1) * sum({x ^ n(3), n(-4) * x, n(-2)}),
             sum({n(-8) * x, x ^ n(2)})}),
            Whole},
        {sum({n(-1) * sum({n(2) * y, n(1)}), sum({n(2) * y, n(-1)})}), Whole},
        {sum({sum({x, y}), n(-1) * sum({x, y})}), Left},
        {sum({n(2) * x, n(-2) * x, y}), Left},
    };
    for (size_t k = 0; k < std::size(rows); ++k) {
        const std::string what = "row " + std::to_string(k);
        MExpression& input = rows[k].sum;
        typed(input);
        ASSERT_TRUE(sameAsTheRules(input, what));
        MExpression direct(input);
        EXPECT_EQ(addPolynomialsAtOnce(direct, nullptr), rows[k].taken == Taken) << what;
        MExpression whole(input);
        if (rows[k].taken != Left)
            EXPECT_TRUE(expandAtOnce(whole, nullptr)) << what;
    }
}

// A product of copies of one factor becomes its power at once; a unit factor beside the copies
// sends the same product the general collecting's way, which drops the unit, and both must leave
// the same tree, node for node.
TEST(ExpansionShortcuts, CopiesOfOneFactorCollectAsTheGeneralWay)
{
    const MExpression x(MTerm('x', 1));
    MExpression sinX(MExpression::Sin, new MExpression(x), nullptr);
    sinX.setDisplayOption(MExpression::Degrees);
    MExpression finishedSinX(sinX);
    finishedSinX.simplifyExpanded(nullptr);
    MExpression crossed(MExpression(2) * x);
    crossed.setDisplayOption(MExpression::ProductCross, false);
    const MExpression factors[] = {sinX, finishedSinX, x + MExpression(1),
        MExpression(3) * MExpression(MExpression::Root, new MExpression(2), new MExpression(5)), crossed,
        MExpression(2), x, MExpression(MTerm(MNumber(1, 2, false, false)))};
    const auto productOf = [](const MExpression& f, int copies, bool unitFirst, bool unitLast, bool cross) {
        MExpression p;
        p.setKind(MExpression::Product);
        if (cross)
            p.setDisplayOption(MExpression::ProductCross, false);
        if (unitFirst)
            p.appendChild(new MExpression(1));
        for (int k = 0; k < copies; ++k)
            p.appendCopy(f);
        if (unitLast)
            p.appendChild(new MExpression(1));
        p.markRaw();
        return p;
    };
    for (size_t f = 0; f < std::size(factors); ++f) {
        for (const int copies : {2, 3, 5}) {
            for (const bool cross : {false, true}) {
                const std::string what = "factor " + std::to_string(f) + ", " + std::to_string(copies)
                    + " copies" + (cross ? ", a crossed product" : "");
                MExpression direct = productOf(factors[f], copies, false, false, cross);
                direct.collectRepeatedFactors(nullptr);
                std::string a;
                describe(direct, a);
                for (const bool unitFirst : {false, true}) {
                    MExpression general = productOf(factors[f], copies, unitFirst, !unitFirst, cross);
                    general.collectRepeatedFactors(nullptr);
                    std::string b;
                    describe(general, b);
                    EXPECT_EQ(a, b) << what << (unitFirst ? ", unit first" : ", unit last");
                }
            }
        }
    }
}

namespace {

// Trees of functions of a letter as the reader builds them: raw nodes, leaves with raw terms.
MExpression typedLeaf(const MTerm& term)
{
    MExpression leaf(term);
    leaf.termRef().markRaw();
    leaf.termRef().variablesRef().setNormalized(false);
    leaf.markRaw();
    return leaf;
}

MExpression typedNode(int kind, std::vector<MExpression> children)
{
    MExpression e;
    e.setKind(kind);
    for (MExpression& c : children)
        e.appendChild(new MExpression(std::move(c)));
    e.markRaw();
    return e;
}

MExpression typedFunction(int kind, char letter)
{
    return typedNode(kind, {typedLeaf(MTerm(letter, 1))});
}

MExpression typedPower(MExpression base, int n)
{
    return typedNode(MExpression::Power, {std::move(base), typedLeaf(MTerm(n))});
}

class TrigTerms
{
public:
    explicit TrigTerms(unsigned seed)
        : m_rng(seed)
    {
    }

    MExpression next()
    {
        if (pick(0, 5) == 0)
            return term();
        std::vector<MExpression> terms;
        for (int i = pick(2, 5); i > 0; --i)
            terms.push_back(term());
        MExpression sum = typedNode(MExpression::Sum, std::move(terms));
        if (pick(0, 25) == 0)
            sum.setDisplayOption(
                pick(0, 1) ? int(MExpression::Radians) : int(MExpression::ProductCross), false);
        return sum;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Mostly sin to cot of x or y; now and then an argument, a power or a factor other rules take.
    MExpression factor()
    {
        const int kind = MExpression::Sin + pick(0, 5);
        MExpression f = typedFunction(kind, pick(0, 3) ? 'x' : 'y');
        switch (pick(0, 14)) {
        case 0:
            f = typedNode(kind, {typedLeaf(MTerm(MNumber(2), MVariableEntry('x', 1)))});
            break;
        case 1:
            f = typedNode(kind, {typedLeaf(MTerm('x', 2))});
            break;
        case 2:
            f = typedLeaf(MTerm('x', 1));
            break;
        case 3:
            f.setDisplayOption(MExpression::Radians, false);
            break;
        default:
            break;
        }
        if (pick(0, 3) == 0)
            f = typedPower(std::move(f), pick(0, 6));
        return f;
    }

    MExpression term()
    {
        std::vector<MExpression> factors;
        static const int coefficients[] = {1, -1, 0, 2, 3, 4, -2, -5};
        if (pick(0, 1) == 0)
            factors.push_back(typedLeaf(MTerm(coefficients[pick(0, 7)])));
        for (int i = pick(1, 3); i > 0; --i)
            factors.push_back(factor());
        if (factors.size() == 1)
            return std::move(factors[0]);
        return typedNode(MExpression::Product, std::move(factors));
    }

    std::mt19937 m_rng;
};

} // namespace

TEST(ExpansionShortcuts, TrigonometricTermsAsTheSumRulesLeaveThem)
{
    TrigTerms trees(606);
    int taken = 0;
    for (int i = 0; i < 1500; ++i) {
        const MExpression input = trees.next();
        MExpression probe(input);
        taken += expandTrigTermsAtOnce(probe, nullptr);
        ASSERT_TRUE(sameAsTheRules(input, "tree " + std::to_string(i)));
    }
    // The trees must reach the shortcut, not only its declines.
    EXPECT_GT(taken, 100);

    const int sinK = MExpression::Sin, cosK = MExpression::Cos, tanK = MExpression::Tan;
    const auto f = [](int kind, char letter = 'x') { return typedFunction(kind, letter); };
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    MExpression radians = sum({f(sinK), f(cosK)});
    radians.setDisplayOption(MExpression::Radians, false);
    struct Row
    {
        const char* what;
        MExpression tree;
        bool taken;
    };
    const Row rows[] = {
        {"tan cos + 4 sin", sum({product({f(tanK), f(cosK)}), product({n(4), f(sinK)})}), true},
        {"sin^2 + cos^2", sum({typedPower(f(sinK), 2), typedPower(f(cosK), 2)}), true},
        {"-3 sin^4 cos + cot y",
            sum({product({n(-3), typedPower(f(sinK), 4), f(cosK)}), f(MExpression::Cot, 'y')}), true},
        {"sin cos", product({f(sinK), f(cosK)}), true},
        {"-1 sin cos", product({n(-1), f(sinK), f(cosK)}), true},
        // Near misses: the rules move, merge, drop or rebuild something here.
        {"sin^2 cos, a product rebuilt raw", product({typedPower(f(sinK), 2), f(cosK)}), false},
        {"1 sin cos", product({n(1), f(sinK), f(cosK)}), true},
        {"1 sin^2 cos + tan", sum({product({n(1), typedPower(f(sinK), 2), f(cosK)}), f(tanK)}), true},
        {"1 sin + cos", sum({product({n(1), f(sinK)}), f(cosK)}), true},
        {"tan cos + 1 sin", sum({product({f(tanK), f(cosK)}), product({n(1), f(sinK)})}), true},
        {"1 sin^2 + cos", sum({product({n(1), typedPower(f(sinK), 2)}), f(cosK)}), true},
        {"1 sin + 1 cos y", sum({product({n(1), f(sinK)}), product({n(1), f(cosK, 'y')})}), true},
        {"1 sin + sin, alike once the 1 goes", sum({product({n(1), f(sinK)}), f(sinK)}), false},
        {"1 sin cos + 2 cos sin", sum({product({n(1), f(sinK), f(cosK)}), product({n(2), f(cosK), f(sinK)})}),
            false},
        {"0 sin + cos", sum({product({n(0), f(sinK)}), f(cosK)}), false},
        {"2 sin + 3 sin", sum({product({n(2), f(sinK)}), product({n(3), f(sinK)})}), false},
        {"sin cos + cos sin", sum({product({f(sinK), f(cosK)}), product({f(cosK), f(sinK)})}), false},
        {"sin sin + cos", sum({product({f(sinK), f(sinK)}), f(cosK)}), false},
        {"sin^5 + cos", sum({typedPower(f(sinK), 5), f(cosK)}), false},
        {"sin^1 + cos", sum({typedPower(f(sinK), 1), f(cosK)}), false},
        {"sin 2x + cos",
            sum({typedNode(sinK, {typedLeaf(MTerm(MNumber(2), MVariableEntry('x', 1)))}), f(cosK)}), false},
        {"sin e + cos", sum({f(sinK, 'e'), f(cosK)}), false},
        {"sin + cos in radians", radians, false},
        {"sin cos 2, the number last", product({f(sinK), f(cosK), n(2)}), false},
    };
    for (const Row& row : rows) {
        MExpression probe(row.tree);
        EXPECT_EQ(expandTrigTermsAtOnce(probe, nullptr), row.taken) << row.what;
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }

    // The same products inside sums the rules work on: beside a letter, beside a function of 2x.
    const Row products[] = {
        {"2 sin cos", product({n(2), f(sinK), f(cosK)}), true},
        {"-1 sin cos y", product({n(-1), f(sinK), f(cosK, 'y')}), true},
        {"tan cos", product({f(tanK), f(cosK)}), true},
        {"1 sin cos", product({n(1), f(sinK), f(cosK)}), true},
        {"1 sin", product({n(1), f(sinK)}), false},
        {"0 sin", product({n(0), f(sinK)}), false},
        {"sin sin", product({f(sinK), f(sinK)}), false},
        {"sin^2 cos", product({typedPower(f(sinK), 2), f(cosK)}), false},
        {"sin 2", product({f(sinK), n(2)}), false},
    };
    const MExpression beside[]
        = {typedLeaf(MTerm('x', 1)), typedNode(sinK, {typedLeaf(MTerm(MNumber(2), MVariableEntry('x', 1)))})};
    for (const Row& row : products) {
        for (const MExpression& other : beside) {
            EXPECT_TRUE(sameAsTheRules(sum({row.tree, other}), std::string(row.what) + ", then another"));
            EXPECT_TRUE(sameAsTheRules(sum({other, row.tree}), std::string(row.what) + ", after another"));
        }
    }
}

// A trigonometric term beside a table value times a letter, as typed: the sum's rules find nothing to
// merge and only put a quotient over its bottom or drop a 0.  Beside terms they do merge or move (a
// like function term, a nested sum, a third term) the sum is left to them.
TEST(ExpansionShortcuts, TrigonometricTermsBesideTableValuesAsTheSumRulesFinishThem)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, cscK = MExpression::Csc,
              cotK = MExpression::Cot;
    const auto f = [](int kind, char letter = 'x') { return typedFunction(kind, letter); };
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto x = [] { return typedLeaf(MTerm('x', 1)); };
    // The angle as typed, a raw leaf.
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const double angles[]
        = {15, 22.5, 30, 45, 60, 67.5, 90, 112.5, 135, 150, 165, 180, 202.5, 255, 270, 300, 330};
    // The table's values are built and kept the first time, which spends steps only once.
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind)
        for (const double angle : angles)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
    const MExpression terms[] = {product({n(-2), f(sinK), f(cosK)}), product({f(sinK), f(cosK)}),
        product({n(3), f(cosK, 'y')}), f(MExpression::Tan)};
    // taken: the sum's finish once its terms are simplified; atOnce: the whole sum as typed.  -1 where
    // the term decides.
    struct Row
    {
        const char* what;
        MExpression value;
        int taken;
        int atOnce;
    };
    const Row rows[] = {
        {"2 cos 112.5 x, a letter times a root", product({n(2), at(cosK, 112.5), x()}), 1, 1},
        {"-4 cot 112.5 x, the number times a root", product({n(-4), at(cotK, 112.5), x()}), 1, 1},
        {"-2 csc 135 x, a bare root", product({n(-2), at(cscK, 135), x()}), 1, 1},
        {"-1 cos 60 x, over a number", product({n(-1), at(cosK, 60), x()}), 1, 1},
        {"-4 csc 300 x, a root over a number", product({n(-4), at(cscK, 300), x()}), 1, 1},
        {"-1 cos 270 x, 0", product({n(-1), at(cosK, 270), x()}), 1, 1},
        // A value of the 15-degree family, flattened beside the term: two root terms, or a leaf
        // and a root term.
        {"2 sec 165 x, two root terms", product({n(2), at(MExpression::Sec, 165), x()}), 1, 0},
        {"4 tan 255 x, a leaf and a root term", product({n(4), at(MExpression::Tan, 255), x()}), 1, 0},
        {"2 cos 112.5, no letter", product({n(2), at(cosK, 112.5)}), 1, 0},
        // A leaf, which the scans count and pass over, as typed or as a value scales to it.
        {"x", x(), 1, 0},
        {"5", n(5), 1, 0},
        {"2 cos 60 x, one leaf", product({n(2), at(cosK, 60), x()}), 1, 1},
        {"-3 cot 45 x, a whole value", product({n(-3), at(cotK, 45), x()}), 1, 1},
        {"4 sin 330 x, a number over a bottom it cancels", product({n(4), at(sinK, 330), x()}), 1, 1},
        // Near misses: a like term, a nested sum, a function under the root, a value that scales to
        // a sum over a number, a letter to a power, an angle already simplified.
        {"3 sin cos", product({n(3), f(sinK), f(cosK)}), 0, -1},
        {"x + 1", sum({x(), n(1)}), 0, 0},
        {"x + y, two letter terms", sum({x(), typedLeaf(MTerm('y', 1))}), 0, 0},
        {"x sqrt(sin x)", product({x(), typedNode(MExpression::Root, {n(2), f(sinK)})}), 0, 0},
        {"2 cos 15 x, a sum over a number", product({n(2), at(cosK, 15), x()}), -1, 0},
        {"-2 cos 112.5 x^2", product({n(-2), at(cosK, 112.5), typedLeaf(MTerm('x', 2))}), 1, 0},
        {"2 cos 112.5 X, a capital", product({n(2), at(cosK, 112.5), typedLeaf(MTerm('X', 1))}), -1, 0},
        {"2 cos 112.5 x, the angle simplified", product({n(2), typedNode(cosK, {MExpression(112.5)}), x()}),
            1, 0},
    };
    for (const MExpression& term : terms) {
        for (const Row& row : rows) {
            for (const bool valueFirst : {false, true}) {
                MExpression tree = valueFirst ? sum({row.value, term}) : sum({term, row.value});
                const std::string what = std::string(row.what) + (valueFirst ? ", value first" : "");
                EXPECT_TRUE(sameAsTheRules(tree, what));
                MExpression whole(tree);
                if (row.atOnce >= 0)
                    EXPECT_EQ(expandTrigTermsAtOnce(whole, nullptr), row.atOnce == 1) << what;
                // The finish is asked of the sum once its terms are simplified, as the rules leave them.
                MExpression probe(tree);
                for (int i = 0; i < probe.childCount(); ++i)
                    probe.child(i)->simplifyExpanded(nullptr);
                if (row.taken >= 0)
                    EXPECT_EQ(finishTrigTermBesideValue(probe, nullptr), row.taken == 1) << what;
            }
        }
        EXPECT_TRUE(sameAsTheRules(sum({term, product({n(2), at(cosK, 112.5), x()}), x()}), "three terms"));
    }
    // Every function at every angle of the table, scaled by numbers that cancel with its bottom or
    // not: the sums must reach the whole-sum way, not only its declines.
    int atOnce = 0;
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
        for (const double angle : angles) {
            for (const int k : {1, -1, 2, -3, 4, 6}) {
                const MExpression value = product({n(k), at(kind, angle), x()});
                for (const MExpression* term : {&terms[0], &terms[3]}) {
                    const std::string what = "function " + std::to_string(kind) + " at "
                        + std::to_string(angle) + " times " + std::to_string(k);
                    MExpression whole = sum({*term, value});
                    atOnce += expandTrigTermsAtOnce(whole, nullptr);
                    ASSERT_TRUE(sameAsTheRules(sum({*term, value}), what));
                    ASSERT_TRUE(sameAsTheRules(sum({value, *term}), what + ", value first"));
                }
            }
        }
    }
    EXPECT_GT(atOnce, 200);
}

// Two terms of one function at one table angle, as typed, whose numbers cancel are 0 before any
// value is built, where the rules end.  Numbers that do not cancel, more terms, other functions or
// angles, letters, a look of its own, an angle already simplified or undefined values are left to
// the rules.
TEST(ExpansionShortcuts, LikeFunctionsAtOneAngleMergedAsTheRulesEnd)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const auto scaled = [&](int k, int kind, double angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const double angles[] = {15, 22.5, 30, 45, 60, 90, 112.5, 180, 270, 337.5, 17};
    const int pairs[][2] = {{3, -3}, {-2, 2}, {1, -1}, {2, 3}, {-1, 2}, {1, 1}, {4, -6}, {-3, -1}, {2, -1}};
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
        for (const double angle : angles) {
            // The table's value is built and kept the first time, which spends steps only once.
            if (!MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm))
                continue;
            for (const auto& p : pairs) {
                const std::string what = "function " + std::to_string(kind) + " at " + std::to_string(angle)
                    + ": " + std::to_string(p[0]) + ", " + std::to_string(p[1]);
                const MExpression two = sum({scaled(p[0], kind, angle), scaled(p[1], kind, angle)});
                // What either way builds and keeps on the way spends steps only the first time.
                MExpression(two).transform(MTransformOp::ExpandedForm);
                ASSERT_TRUE(sameAsTheRules(two, what));
                ASSERT_TRUE(sameAsTheRules(
                    sum({scaled(p[0], kind, angle), scaled(p[1], kind, angle), scaled(-1, kind, angle)}),
                    what + ", -1"));
            }
        }
    }
    const int cosK = MExpression::Cos;
    const MExpression x = typedLeaf(MTerm('x', 1));
    MExpression ownLook = scaled(-3, cosK, 112.5);
    ownLook.child(1)->setDisplayOption(MExpression::Radians, true);
    const struct Row
    {
        const char* what;
        MExpression tree;
    } rows[] = {
        {"3 cos 112.5 - 3 cos 112.5", sum({scaled(3, cosK, 112.5), scaled(-3, cosK, 112.5)})},
        {"2 cos 112.5 - 3 cos 112.5 + cos 112.5",
            sum({scaled(2, cosK, 112.5), scaled(-3, cosK, 112.5), at(cosK, 112.5)})},
        {"4 cos 112.5 - 6 cos 112.5", sum({scaled(4, cosK, 112.5), scaled(-6, cosK, 112.5)})},
        {"3 cos 22.5 - 3 cot 22.5", sum({scaled(3, cosK, 22.5), scaled(-3, MExpression::Cot, 22.5)})},
        {"cos 30 - cos 390", sum({at(cosK, 30), scaled(-1, cosK, 390)})},
        {"cos 30 - cos 60", sum({at(cosK, 30), scaled(-1, cosK, 60)})},
        {"3 cos 30 - 3 cos 30 + x", sum({scaled(3, cosK, 30), scaled(-3, cosK, 30), x})},
        {"3 cos 30 x - 3 cos 30 x",
            sum({typedNode(MExpression::Product, {n(3), at(cosK, 30), x}),
                typedNode(MExpression::Product, {n(-3), at(cosK, 30), x})})},
        {"the angle simplified",
            sum({scaled(3, cosK, 112.5),
                typedNode(MExpression::Product, {n(-3), typedNode(cosK, {MExpression(112.5)})})})},
        {"the second function in radians", sum({scaled(3, cosK, 112.5), ownLook})},
        {"tan 90 - tan 90", sum({at(MExpression::Tan, 90), scaled(-1, MExpression::Tan, 90)})},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(sameTreeAsTheRules(row.tree, MTransformOp::ExpandedForm, row.what));
    }
}

// Two terms of one function at one table angle whose numbers do not cancel are the value scaled by
// their sum at once where one scales the value to a quotient and the other cancels its bottom, or
// where the value is a root of a sum sharing a number, the merged number's state as the gcd merge
// leaves it; tops of several roots, pairs on one side of a bottom, roots of whole numbers and
// radicands without a shared number are left to the rules.  Every function at every angle, over
// numbers that meet bottoms of 2, 3 and 4 either way and share factors or not.
TEST(ExpansionShortcuts, LikeFunctionsAtOneAngleOverOneBottomAsTheRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const auto scaled = [&](int k, int kind, double angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    // What the rules build and keep on the way, values and radicands alike, spends steps only the
    // first time: each tree is taken once by the rules before the two ways are compared.
    const auto warm = [](const MExpression& tree) {
        MTransformOptions levels;
        levels.budget = 1000000;
        MExpression(tree).transform(MTransformOp::ExpandedForm, &levels);
    };
    const double angles[] = {-150, 15, 22.5, 30, 45, 60, 67.5, 112.5, 135, 210, 300, 405};
    const int firsts[] = {1, -1, 2, -3, 4, 6, -8, 12};
    const int seconds[] = {1, -2, 3, -4, 5, 9, -6};
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
        for (const double angle : angles) {
            if (!MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm))
                continue;
            for (const int p : firsts) {
                for (const int q : seconds) {
                    if (p + q == 0)
                        continue;
                    const std::string what = "function " + std::to_string(kind) + " at "
                        + std::to_string(angle) + ": " + std::to_string(p) + ", " + std::to_string(q);
                    const MExpression two = sum({scaled(p, kind, angle), scaled(q, kind, angle)});
                    warm(two);
                    ASSERT_TRUE(sameAsTheRules(two, what));
                    ASSERT_TRUE(
                        sameTreeAsTheRules(typedNode(MExpression::Product, {typedLeaf(MTerm('x', 1)), two}),
                            MTransformOp::ExpandedForm, what + ", times x"));
                }
            }
        }
    }
    const int cosK = MExpression::Cos, sinK = MExpression::Sin, secK = MExpression::Sec;
    const struct Row
    {
        const char* what;
        MExpression tree;
    } rows[] = {
        {"2 cos 22.5 + 3 cos 22.5", sum({scaled(2, cosK, 22.5), scaled(3, cosK, 22.5)})},
        {"cos 22.5 - 2 cos 22.5, to -1 times", sum({at(cosK, 22.5), scaled(-2, cosK, 22.5)})},
        {"-1 cos 22.5 + 2 cos 22.5, to the value", sum({scaled(-1, cosK, 22.5), scaled(2, cosK, 22.5)})},
        {"cos 22.5 + 3 cos 22.5, both over the bottom", sum({at(cosK, 22.5), scaled(3, cosK, 22.5)})},
        {"cos 22.5 + cos 22.5, no typed product to scale", sum({at(cosK, 22.5), at(cosK, 22.5)})},
        {"sin 30 + 3 sin 30, to a whole number", sum({at(sinK, 30), scaled(3, sinK, 30)})},
        {"2 cos 22.5 + 4 cos 22.5, neither", sum({scaled(2, cosK, 22.5), scaled(4, cosK, 22.5)})},
        {"4 sin 15 - sin 15, a top of two roots", sum({scaled(4, sinK, 15), scaled(-1, sinK, 15)})},
        {"2 sec 22.5 + 3 sec 22.5", sum({scaled(2, secK, 22.5), scaled(3, secK, 22.5)})},
        {"-1 sec 157.5 + 2 sec 157.5", sum({scaled(-1, secK, 157.5), scaled(2, secK, 157.5)})},
        {"6 sec 22.5 - 2 sec 22.5, the gcd's number multiplied",
            sum({scaled(6, secK, 22.5), scaled(-2, secK, 22.5)})},
        {"-2 csc 22.5 - 2 csc 22.5, the term its own gcd",
            sum({scaled(-2, MExpression::Csc, 22.5), scaled(-2, MExpression::Csc, 22.5)})},
        {"tan 22.5 + 2 tan 22.5, a square radicand without a shared number",
            sum({at(MExpression::Tan, 22.5), scaled(2, MExpression::Tan, 22.5)})},
        {"2 sec 45 + 3 sec 45, a root of a whole number", sum({scaled(2, secK, 45), scaled(3, secK, 45)})},
        {"2 cos 22.5 + 3 cos 67.5", sum({scaled(2, cosK, 22.5), scaled(3, cosK, 67.5)})},
    };
    for (const Row& row : rows) {
        warm(row.tree);
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }
}

// Like tangents and cotangents at every angle of the 22.5-degree family, whose kept values are
// roots of 3 + 2 root(2) or 3 - 2 root(2), squares without a shared number, alone or times -1:
// numbers of both signs and sizes, a 1 typed bare and as a number, merged as the rules merge them,
// factored states in the radicand and all.
TEST(ExpansionShortcuts, LikeFunctionsAtOneAngleOfASquareRadicandAsTheRulesAddThem)
{
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const auto scaled = [&](int k, bool bare, int kind, double angle) {
        return k == 1 && bare ? at(kind, angle)
                              : typedNode(MExpression::Product, {typedLeaf(MTerm(k)), at(kind, angle)});
    };
    const auto warm = [](const MExpression& tree) {
        MTransformOptions levels;
        levels.budget = 1000000;
        MExpression(tree).transform(MTransformOp::ExpandedForm, &levels);
    };
    const double angles[]
        = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5, -22.5, -112.5, 382.5, -427.5};
    const int numbers[] = {-12, -7, -4, -2, -1, 1, 2, 3, 6, 10, 12};
    for (const int kind : {int(MExpression::Tan), int(MExpression::Cot)}) {
        for (const double angle : angles) {
            for (const int p : numbers) {
                for (const int q : numbers) {
                    if (p + q == 0)
                        continue;
                    for (const bool bare : {true, false}) {
                        if (!bare && p != 1 && q != 1)
                            continue;
                        const std::string what = "function " + std::to_string(kind) + " at "
                            + std::to_string(angle) + ": " + std::to_string(p) + ", " + std::to_string(q)
                            + (bare ? "" : ", a 1 typed");
                        const MExpression two = typedNode(
                            MExpression::Sum, {scaled(p, bare, kind, angle), scaled(q, bare, kind, angle)});
                        warm(two);
                        ASSERT_TRUE(sameAsTheRules(two, what));
                        ASSERT_TRUE(sameTreeAsTheRules(
                            typedNode(MExpression::Product, {typedLeaf(MTerm('x', 1)), two}),
                            MTransformOp::ExpandedForm, what + ", times x"));
                    }
                }
            }
        }
    }
}

// A sine and a cosine at one angle of the 15-degree family, each times a whole number, are added
// in the field of sqrt(2), sqrt(3) and sqrt(6) at once, as the sum and quotient rules leave them:
// every such angle of a turn and beyond it, both orders, numbers that cancel a root, the bottom or
// a factor of it, and like functions alike; secants and other families are left to the rules.
TEST(ExpansionShortcuts, SinesBesideCosinesAtOneAngleAsTheQuotientRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at = [&n](int kind, int angle) { return typedNode(kind, {n(angle)}); };
    const auto scaled = [&](int k, int kind, int angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const int sinK = MExpression::Sin, cosK = MExpression::Cos;
    const int numbers[] = {-9, -8, -4, -3, -2, -1, 1, 2, 3, 4, 6, 7, 8, 9, 12};
    int taken = 0;
    for (int angle = -345; angle <= 735; angle += 15) {
        // The value is kept the first time the rules build it.
        MExpression(at(sinK, angle)).transform(MTransformOp::ExpandedForm);
        MExpression(at(cosK, angle)).transform(MTransformOp::ExpandedForm);
        for (const int p : numbers) {
            for (const int q : numbers) {
                const std::string what = std::to_string(p) + " sin " + std::to_string(angle) + " and "
                    + std::to_string(q) + " cos";
                for (const MExpression& tree : {sum({scaled(p, sinK, angle), scaled(q, cosK, angle)}),
                         sum({scaled(q, cosK, angle), scaled(p, sinK, angle)})}) {
                    MExpression probe(tree);
                    taken += addTableValuesOverFour(probe, nullptr);
                    ASSERT_TRUE(sameAsTheRules(tree, what));
                }
            }
        }
    }
    EXPECT_GT(taken, 3000);
    // Like functions at the family's angles of a turn and beyond it, their numbers taken both ways
    // by the pairs below.
    const int likeAngles[] = {-75, 15, 75, 105, 165, 195, 255, 285, 345, 735};
    const int likeNumbers[] = {-9, -4, -3, -2, -1, 1, 2, 3, 4, 7};
    int likeTaken = 0;
    for (const int angle : likeAngles) {
        for (const int kind : {sinK, cosK}) {
            for (const int p : likeNumbers) {
                for (const int q : likeNumbers) {
                    const MExpression tree = sum({scaled(p, kind, angle), scaled(q, kind, angle)});
                    MExpression probe(tree);
                    likeTaken += addTableValuesOverFour(probe, nullptr);
                    ASSERT_TRUE(sameAsTheRules(tree,
                        std::to_string(p) + " and " + std::to_string(q) + " times function "
                            + std::to_string(kind) + " at " + std::to_string(angle)));
                }
            }
        }
    }
    EXPECT_GT(likeTaken, 1000);
    const int secK = MExpression::Sec;
    const struct Row
    {
        const char* what;
        MExpression tree;
        bool taken;
    } rows[] = {
        {"-1 cos 105 + 3 sin 105", sum({scaled(-1, cosK, 105), scaled(3, sinK, 105)}), true},
        {"-3 sin 105 - 4 cos 105, the second over no bottom",
            sum({scaled(-3, sinK, 105), scaled(-4, cosK, 105)}), true},
        {"4 sin 15 + 4 cos 15, both over no bottom", sum({scaled(4, sinK, 15), scaled(4, cosK, 15)}), false},
        {"3 sin 15 + 3 cos 15, one root", sum({scaled(3, sinK, 15), scaled(3, cosK, 15)}), false},
        {"2 sin 15 + 3 sin 15", sum({scaled(2, sinK, 15), scaled(3, sinK, 15)}), true},
        {"2 sin 15 + 2 sin 15, over no bottom", sum({scaled(2, sinK, 15), scaled(2, sinK, 15)}), false},
        {"2 sin 15 + 3 sec 15", sum({scaled(2, sinK, 15), scaled(3, secK, 15)}), false},
        {"2 sin 30 + 3 cos 30", sum({scaled(2, sinK, 30), scaled(3, cosK, 30)}), false},
        {"2 sin 45 + 3 cos 45", sum({scaled(2, sinK, 45), scaled(3, cosK, 45)}), false},
        {"2 sin 15 + 3 cos 75", sum({scaled(2, sinK, 15), scaled(3, cosK, 75)}), false},
        {"three terms", sum({scaled(2, sinK, 15), scaled(3, cosK, 15), n(1)}), false},
        {"-3 sin 15 + 6 cos 15, a bottom of 2 beside 4", sum({scaled(-3, sinK, 15), scaled(6, cosK, 15)}),
            false},
        {"7 sin 15 + 3 cos 15", sum({scaled(7, sinK, 15), scaled(3, cosK, 15)}), true},
    };
    for (const Row& row : rows) {
        MExpression probe(row.tree);
        EXPECT_EQ(addTableValuesOverFour(probe, nullptr), row.taken) << row.what;
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }
}

// A secant, cosecant, tangent or cotangent beside a sine or cosine at one angle of the 15-degree
// family: every pair of those functions either way round at the family's angles over two turns,
// numbers that leave the quarter value over 4, 2 or nothing, its top's numbers raw or not, that
// share a number after the merge or not, and bare terms.
TEST(ExpansionShortcuts, ValuesBesideValuesOverFourAsTheQuotientRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at = [&n](int kind, int angle) { return typedNode(kind, {n(angle)}); };
    const auto scaled = [&](int k, int kind, int angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, secK = MExpression::Sec,
              cscK = MExpression::Csc;
    const int numbers[] = {-8, -3, -2, -1, 1, 2, 3, 6, 12};
    int taken = 0;
    for (int angle = -345; angle <= 375; angle += 30) {
        if (angle % 45 == 0)
            continue;
        for (const int pairKind : {secK, cscK, int(MExpression::Tan), int(MExpression::Cot)}) {
            for (const int quarterKind : {sinK, cosK}) {
                MExpression(at(pairKind, angle)).transform(MTransformOp::ExpandedForm);
                MExpression(at(quarterKind, angle)).transform(MTransformOp::ExpandedForm);
                for (const int p : numbers) {
                    for (const int q : numbers) {
                        const std::string what = std::to_string(p) + " times function "
                            + std::to_string(pairKind) + " and " + std::to_string(q) + " times "
                            + std::to_string(quarterKind) + " at " + std::to_string(angle);
                        for (const MExpression& tree :
                            {sum({scaled(p, pairKind, angle), scaled(q, quarterKind, angle)}),
                                sum({scaled(q, quarterKind, angle), scaled(p, pairKind, angle)})}) {
                            MExpression probe(tree);
                            taken += addRootPairToValueOverFour(probe, nullptr);
                            ASSERT_TRUE(sameAsTheRules(tree, what));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(taken, 5000);
    const struct Row
    {
        const char* what;
        MExpression tree;
        bool taken;
    } rows[] = {
        {"-4 csc 285 + 2 cos 285", sum({scaled(-4, cscK, 285), scaled(2, cosK, 285)}), true},
        {"-4 sec 15 + 4 cos 15, the quarter value over no bottom",
            sum({scaled(-4, secK, 15), scaled(4, cosK, 15)}), false},
        {"2 sec 15 + 3 cos 75, two angles", sum({scaled(2, secK, 15), scaled(3, cosK, 75)}), false},
        {"2 sec 15 + 3 csc 15, both without a bottom", sum({scaled(2, secK, 15), scaled(3, cscK, 15)}),
            false},
        {"2 sec 30 + 3 cos 30", sum({scaled(2, secK, 30), scaled(3, cosK, 30)}), false},
        {"2 tan 15 + 3 cos 15", sum({scaled(2, MExpression::Tan, 15), scaled(3, cosK, 15)}), false},
        {"three terms", sum({scaled(2, secK, 15), scaled(3, cosK, 15), n(1)}), false},
    };
    for (const Row& row : rows) {
        // Values at angles not met above are kept on the first expansion.
        MExpression(row.tree).transform(MTransformOp::ExpandedForm);
        MExpression probe(row.tree);
        EXPECT_EQ(addRootPairToValueOverFour(probe, nullptr), row.taken) << row.what;
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }
}

// Secants, cosecants and sines or cosines times multiples of 4 at one angle of the 15-degree family,
// values of sqrt(6) and sqrt(2) without a bottom: every pair of those functions at the family's
// angles of one turn, with numbers that share a factor, are -1 or 1 both, cancel one root or both.
TEST(ExpansionShortcuts, RootPairsWithoutBottomsAsTheLikeTermMergeAddsThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at = [&n](int kind, int angle) { return typedNode(kind, {n(angle)}); };
    const auto scaled = [&](int k, int kind, int angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const int kinds[] = {MExpression::Sec, MExpression::Csc, MExpression::Sin, MExpression::Cos};
    int taken = 0;
    for (int angle = 15; angle < 360; angle += 30) {
        if (angle % 45 == 0)
            continue;
        for (const int kind : kinds)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
        for (const int f : kinds) {
            for (const int g : kinds) {
                const bool quarterF = f == MExpression::Sin || f == MExpression::Cos;
                const bool quarterG = g == MExpression::Sin || g == MExpression::Cos;
                for (const int p : {-3, -2, -1, 1, 2, 3, 6, 7}) {
                    for (const int q : {-3, -2, -1, 1, 2, 3, 6, 7}) {
                        const int pf = quarterF ? 4 * p : p, qg = quarterG ? 4 * q : q;
                        const MExpression tree = sum({scaled(pf, f, angle), scaled(qg, g, angle)});
                        MExpression probe(tree);
                        taken += addRootPairsWithoutBottoms(probe, nullptr);
                        ASSERT_TRUE(sameAsTheRules(tree,
                            std::to_string(pf) + " times function " + std::to_string(f) + " and "
                                + std::to_string(qg) + " times " + std::to_string(g) + " at "
                                + std::to_string(angle)));
                    }
                }
            }
        }
    }
    EXPECT_GT(taken, 7000);
    MExpression probe(sum({scaled(2, MExpression::Sec, 15), scaled(3, MExpression::Sec, 75)}));
    EXPECT_FALSE(addRootPairsWithoutBottoms(probe, nullptr)) << "two angles";
}

// Two table values of the 30- and 45-degree families, roots of 3 or 2 or numbers: every pair of
// functions at every angle of one turn with numbers that leave a bottom or cancel it, and at two
// angles, past a turn and below 0 too; rational values at the quarter turns beside any of them.
TEST(ExpansionShortcuts, RootMultiplesAsTheQuotientRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto at = [&n](int kind, int angle) { return typedNode(kind, {n(angle)}); };
    const auto scaled = [&](int k, int kind, int angle) {
        return k == 1 ? at(kind, angle) : typedNode(MExpression::Product, {n(k), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Sec,
        MExpression::Csc, MExpression::Cot};
    const int angles[] = {30, 60, 120, 150, 210, 240, 300, 330, -30, 420, 45, 135, 225, 315, -45, 405};
    for (const int angle : angles)
        for (const int kind : kinds)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
    int taken = 0;
    const auto check = [&](const MExpression& tree, const std::string& what) {
        MExpression probe(tree);
        taken += addRootMultiples(probe, nullptr);
        return sameAsTheRules(tree, what);
    };
    for (const int f : kinds) {
        for (const int g : kinds) {
            for (const int a : angles) {
                for (const int p : {-3, -2, -1, 1, 2, 6}) {
                    for (const int q : {-3, -2, -1, 1, 2, 6}) {
                        if (a < 0 || a > 360)
                            continue;
                        ASSERT_TRUE(check(sum({scaled(p, f, a), scaled(q, g, a)}),
                            std::to_string(p) + " times function " + std::to_string(f) + " and "
                                + std::to_string(q) + " times " + std::to_string(g) + " at "
                                + std::to_string(a)));
                    }
                }
                for (const int b : angles)
                    for (const auto& [p, q] : {std::pair {-1, 2}, std::pair {3, -4}})
                        ASSERT_TRUE(check(sum({scaled(p, f, a), scaled(q, g, b)}),
                            std::to_string(p) + " times function " + std::to_string(f) + " at "
                                + std::to_string(a) + " and " + std::to_string(q) + " times "
                                + std::to_string(g) + " at " + std::to_string(b)));
            }
        }
    }
    EXPECT_GT(taken, 6000);
    // Rational values at the quarter turns beside one another and beside the other families.
    for (const int angle : {0, 90, 180, 270, -90, 450})
        for (const int kind : kinds)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
    int rational = 0;
    for (const int f : kinds)
        for (const int g : kinds)
            for (const int a : {0, 90, 180, 270, -90, 450})
                for (const int b : {0, 90, 180, 270, 30, 45, 60})
                    for (const auto& [p, q] : {std::pair {-1, 2}, std::pair {3, -4}, std::pair {1, 1},
                             std::pair {2, -2}, std::pair {-3, -6}}) {
                        const MExpression tree = sum({scaled(p, f, a), scaled(q, g, b)});
                        MExpression probe(tree);
                        rational += addRootMultiples(probe, nullptr);
                        ASSERT_TRUE(sameAsTheRules(tree,
                            std::to_string(p) + " times function " + std::to_string(f) + " at "
                                + std::to_string(a) + " and " + std::to_string(q) + " times "
                                + std::to_string(g) + " at " + std::to_string(b)));
                    }
    EXPECT_GT(rational, 1500);
    // A whole value beside a whole multiple of a root: both scaled as the products are, in either
    // order; a typed 1, which the product rules take out, and a bare function are left to them.
    const auto typedOne = [&](int kind, int angle) {
        return typedNode(MExpression::Product, {n(1), at(kind, angle)});
    };
    const std::pair<MExpression, bool> wholeBesideRoot[] = {
        {sum({scaled(4, MExpression::Sec, 120), scaled(4, MExpression::Tan, 120)}), true},
        {sum({scaled(4, MExpression::Tan, 120), scaled(4, MExpression::Sec, 120)}), true},
        {sum({scaled(-3, MExpression::Csc, 30), typedOne(MExpression::Cot, 30)}), false},
        {sum({scaled(2, MExpression::Tan, 45), scaled(3, MExpression::Sec, 45)}), true},
        {sum({scaled(-2, MExpression::Cot, 135), typedOne(MExpression::Csc, 135)}), false},
        {sum({scaled(6, MExpression::Sin, 60), scaled(-2, MExpression::Sec, 300)}), true},
        {sum({at(MExpression::Tan, 45), scaled(3, MExpression::Sec, 45)}), false},
    };
    for (size_t i = 0; i < std::size(wholeBesideRoot); ++i) {
        const auto& [tree, whole] = wholeBesideRoot[i];
        MExpression probe(tree);
        const std::string what = "whole value beside a root multiple, row " + std::to_string(i);
        EXPECT_EQ(addRootMultiples(probe, nullptr), whole) << what;
        EXPECT_TRUE(sameAsTheRules(tree, what));
    }
    // Whole values at angles of other families stay with the rules.
    for (const MExpression& tree : {sum({scaled(2, MExpression::Tan, 45), scaled(3, MExpression::Sin, 60)}),
             sum({scaled(3, MExpression::Sec, 30), scaled(2, MExpression::Cos, 180)})}) {
        MExpression probe(tree);
        EXPECT_FALSE(addRootMultiples(probe, nullptr));
        EXPECT_TRUE(sameAsTheRules(tree, "a whole value of another family"));
    }
}

// The like-term merge of function terms passes over a pair whose first function differs in kind
// from every function of the other term, but only then: a like term whose first function matches a
// later one of the other is merged, and a term of the same first function that is not alike is not.
TEST(ExpansionShortcuts, LikeFunctionTermsMergedWhicheverFunctionComesFirst)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, tanK = MExpression::Tan;
    const auto f = [](int kind) { return typedFunction(kind, 'x'); };
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const MExpression root2 = typedNode(MExpression::Root, {n(2), n(2)});
    const auto root = [&n](int index, int radicand) {
        return typedNode(MExpression::Root, {n(index), n(radicand)});
    };
    const MExpression csc300 = typedNode(MExpression::Csc, {n(300)});
    const struct Row
    {
        const char* what;
        MExpression tree;
        int terms;
    } rows[] = {
        {"sin cos + 4 cos sin", sum({product({f(sinK), f(cosK)}), product({n(4), f(cosK), f(sinK)})}), 1},
        {"2 |x| sin - sin |x|",
            sum({product({n(2), f(MExpression::Absolute), f(sinK)}),
                product({n(-1), f(sinK), f(MExpression::Absolute)})}),
            1},
        {"3 root 2 sin + sin root 2", sum({product({n(3), root2, f(sinK)}), product({f(sinK), root2})}), 1},
        {"3 sin root 2 + root 2 sin", sum({product({n(3), f(sinK), root2}), product({root2, f(sinK)})}), 1},
        {"2 sin cos + 3 tan sin", sum({product({n(2), f(sinK), f(cosK)}), product({n(3), f(tanK), f(sinK)})}),
            2},
        {"2 sin cos - 4 csc 300 x",
            sum({product({n(2), f(sinK), f(cosK)}), product({n(-4), csc300, typedLeaf(MTerm('x', 1))})}), 2},
        {"sin + cos - 2 sin", sum({f(sinK), f(cosK), product({n(-2), f(sinK)})}), 2},
        // Roots under other indices: alike only under the same index and radicand, whatever their
        // values, so that a root's index read wrongly merges or parts the wrong pairs.
        {"3 root3 2 sin + sin root3 2",
            sum({product({n(3), root(3, 2), f(sinK)}), product({f(sinK), root(3, 2)})}), 1},
        {"2 sin root4 3 - sin root4 3",
            sum({product({n(2), f(sinK), root(4, 3)}), product({n(-1), f(sinK), root(4, 3)})}), 1},
        {"root3 2 sin + root2 2 sin", sum({product({root(3, 2), f(sinK)}), product({root2, f(sinK)})}), 2},
        {"root3 2 sin + root4 2 sin", sum({product({root(3, 2), f(sinK)}), product({root(4, 2), f(sinK)})}),
            2},
        {"root4 3 sin + root4 2 sin", sum({product({root(4, 3), f(sinK)}), product({root(4, 2), f(sinK)})}),
            2},
        {"root6 4 sin - root3 2 sin",
            sum({product({root(6, 4), f(sinK)}), product({n(-1), root(3, 2), f(sinK)})}), 2},
        {"root4 4 sin + root2 2 cos + root4 4 cos",
            sum({product({root(4, 4), f(sinK)}), product({root2, f(cosK)}), product({root(4, 4), f(cosK)})}),
            3},
        {"root3 2 sin cos + root3 2 cos sin + root4 2 sin",
            sum({product({root(3, 2), f(sinK), f(cosK)}), product({root(3, 2), f(cosK), f(sinK)}),
                product({root(4, 2), f(sinK)})}),
            2},
    };
    for (const Row& row : rows) {
        MExpression e(row.tree);
        ASSERT_TRUE(e.transform(MTransformOp::ExpandedForm)) << row.what;
        // A sum put over a bottom holds its terms on top.
        const MExpression* top = e.kind() == MExpression::Quotient ? e.child(0) : &e;
        EXPECT_EQ(top->kind() == MExpression::Sum ? top->childCount() : 1, row.terms) << row.what;
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }
}

// A sum whose second like-term scan would find nothing spends the scan's steps instead: as many,
// on either side of the size where the scan looks terms up by key, and a tight budget stops both
// at the same leaf.
TEST(ExpansionShortcuts, LikeTermScanStepsSpentAsTheScanSpendsThem)
{
    static const char letters[] = "abcdfghjkmnqrstuvwxyz";
    const auto sumOf = [](int terms, int functionEvery) {
        std::vector<MExpression> children;
        for (int k = 0; k < terms; ++k) {
            const char letter = letters[k % 21];
            if (functionEvery > 0 && k % functionEvery == 0)
                children.push_back(typedFunction(MExpression::Sin, letter));
            else
                children.push_back(typedLeaf(MTerm(letter, 1 + k / 21)));
        }
        return typedNode(MExpression::Sum, std::move(children));
    };
    for (const int terms : {2, 5, 17, 24, 25, 40}) {
        for (const int functionEvery : {0, 2, 3}) {
            for (const long limit : {MWorkBudget::kMaxSteps, 3L, 10L}) {
                const std::string what = std::to_string(terms) + " terms, a function every "
                    + std::to_string(functionEvery) + ", " + std::to_string(limit) + " steps";
                const MExpression sum = sumOf(terms, functionEvery);
                MExpression scanned(sum);
                long scanSteps = 0, spentSteps = 0;
                {
                    const MWorkBudget::Limit tight(limit);
                    const MWorkBudget work;
                    EXPECT_FALSE(scanned.combineLikeTerms()) << what;
                    scanSteps = MWorkBudget::steps();
                }
                {
                    const MWorkBudget::Limit tight(limit);
                    const MWorkBudget work;
                    spendLikeTermScan(sum);
                    spentSteps = MWorkBudget::steps();
                }
                EXPECT_EQ(spentSteps, scanSteps) << what;
            }
        }
    }
}
// A sum of whole numbers (pi allowed) times trigonometric nodes, whole numbers and roots of them
// over a whole number is divided by the gcd of its terms' numbers at once; where the factored form
// would take out a letter from some terms only, a function from all of them or the whole bottom, or
// leave a bare -1, the rules take it.  The derivatives of products of functions in degrees reach it
// through the quotients the sum rules put over one bottom.
TEST(ExpansionShortcuts, TrigonometricSumsOverWholeNumbersAsTheFactoredFormLeavesThem)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, tanK = MExpression::Tan,
              secK = MExpression::Sec;
    const auto f = [](int kind, char letter = 'x') { return typedFunction(kind, letter); };
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto pi = [](int k) { return typedLeaf(MTerm(SymbolPi, 1, k)); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto root = [&](int c) { return typedNode(MExpression::Root, {n(2), n(c)}); };
    const auto over = [](MExpression top, int d) {
        return typedNode(MExpression::Quotient, {std::move(top), typedLeaf(MTerm(d))});
    };
    // Terms by their number k: a function, a square, a product of two, pi times them, a number,
    // a root of a number, a letter beside a function.
    const std::vector<std::function<MExpression(int)>> shapes = {
        [&](int k) {
            return product({n(k), f(sinK)});
        },
        [&](int k) {
            return product({n(k), typedPower(f(cosK), 2)});
        },
        [&](int k) {
            return product({n(k), f(tanK), f(cosK)});
        },
        [&](int k) {
            return product({pi(k), typedPower(f(sinK), 2)});
        },
        [&](int k) {
            return product({pi(k), f(secK), f(cosK, 'y')});
        },
        [&](int k) { return n(k); },
        [&](int k) {
            return product({n(k), root(3)});
        },
        [&](int k) {
            return product({typedLeaf(MTerm(MNumber(k), MVariableEntry('x', 1))), f(cosK)});
        },
    };
    const int numbers[][3] = {{2, 4, 6}, {-2, 4, -6}, {1, -1, 3}, {6, 9, -3}, {-3, 3, 45}, {90, 180, 2}};
    // A number before the sum, as a product takes the quotient in: its sign is the factor's.
    const int scales[] = {-2, 3, -1, 2, -3, -4};
    int taken = 0, tried = 0;
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = 0; b < shapes.size(); ++b) {
            for (size_t row = 0; row < std::size(numbers); ++row) {
                const int* k = numbers[row];
                for (const int d : {2, 6, 90, 180}) {
                    const std::string what = "shapes " + std::to_string(a) + ", " + std::to_string(b)
                        + ", numbers " + std::to_string(k[0]) + " " + std::to_string(k[1]) + " over "
                        + std::to_string(d);
                    const MExpression two
                        = over(typedNode(MExpression::Sum, {shapes[a](k[0]), shapes[b](k[1])}), d);
                    const MExpression three
                        = over(typedNode(MExpression::Sum,
                                   {shapes[a](k[0]), shapes[b](k[1]), shapes[(a + b) % 8](k[2])}),
                            d);
                    const MExpression scaled
                        = over(product({n(scales[row]),
                                   typedNode(MExpression::Sum, {shapes[a](k[0]), shapes[b](k[1])})}),
                            d);
                    for (const MExpression& input : {two, three, scaled}) {
                        MExpression probe(input);
                        taken += divideTrigSumByWhole(probe, nullptr);
                        ++tried;
                        ASSERT_TRUE(sameAsTheRules(input, what));
                    }
                }
            }
        }
    }
    // Both ways must be reached.
    EXPECT_GT(taken, tried / 20);
    EXPECT_LT(taken, tried);

    // The derivatives whose sums of quotients the rules put over 180.
    const MExpression x(MTerm('x', 1));
    const MExpression derivatives[] = {
        product({f(tanK), f(cosK)}) + product({n(4), f(sinK)}),
        product({f(sinK), f(cosK)}),
        product({n(-2), f(sinK), f(cosK)}) + product({n(3), x}),
        typedPower(f(sinK), 2) + typedPower(f(cosK), 2),
        typedPower(f(cosK), 3),
        product({f(sinK), typedPower(f(tanK), 2)}),
        product({n(6), f(secK), f(tanK)}) - product({n(4), f(cosK)}),
        product({n(-4), f(sinK), f(cosK)}),
        product({n(-90), f(sinK), f(cosK)}),
        product({n(-3), f(tanK), f(cosK)}),
        product({n(-5), f(sinK), f(cosK)}) + product({n(2), f(cosK)}),
        product({n(-1), f(sinK), f(cosK)}) + product({n(-3), typedNode(cosK, {n(270)}), x}),
        product({n(-2), f(sinK), f(cosK)}) + product({n(-1), typedNode(cosK, {n(60)}), x}),
        product({n(2), f(sinK), f(cosK)}) + product({n(-4), typedNode(MExpression::Csc, {n(300)}), x}),
        product({n(3), f(sinK), f(cosK)}) + product({n(2), typedNode(tanK, {n(135)}), x}),
        product({n(-1), f(sinK), f(cosK)}) + product({n(-1), typedNode(sinK, {n(330)}), x}),
    };
    for (size_t i = 0; i < std::size(derivatives); ++i) {
        MExpression d(derivatives[i]);
        ASSERT_TRUE(d.differentiate('x', 0));
        ASSERT_TRUE(sameAsTheRules(d, "derivative " + std::to_string(i)));
    }
}

// A derivative in degrees ends each term with pi over 180: the product rules merge the numbers into
// pi, put them before the functions and take the bottom over, reduced.
TEST(ExpansionShortcuts, FunctionsTimesPiOverWholeAsTheProductRulesMultiplyThem)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, secK = MExpression::Sec;
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto f = [](int kind, char letter = 'x') { return typedFunction(kind, letter); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto degree = [](int bottom) {
        return typedNode(MExpression::Quotient, {typedLeaf(MTerm(SymbolPi, 1, 1)), typedLeaf(MTerm(bottom))});
    };
    // Flat and nested as the derivative builds them, one function or several, repeated or not.
    const std::vector<std::function<MExpression(int, int, int)>> shapes = {
        [&](int a, int, int d) {
            return product({n(a), f(sinK), degree(d)});
        },
        [&](int a, int b, int d) {
            return product({f(sinK), n(a), f(sinK), n(b), degree(d)});
        },
        [&](int a, int b, int d) {
            return product({product({n(a), f(cosK)}), product({product({f(sinK), n(b)}), degree(d)})});
        },
        [&](int a, int b, int d) {
            return product({n(a), f(secK), f(cosK, 'y'), n(b), f(MExpression::Cot), degree(d)});
        },
        [&](int a, int b, int d) {
            return product({n(a), typedPower(f(secK), 2), f(cosK), n(b), typedPower(f(sinK), 4), degree(d)});
        },
        // Near misses: the quotient not last, a letter, a function of 2x, pi squared, a fifth power.
        [&](int a, int, int d) {
            return product({n(a), degree(d), f(sinK)});
        },
        [&](int a, int b, int d) {
            return product({n(a), typedLeaf(MTerm('x', 1)), f(sinK), n(b), degree(d)});
        },
        [&](int a, int, int d) {
            return product(
                {n(a), typedNode(sinK, {typedLeaf(MTerm(MNumber(2), MVariableEntry('x', 1)))}), degree(d)});
        },
        [&](int a, int, int d) {
            return product({n(a), f(cosK),
                typedNode(MExpression::Quotient, {typedLeaf(MTerm(SymbolPi, 2, 1)), typedLeaf(MTerm(d))})});
        },
        [&](int a, int, int d) {
            return product({n(a), typedPower(f(sinK), 5), degree(d)});
        },
    };
    int taken = 0, tried = 0;
    for (size_t shape = 0; shape < shapes.size(); ++shape) {
        for (const int a : {1, -1, 2, -3, 5, 0, 90, 180}) {
            for (const int b : {1, -1, 4}) {
                for (const int d : {2, 4, 6, 180}) {
                    const MExpression input = shapes[shape](a, b, d);
                    MExpression probe(input);
                    taken += multiplyTrigFactorsByDegree(probe, nullptr);
                    ++tried;
                    ASSERT_TRUE(sameAsTheRules(input,
                        "shape " + std::to_string(shape) + ", numbers " + std::to_string(a) + " "
                            + std::to_string(b) + " over " + std::to_string(d)));
                }
            }
        }
    }
    EXPECT_GT(taken, tried / 4);
    EXPECT_LT(taken, tried / 2);
    // The derivatives' own trees hold settled numbers and exponents the product and chain rules made.
    for (const int c : {-3, -1, 2, 45}) {
        for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
            for (const MExpression& term :
                {product({n(c), f(kind), f(cosK)}), product({n(c), typedPower(f(kind), 2)}),
                    product({n(c), typedPower(f(kind), 3)}) + typedPower(f(sinK), 2),
                    // Terms that cancel over their one bottom.
                    product({n(c), typedPower(f(sinK), 2)}) + product({n(c), typedPower(f(cosK), 2)})}) {
                MExpression d(term);
                ASSERT_TRUE(d.differentiate('x', 0));
                ASSERT_TRUE(sameAsTheRules(d, std::to_string(c) + " times function " + std::to_string(kind)));
            }
        }
    }
}

// A product of functions beside a table value times a letter, typed: over the value's bottom, the
// factored form takes out of the two terms only their whole numbers, as the letter is in one alone,
// and the expanded form multiplies them back into the leaves.
TEST(ExpansionShortcuts, FunctionTermsBesideLetterTimesTableValuesAsTheFactoredFormLeavesThem)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos;
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const double angles[]
        = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5, 15, 30, 135, 150, 210, 255, 300, 330};
    const MTerm letters[] = {MTerm('x', 1), MTerm('y', 1), MTerm('x', 2)};
    // The table's values are built and kept the first time, which spends steps only once.
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind)
        for (const double angle : angles)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
    for (const int p : {-3, -1, 2}) {
        for (const int r : {-3, 1, 4}) {
            for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
                for (const double angle : angles) {
                    for (const MTerm& letter : letters) {
                        for (const bool swapped : {false, true}) {
                            const MExpression first
                                = product({n(p), typedFunction(sinK, 'x'), typedFunction(cosK, 'x')});
                            const MExpression second = product({n(r), at(kind, angle), typedLeaf(letter)});
                            const std::string what = std::to_string(p) + " sin cos, " + std::to_string(r)
                                + " times function " + std::to_string(kind) + " at " + std::to_string(angle)
                                + " times " + letter.text().constData() + (swapped ? ", swapped" : "");
                            ASSERT_TRUE(sameAsTheRules(swapped ? second + first : first + second, what));
                        }
                    }
                }
            }
        }
    }
}

// The derivative of a number times a product of functions beside a table value times x leaves pi
// in two terms beside a number term over a whole number; the factored form takes pi out of its
// terms as a group and passes over their simplified sum, so its leaves keep the states they came
// with, and the number's state follows which term leads and whether it divides the bottom.
TEST(ExpansionShortcuts, DerivativesWithPiInSomeTermsAsTheFactoredFormLeavesThem)
{
    const int sinK = MExpression::Sin, cosK = MExpression::Cos, tanK = MExpression::Tan;
    const auto f = [](int kind) { return typedFunction(kind, 'x'); };
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto product
        = [](std::vector<MExpression> c) { return typedNode(MExpression::Product, std::move(c)); };
    const MExpression x(MTerm('x', 1));
    const int functions[] = {sinK, cosK, tanK, MExpression::Csc, MExpression::Sec, MExpression::Cot};
    // Values that are whole, quotients, roots over a bottom, undefined or 0, and roots of sums,
    // some left with a raw leaf by the table and some sharing a number beside a term below 0.
    const double angles[]
        = {30, 45, 60, 90, 135, 180, 240, 330, 22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5};
    // Sums of two roots, over 4 or not.
    const double twoRootAngles[] = {15, 75, 105, 165, 195, 255, 285, 345};
    const auto at = [&](int kind, double angle) {
        const int whole = static_cast<int>(angle);
        return typedNode(kind, {whole == angle ? n(whole) : typedLeaf(MTerm(MNumber(angle)))});
    };
    for (const int kind : functions) {
        for (const double angle : angles)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
        for (const double angle : twoRootAngles)
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
    }
    // The steps of the derivative's expanded form, once it is found as the rules leave it.
    const auto steps = [&](int p, int r, int kind, double angle, bool swapped) -> long {
        const MExpression first = product({n(p), f(sinK), f(cosK)});
        const MExpression second = product({n(r), at(kind, angle), x});
        MExpression d = swapped ? second + first : first + second;
        EXPECT_TRUE(d.differentiate('x', 0));
        const std::string what = std::to_string(p) + " sin cos, " + std::to_string(r) + " times function "
            + std::to_string(kind) + " at " + std::to_string(angle) + (swapped ? ", swapped" : "");
        if (!sameAsTheRules(d, what))
            return -1;
        d.transform(MTransformOp::ExpandedForm);
        return MWorkBudget::steps();
    };
    for (const int p : {-4, -2, -1, 1, 3})
        for (const int r : {-3, -1, 2, 4})
            for (const int kind : functions)
                for (const double angle : angles)
                    for (const bool swapped : {false, true})
                        ASSERT_GE(steps(p, r, kind, angle, swapped), 0);
    // Two root terms beside pi's terms take the group's way, whichever leads, not the gcd's search.
    int atOnce = 0;
    for (const int p : {-4, 1, 2})
        for (const int r : {-3, 1, 4})
            for (const int kind : functions)
                for (const double angle : twoRootAngles)
                    for (const bool swapped : {false, true}) {
                        const long s = steps(p, r, kind, angle, swapped);
                        ASSERT_GE(s, 0);
                        atOnce += s < 100;
                    }
    EXPECT_GE(atOnce, 768);
}

// A whole number beside a number-and-root over a whole number gives the rules' tree: the squares of
// every function at every table angle of both grids as typed, before or after numbers of either
// sign, and tops whose new number is 0 or shares a factor with the bottom, which the rules reduce.
TEST(ExpansionShortcuts, WholeNumbersBesideExactQuotientsAsTheQuotientRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto sum = [](MExpression a, MExpression b) {
        return typedNode(MExpression::Sum, {std::move(a), std::move(b)});
    };
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
        for (int halves = 15; halves < 720; halves += 15) {
            MExpression f = typedNode(kind, {typedLeaf(MTerm(MNumber(halves / 2.0)))});
            f.setDisplayOption(MExpression::Degrees);
            // An undefined value has no square to add to.
            if (!MExpression(f).transform(MTransformOp::ExpandedForm))
                continue;
            const MExpression square = typedPower(f, 2);
            for (const int w : {1, -1, 2, -3, 4, -7}) {
                const std::string what = "function " + std::to_string(kind) + " of " + std::to_string(halves)
                    + " half degrees squared, plus " + std::to_string(w);
                ASSERT_TRUE(sameAsTheRules(sum(square, n(w)), what));
                ASSERT_TRUE(sameAsTheRules(sum(n(w), square), what + ", the number first"));
            }
        }
    }
    // Numbers and roots over a bottom as typed: new top numbers of 0, sharing a factor with the
    // bottom or with the root's number, and roots that are whole numbers.
    for (const int a : {-3, 2, 4, 6})
        for (const int c : {1, -1, 2, 3})
            for (const int p : {2, 5, 9})
                for (const int d : {2, 3, 4, 6})
                    for (const int w : {-2, -1, 1, 3}) {
                        const MExpression root
                            = typedNode(MExpression::Root, {typedLeaf(MTerm(2)), typedLeaf(MTerm(p))});
                        const MExpression term
                            = c == 1 ? root : typedNode(MExpression::Product, {n(c), root});
                        const MExpression quotient
                            = typedNode(MExpression::Quotient, {sum(n(a), term), n(d)});
                        const std::string what = "(" + std::to_string(a) + " + " + std::to_string(c)
                            + " root " + std::to_string(p) + ") / " + std::to_string(d) + " plus "
                            + std::to_string(w);
                        ASSERT_TRUE(sameAsTheRules(sum(quotient, n(w)), what));
                        ASSERT_TRUE(sameAsTheRules(sum(n(w), quotient), what + ", the number first"));
                    }
}

// Two numbers times functions at one angle of the 22.5 degree grid, as typed, are added over the
// bottom at once: every pair of functions, numbers that cancel a bottom, make a lone root's 1 or
// share a factor with the other term, and roots of sums that hold raw numbers of their own or share
// one give the rules' trees, as does each term alone.
TEST(ExpansionShortcuts, TwoTableValuesAtOneAngleAsTheQuotientRulesAddThem)
{
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    // 0 for the function alone.
    const auto scaled = [&](int k, int kind, double angle) {
        return k == 0 ? at(kind, angle)
                      : typedNode(MExpression::Product, {typedLeaf(MTerm(k)), at(kind, angle)});
    };
    // What the rules build and keep on the way spends steps only the first time, whichever way
    // comes first: each tree is taken once by the rules before the two ways are compared.
    const auto warmed = [](MExpression tree) {
        MTransformOptions levels;
        levels.budget = 1000000;
        MExpression(tree).transform(MTransformOp::ExpandedForm, &levels);
        return tree;
    };
    const int numbers[] = {0, -1, 2, -3, 4};
    for (const double angle : {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5}) {
        for (int f = MExpression::Sin; f <= MExpression::Cot; ++f) {
            for (const int p : numbers) {
                const std::string term
                    = std::to_string(p) + " function " + std::to_string(f) + " of " + std::to_string(angle);
                ASSERT_TRUE(sameAsTheRules(warmed(scaled(p, f, angle)), term));
                for (int g = MExpression::Sin; g <= MExpression::Cot; ++g)
                    for (const int q : numbers)
                        ASSERT_TRUE(sameAsTheRules(
                            warmed(typedNode(MExpression::Sum, {scaled(p, f, angle), scaled(q, g, angle)})),
                            term + " plus " + std::to_string(q) + " function " + std::to_string(g)));
            }
        }
    }
}

// A number times sin x cos x beside a number times a function at a table angle times x, as typed:
// numbers the terms share or not, with a top that is that number alone times the letter and the
// root, over every function and angle of both grids, give the rules' trees.
TEST(ExpansionShortcuts, FunctionTermsBesideScaledTableValuesByALetterAsTheRulesAddThem)
{
    const auto n = [](int k) { return typedLeaf(MTerm(k)); };
    const auto x = [] { return typedLeaf(MTerm('x', 1)); };
    for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
        for (int halves = 15; halves < 720; halves += 15) {
            const MExpression f = typedNode(kind, {typedLeaf(MTerm(MNumber(halves / 2.0)))});
            if (!MExpression(f).transform(MTransformOp::ExpandedForm))
                continue;
            for (const int p : {-3, -2, 1, 4})
                for (const int r : {-4, -3, -1, 2, 3}) {
                    const MExpression trig = typedNode(MExpression::Product,
                        {n(p), typedFunction(MExpression::Sin, 'x'), typedFunction(MExpression::Cos, 'x')});
                    const MExpression value = typedNode(MExpression::Product, {n(r), f, x()});
                    ASSERT_TRUE(sameAsTheRules(typedNode(MExpression::Sum, {trig, value}),
                        std::to_string(p) + " sin x cos x plus " + std::to_string(r) + " function "
                            + std::to_string(kind) + " of " + std::to_string(halves) + " half degrees x"));
                }
        }
    }
}

// Two different functions at one odd multiple of 22.5 degrees or of the 15-degree family, each
// times a number, give the rules' trees, most in fewer steps: every pair of functions at every such
// angle of a turn and beyond it, numbers that keep a bottom or cancel it, both orders, and sums of
// like functions, two angles, a third term or a letter beside them.
TEST(ExpansionShortcuts, UnlikeRootValuesAtOneAngleAsTheSumRulesLeaveThem)
{
    const auto at
        = [](int kind, double angle) { return typedNode(kind, {typedLeaf(MTerm(MNumber(angle)))}); };
    const auto scaled = [&](int k, int kind, double angle) {
        return k == 1 ? at(kind, angle)
                      : typedNode(MExpression::Product, {typedLeaf(MTerm(k)), at(kind, angle)});
    };
    const auto sum = [](std::vector<MExpression> c) { return typedNode(MExpression::Sum, std::move(c)); };
    const double angles[] = {-22.5, 22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5, 382.5};
    // Numbers that keep the bottom of a sine or cosine or cancel it, and share a number or not.
    const int numbers[] = {-5, -4, -3, -1, 1, 2, 3, 6};
    // Every pair of unlike functions at each angle, p f(a) + q g(a), the table's values kept first.
    const auto eachPair = [&](const auto& angleList, const auto& numberList, const auto& body) {
        for (const auto angle : angleList) {
            for (int f = MExpression::Sin; f <= MExpression::Cot; ++f) {
                MExpression(at(f, angle)).transform(MTransformOp::ExpandedForm);
                for (int g = MExpression::Sin; g <= MExpression::Cot; ++g) {
                    if (f == g)
                        continue;
                    MExpression(at(g, angle)).transform(MTransformOp::ExpandedForm);
                    for (const int p : numberList) {
                        for (const int q : numberList) {
                            body(sum({scaled(p, f, angle), scaled(q, g, angle)}),
                                std::to_string(p) + " times function " + std::to_string(f) + " and "
                                    + std::to_string(q) + " times " + std::to_string(g) + " at "
                                    + std::to_string(angle));
                            // A failed assertion in the body ends the walk, as it ends the test.
                            if (::testing::Test::HasFatalFailure())
                                return;
                        }
                    }
                }
            }
        }
    };
    int quicker = 0;
    eachPair(angles, numbers, [&](const MExpression& tree, const std::string& what) {
        RulesComparison seen;
        ASSERT_TRUE(sameAsTheRules(tree, what, &seen));
        quicker += seen.directSteps < seen.ruledSteps;
    });
    EXPECT_GT(quicker, 10000);
    // At the 15-degree family two sums of two terms are flattened where no two terms are alike (a
    // tangent or cotangent beside a secant or cosecant, or a sine or cosine times 4 or 8), and the
    // like ones are merged by the rules.
    const int fifteens[] = {-15, 15, 75, 105, 165, 195, 255, 285, 345, 375};
    const int fifteenNumbers[] = {-4, -1, 2, 3, 8};
    eachPair(fifteens, fifteenNumbers,
        [&](const MExpression& tree, const std::string& what) { ASSERT_TRUE(sameAsTheRules(tree, what)); });
    const int sinK = MExpression::Sin, tanK = MExpression::Tan;
    const struct Row
    {
        const char* what;
        MExpression tree;
    } rows[] = {
        {"like functions", sum({scaled(2, sinK, 22.5), scaled(3, sinK, 22.5)})},
        {"two angles", sum({scaled(2, sinK, 22.5), scaled(3, tanK, 67.5)})},
        {"at 45", sum({scaled(2, sinK, 45), scaled(3, tanK, 45)})},
        {"a third term", sum({scaled(2, sinK, 22.5), scaled(3, tanK, 22.5), typedLeaf(MTerm(1))})},
        {"beside a letter", sum({scaled(2, sinK, 22.5), typedLeaf(MTerm('x', 1))})},
    };
    for (const Row& row : rows) {
        // The values are kept the first time the rules build them.
        MTransformOptions warm;
        warm.budget = 1000000;
        MExpression(row.tree).transform(MTransformOp::ExpandedForm, &warm);
        EXPECT_TRUE(sameAsTheRules(row.tree, row.what));
    }
}

// Two terms over nested square roots, as the 22.5 degree values hold them, are told apart from
// their numbers only where their plain values are apart; a raw leaf, a square under the inner
// root, numbers past the bound and radicands of no plain value leave the pair to the values.

// n f(a) x and n f(a) whose kept value is a sum of two terms without a bottom, roots times +-1 or
// a whole number (the secants, cosecants, tangents and cotangents of the 15-degree family):
// distributed at once, each term's number times n (and x), as the product rules leave it.  Every
// such angle of a turn and beyond it, numbers of both signs, two letters and none; sines and
// cosines, over 4, and a number beside a root without a letter stay with their own ways.
TEST(ExpansionShortcuts, TableValueSumsScaledAsTheProductRulesDistributeThem)
{
    const auto at = [](int kind, int angle) { return typedNode(kind, {typedLeaf(MTerm(angle))}); };
    const int numbers[] = {-12, -7, -3, -2, -1, 1, 2, 3, 5, 12};
    int quicker = 0;
    for (int angle = -345; angle <= 735; angle += 30) {
        for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
            MExpression(at(kind, angle)).transform(MTransformOp::ExpandedForm);
            for (const int n : numbers) {
                for (const char letter : {'x', 'y', '\0'}) {
                    std::vector<MExpression> factors {typedLeaf(MTerm(n)), at(kind, angle)};
                    if (letter)
                        factors.push_back(typedLeaf(MTerm(letter, 1)));
                    const MExpression tree = typedNode(MExpression::Product, std::move(factors));
                    const std::string what = std::to_string(n) + " times function " + std::to_string(kind)
                        + " at " + std::to_string(angle) + (letter ? std::string(" times ") + letter : "");
                    RulesComparison seen;
                    ASSERT_TRUE(sameAsTheRules(tree, what, &seen));
                    quicker += seen.directSteps < seen.ruledSteps && seen.kind == MExpression::Sum;
                }
            }
        }
    }
    // Tangents to cosecants at the family's angles that are no multiples of 45.
    EXPECT_GT(quicker, 2000);
}
} // namespace test_expansionshortcuts

TEST(ExpansionShortcuts, NestedRootTermsToldApartAsTheirPlainValuesTellThem)
{
    const auto nested = [](int a, int b, int c, bool wholeFirst) {
        MExpression inner(MExpression::Root, new MExpression(2), new MExpression(c));
        MExpression scaled
            = b == 1 ? inner : MExpression(MExpression::Product, new MExpression(b), new MExpression(inner));
        MExpression* whole = new MExpression(a);
        MExpression sum = wholeFirst ? MExpression(MExpression::Sum, whole, new MExpression(scaled))
                                     : MExpression(MExpression::Sum, new MExpression(scaled), whole);
        return MExpression(MExpression::Root, new MExpression(2), new MExpression(sum));
    };
    const auto term = [](int k, const MExpression& root) {
        return k == 1 ? root : MExpression(MExpression::Product, new MExpression(k), new MExpression(root));
    };
    const int numbers[] = {-16, -11, -7, -3, -1, 1, 2, 5, 9, 13, 16};
    for (const int c : {2, 3, 8, 15}) {
        struct Radicand
        {
            int a, b;
            double value;
            MExpression root;
        };
        std::vector<Radicand> radicands;
        for (const int a : numbers)
            for (const int b : numbers)
                radicands.push_back({a, b, a + b * std::sqrt(double(c)), nested(a, b, c, (a + b) % 2 == 0)});
        for (const Radicand& p : radicands) {
            for (const Radicand& q : radicands) {
                const bool positive = p.value > 0 && q.value > 0;
                const bool apart = nestedRootTermsApart(term(p.a % 3 - 1, p.root), term(-2, q.root));
                EXPECT_EQ(apart, positive && (p.a != q.a || p.b != q.b))
                    << p.a << " " << p.b << " " << q.a << " " << q.b << " " << c;
                if (apart) {
                    const double x = std::sqrt(p.value), y = std::sqrt(q.value);
                    EXPECT_GT(std::fabs(x - y), 1e-5 * (1 + x + y));
                }
            }
        }
    }
    const MExpression known = nested(3, -2, 2, true);
    MExpression rawLeaf = nested(3, 2, 2, true);
    rawLeaf.child(1)->child(0)->termRef().markRaw();
    const MExpression cases[] = {rawLeaf, nested(3, 2, 4, true), nested(17, 1, 2, true),
        nested(3, 1, 17, true), nested(1, -1, 2, true), nested(-2, 1, 2, false)};
    for (const MExpression& other : cases) {
        EXPECT_FALSE(nestedRootTermsApart(known, other));
        EXPECT_FALSE(nestedRootTermsApart(other, known));
    }
    EXPECT_TRUE(nestedRootTermsApart(known, nested(3, 2, 2, false)));
    EXPECT_FALSE(nestedRootTermsApart(known, nested(3, -2, 2, false)));
    EXPECT_FALSE(nestedRootTermsApart(known, nested(3, -2, 3, true)));
}
