#pragma once
// Systems of linear equations solved exactly by elimination, for the topics that ask for the common
// solution of two or more equations.  Coefficients are read as exact rationals (a typed decimal as
// the fraction it names) and every step works on 64-bit fractions that refuse rather than round.
#include "expression/mexpression.h"

#include <QByteArray>

#include <vector>

class MEquation;

class MLinearSystem
{
public:
    // The values are those of MLinearSystemOutcome (objects/mlinearequation.h).
    enum Outcome {
        Refused = 0, // not linear in the letters, a coefficient that is no rational, or too large
        OneSolution = 25,
        InfinitelyMany = 30,
        NoSolution = 35,
    };

    // The letters are the unknowns, in the order of the values solve gives; other symbols (pi, e,
    // letters not listed) make a coefficient that is no rational, and the system is refused.
    explicit MLinearSystem(const QByteArray& letters);

    const QByteArray& letters() const { return m_letters; }
    // False, and the system refused, when the equation is not linear in the letters.
    bool addEquation(const MEquation& equation);
    // The sides' difference = 0.
    bool addEquation(const MExpression& left, const MExpression& right);
    int equationCount() const { return int(m_rows.size()); }

    // One value per letter.  One solution: the numbers.  Infinitely many: each letter in terms of
    // the free letters (a free letter's value is the letter itself); the free letters are the last
    // ones that elimination leaves without a pivot.  No solution and refusal leave values empty.
    Outcome solve(std::vector<MExpression>& values) const;

    // The free letters of the last solve with infinitely many solutions, in letter order.
    const QByteArray& freeLetters() const { return m_free; }

private:
    struct Fraction
    {
        qint64 numerator = 0;
        qint64 denominator = 1;
    };
    using Row = std::vector<Fraction>; // one coefficient per letter, then the constant on the right

    static bool readConstant(const MExpression& e, Fraction& out);
    // Adds side's terms (subtracted when negate) into row; false, row partly written, when side is
    // not a sum of integer multiples of single letters and integers.
    bool readIntegerTerms(const MExpression& side, bool negate, Row& row) const;
    // The row column of a term's letters: one of the system's letters to the first power, or none for
    // the constant column; false for anything else.
    bool columnOf(const MVariableList& vars, size_t& column) const;
    static bool add(const Fraction& a, const Fraction& b, Fraction& out);
    static bool multiply(const Fraction& a, const Fraction& b, Fraction& out);
    static bool divide(const Fraction& a, const Fraction& b, Fraction& out);
    static MExpression toExpression(const Fraction& f);

    QByteArray m_letters;
    std::vector<Row> m_rows;
    bool m_refused = false;
    mutable QByteArray m_free;
};
