// Results of the simplifiers kept within one outermost call (expression/simplify/mkeptresults.cpp).
#include "expression/mexpression.h"
#include "expression/simplify/mkeptresults.h"
#include "expression/simplify/mworkbudget.h"
#include "nodefields.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace test_mkeptresults {

namespace {

using nodefields::described;

// A term as written, "3x^2" too: the term reader takes no exponents, so the power goes on after.
MExpression* t(const char* term)
{
    const std::string text(term);
    const size_t caret = text.find('^');
    MTerm made(text.substr(0, caret).c_str());
    if (caret != std::string::npos)
        made *= MTerm(text[caret - 1], std::stoi(text.substr(caret + 1)) - 1);
    if (made.coefficient() == MNumber(0) && text != "0")
        ADD_FAILURE() << "the fixture's term " << text << " reads as 0";
    return new MExpression(made);
}
MExpression* node(int kind, std::initializer_list<MExpression*> children)
{
    auto* e = new MExpression(kind, nullptr, nullptr);
    for (MExpression* c : children)
        e->appendChild(c);
    return e;
}
MExpression* sum(std::initializer_list<MExpression*> c)
{
    return node(MExpression::Sum, c);
}
MExpression* product(std::initializer_list<MExpression*> c)
{
    return node(MExpression::Product, c);
}
MExpression* root(const char* index, MExpression* radicand)
{
    return node(MExpression::Root, {t(index), radicand});
}
MExpression* power(MExpression* base, const char* exponent)
{
    return node(MExpression::Power, {base, t(exponent)});
}
MExpression* over(MExpression* top, MExpression* bottom)
{
    return node(MExpression::Quotient, {top, bottom});
}
MExpression* log(const char* base, MExpression* argument)
{
    return node(MExpression::Log, {t(base), argument});
}

// Drawn radical, logarithm and rational trees whose derivatives simplify the same roots, quotients
// and logarithms again and again.
std::vector<MExpression> drawnTrees()
{
    std::vector<MExpression*> made = {
        // (sqrt(7x+5)+sqrt(63))*sqrt((2x^2)^2+5)
        product({sum({root("2", sum({t("7x"), t("5")})), root("2", t("63"))}),
            root("2", sum({power(t("2x^2"), "2"), t("5")}))}),
        // x sqrt(3x^2+2) - 7x^4
        sum({product({t("x"), root("2", sum({t("3x^2"), t("2")}))}), t("-7x^4")}),
        // root(3, 3x+3) (-3x) sqrt(2x+1)
        product({root("3", sum({t("3x"), t("3")})), t("-3x"), root("2", sum({t("2x"), t("1")}))}),
        // sqrt(root(3, 3x^2+5)^2 + 8)
        root("2", sum({power(root("3", sum({t("3x^2"), t("5")})), "2"), t("8")})),
        // (-9 log(2, 6x+3) / log(8, 3x)) / (4 log(3, 3x+6))
        over(over(product({t("-9"), log("2", sum({t("6x"), t("3")}))}), log("8", t("3x"))),
            product({t("4"), log("3", sum({t("3x"), t("6")}))})),
        // -4(4x^3 + 4/(x+5))
        product({t("-4"), sum({t("4x^3"), over(t("4"), sum({t("x"), t("5")}))})}),
    };
    std::vector<MExpression> trees;
    for (MExpression* e : made) {
        trees.push_back(*e);
        delete e;
    }
    return trees;
}

// The derivative of a tree in its expanded form, in one outermost call (under limit steps when
// given), with the results read again and the steps that call spent.
struct Outcome
{
    std::string tree;
    long hits = 0;
    long steps = 0;
};

Outcome derivativeExpanded(const MExpression& tree, long limit = 0)
{
    MExpression e(tree);
    e.differentiate('x', 0);
    const long before = MKeptResult::hits();
    {
        const MWorkBudget::Limit budget(limit ? limit : MWorkBudget::kMaxSteps);
        e.transform(MTransformOp::ExpandedForm);
    }
    return {described(e), MKeptResult::hits() - before, MWorkBudget::steps()};
}

} // namespace

// A result read again is the tree the rules make of the same part, in as many steps: with nothing
// kept every tree is the same node for node, and the trees read results again.
TEST(KeptResults, ReadResultsGiveTheRulesTrees)
{
    long hits = 0;
    for (const MExpression& tree : drawnTrees()) {
        const std::string text = described(tree);
        const Outcome kept = derivativeExpanded(tree);
        Outcome ruled;
        {
            const MKeptResult::Paused paused;
            ruled = derivativeExpanded(tree);
        }
        EXPECT_EQ(ruled.hits, 0) << text;
        EXPECT_EQ(kept.tree, ruled.tree) << text;
        EXPECT_EQ(kept.steps, ruled.steps) << text;
        hits += kept.hits;
    }
    EXPECT_GT(hits, 0);
}

// What a call keeps ends with it: the same tree again reads as many results and spends as many
// steps, also after a call whose budget ran out; a result read spends its steps again, so a tight
// budget refuses the tree where the rules would, whatever was read before.
TEST(KeptResults, NothingKeptOutlivesItsCall)
{
    for (const MExpression& tree : drawnTrees()) {
        const std::string text = described(tree);
        const Outcome first = derivativeExpanded(tree);
        const Outcome again = derivativeExpanded(tree);
        EXPECT_EQ(again.tree, first.tree) << text;
        EXPECT_EQ(again.hits, first.hits) << text;
        EXPECT_EQ(again.steps, first.steps) << text;
        for (const long limit : {first.steps / 2, first.steps - 1}) {
            const Outcome tight = derivativeExpanded(tree, limit);
            EXPECT_GT(tight.steps, limit) << text << " within " << limit;
            EXPECT_NE(tight.tree, first.tree) << text << " within " << limit;
            const Outcome after = derivativeExpanded(tree);
            EXPECT_EQ(after.tree, first.tree) << text << " after " << limit;
            EXPECT_EQ(after.hits, first.hits) << text << " after " << limit;
            EXPECT_EQ(after.steps, first.steps) << text << " after " << limit;
        }
    }
}

} // namespace test_mkeptresults
