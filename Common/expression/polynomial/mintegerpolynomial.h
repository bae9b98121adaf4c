#pragma once
// A dense polynomial in one unnamed letter with int32 coefficients, indexed by power, and the
// exact factoring searches over it. Found factors are new heap polynomials appended to a CPtrList
// that its owner deletes; what stays in the polynomial is the last cofactor.

#include "foundation/objects/mpointerarray.h"

#include <cstdint>
#include <vector>

class CPtrList;
class MExpression;

class MIntegerPolynomial
{
public:
    // Every intermediate value of evaluation and division must stay within this magnitude.
    static constexpr std::int64_t kRange = 2147483645;
    // Teacher-typed coefficients at or above this magnitude get no root or factor search.
    static constexpr int kCoefficientBound = 10000;
    // Most candidate tests one search may run, so that no input can stall a worker.
    static constexpr std::int64_t kSearchLimit = 2000000;
    // Highest power taken from an expression; a typed x^1000000 must not allocate a million slots.
    static constexpr int kMaxDegree = 1000;

    MIntegerPolynomial() = default;
    explicit MIntegerPolynomial(int count);
    MIntegerPolynomial(int a, int b);
    MIntegerPolynomial(int a, int b, int c);
    MIntegerPolynomial(int a, int b, int c, int d);
    // Invalid unless e is a sum of at least minTerms integer-coefficient term leaves (or one term
    // leaf when minTerms <= 1) in at most one letter, e and pi counted as letters.
    MIntegerPolynomial(const MExpression& e, int minTerms);
    // coefficients[i] is the coefficient of the power i; leading zeros are dropped.
    explicit MIntegerPolynomial(std::vector<int> coefficients);

    bool isValid() const { return !m_coefficients.empty() && m_degree != -1; }
    // -1 marks an invalid polynomial.
    int degree() const { return m_degree; }
    int termCount() const;
    int coefficient(int power) const;
    void setCoefficient(int power, int value);
    bool leadingNegative() const { return isValid() && coefficient(m_degree) < 0; }
    bool constantNegative() const { return isValid() && coefficient(0) < 0; }
    // False, and nothing changed, when a coefficient is INT_MIN (its negation has no int).
    bool negate();
    bool coefficientsBelow(int bound) const;
    bool evaluate(int x, int& out) const;

    bool hasLinearFactor(int a, int b) const;
    MIntegerPolynomial* divideByRoot(int r);
    MIntegerPolynomial* extractLinearFactor(int a, int b);
    bool hasQuadraticFactor(int a, int b, int c) const;
    MIntegerPolynomial* extractQuadraticFactor(int a, int b, int c);

    bool extractContent(CPtrList& factors);
    bool extractLinearFactors(CPtrList& factors);
    bool extractQuadraticFactors(CPtrList& factors, int allowMiddleTerm);
    bool factorQuadraticInForm(CPtrList& factors, int coefficientBound, int allowMiddleTerm);
    bool factor(CPtrList& factors, int coefficientBound, int allowMiddleTerm);

    // Positive divisors of |n| in increasing order, found in O(sqrt n); empty for 0.
    static std::vector<std::int64_t> positiveDivisors(std::int64_t n);
    // The positive divisors followed by their negatives in the same order.
    static std::vector<std::int64_t> signedDivisors(std::int64_t n);

private:
    void trim();

    std::vector<int> m_coefficients; // capacity is its size
    int m_degree = -1;
};

// A new 1 for no factors, the single factor itself, or a new raw product holding the same pointers:
// the product then owns them, so the caller must let the array's elements go.
MExpression* productOfFactors(const MPointerArray<MExpression>& factors);
