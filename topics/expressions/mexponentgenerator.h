#pragma once
// The properties of exponents: simplify a product, quotient or power of monomials (powers of one
// number, or a coefficient times powers of up to three letters), or one monomial with negative
// exponents.  The answer is the engine's simplified form with positive exponents only.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/mexponentoptions.h"

class MExponentGenerator : public MTopicGenerator<MExponentSettings, MExponentOptions>
{
    KELBOR_DECLARE_SERIAL(MExponentGenerator)
public:
    MExponentGenerator();

    MQuestion* generateQuestion() override;

    // The set's name for its three properties (and numeric mode).
    static CString descriptionFor(const MExponentSettings& s);
    // The simplified form a student writes: expanded, negative exponents below the bar.
    static MExpression simplified(const MExpression& problem);

    // ---- Builders (public for the tests) ----
    int maxNumber() const { return maxNumberFor(*this); }
    void randomCoefficient(MExpression& out, int& key) const;
    void randomExponent(MExpression& out, int& key, bool notOne) const;
    void pickVariables();
    // False when no monomial could be drawn (settings that admit none).
    bool randomMonomial(MExpression& out);
    bool buildProblemTree(MExpression& out, int products, int powers, int quotients, bool powerDone);
    bool randomProblem(MExpression& out);
    bool makeProblemAndAnswer(MExpression& problem, MExpression& answer, int key[6], bool drawBase);

    // The letters (the number 1 when unused) and, in numeric mode, the base.
    MExpression m_var1 {1};
    MExpression m_var2 {1};
    MExpression m_var3 {1};
    MExpression m_base {0};
};
