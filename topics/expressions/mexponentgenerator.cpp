/*
 * Makes exponent problems by drawing a random expression tree from the chosen properties and
 * simplifying a copy of it for the answer. The tree is split recursively until single monomials
 * remain; in the numeric form these are powers of the letter o, which is later replaced by a
 * number. Unsuitable problems are drawn again, up to fixed limits, after which the question is
 * refused. The wrong choices are the answers of further problems that share the question's letters
 * and base, so pickVariables has to run before a problem is built and must not run again while the
 * choices are drawn.
 */
#include "mexponentgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathobject.h"

#include <cmath>
#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MExponentGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 146;
// Problems whose largest number is beyond this are drawn again.
constexpr double kLargestNumber = 10000;
// Wrong choices drawn as further problems before each one is also shifted by a number.
constexpr int kPlainChoiceDraws = 51;
// Wrong choices drawn for one question before it is refused.
constexpr int kChoiceDraws = 3000;
// Whole questions drawn before one is refused (an answer 0 draws the letters again).
constexpr int kQuestionDraws = 200;

// The first child that is not a term leaf: its kind, 14 when every child is a leaf, 0 without
// children.
int innerKind(const MExpression* e, const MExpression** inner)
{
    *inner = nullptr;
    if (!e || e->childCount() == 0)
        return 0;
    for (int i = 0; i < e->childCount(); ++i)
        if (e->child(i)->kind() != MExpression::TermLeaf) {
            *inner = e->child(i);
            return e->child(i)->kind();
        }
    return MExpression::TermLeaf;
}

// Packs the kind of the root, of its first non-leaf child and of that child's first non-leaf child
// into one number. A root of kind k with nothing but leaves below it gives k * 10000 + 1400, as a
// leaf is kind 14.
int shapeKey(const MExpression& e)
{
    const MExpression* inner = nullptr;
    const MExpression* nested = nullptr;
    const int first = innerKind(&e, &inner);
    const int second = inner ? innerKind(inner, &nested) : 0;
    return e.kind() * 10000 + first * 100 + second;
}

