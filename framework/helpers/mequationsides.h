#pragma once
// What the equation and inequality topics share (each chapter of them includes this): exact rational numbers,
// number draws over the whole of a range, sides of linear equations built term by term with their exact value
// (a·x + b), the side builders of the multi-step topics, and the key of a printed equation checked against
// the solver.
//
// Every side keeps, beside the expression a student reads, the exact coefficients of each printed
// term, so the answer the solver gives can be checked exactly and two equations can be compared by
// their terms as printed.
#include "expression/mexpression.h"
#include "objects/msolutionset.h"

#include <QtGlobal>

#include <vector>

class MEquation;

namespace equationkit {

// The number-format radio group of every equation topic.
enum NumberFormat : qint32 { Integers = 0, Fractions = 1, Decimals = 2 };

class Rational
{
public:
    Rational() = default;
    Rational(qint64 n) // NOLINT: an integer is a rational
        : m_num(n)
    {
    }
    Rational(qint64 num, qint64 den);

    qint64 num() const { return m_num; }
    qint64 den() const { return m_den; }
    bool isInteger() const { return m_den == 1; }
    bool isZero() const { return m_num == 0; }
    bool isNegative() const { return m_num < 0; }
    double value() const { return double(m_num) / double(m_den); }
    // Decimal places of its decimal expansion, or -1 when it does not end.
    int decimalPlaces() const;
    // The value times 1000, truncated toward zero (the key of a number).
    int key() const;
    Rational abs() const { return reduced(m_num < 0 ? -m_num : m_num, m_den); }
    // |value| truncated toward zero.
    qint64 truncatedAbs() const { return (m_num < 0 ? -m_num : m_num) / m_den; }

    Rational operator-() const { return reduced(-m_num, m_den); }
    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator-(const Rational& a, const Rational& b) { return a + (-b); }
    friend Rational operator*(const Rational& a, const Rational& b);
    // b must not be 0.
    friend Rational operator/(const Rational& a, const Rational& b);
    friend bool operator==(const Rational& a, const Rational& b)
    {
        return a.m_num == b.m_num && a.m_den == b.m_den;
    }
    friend bool operator!=(const Rational& a, const Rational& b) { return !(a == b); }
    friend bool operator<(const Rational& a, const Rational& b);

private:
    // Parts already in lowest terms with a positive denominator: no gcd to find again.
    static Rational reduced(qint64 num, qint64 den)
    {
        Rational r;
        r.m_num = num;
        r.m_den = den;
        return r;
    }

    qint64 m_num = 0;
    qint64 m_den = 1;
};

// Uniform in lo .. hi (lo itself when lo >= hi), from three 15-bit draws of the calling thread:
// spans of a decimal at the largest sizes reach every value.
qint64 wideRandom(qint64 lo, qint64 hi);

// The number as a student reads it in the format: an integer, a fraction (a mixed number when
// mixed and it is improper) or a decimal.
MExpression numberExpression(const Rational& r, int format, bool mixed = false);

// A number of the format in lo .. hi: integers uniform; decimals with 1 place (85 %), else 2 or 3,
// drawn over the whole range; fractions with a denominator of 2 to 12 (not whole at 95 %).
// places > 0 fixes the decimal places. Never a value in excluded; never 0 with nonZero.
Rational drawNumber(
    int lo, int hi, int format, bool nonZero, std::vector<Rational> excluded = {}, int places = 0);

// One printed term of a side and its exact value p·x + q.
struct Term
{
    MExpression expr;
    Rational p;
    Rational q;
};

class Side
{
public:
    std::vector<Term> terms;

