#pragma once
// Adding and subtracting polynomials: two or three polynomials in one or two letters, their terms
// drawn from one small pool of monomials so that they share like terms, joined by + or -.  The
// answer has like terms combined and its terms in descending degree; the wrong choices are the
// slips students make (the subtracted polynomial's signs left as they were, only its first sign
// changed) and then the answer with stray like terms added one after another.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/maddpolynomialoptions.h"

#include <vector>

class MAddPolynomialGenerator : public MTopicGenerator<MAddPolynomialSettings, MAddPolynomialOptions>
{
    KELBOR_DECLARE_SERIAL(MAddPolynomialGenerator)
public:
    MAddPolynomialGenerator();

    MQuestion* generateQuestion() override;

    // The directions, description and instruction of the operations setting.
    static CString directionsFor(int operations);
    static CString descriptionFor(int operations, int numberFormat);
    static const char* instructionFor(int operations);
    // The form a student writes: like terms combined, descending degree, mixed numbers.
    static MExpression simplified(const MExpression& e);

    // ---- Builders (public for the tests) ----
    int numberBound() const { return numberBoundFor(m_nSize); }
    int termPoolSize() const;
    void buildTermPool(std::vector<MExpression>& pool);
    // A polynomial of n terms of the pool; its coefficient keys are appended.
    MExpression buildPolynomial(int n, const std::vector<MExpression>& pool, std::vector<int>& keys) const;

    // One question's parts, kept for the wrong choices.
    struct Problem
    {
        MExpression expression;
        std::vector<MExpression> polynomials;
        // For each polynomial after the first: it is subtracted.
        std::vector<bool> subtracted;
    };
    Problem buildProblem(const std::vector<MExpression>& pool, std::vector<int>& keys) const;
    // For each subtracted polynomial: its signs left as they were, then only its first sign changed.
    static std::vector<MExpression> signSlips(const Problem& problem, const MExpression& answer);

    // The letters (y is the number 1 with one letter).
    MExpression m_x {1};
    MExpression m_y {1};
};
