/*
 * Makes multiple-choice questions on square roots and counts how many different ones the settings
 * allow. generateQuestion draws a Root holding the printed radicand, its value and a duplicate
 * key, turns it into an answer with answerOf, then fills four more choices from wrongAnswer.
 * Perfect squares carry their root as an exact fraction beside the floating value, while other
 * roots are rounded only when the answer is built. questionCapacity walks the same ranges and
 * rejection rules as the drawing code, so a change to one needs the same change in the other.
 */
#include "msquarerootgenerator.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mnearbyvalues.h"
#include "framework/helpers/mrandombuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <set>

KELBOR_IMPLEMENT_SERIAL(MSquareRootGenerator, CObject, 1)

namespace {

using S = MSquareRootSettings;

// One drawn root: the printed problem and its value, exact where the settings ask for it.
struct Root
{
    // What stands under the root sign; the minus of a negative root is kept apart in the next
    // field.
    MExpression radicand;
    bool negative = false;
    // The exact root as numerator / denominator when the radicand is a perfect square (tenths count).
    int numerator = 0;
    // Stays 1 for a whole-number root, 10 for a decimal one, and is the reduced denominator for a
    // fraction.
    int denominator = 1;
    bool perfect = false;
    double value = 0.0;
    // The radicand in thousandths, cut to a whole number for fractions. Equal fractions such as
    // 1/4 and 2/8 both give 250 and so count as one question.
    int key = 0;
};

// Cutting the root down keeps n * n within the range: 150 gives 12, whose square is 144, while 13
// would give 169.
int rootOfRange(int m)
{
    return int(std::sqrt(float(m)));
}

// A fraction that is a whole number in disguise (400/4) asks a whole number's root.
bool wholeQuotient(int p, int q)
{
    // Needs q other than 0. In perfect mode it is given the roots, which is enough, as p² / q² is
    // whole exactly when p / q is.
    return p % q == 0;
}

// Draws p and q from 1 to hi for the fraction p / q. hi must be at least 2, or the inner loop
// could not find two different numbers.
void drawDistinctPair(int hi, int& p, int& q)
{
    do {
        do {
            p = randomInt(1, hi);
            q = randomInt(1, hi);
        } while (p == q);
        // Most pairs end up below 1. A draw of 8 and 2 usually becomes 2/8; left as 8/2 it is a
        // whole number and the outer loop draws again.
        if (p > q && percentChance(85))
            std::swap(p, q);
        // The root of a whole number needs no fraction.
        if (q == 1)
            std::swap(p, q);
    } while (wholeQuotient(p, q));
}

Root drawRadicand(const S& s)
{
    Root r;
    const int m = s.maxValue();
    const int top = rootOfRange(m);
    const bool perfect = s.m_nAccuracy == S::Perfect;
    if (s.m_nNumberFormat == S::Fractions) {
        int p = 0;
        int q = 0;
        drawDistinctPair(perfect ? top : m, p, q);
        if (perfect) {
            r.radicand = MExpression(p * p) / MExpression(q * q);
            r.key = int(double(p * p) * 1000.0 / double(q * q));
            // The root is reduced although the squares are built from p and q as drawn: 6 and 4
            // give 36/16 with the root 3/2 and the key 2250.
            const int g = std::gcd(p, q);
            r.numerator = p / g;
            r.denominator = q / g;
            r.perfect = true;
            r.value = double(p) / double(q);
        } else {
            r.radicand = MExpression(p) / MExpression(q);
            r.key = int(double(p) * 1000.0 / double(q));
            r.value = std::sqrt(double(p) / double(q));
        }
    } else if (s.m_nNumberFormat == S::Decimals) {
        if (perfect) {
            const int n = randomInt(0, top);
            // Hundredths written exactly: (n / 10)^2 is n^2 hundredths.
            r.radicand = MExpression(double(n * n) / 100.0);
            // Scales hundredths to the thousandths used by the key: n = 7 gives the radicand 0.49,
            // the key 490 and the root 7/10.
            r.key = n * n * 10;
            r.numerator = n;
            r.denominator = 10;
            r.perfect = true;
            r.value = double(n) / 10.0;
        } else {
            int key = 0;
            randomNumberWithKey(r.radicand, 0, m, 1, key);
            r.key = key;
            double v = 0.0;
            // The root is taken from the number the expression holds, so it belongs to the printed
            // decimal.
            r.radicand.evaluate(v);
            r.value = std::sqrt(v);
        }
    } else if (perfect) {
        const int n = randomInt(0, top);
        r.radicand = MExpression(n * n);
        r.key = n * n * 1000;
        r.numerator = n;
        r.perfect = true;
        r.value = n;
    } else {
        const int n = randomInt(0, m);
        r.radicand = MExpression(n);
        r.key = n * 1000;
        r.value = std::sqrt(double(n));
    }
    return r;
}

MExpression problemOf(const Root& r)
{
    MExpression root;
    makeSqrt(root, r.radicand);
    return r.negative ? -root : root;
}

// A whole number, tenths written as a decimal, or a fraction (mixed when improper), with its sign.
MExpression exactValue(int numerator, int denominator, bool negative, bool tenths)
{
    // With tenths set, the numerator counts tenths and the denominator is ignored: 7 gives 0.7,
    // and 20 gives 2 rather than 2.0.
    MExpression e;
    if (tenths && numerator % 10 != 0)
        e = MExpression(double(numerator) / 10.0);
    else if (tenths)
        e = MExpression(numerator / 10);
    else if (denominator == 1)
        e = MExpression(numerator);
    else {
        e = MExpression(numerator) / MExpression(denominator);
        e.makeMixedNumbers(100);
    }
    // Zero keeps no minus sign, so a negative root of 0 cannot produce -0.
    return negative && numerator != 0 ? -e : e;
}

MExpression roundedValue(double v, int accuracy)
{
    if (accuracy == S::Whole)
        return MExpression(int(roundToScale(v, 1)));
    // A tenth that lands on a whole number is written as one, so 3.02 becomes 3, in the same style
    // as the wrong choices from exactValue.
    const double tenth = roundToScale(v, 10);
    if (tenth == std::trunc(tenth))
        return MExpression(int(tenth));
    return MExpression(tenth);
}

MExpression answerOf(const S& s, const Root& r)
{
    const int accuracy = s.m_nAccuracy;
    if (r.perfect)
        return exactValue(r.numerator, r.denominator, r.negative, s.m_nNumberFormat == S::Decimals);
    const double v = r.negative ? -r.value : r.value;
    return roundedValue(v, accuracy == S::Perfect ? S::Tenths : accuracy);
}

// A wrong root near the right one, on the answer's own grid.
MExpression wrongAnswer(const S& s, const Root& right)
{
    // Fractions, and about one draw in a hundred otherwise, skip the nearby values and take the
    // root of another drawn problem instead.
    if (s.m_nNumberFormat != S::Fractions && percentChance(99)) {
        double step = 1.0;
        double fraction = 0.6;
        // A whole-number answer keeps whole wrong choices, decimals among them would give it away.
        if (s.m_nAccuracy == S::Tenths) {
            step = 0.1;
            fraction = 0.3;
        } else if (s.m_nNumberFormat == S::Decimals && s.m_nAccuracy == S::Perfect) {
            step = 0.1;
            fraction = 0.6;
        }
        // Starts from the magnitude the student sees, rounded as the answer is, so that steps of 1
        // or 0.1 stay on the answer's grid; the sign is put back by exactValue.
        const double rightValue = std::fabs(s.m_nAccuracy == S::Perfect
                ? right.value
                : roundToScale(right.value, s.m_nAccuracy == S::Whole ? 1 : 10));
        const double w = randomNearbyValue(rightValue, step, fraction, 0.1, 9999999999.0, false, 0.0, 4);
        // The invalid expression tells generateQuestion that this draw gave nothing, and it tries
        // again.
        if (!std::isfinite(w))
            return MExpression();
        // Counting in whole tenths removes binary noise: a w stored as slightly under 6.3 still
        // gives 63.
        const int tenths = int(std::lround(w * 10.0));
        if (step == 1.0)
            return exactValue(tenths / 10, 1, right.negative, false);
        return exactValue(tenths, 10, right.negative, true);
    }
    // The other root takes the right answer's sign, since a lone choice of opposite sign would
    // stand out.
    Root other = drawRadicand(s);
    other.negative = right.negative;
    return answerOf(s, other);
}

} // namespace

