/*
 * Produces the numbers, the correct answers and the wrong answers for common factor and common
 * multiple questions. A caller first draws a base factor and its integer part d, then passes d to
 * drawCofactors, which multiplies the base by two or three different cofactors. The limit is
 * divided by d there, so the products stay within the size chosen. The answers are then computed
 * from the finished numbers, and a wrong answer is made by altering a correct one.
 */
#include "mcommonfactors.h"

#include "expression/polynomial/mfactor.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathobject.h"
#include "values/mtransformop.h"

#include <utility>

namespace commonfactors {

int sizeLimit(int index)
{
    static const int limits[10] = {20, 30, 40, 50, 60, 80, 100, 200, 400, 1000};
    return index >= 0 && index < 10 ? limits[index] : 13;
}

MExpression makeFactor(
    int divisor, int limit, bool monomials, const MExpression& x, const MExpression& y, int& key, int& degree)
{
    // Integer division rounds down, which keeps products within the limit: limit 50 and divisor 12
    // give 4, and 4 times 12 is 48. The divisor must not be 0, and hi should be at least 2 to
    // leave a range to draw from.
    const int hi = limit / divisor;
    MExpression out;
    if (!monomials) {
        randomNumberWithKey(out, 2, hi, IntegerKind, key);
        degree = 0;
        return out;
    }
    MExpression coefficient;
    randomMonomial(out, x, y, key, coefficient, 2, hi, IntegerKind, false, false, 2);
    degree = out.degree();
    return out;
}

bool drawBaseFactor(const BuildRequest& request, Numbers& out, int& d)
{
    // Now and then the base is 1, so that the numbers share a factor only if their cofactors
    // happen to.
    if (percentChance(5)) {
        out.base = MExpression(1);
        d = 1;
        return true;
    }
    int key = 0;
    int degree = 0;
    // Dividing by 4 leaves room for the cofactors: with limit 20 the base is at most 5, and the
    // cofactors can still run from 2 to 4.
    out.base = makeFactor(4, request.limit, request.monomials, out.x, out.y, key, degree);
    d = key / 1000;
    return d >= 1;
}

bool drawCofactors(const BuildRequest& request, int d, Numbers& out)
{
    out.count = request.three ? 3 : 2;
    MExpression c[3];
    int keys[3] = {0, 0, 0};
    int degrees[3] = {0, 0, 0};
    bool drawn = false;
    // Redraws the whole set until the cofactors differ, since equal ones would give the same
    // number twice. A monomial question also needs a letter somewhere, either in the base or in a
    // cofactor.
    for (int attempt = 0; attempt < topickit::kMaxDraws && !drawn; ++attempt) {
        for (int i = 0; i < out.count; ++i)
            c[i] = makeFactor(d, request.limit, request.monomials, out.x, out.y, keys[i], degrees[i]);
        bool distinct = !(c[0] == c[1]);
        if (out.count == 3)
            distinct = distinct && !(c[0] == c[2]) && !(c[1] == c[2]);
        bool hasVariable = !request.monomials || out.base.degree() != 0;
        for (int i = 0; i < out.count && !hasVariable; ++i)
            hasVariable = degrees[i] != 0;
        drawn = distinct && hasVariable;
    }
    if (!drawn)
        return false;
    // Runs over all three slots even for two numbers, so a third number left from an earlier draw
    // is cleared.
    for (int i = 0; i < 3; ++i) {
        if (i < out.count) {
            out.number[i] = c[i] * out.base;
            out.number[i].transform(MTransformOp::ExpandedForm);
        } else {
            out.number[i] = MExpression();
        }
        // The key holds the numbers as printed: "48x" is 4x times 12 or 4 times 12x alike.
        out.value[i] = i < out.count ? d * (keys[i] / 1000) : 0;
        // The degree is that of the whole product, base included.
        out.degree[i] = i < out.count ? out.number[i].degree() : 0;
    }
    // Largest value first (the larger degree first among equal values), so the same numbers in
    // another order make the same key: "34m², 34" and "34, 34m²" are one problem.
    auto order = [&out](int a, int b) {
        if (out.value[a] < out.value[b] || (out.value[a] == out.value[b] && out.degree[a] < out.degree[b])) {
            std::swap(out.value[a], out.value[b]);
            std::swap(out.degree[a], out.degree[b]);
        }
    };
    // Three compare-and-swap steps sort three entries: 12, 30, 48 becomes 30, 12, 48, then 30, 48,
    // 12, then 48, 30, 12. Only value and degree move, so after this value[i] need not belong to
    // number[i], which keeps the order drawn.
    order(0, 1);
    if (out.count == 3) {
        order(1, 2);
        order(0, 1);
    }
    return true;
}

MExpression gcfOf(const Numbers& n)
{
    // Worked out from the numbers and not taken from the base, because cofactors can share a
    // factor too: base 5 with cofactors 4 and 6 gives 20 and 30, whose greatest common factor is
    // 10.
    MExpression g;
    expressionGcd(g, n.number[0], n.number[1]);
    if (n.count == 3) {
        MExpression first = g;
        expressionGcd(g, first, n.number[2]);
    }
    return g;
}

namespace {

// a b / gcd(a, b) with the numeric gcd included (the quotient passes' multiple leaves the
// integer content out: 8 and 12 would give 96).
MExpression lcmOfTwo(const MExpression& a, const MExpression& b)
{
    // For 8 and 12 the gcd is 4, and 96 / 4 gives 24.
    MExpression g;
    expressionGcd(g, a, b);
    MExpression out = a * b / g;
    out.transform(MTransformOp::ExpandedForm);
    return out;
}

} // namespace

MExpression lcmOf(const Numbers& n)
{
    // The multiple of three numbers is built in two steps: 4 and 6 give 12, then 10 and 12 give
    // 60.
    MExpression l = lcmOfTwo(n.number[0], n.number[1]);
    if (n.count == 3)
        l = lcmOfTwo(n.number[2], l);
    return l;
}

MMathList problemList(const Numbers& n)
{
    MMathList list;
    for (int i = 0; i < n.count; ++i) {
        if (i > 0)
            list.append(MMathObject(CString(", ")));
        list.append(MMathObject(withLettersInOrder(n.number[i])));
    }
    return list;
}

MExpression makeWrongAnswer(
    const MExpression& answer, int m, bool monomials, const MExpression& x, const MExpression& y)
{
    // A prime m, or 1, has no proper divisor, so cases 0 and 1 are left out for it. Cases 4 and 5
    // change the letters and are therefore reached only for monomials.
    const int lower = isPrime(m) ? 2 : 0;
    const int upper = monomials ? 5 : 3;
    const int t = randomInt(lower, upper);
    MExpression result = answer;
    switch (t) {
    case 0:
    case 1: {
        // isPrime counts 1 and the primes, so m has a proper divisor here.
        int u = randomDivisor(m, false);
        for (int i = 0; i < topickit::kMaxDraws && (u == 1 || u == m); ++i)
            u = randomDivisor(m, false);
        // Swaps the coefficient m for u and leaves the letters alone: 12x with u = 4 becomes 4x.
        result = answer / MExpression(m) * MExpression(u);
        break;
    }
    case 2: {
        const int q = m <= 3 ? 2 : randomInt(2, m - 1);
        result = answer / MExpression(m) * MExpression(q);
        break;
    }
    case 3:
        result = answer * MExpression(randomInt(2, 5));
        break;
    case 4:
        result = answer * (percentChance(50) ? y : x);
        break;
    default: {
        const QByteArray letters = answer.variableLetters(true, true);
        if (!letters.isEmpty()) {
            const char letter = letters.at(randomInt(0, letters.size() - 1));
            result = answer / MExpression(QByteArray(1, letter).constData());
        }
        // Expanding cancels the letter just divided out, so the degree test below sees what is
        // really left. If that was the last letter, one is multiplied back in, because a bare
        // number would stand out among monomials.
        result.transform(MTransformOp::ExpandedForm);
        if (result.degree() == 0)
            result = result * (percentChance(50) ? y : x);
        break;
    }
    }
    result.transform(MTransformOp::ExpandedForm);
    return result;
}

} // namespace commonfactors
