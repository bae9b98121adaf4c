// A side held for many comparisons answers as the equality does and spends the same steps, also
// where the work budget runs out part way: a form read again that spent fewer steps, or one read
// where making it again would have run out, would move where a long simplification is refused.

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/simplify/mworkbudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_mcomparedside {

namespace {

struct Outcome
{
    std::vector<bool> answers;
    long steps = 0;
};

// held compared with every tree of others, twice over, on the left or on the right, under a budget
// of limit steps: by the equality each time, or through one held side and a side per tree.
Outcome compareAll(
    const MExpression& held, const std::vector<MExpression>& others, bool left, long limit, bool keep)
{
    const MWorkBudget::Limit tight(limit);
    const MWorkBudget work;
    Outcome run;
    MComparedSide side(held);
    std::vector<MComparedSide> sides;
    for (const MExpression& other : others)
        sides.emplace_back(other);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < others.size(); ++i) {
            if (keep)
                run.answers.push_back(left ? sameValue(side, sides[i]) : sameValue(sides[i], side));
            else
                run.answers.push_back(left ? held == others[i] : others[i] == held);
        }
    }
    run.steps = MWorkBudget::steps();
    return run;
}

std::string describe(const Outcome& run)
{
    std::string out;
    for (bool a : run.answers)
        out += a ? '1' : '0';
    return out + " in " + std::to_string(run.steps) + " steps";
}

MExpression finished(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

} // namespace

TEST(ComparedSide, AnswersAndSpendsAsTheEqualityAtEveryBudget)
{
    struct Case
    {
        const char* held;
        std::vector<const char*> others;
    };
    // Raw trees the equality expands first (with the monomial rules on the left), a product whose
    // repeated factors it collects, a quotient whose bars it crosses, numbers compared by value.
    const Case cases[] = {
        {"(x+1)^2*(x-1)", {"x^3+x^2-x-1", "(x-1)(x+1)^2", "x^2-1", "(x+1)^2(1-x)", "(x^2-1)(x+1)"}},
        {"sin(x)*sin(x)*3", {"3sin(x)^2", "sin(x)", "3sin(x)sin(x)", "sin(x)^3", "3cos(x)^2"}},
        {"(x^2-1)/(x-1)", {"x+1", "x-1", "(x+1)(x-1)/(x-1)", "1/(x-1)", "2x/2+1"}},
        {"sqrt(2)/2", {"1/sqrt(2)", "sqrt(8)/4", "sqrt(3)/2", "2/sqrt(8)"}},
        {"e^(2x)*e^x + ln(3x+1)", {"e^(3x)+ln(3x+1)", "e^(3x)", "e^(2x)e^x+ln(1+3x)", "ln(3x+1)"}},
    };
    for (const Case& c : cases) {
        for (const bool finishedSides : {false, true}) {
            const MExpression held = finishedSides ? finished(c.held) : MExpression(c.held);
            std::vector<MExpression> others;
            for (const char* text : c.others)
                others.push_back(finishedSides ? finished(text) : MExpression(text));
            for (const bool left : {true, false}) {
                const std::string what = std::string(c.held) + (finishedSides ? ", finished" : ", raw")
                    + (left ? ", held on the left" : ", held on the right");
                const Outcome whole = compareAll(held, others, left, MWorkBudget::kMaxSteps, false);
                EXPECT_EQ(
                    describe(compareAll(held, others, left, MWorkBudget::kMaxSteps, true)), describe(whole))
                    << what;
                // Every budget up to the one the comparisons need, and one past it.
                for (long limit = 1; limit <= whole.steps + 1; ++limit) {
                    const Outcome plain = compareAll(held, others, left, limit, false);
                    const Outcome kept = compareAll(held, others, left, limit, true);
                    EXPECT_EQ(describe(kept), describe(plain)) << what << ", budget " << limit;
                }
            }
        }
    }
}

} // namespace test_mcomparedside
