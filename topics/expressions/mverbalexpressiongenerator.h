#pragma once
// Variable and verbal expressions: one operation on two operands said in English words and built as
// an expression by the same writer, optionally completed into an equation or inequality.  The words
// are the problem and the algebra the answer, the other way round, or the words name an operation on
// two numbers whose value is asked.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/mverbalexpressionoptions.h"

class MMathObject;

class MVerbalExpressionGenerator : public MTopicGenerator<MVerbalExpressionSettings, MVerbalExpressionOptions>
{
    KELBOR_DECLARE_SERIAL(MVerbalExpressionGenerator)
public:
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

    MQuestion* generateQuestion() override;

    // ---- The phrase vocabulary and writer ----
    static void writePhrase(
        CString& text, MExpression& expression, int kind, const Operand& x, const Operand& y);
    static int otherOperationKind(int kind);
    int pickRelation(CString& word, int& percent) const;
    static void completeStatement(CString& phrase, const CString& word, const MExpression& expression,
        MMathObject& out, int relation, int& value);
    void makeVariable(Operand& operand, bool forceLetter) const;
    void replaceOperandByVariable(Operand& x, Operand& y, int percent, bool forceLetter) const;
    static CString ordinalText(int n);

private:
    // statement receives the maths that the candidate's words say (the candidate itself unless the
    // words are asked for).
    bool makeWrongChoice(int kind, Operand x, Operand y, const CString& word, int relation, int number,
        MMathObject& out, MMathObject& statement) const;
};