// Converting a double outside the int range is undefined in C++, so such values are clamped first,
// and infinities and NaN become 0. Otherwise the fraction is cut off towards zero.
int saturated(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Looks at the form as it stands: a difference that has not been combined is not recognised, which
// is why sameValue expands before it asks.
bool isZero(const MExpression& e)
{
    return e.kind() == MExpression::TermLeaf && e.isPlainInteger() && e == MExpression(0);
}

// True when a and b are the same number or expression in value.
bool sameValue(const MExpression& a, const MExpression& b)
{
    MExpression difference = a - b;
    difference.transform(MTransformOp::ExpandedForm);
    return isZero(difference);
}

// first times second as a teacher writes monomials side by side: each factor in parentheses, so a
// negative coefficient reads (-3x)(-2x^2) and not -3x * -2x^2.  A factor that is such a product
// itself gives its factors, so three monomials stay one row.
MExpression monomialProduct(const MExpression& first, const MExpression& second)
{
    MExpression p(MExpression::Product, nullptr, nullptr);
    for (const MExpression* factor : {&first, &second}) {
        if (factor->kind() == MExpression::Product
            && factor->displayOption2() == MExpression::ProductParenthesized)
            for (int i = 0; i < factor->childCount(); ++i)
                p.appendChild(new MExpression(*factor->child(i)));
        else
            p.appendChild(new MExpression(*factor));
    }
    p.setDisplayOption(MExpression::ProductParenthesized, true);
    return p;
}

// Every number a numeric problem writes outside its exponents is the base or 1: a power printed as
// its value (9 for 3^2) or beside another base (16 beside 4) asks for a skill the topic does not teach.
bool writesOnlyTheBase(const MExpression& e, double base)
{
    // The exponent is left unchecked here; the base alone must qualify. With base 4, 4^3 beside 4
    // passes, while 16 beside 4 fails at the leaf 16.
    if (e.kind() == MExpression::Power)
        return e.childCount() == 2 && writesOnlyTheBase(*e.child(0), base);
    if (e.kind() == MExpression::TermLeaf) {
        // Signs are ignored, so -3 passes for base 3. A leaf that still holds a letter fails.
        double v = 0;
        return !e.hasVariables(true) && e.evaluate(v)
            && (std::fabs(v) == 1 || std::fabs(v) == std::fabs(base));
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!writesOnlyTheBase(*e.child(i), base))
            return false;
    return true;
}

// FNV-1a over the bytes of text: the duplicate key's share of a printed problem.
quint64 printHash(const CString& text)
{
    quint64 h = 14695981039346656037ull;
    for (int i = 0; i < text.length(); ++i) {
        // The cast to quint8 keeps the hash the same whether char is signed or not; the
        // multiplication is meant to wrap at 64 bits.
        h ^= quint8(text.constData()[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// What a student reads, brackets and spaces aside.
CString readText(const MExpression& e)
{
    // Good for comparing prints and not as mathematics: "(9x^5)/(4y)" becomes "9x^5/4y".
    const CString markup = MMathObject(e).markup(MarkupFormat::AsciiMath);
    CString out;
    for (int i = 0; i < markup.length(); ++i) {
        const char c = markup.constData()[i];
        if (c != ' ' && c != '(' && c != ')')
            out += c;
    }
    return out;
}

} // namespace

MExponentGenerator::MExponentGenerator()
{
    setStandardDirections("Simplify.  Your answer should contain only positive exponents.");
    setDescription("Exponents and Multiplication");
}

CString MExponentGenerator::descriptionFor(const MExponentSettings& s)
{
    const bool product = s.m_bProductProp;
    const bool power = s.m_bPowerProp;
    const bool quotient = s.m_bQuotientProp;
    // The order of the tests matters: the case of all three comes before the pairs with power, and
    // those before power alone, which is thus reached with the other two off.
    const char* name = product && quotient && power ? "Exponents with All Three Properties"
        : quotient && power                         ? "Exponents and Division/Powers"
        : product && power                          ? "Exponents and Multiplication/Powers"
        : power                                     ? "The Power Property of Exponents"
        : product && quotient                       ? "Exponents and Multiplication/Division"
        : quotient                                  ? "Exponents and Division"
        : product                                   ? "Exponents and Multiplication"
                                                    : "Negative Exponents";
    CString text(name);
    if (s.m_nComplexity == Numeric)
        text += " (Using Numbers)";
    return text;
}

// Works on a copy. Powers are combined before negative exponents are rewritten, so (3x^2)(2x^-5)
// ends as 6/x^3.
MExpression MExponentGenerator::simplified(const MExpression& problem)
{
    MExpression answer = problem;
    answer.transform(MTransformOp::ExpandedForm);
    answer.transform(MTransformOp::PositiveExponents);
    return answer;
}

// ---- Builders ----

void MExponentGenerator::randomCoefficient(MExpression& out, int& key) const
{
    // Larger settings shrink more once powers are involved. With the power property alone, a
    // maximum of 12 becomes 3 and coefficients run from -6 to 6, or from 1 to 6 without negatives.
    // Combined with another property, 12 becomes 1 and the bound is 2.
    int a = maxNumber();
    if (m_bPowerProp) {
        // Powers of the coefficient stay small.
        if (m_bProductProp || m_bQuotientProp)
            a = a >= 5 ? 1 : a == 4 ? 2 : a;
        else
            a = a >= 30 ? 1 : a >= 15 ? 2 : a >= 10 ? 3 : a >= 8 ? 4 : a;
    }
    randomNumberWithKey(out, m_bNoNegative ? 1 : -2 * a, 2 * a, IntegerKind, key, true);
}

void MExponentGenerator::randomExponent(MExpression& out, int& key, bool notOne) const
{
    const int a = maxNumber();
    // Zero comes from this branch alone, and it is allowed even when notOne is set.
    if (m_bUseZero && percentChance(10)) {
        out = MExpression(0);
        key = 0;
        return;
    }
    // A negative low end merely permits a negative exponent; the draw from -a to a can still be
    // positive.
    const int low = m_bUseNegative && percentChance(65) ? -a : 0;
    // Never 0 here, and with notOne never 1: [low, a] holds other values, as a >= 2.
    for (int i = 0; i < topickit::kMaxDraws; ++i) {
        const int v = randomInt(low, a, true);
        if (notOne && v == 1)
            continue;
        out = MExpression(v);
        // The key keeps the sign of the exponent, and randomMonomial relies on that to notice a
        // negative one.
        key = v * 1000;
        return;
    }
    // Reached if the draws run out; 2 satisfies notOne as well.
    out = MExpression(2);
    key = 2000;
}

void MExponentGenerator::pickVariables()
{
    // Unused letters stay the number 1, which has no variable of its own, so the substitutions in
    // makeProblemAndAnswer skip them.
    m_var1 = MExpression(1);
    m_var2 = MExpression(1);
    m_var3 = MExpression(1);
    // The letter o holds the place of the base until makeProblemAndAnswer substitutes the number,
    // so both places must use the same letter.
    if (m_nComplexity == Numeric)
        m_var1 = MExpression("o");
    else if (m_nNumVariables == 0)
        m_var1 = randomVariableExpression();
    else if (m_nNumVariables == 1)
        randomVariablePair(m_var1, m_var2);
    else
        randomVariableTriple(m_var1, m_var2, m_var3);
}

bool MExponentGenerator::randomMonomial(MExpression& out)
{
    int key = 0;
    // A numeric monomial is a bare power without a coefficient, and exponent 1 is left unwritten.
    if (m_nComplexity == Numeric) {
        MExpression e;
        randomExponent(e, key, false);
        out = e == MExpression(1) ? m_var1 : m_var1 ^ e;
        return true;
    }
    const bool noProperty = !m_bProductProp && !m_bPowerProp && !m_bQuotientProp;
    for (int attempt = 0; attempt < topickit::kMaxDraws; ++attempt) {
        MExpression c;
        randomCoefficient(c, key);
        bool anyLetter = false;
        bool negativeExponent = false;
        auto useLetter = [&](const MExpression& letter) {
            MExpression e;
            randomExponent(e, key, false);
            if (e == MExpression(1))
                c *= letter;
            else
                c *= letter ^ e;
            negativeExponent = negativeExponent || key < 0;
            anyLetter = true;
        };
        // The chance is drawn even when one letter must be used.
        if (percentChance(80) || m_nNumVariables == 0)
            useLetter(m_var1);
        if (m_nNumVariables > 0 && percentChance(80))
            useLetter(m_var2);
        if (m_nNumVariables == 2 && percentChance(80))
            useLetter(m_var3);
        // With two letters, both are skipped in about 4 of 100 draws (0.2 * 0.2); a bare
        // coefficient is no monomial to practise on, so it is drawn again.
        if (!anyLetter)
            continue;
        // Negative exponents alone: every problem holds one.
        if (noProperty && !negativeExponent)
            continue;
        c.transform(MTransformOp::TidyProducts);
        out = c;
        return true;
    }
    // Reached, for example, when no property is chosen and negative exponents are off: no draw can
    // then qualify, and the question is refused further up.
    return false;
}

// The numbers a, b and c are the products, powers and quotients still to be placed in this
// subtree. powerDone says that the caller has just raised the subtree to a power, so no second
// power may sit directly on it. False means a monomial could not be drawn.
bool MExponentGenerator::buildProblemTree(MExpression& out, int a, int b, int c, bool powerDone)
{
    int key = 0;
    MExpression m1;
    MExpression m2;
    // Powers left over under a power are dropped here: two powers and nothing else give (m)^e, not
    // a power of a power of m.
    if (a == 0 && c == 0 && (b == 0 || powerDone))
        return randomMonomial(out);
    if (a == 0 && b == 0 && c == 1) {
        if (!randomMonomial(m1) || !randomMonomial(m2))
            return false;
        out = m2 / m1;
        return true;
    }
    // The exponent is never 1, which would leave nothing to do, and the subtree is built with
    // powerDone set.
    auto powerOf = [&](int products, int powers, int quotients) {
        MExpression e;
        randomExponent(e, key, true);
        MExpression s;
        if (!buildProblemTree(s, products, powers, quotients, true))
            return false;
        out = s ^ e;
        return true;
    };
    if (a == 0 && b == 1 && c == 0) {
        MExpression e;
        randomExponent(e, key, true);
        if (!randomMonomial(m1))
            return false;
        out = m1 ^ e;
        return true;
    }
    if (a == 1 && b == 0 && c == 0) {
        if (!randomMonomial(m1) || !randomMonomial(m2))
            return false;
        out = monomialProduct(m2, m1);
        return true;
    }
    if (c > 0) {
        // With one power and one quotient this is 50 * 1 / 2, a 25 percent chance that the power
        // encloses the whole fraction. With no powers left the chance is 0.
        if (!powerDone && percentChance(50 * b / (b + c)))
            return powerOf(a, b - 1, c);
        // Shares the remaining products and powers between numerator and denominator. Both sides
        // get 0 quotients, so no fraction is nested in a fraction.
        const int k = randomInt(0, a);
        const int j = randomInt(0, b);
        MExpression d;
        MExpression n;
        if (!buildProblemTree(d, a - k, b - j, 0, false) || !buildProblemTree(n, k, j, 0, false))
            return false;
        out = n / d;
        return true;
    }
    // Without products the power is forced, since the split below needs at least one. The divisor
    // a + b cannot be 0, because that case has returned a monomial above.
    if (!powerDone && (percentChance(50 * b / (a + b)) || a == 0))
        return powerOf(a, b - 1, 0);
    MExpression l;
    MExpression r;
    // Gives each factor one power, as in (m^e)(n^f); a third power, if there is one, is dropped.
    if (a == 1 && b >= 2) {
        if (!buildProblemTree(l, 0, 1, 0, false) || !buildProblemTree(r, 0, 1, 0, false))
            return false;
        out = monomialProduct(r, l);
        return true;
    }
    // One product is used up by this node and the other a - 1 are shared out. With a = 2 one
    // factor is itself a product, and monomialProduct flattens the result to three monomials in a
    // row.
    const int k = randomInt(0, a - 1);
    const int j = randomInt(0, b);
    if (!buildProblemTree(l, a - 1 - k, b - j, 0, false) || !buildProblemTree(r, k, j, 0, false))
        return false;
    out = monomialProduct(r, l);
    return true;
}

bool MExponentGenerator::randomProblem(MExpression& out)
{
    int products = 0;
    int powers = 0;
    const int quotients = m_bQuotientProp ? 1 : 0;
    if (m_bProductProp)
        products = percentChance(m_bPowerProp || m_bQuotientProp ? 10 : 15) ? 2 : 1;
    if (m_bPowerProp) {
        // Gives one power in 80 percent of the draws, two in about 13 (66 percent of the remaining
        // 20) and three in about 7.
        if (m_bQuotientProp)
            powers = percentChance(80) ? 1 : percentChance(66) ? 2 : 3;
        else if (m_bProductProp)
            powers = percentChance(15) ? 2 : 1;
        else
            powers = 1;
    }
    return buildProblemTree(out, products, powers, quotients, false);
}

// Fills problem, answer and key together, or returns false. With drawBase false the current m_base
// is kept, so that wrong choices are powers of the same number as the answer.
bool MExponentGenerator::makeProblemAndAnswer(
    MExpression& problem, MExpression& answer, int key[6], bool drawBase)
{
    for (int attempt = 0; attempt < topickit::kMaxDraws; ++attempt) {
        if (!randomProblem(problem))
            return false;
        // Simplified while the base is still the letter o, so that powers combine by their
        // exponents: o^2 times o^4 becomes o^6, and only then is the number put in.
        answer = simplified(problem);
        if (m_nComplexity == Numeric) {
            if (drawBase) {
                int ignored = 0;
                // Bases 1 and -1 are drawn again, as their powers are just 1 or -1 whatever the
                // exponent.
                do
                    randomCoefficient(m_base, ignored);
                while (m_base == MExpression(1) || m_base == MExpression(-1));
            }
            answer.substitute('o', m_base, false);
            problem.substitute('o', m_base, false);
            problem.transform(MTransformOp::TidyProducts);
        }
        double largest = 0;
        // A problem that is a single leaf leaves nothing to simplify; it is drawn again, like an
        // answer that is not legal or has too large a number.
        if (problem.kind() == MExpression::TermLeaf || !answer.isLegal() || !answer.largestNumber(largest)
            || largest > kLargestNumber)
            continue;
        double base = 0;
        if (m_nComplexity == Numeric && (!m_base.evaluate(base) || !writesOnlyTheBase(problem, base)))
            continue;
        // A problem printed as its own answer ("(9x^5)/(4y)" already simplified) asks nothing.
        if (readText(problem) == readText(answer))
            continue;
        key[0] = shapeKey(problem);
        key[1] = shapeKey(answer);
        MExpression at = answer;
        const MExpression* letters[] = {&m_var1, &m_var2, &m_var3};
        // The answer's value at these fixed points goes into the key. An answer that cannot be
        // evaluated there counts as 0.
        const double values[] = {-1, 0.8, 1};
        for (int i = 0; i < 3; ++i)
            if (const char letter = letters[i]->singleVariable())
                at.substitute(letter, MExpression(values[i]), false);
        double v = 0;
        if (!at.evaluate(v) || !std::isfinite(v))
            v = 0;
        // The whole part and the next four decimals: 2.5625 gives 2 and 5625.
        key[2] = saturated(v);
        key[3] = saturated((v - key[2]) * 10000);
        // The print itself, not the draws behind it (tidying a numeric product reorders its
        // factors, so two draws can print the same problem), with the letters as their places:
        // the same problem in other letters is the same question.
        CString printed = MMathObject(problem).markup(MarkupFormat::AsciiMath);
        // The letters become the characters 1, 2 and 3 by place, so x^2 y and a^2 b give the same
        // hash.
        for (int l = 0; l < 3; ++l)
            if (const char letter = letters[l]->singleVariable())
                printed.replace(letter, char(1 + l));
        const quint64 hash = printHash(printed);
        // Splits the 64-bit hash into two halves, because a key entry is an int.
        key[4] = qint32(quint32(hash));
        key[5] = qint32(quint32(hash >> 32));
        return true;
    }
    return false;
}

MQuestion* MExponentGenerator::generateQuestion()
{
    const int max = maxNumber();
    MExpression problem;
    MExpression answer;
    int key[6] = {};
    bool found = false;
    for (int attempt = 0; attempt < kQuestionDraws && !found; ++attempt) {
        m_base = MExpression(0);
        pickVariables();
        // A failure here means the draws inside have already run out, so the loop stops and the
        // question is refused; an answer of 0 merely starts another round with new letters and a
        // new base.
        if (!makeProblemAndAnswer(problem, answer, key, true))
            break;
        found = !isZero(answer);
    }
    std::unique_ptr<MExpQuestion> q = newQuestion();
    if (!found)
        return topickit::refuse(std::move(q));
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], key[3], key[4], key[5]);
    q->setInstruction("Simplify: ");
    setDescription(descriptionFor(*this));
    q->setProblem(MMathList {MMathObject(problem)});
    q->setChoice(0, MMathObject(answer), true);

    // Counts over all four wrong choices together, so once the plain draws are used up, the later
    // choices are shifted from their first draw.
    int draws = 0;
    for (int i = 1; i <= 4; ++i) {
        for (;;) {
            if (++draws > kChoiceDraws)
                return topickit::refuse(std::move(q));
            MExpression scratch;
            MExpression w;
            int scratchKey[6] = {};
            // Uses a separate key array, and passes false so that the question's base is not
            // replaced.
            if (!makeProblemAndAnswer(scratch, w, scratchKey, false))
                return topickit::refuse(std::move(q));
            if (draws > kPlainChoiceDraws) {
                // Either multiplies by 2 up to max or adds a nonzero number from -max to max,
                // which still yields new choices when the settings allow few different answers.
                if (percentChance(50))
                    w = w * MExpression(max == 2 ? 2 : randomInt(2, max));
                else
                    w = w + MExpression(randomInt(-max, max, true));
                // Brings the shifted expression back to the form of the answer, so that its shape
                // does not give it away as wrong.
                w = simplified(w);
            }
            // Compares by value, since a choice that looks different but equals the answer would
            // also be right.
            if (isZero(w) || sameValue(w, answer))
                continue;
            if (q->setChoice(i, MMathObject(w), false))
                break;
        }
    }
    q->scrambleChoices(true);
    return q.release();
}