    Rational p() const;
    Rational q() const;
    Rational valueAt(const Rational& x) const { return p() * x + q(); }
    // The terms summed as printed (sums flattened, nothing simplified).
    MExpression expression() const;
    void append(const Side& other);
    void append(const Term& t) { terms.push_back(t); }
    void prepend(const Term& t) { terms.insert(terms.begin(), t); }
};

// Terms as a student writes them: c·x ("x", "-x", "3x", "(2/3)x"), a number, a binomial, m·(B).
Term letterTerm(const MExpression& x, const Rational& c, int format);
Term numberTerm(const Rational& n, int format, bool mixed = false);
// c1·x + c2 (or c1 + c2·x) as two terms.
Side binomialSide(const MExpression& x, const Rational& c1, const Rational& c2, bool letterFirst, int format);
// m times the binomial, one term.
Term productTerm(const MExpression& x, const Rational& m, const Side& binomial, int format);

// ---- The step builders of the one- and two-step topics ----
// The letter's side of a one-step problem, undone by one inverse operation (type: 0 adding,
// 1 subtracting, 2 multiplying, 3 dividing): L = the side as printed, c = L at the boundary b, a
// the number the step undoes.
struct OneStep
{
    int type = 0;
    MExpression letterExpression;
    Side letterSide;
    Rational a;
    Rational b;
    Rational c;
};
// The harder forms a teacher allows ("-6 + x", "x + (-4)", "10 - x", "x - (-2)").
struct OneStepForms
{
    bool negPlusVar = true;
    bool addNeg = false;
    bool subVar = false;
    bool subNeg = false;
    bool negInParen = true;
};
// The type by complexity (0 adding or subtracting, 1 multiplying or dividing, 2 any), then the
// numbers in [-N, N] of the format. nonZeroProduct: the redrawn boundary of a decimal product is
// never 0.
void buildOneStep(const MExpression& x, int N, int format, int complexity, const OneStepForms& forms,
    bool nonZeroProduct, OneStep& out);

// The letter's side S and the number R of a two-step problem with the solution s (type 1 c·x + n,
// 2 x/d + n, 3 (x + n)/d, only with bigDivision), the size value a; divisors negative at 30 % with
// divNeg. False when no problem was found within the draws.
bool buildTwoStep(const MExpression& x, int a, int format, bool bigDivision, bool divNeg, Side& S, Side& R,
    Rational& s, int& type);

// The size values of the two-step and the multi-step topics for a slider position (13 for any
// other position).
int twoStepSizeValue(int size);
int multiStepSizeValue(int size);

// ---- Side forms of the multi-step builders (keys: the drawn numbers' keys, as the slots say) ----
// c1·x + c2 or c1 + c2·x: letter first at 60 %, a unit first coefficient at percentUnit %, a
// positive first coefficient at even odds; both nonzero.
Side randomBinomial(const MExpression& x, int a, int format, int& key1, int& key2, int percentUnit = 35);
// Form 0, like terms: c1·x + c2·x (50 %), or a binomial plus a number or a multiple of the letter,
// or (with twoBinomials) two binomials; keys 0 to 3.
Side likeTerms(const MExpression& x, int a, int format, int keys[4], bool twoBinomials);
// Form 1, m·B (keys 0, 1 the binomial, 2 the multiplier m, never 0 or 1); form 2, m·B and a term
// n or n·x before or after it (key 3 n); form 3, m1·B1 + m2·B2 (keys 0 to 5).
Side distributiveSide(const MExpression& x, int form, int a, int format, int keys[6]);

// A pair of sides with the key slots of its builder.
struct SidePair
{
    Side first;
    Side second;
    int key[6] = {0, 0, 0, 0, 0, 0};
    // Built as an identity or as an equation without solution.
    bool special = false;
};

// The builders of the multi-step topics; false when a bounded search found nothing (the caller
// draws again or refuses the question).
bool buildSidesNoDistributing(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out);
bool buildSidesDistributeOnce(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out);
bool buildSidesDistributeTwice(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out);
// An identity or (noSolution) an equation without solution.
bool buildSpecialSides(
    const MExpression& x, int a, int format, bool bothSides, bool noSolution, SidePair& out);

// ---- The key of an equation ----
enum class Outcome { One, AllReals, None };
struct ExactSolution
{
    Outcome outcome = Outcome::One;
    Rational value;
};
// The solution of left = right from the exact terms.
ExactSolution exactSolution(const Side& left, const Side& right);

// The solver's solution set of the printed equation, in the form the format asks (decimals for
// decimals, mixed numbers for improper fractions when mixed), accepted only when it agrees with the
// exact solution and, for decimals, has at most maxPlaces places. False when the solver refuses,
// fails or disagrees: the question is drawn again.
bool solvedKey(const MEquation& printed, const ExactSolution& exact, int format, bool mixed, int maxPlaces,
    MSolutionSet& key);

// The one-value solution set {v} as the choices show it.
MSolutionSet valueSet(const Rational& v, int format, bool mixed);

// The terms of left - right as printed (each term's exact value), the same for the equation with its
// sides swapped or a term moved to the other side; written into six key slots (hash of the sorted
// terms). Two equations whose printed terms agree after moving them to one side share it.
// negated, when given, tells whether the key is that of right - left (an inequality's relation
// turns round with it).
void termsKey(const Side& left, const Side& right, int key[6], bool* negated = nullptr);

// The read-back test: every side's linear text, read back, has the value of its exact terms.
bool readsBack(const Side& side, const MExpression& x);

} // namespace equationkit
