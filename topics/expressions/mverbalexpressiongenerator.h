#pragma once
// Variable and verbal expressions: one operation on two operands said in English words and built as
// an expression by the same writer, optionally completed into an equation or inequality.  The words
// are the problem and the algebra the answer, the other way round, or the words name an operation on
// two numbers whose value is asked.
#include "expression/mexpression.h"
#include "framework/mgenerator.h"

#include <vector>

class MExpQuestion;
class MMathObject;

class MVerbalExpressionGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MVerbalExpressionGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kSettingCount = 24;
    static constexpr int kPhraseKindCount = 18;
    enum Complexity : qint32 { VerbalToAlgebra = 0, AlgebraToVerbal = 1, EvaluateNumbers = 2 };
    enum VariableStyle : qint32 { Letter = 0, Words = 1, Both = 2, NoVariables = 3 };
    enum Relation : int { EquationRelation = 1, ExpressionRelation = 6 };

    // One operand of a phrase: the words or digits shown, its expression, and the number it shows
    // (0 for a variable).
    struct Operand
    {
        CString text;
        MExpression expression;
        int value = 0;
    };

    MVerbalExpressionGenerator();
    ~MVerbalExpressionGenerator() override;

    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // ---- The phrase vocabulary and writer ----
    std::vector<int> enabledPhraseKinds() const;
    static void writePhrase(
        CString& text, MExpression& expression, int kind, const Operand& x, const Operand& y);
    static int otherOperationKind(int kind);
    int pickRelation(CString& word, int& percent) const;
    static void completeStatement(CString& phrase, const CString& word, const MExpression& expression,
        MMathObject& out, int relation, int& value);
    void makeVariable(Operand& operand, bool forceLetter) const;
    void replaceOperandByVariable(Operand& x, Operand& y, int percent, bool forceLetter) const;
    static CString ordinalText(int n);
    // The setting of a phrase kind, by kind number.
    qint32& phraseSetting(int kind);

    // Settings in stored order; the dialog's members mirror them.
    qint32 m_nQuestionType = 0;
    qint32 m_bUseSum = 1;
    qint32 m_bUseMoreThan = 1;
    qint32 m_bUseIncreasedBy = 1;
    qint32 m_bUsePlus = 0;
    qint32 m_bUseQuotient = 1;
    qint32 m_bUseDividedBy = 0;
    qint32 m_bUseHalf = 0;
    qint32 m_bUseDifference = 1;
    qint32 m_bUseLessThan = 1;
    qint32 m_bUseDecreasedBy = 1;
    qint32 m_bUseMinus = 0;
    qint32 m_bUseProduct = 1;
    qint32 m_bUseTimes = 0;
    qint32 m_bUseTwice = 0;
    qint32 m_bUseSquared = 1;
    qint32 m_bUseCubed = 1;
    qint32 m_bUseNthPowerOf = 0;
    qint32 m_bUseToTheNth = 0;
    qint32 m_nComplexity = VerbalToAlgebra;
    qint32 m_bCanBeEquation = 0;
    qint32 m_bCanBeInequality = 0;
    qint32 m_bCanBeExpression = 1;
    qint32 m_nVariableStyle = Letter;

    // The settings in stored order.
    std::vector<qint32*> settings();

private:
    void normalizeSettings();
    // statement receives the maths that the candidate's words say (the candidate itself unless the
    // words are asked for).
    bool makeWrongChoice(int kind, Operand x, Operand y, const CString& word, int relation, int number,
        MMathObject& out, MMathObject& statement) const;
};
