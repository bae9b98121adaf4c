#pragma once
// "Solving Proportions": a/b = c/d with the letter in one term (or in a binomial), keyed with the
// exact solution of the cross products, or that solution rounded half up to hundredths when the
// numbers or the answers are decimals.  A solution that makes a denominator 0 is no solution:
// such a proportion is drawn again.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mproportionsoptions.h"

class MProportionsGenerator : public MTopicGenerator<MProportionsSettings, MProportionsOptions>
{
    KELBOR_DECLARE_SERIAL(MProportionsGenerator)
public:
    static constexpr int kKind = 133;

    // The four terms of a / b = c / d with their exact values p x + q.
    struct Terms
    {
        equationkit::Side a, b, c, d;
    };
    enum class Solved { One, NotOne, DenominatorZero };

    MProportionsGenerator();
    MQuestion* generateQuestion() override;

    // The solution of a d = b c (linear in x for every arrangement the topic draws); DenominatorZero
    // when b or d is 0 at it, so the cross products admit a value the proportion does not.
    static Solved solve(const Terms& t, equationkit::Rational& x);
    // The value as the answers show it: exact, or rounded half up to hundredths.
    static equationkit::Rational roundedHundredths(const equationkit::Rational& v);

    void updateTexts();

private:
    void makeTerms(const MExpression& x, Terms& t, int keys[6]) const;
};
