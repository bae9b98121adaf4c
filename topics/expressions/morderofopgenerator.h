#pragma once
// The order of operations: evaluate a random numeric expression, or an algebraic one in two or three
// variables with the values to substitute.  The builders steer every sub-expression toward a target
// so that intermediate results stay whole and small.
#include "expression/mexpression.h"
#include "framework/mgenerator.h"

class MOrderOfOpGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MOrderOfOpGenerator)
public:
    static constexpr qint32 kVersion = 2;
    static constexpr int kSettingCount = 10;
    enum NumberFormat : qint32 {
        Integers = 0,
        Decimals = 1,
        AnyFractions = 2,
        MixedNumbers = 3,
        ImproperFractions = 4
    };

    // One variable of an algebraic question and its value.
    struct Variable
    {
        MExpression letter;
        MExpression value;
    };

    MOrderOfOpGenerator();
    ~MOrderOfOpGenerator() override;

    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // ---- Builders ----
    void numberRange(int& lo, int& hi) const;
    static void numberRangeFor(int size, bool avoidNegatives, int& lo, int& hi);
    // A nonzero number of the set's format in [lo, hi]; hi 0 is the range's largest.
    MExpression randomNumber(int hi) const;
    MExpression buildNumericExpression(int steps, int target, bool noDivision, bool insideAbs) const;
    void chooseVariables(Variable (&variables)[3]) const;
    MExpression randomLeaf(const Variable (&variables)[3]) const;
    static bool evaluateWithValues(MExpression e, double& out, const Variable (&variables)[3]);
    MExpression buildAlgebraicExpression(
        int steps, const Variable (&variables)[3], bool noDivision, bool noAbs) const;
    void applyDisplayOptions(MExpression& e) const;

    // Settings in stored order; the dialog's members mirror them.
    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = Integers;
    qint32 m_nMultiplicationStyle = 0;
    qint32 m_nDivisionStyle = 1;
    qint32 m_bAvoidNegatives = 1;
    qint32 m_bUseAbsoluteValue = 0;
    qint32 m_nComplexity = 0;
    qint32 m_nNumberOfSteps = 0;
    qint32 m_nNumberSize = 1;
    qint32 m_bParenthesizeNegatives = 1;
    // Drawn for each algebraic question: how many of the three variables the leaves use.
    int m_nVariableCount = 2;

    qint32* settings[kSettingCount] = {&m_nQuestionType, &m_nNumberFormat, &m_nMultiplicationStyle,
        &m_nDivisionStyle, &m_bAvoidNegatives, &m_bUseAbsoluteValue, &m_nComplexity, &m_nNumberOfSteps,
        &m_nNumberSize, &m_bParenthesizeNegatives};

private:
    void normalizeSettings();
    int numberKind() const;
};