MSquareRootGenerator::MSquareRootGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("Squares and Square Roots");
}

void MSquareRootGenerator::updateTexts()
{
    static const char* const descriptions[] = {"Squares and Square Roots with Integers",
        "Squares and Square Roots with Fractions", "Squares and Square Roots with Decimals"};
    // The index is held to 0 to 2 so that a number format outside the enum cannot read past the
    // array.
    setDescription(descriptions[qBound(0, int(m_nNumberFormat), 2)]);
    if (m_nAccuracy == Perfect)
        setStandardDirections("Find each square root.");
    else if (m_nAccuracy == Whole)
        setStandardDirections("Find each square root.  Round to the nearest whole number.");
    else
        setStandardDirections("Find each square root.  Round to the nearest tenth.");
}

int MSquareRootGenerator::questionCapacity(const MSquareRootSettings& s)
{
    const int m = s.maxValue();
    const int top = rootOfRange(m);
    const bool perfect = s.m_nAccuracy == S::Perfect;
    if (s.m_nNumberFormat == S::Decimals && !perfect)
        return topicquantity::kMany;
    // The duplicate keys the draws reach, with the root's value for the rounding rule.
    std::set<int> keys;
    // Counts a key only if generateQuestion would accept its root. When rounding to whole numbers,
    // 5 counts (2.236) and 7 does not (2.646).
    const auto reach = [&](int key, double value) {
        const double f = value - std::trunc(value);
        if (s.m_nAccuracy != S::Whole || f < 0.25 || f > 0.75)
            keys.insert(key);
    };
    if (s.m_nNumberFormat == S::Fractions) {
        // Any two different numbers, the second above 1 (a 1 below is swapped up).
        const int hi = perfect ? top : m;
        for (int p = 1; p <= hi; ++p)
            for (int q = 2; q <= hi; ++q) {
                if (p == q || wholeQuotient(p, q))
                    continue;
                if (perfect)
                    reach(int(double(p * p) * 1000.0 / double(q * q)), double(p) / double(q));
                else
                    reach(int(double(p) * 1000.0 / double(q)), std::sqrt(double(p) / double(q)));
            }
    } else if (perfect) {
        // Integers and decimals both draw n from 0 to top in perfect mode, so one loop serves
        // both. The keys lack the scale used in drawing, which leaves the count unchanged and 0
        // still 0.
        for (int n = 0; n <= top; ++n)
            reach(n * n, n);
    } else {
        for (int n = 0; n <= m; ++n)
            reach(n, std::sqrt(double(n)));
    }
    // With a range of 20 and perfect squares, n runs from 0 to 4 and gives 5 keys; negative roots
    // add 4, making 9.
    int count = int(keys.size());
    // The negative root of every key but 0's.
    if (s.m_bUseNeg)
        count += int(keys.size()) - int(keys.count(0));
    return count;
}

