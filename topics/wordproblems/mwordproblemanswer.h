#pragma once
// What a word-problem story leaves for its choices: the person it is told about, the answer's value and
// form, and the wrong answers it prepared from likely mistakes.  The filler sets choices 1 to 4 from
// that: the prepared answers first, then numbers that walk away from the answer.
#include "expression/mexpression.h"
#include "foundation/text/cstring.h"

class MExpQuestion;

struct MWordProblemAnswer
{
    CString personName;
    CString pronoun; // "he" or "she"
    CString possessive; // "his" or "her"
    CString pronounCapitalized;
    CString possessiveCapitalized;
    CString wrongAnswerTexts[4]; // empty: no prepared answer in the slot
    MExpression wrongAnswerExpressions[4]; // 0: no prepared answer in the slot
    CString answerPrefix;
    CString answerSuffix;
    int moneyAnswer = 0;
    int expressionAnswer = 0; // 1: the answer is a fraction, 0: a text
    // Bounds of the fraction fillers; the fraction stories draw their amounts from 2 to 10.
    int fillerMin = 2;
    int fillerMax = 10;
    double answerValue = 0.0;
    int answerNumberKind = 0; // 3 integers, 1 decimals, 4 fractions
    int roundingScale = 1; // fillers rounded to 1 / roundingScale

    // Everything back to the state before a story, the person included.
    void reset();
    // A new person with pronouns.
    void drawPerson();
    // Choices 1 to 4 of q from the prepared answers and fillers; false when the draws ran out before
    // four distinct wrong answers were found.
    bool fillWrongChoices(MExpQuestion& q);
};

namespace wordproblems {

// Largest number of the proportion and similar-figure stories for a size position (13 for any other).
int maxValue(int numRange);
// Widths a story wraps to on the current page: a question of two columns, and of the whole page.
int twoColumnQuestionWidth();
int oneColumnQuestionWidth();

} // namespace wordproblems