MQuestion* MSquareRootGenerator::generateQuestion()
{
    const S& s = settings();
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    if (m_nAccuracy == Perfect)
        q->setInstruction("Simplify: ");
    else if (m_nAccuracy == Whole)
        q->setInstruction("Simplify.  Round to the nearest whole number: ");
    else
        q->setInstruction("Simplify.  Round to the nearest tenth: ");

    Root r;
    // The number of draws is bounded, so settings that keep failing the test below end in a
    // refusal rather than an endless loop.
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        r = drawRadicand(s);
        r.negative = m_bUseNeg && percentChance(50) && r.key != 0;
        // A root rounded to a whole number lies within a quarter of it, on either side of 0, so
        // the rounding is never a near tie.
        const double f = r.value - std::trunc(r.value);
        // 8 has the root 2.828 and passes, rounding to 3; 7 has 2.646 and is drawn again. Other
        // accuracies accept the first draw.
        if (m_nAccuracy != Whole || f < 0.25 || f > 0.75)
            break;
    }
    const MExpression answer = answerOf(s, r);
    // The sign is part of the key, so the positive and negative roots of one number are two
    // questions, as questionCapacity counts them.
    q->setDuplicateKey(kKind, r.negative ? 1 : 0, r.key, 0, 0, 0, 0);
    MMathList problem;
    problem.append(MMathObject(problemOf(r)));
    q->setProblem(problem);
    q->setChoice(0, MMathObject(answer), true);
    int index = 1;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        const MExpression wrong = wrongAnswer(s, r);
        // The index moves on only when the choice is valid and setChoice accepts it; a rejected
        // one uses up a draw and the same slot is tried again.
        if (wrong.isValid() && q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    // Scrambling waits until all five slots are filled, because the loop above addresses them by
    // position with the right answer in slot 0.
    q->scrambleChoices(true);
    return q.release();
}
