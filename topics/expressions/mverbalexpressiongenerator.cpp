/*
 * Builds a five-choice question from one operation said in English and written as algebra.
 * generateQuestion draws an enabled kind and a relation, then operands in ranges that suit the
 * kind; writePhrase makes words and expression together, and completeStatement may add a
 * right-hand side. The complexity setting decides which side is shown and which is asked.
 * makeWrongChoice sends changed operands or kinds through the same two writers. The kinds 0 to 17
 * are tested by range (sums 0-3, products 4-6, differences 7-10, quotients 11-13, powers 14-17),
 * so renumbering them affects nearly every method and the settings.
 */
#include "mverbalexpressiongenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvaluetexts.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"

#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MVerbalExpressionGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 101;
// n with 9 chances in 29 and x with 5: the letters a teacher expects most.
const char* const kLetterPool = "abcdkmnpqrtuvwxyznnnnnxxxxnnn";
// Exponent redraws of a numeric nth power; base 10 needs the exponent 2 (one chance in five).
constexpr int kExponentAttempts = 200;
// Draws of a kind outside a group, of a relation the settings allow and of a kind of mistake:
// each succeeds with at least one chance in three, so the bounds only guard against a broken
// generator.
constexpr int kKindDraws = 1000;
constexpr int kRelationDraws = 1000;
constexpr int kMistakeDraws = 1000;

bool inRange(int kind, int lo, int hi)
{
    return kind >= lo && kind <= hi;
}

// The expression passed in stays as it was written, because transform works in place on the copy.
MExpression simplifiedCopy(const MExpression& e)
{
    MExpression copy(e);
    copy.transform(MTransformOp::ExpandedForm);
    return copy;
}

} // namespace

// The directions and description are only starting values: generateQuestion sets both again to
// suit the complexity each time it builds a question.
MVerbalExpressionGenerator::MVerbalExpressionGenerator()
{
    setStandardDirections("DIRECTIONS NOT INITIALIZED (MVerbalExpressionGenerator)");
    setDescription("Writing Verbal Expressions");
    setSpacing(750);
}

// ---- Vocabulary and writer ----

CString MVerbalExpressionGenerator::ordinalText(int n)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, and so do 111 to 113. So 21 gives
    // "21st" but 111 gives "111th". The absolute value keeps the remainders from going negative.
    const int last = std::abs(n) % 10;
    const bool teen = std::abs(n) % 100 >= 11 && std::abs(n) % 100 <= 13;
    const char* suffix = teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    CString text;
    text.format("%i%s", n, suffix);
    return text;
}

// X is the left operand of the expression in each kind, even where the words name Y first: with X
// = 12 and Y = 5, kind 9 says "5 less than 12" and builds 12 - 5. Kinds 6, 13, 14 and 15 ignore Y
// and put their own 2 or 3 into the expression. Kinds 16 and 17 print Y's text as it stands when Y
// is a number, so the caller must already have made it an ordinal such as "3rd".
void MVerbalExpressionGenerator::writePhrase(
    CString& text, MExpression& expression, int kind, const Operand& x, const Operand& y)
{
    const MExpression& a = x.expression;
    const MExpression& b = y.expression;
    const CString& xt = x.text;
    const CString& yt = y.text;
    switch (kind) {
    case 0:
        text = xt + " increased by " + yt;
        expression = a + b;
        break;
    case 1:
        text = yt + " more than " + xt;
        expression = a + b;
        break;
    case 2:
        text = xt + " plus " + yt;
        expression = a + b;
        break;
    case 3:
        text = "the sum of " + xt + " and " + yt;
        expression = a + b;
        break;
    case 4:
        text = "the product of " + xt + " and " + yt;
        expression = a * b;
        break;
    case 5:
        text = xt + " times " + yt;
        expression = a * b;
        break;
    case 6:
        text = "twice " + xt;
        expression = MExpression(2) * a;
        break;
    case 7:
        text = xt + " decreased by " + yt;
        expression = a - b;
        break;
    case 8:
        text = "the difference of " + xt + " and " + yt;
        expression = a - b;
        break;
    case 9:
        text = yt + " less than " + xt;
        expression = a - b;
        break;
    case 10:
        text = xt + " minus " + yt;
        expression = a - b;
        break;
    case 11:
        text = "the quotient of " + xt + " and " + yt;
        expression = a / b;
        break;
    case 12:
        text = xt + " divided by " + yt;
        expression = a / b;
        break;
    case 13:
        text = "half of " + xt;
        expression = a / MExpression(2);
        break;
    case 14:
        text = xt + " squared";
        expression = a ^ MExpression(2);
        break;
    case 15:
        text = xt + " cubed";
        expression = a ^ MExpression(3);
        break;
    case 16:
        // A letter exponent reads as an ordinal too: "the nth power of 3".
        text = "the " + (y.value == 0 ? (yt == "a number" ? CString("nth") : yt + "th") : yt) + " power of "
            + xt;
        expression = a ^ b;
        break;
    case 17:
        text = xt + " to the " + yt;
        expression = a ^ b;
        break;
    default:
        text = "UNDEFINED PHRASE (ERROR 59)";
        expression = a;
        break;
    }
}

// Returns a kind from another group than the given one, so that a wrong choice uses a different
// operation. Sums and powers sit at the ends of the numbering, where one draw over the remaining
// range is enough. The groups in the middle draw from all 18 kinds and reject their own. A kind
// outside 0 to 17 gets any kind at all.
int MVerbalExpressionGenerator::otherOperationKind(int kind)
{
    if (inRange(kind, 0, 3))
        return randomInt(4, 17);
    if (inRange(kind, 14, 17))
        return randomInt(0, 13);
    int lo = 4;
    int hi = 6;
    if (inRange(kind, 7, 10)) {
        lo = 7;
        hi = 10;
    } else if (inRange(kind, 11, 13)) {
        lo = 11;
        hi = 13;
    } else if (!inRange(kind, 4, 6)) {
        return randomInt(0, 17);
    }
    // A group holds at most 4 of the 18 kinds, so a draw fails with a chance of 2 in 9 at most; the
    // bound only guards against a broken generator.
    for (int attempt = 0; attempt < kKindDraws; ++attempt) {
        const int k = randomInt(0, 17);
        if (!inRange(k, lo, hi))
            return k;
    }
    // Reached only with hi at 6, 10 or 13, so the result is 14, which lies outside each of the
    // middle groups.
    return hi < 14 ? 14 : 0;
}

// Returns the relation and sets its words, along with the chance, in percent, that an operand
// becomes a variable. Equations and inequalities set 100, since a statement between numbers alone
// would have nothing unknown in it; plain expressions set 40. When all three forms are switched
// off, as the first preset leaves them, the result is a plain expression.
int MVerbalExpressionGenerator::pickRelation(CString& word, int& percent) const
{
    word = CString();
    percent = 40;
    if (m_nComplexity == EvaluateNumbers || (!m_bCanBeEquation && !m_bCanBeInequality && !m_bCanBeExpression))
        return ExpressionRelation;
    static const char* const inequalityWords[]
        = {"is less than", "is greater than", "is less than or equal to", "is greater than or equal to"};
    // Each draw succeeds with at least one chance in three.
    for (int attempt = 0; attempt < kRelationDraws; ++attempt) {
        const int c = randomInt(0, 2);
        if (c == 0 && m_bCanBeEquation) {
            word = percentChance(50) ? "is" : "is equal to";
            percent = 100;
            return EquationRelation;
        }
        if (c == 1 && m_bCanBeInequality) {
            percent = 100;
            const int s = randomInt(0, 3);
            word = inequalityWords[s];
            // The order of inequalityWords gives the codes 2 to 5, and completeStatement uses the
            // same codes as indexes into its own table. The two lists must keep the same order, or
            // the words and the sign would disagree.
            return 2 + s;
        }
        if (c == 2 && m_bCanBeExpression) {
            word = CString();
            percent = 40;
            return ExpressionRelation;
        }
    }
    return ExpressionRelation;
}

// A value of -1 asks for a right-hand side to be drawn from 5 to 50, and the caller gets the
// number back through the reference. For a plain expression the phrase stays unchanged and value
// comes back as 0, which makeWrongChoice reads as "no number yet".
void MVerbalExpressionGenerator::completeStatement(CString& phrase, const CString& word,
    const MExpression& expression, MMathObject& out, int relation, int& value)
{
    if (value == -1)
        value = randomInt(5, 50);
    static const int codes[] = {
        0, 0, MInequality::Less, MInequality::Greater, MInequality::LessOrEqual, MInequality::GreaterOrEqual};
    if (relation >= 1 && relation <= 5) {
        phrase += " " + word + " " + intText(value);
        if (relation == EquationRelation)
            out = MMathObject(MEquation(expression, MExpression(value)));
        else
            out = MMathObject(MInequality(expression, codes[relation], MExpression(value)));
        return;
    }
    out = MMathObject(expression);
    value = 0;
}

// Setting value to 0 is what marks the operand as a variable for the rest of the generator. The
// wording "a number" goes with the letter n in the algebra. forceLetter overrides the variable
// style where those words would read badly or be ambiguous.
void MVerbalExpressionGenerator::makeVariable(Operand& operand, bool forceLetter) const
{
    if (!forceLetter && m_nVariableStyle != Letter && (m_nVariableStyle != Both || percentChanceFails(60))) {
        operand.text = "a number";
        operand.expression = MExpression("n");
    } else {
        const char letter[2] = {randomVariableLetter(kLetterPool), 0};
        operand.text = letter;
        operand.expression = MExpression(letter);
    }
    operand.value = 0;
}

// At most one operand becomes a variable. With 40 percent, X is replaced in 40 cases of 100, Y in
// 24 (40 percent of the other 60), and 36 keep both numbers. With 100 percent it is X each time.
void MVerbalExpressionGenerator::replaceOperandByVariable(
    Operand& x, Operand& y, int percent, bool forceLetter) const
{
    if (m_nComplexity == EvaluateNumbers || m_nVariableStyle == NoVariables)
        return;
    if (percentChance(percent))
        makeVariable(x, forceLetter);
    else if (percentChance(percent))
        makeVariable(y, forceLetter);
}

// ---- Questions ----

namespace {

// The value must not be 0, which stands for a variable; the numbers drawn for operands are all 2
// or more.
MVerbalExpressionGenerator::Operand numberOperand(int value)
{
    return {intText(value), MExpression(value), value};
}

} // namespace

MQuestion* MVerbalExpressionGenerator::generateQuestion()
{
    const std::vector<int> kinds = enabledPhraseKinds();
    if (kinds.empty())
        return topickit::refuse(std::make_unique<MExpQuestion>());
    const int kind = kinds[size_t(randomInt(0, int(kinds.size()) - 1))];

    CString word;
    int percent = 40;
    const int relation = pickRelation(word, percent);

    Operand x;
    Operand y;
    if (inRange(kind, 0, 6)) {
        x = numberOperand(randomInt(2, 12));
        y = numberOperand(randomInt(5, 12));
        replaceOperandByVariable(x, y, percent, false);
        // "a number more than 5" could be heard as some number above 5, so the phrase becomes "n
        // more than 5". The expression already uses n.
        if (kind == 1 && y.text == "a number")
            y.text = "n";
        // "twice" takes no second operand. Setting Y back to 2 drops a variable that may have
        // landed there, and leaves the factor for wrong choices to use.
        if (kind == 6)
            y = numberOperand(2);
    } else if (inRange(kind, 7, 10)) {
        x = numberOperand(randomInt(10, 30));
        // Y stays below X, so the difference is at least 1: with X = 10, Y runs from 3 to 9. X has
        // to be drawn first.
        y = numberOperand(randomInt(3, x.value - 1));
        // Kind 9 forces a letter, because "a number less than 12" would sound like an inequality.
        replaceOperandByVariable(x, y, percent, kind == 9);
    } else if (inRange(kind, 11, 13)) {
        const int d = kind == 13 ? 2 : randomInt(2, 8);
        const int quotient = randomInt(2, 12);
        // The dividend is built from the quotient, so the division comes out even: quotient 7 and
        // divisor 4 give 28 divided by 4.
        x = numberOperand(quotient * d);
        y = numberOperand(d);
        replaceOperandByVariable(x, y, percent, false);
        if (kind == 13)
            y = numberOperand(2);
    } else if (kind == 14) {
        x = numberOperand(randomInt(2, 10));
        y = numberOperand(2);
        replaceOperandByVariable(x, y, percent, false);
        // The words ignore Y: a variable there would only make the key differ from what is shown.
        y = numberOperand(2);
    } else if (kind == 15) {
        x = numberOperand(randomInt(2, 5));
        y = numberOperand(3);
        replaceOperandByVariable(x, y, percent, false);
        y = numberOperand(3);
    } else {
        // An equation or inequality takes the variable form whatever the 60 percent draw says,
        // unless variables are switched off. Number evaluation cannot get here, since pickRelation
        // leaves its percent at 40.
        const bool variableForm = ((percentChance(60) && m_nComplexity != EvaluateNumbers) || percent == 100)
            && m_nVariableStyle != NoVariables;
        if (variableForm) {
            if (percentChance(50)) {
                x = numberOperand(randomInt(2, 15));
                makeVariable(y, true);
            } else {
                makeVariable(x, true);
                // Nothing is worked out in this form, so exponents may go up to 10 without the
                // limit of 100 used below.
                const int e = randomInt(2, 10);
                y = {ordinalText(e), MExpression(e), e};
            }
        } else {
            const int base = randomInt(2, 10);
            int e = randomInt(2, 6);
            int attempt = 0;
            auto power = [](int b, int n) {
                int p = 1;
                for (int i = 0; i < n; ++i)
                    p *= b;
                return p;
            };
            // Keeps the power at 100 or less: base 3 allows exponents up to 4 (81), base 10 only
            // 2. When the redraws run out the exponent is 2, which fits each base up to 10, so the
            // loop ends.
            while (power(base, e) > 100) {
                e = ++attempt < kExponentAttempts ? randomInt(2, 6) : 2;
            }
            x = numberOperand(base);
            y = {ordinalText(e), MExpression(e), e};
        }
    }

    CString phrase;
    MExpression expression;
    writePhrase(phrase, expression, kind, x, y);
    MMathObject statement;
    // Asks completeStatement to draw the right-hand number. It is then handed to the wrong
    // choices, so that they cannot be told apart by that number.
    int number = -1;
    completeStatement(phrase, word, expression, statement, relation, number);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Writing words from algebra shows the expression, which several phrases share ("9 squared" and
    // "9 to the 2nd" are both 9^2, "twice 7" and "the product of 2 and 7" both 2*7): the key names
    // the expression shown so that a set never asks the same problem twice.
    int keyKind = kind;
    // A variable counts as 0 here, so the same phrase with another letter gives the same key.
    int keyX = x.value;
    int keyY = y.value;
    if (m_nComplexity == AlgebraToVerbal) {
        if (inRange(kind, 0, 3)) {
            keyKind = 0;
        } else if (kind == 4 || kind == 5 || kind == 6) {
            keyKind = 4;
            // "twice 7" has X = 7, but is keyed as 2 and 7 to match "the product of 2 and 7".
            // Half, squared and cubed need no such step, as their Y already holds the 2 or 3.
            if (kind == 6) {
                keyX = 2;
                keyY = x.value;
            }
        } else if (inRange(kind, 7, 10)) {
            keyKind = 7;
        } else if (inRange(kind, 11, 13)) {
            keyKind = 11;
        } else {
            keyKind = 14;
        }
    }
    q->setDuplicateKey(kKindNumber, keyKind, m_nComplexity, keyX, keyY, relation, 0);

    const MMathObject phraseObject {phrase};
    switch (m_nComplexity) {
    case AlgebraToVerbal:
        q->setProblem(MMathList(statement));
        q->setChoice(0, phraseObject, true);
        q->setInstruction("Write as a verbal expression: ");
        setStandardDirections("Write each as a verbal expression.");
        setDescription("Writing Verbal Expressions");
        break;
    case EvaluateNumbers:
        q->setProblem(MMathList(phraseObject));
        q->setChoice(0, MMathObject(simplifiedCopy(expression)), true);
        q->setInstruction("Evaluate: ");
        setStandardDirections("Evaluate each expression.");
        setDescription("Evaluating Verbal Expressions");
        break;
    default:
        q->setProblem(MMathList(phraseObject));
        q->setChoice(0, statement, true);
        q->setInstruction("Write as a algebraic expression: ");
        setStandardDirections("Write each as an algebraic expression.");
        setDescription("Writing Algebraic Expressions");
        break;
    }

    // Slot 0 has the answer, and slots 1 to 4 are drawn until setChoice accepts a candidate. The
    // draws are counted for each slot separately, and running out gives up the whole question.
    for (int i = 1; i <= 4; ++i) {
        int attempt = 0;
        for (;;) {
            if (++attempt > topickit::kMaxDraws)
                return topickit::refuse(std::move(q));
            MMathObject candidate;
            MMathObject meaning;
            if (!makeWrongChoice(kind, x, y, word, relation, number, candidate, meaning))
                continue;
            // Other words for the same maths ("2 squared" for 2 * 2) would be a second right answer.
            if (m_nComplexity == AlgebraToVerbal && meaning == statement)
                continue;
            if (q->setChoice(i, candidate, false))
                break;
        }
    }
    q->setSpace(spacing());
    // Comes after the slots are filled, since up to here the right answer is known by being slot
    // 0.
    q->scrambleChoices(true);
    return q.release();
}

// Makes one candidate by exchanging the operands, changing the operation, or both. X, Y and number
// are copies, so rewriting their texts here does not touch the question or the next candidate.
// False means that no usable kind of mistake was drawn, and the caller tries again.
bool MVerbalExpressionGenerator::makeWrongChoice(int kind, Operand x, Operand y, const CString& word,
    int relation, int number, MMathObject& out, MMathObject& statement) const
{
    // A plain expression has no right-hand number, but a candidate may still be turned into an
    // equation or inequality below and then needs one.
    if (number == 0)
        number = randomInt(5, 50);
    CString text;
    MExpression expression;
    if (m_nComplexity == EvaluateNumbers) {
        const int r = randomInt(0, 3);
        // Differences are not exchanged, since 12 - 5 would become 5 - 12, a negative value that
        // stands out. They fall through to a random kind instead.
        if (r == 0 && !inRange(kind, 7, 10))
            writePhrase(text, expression, kind, y, x);
        else if (r <= 2)
            writePhrase(text, expression, randomInt(0, 15), x, y);
        else
            expression = MExpression(randomInt(5, 100));
        out = MMathObject(simplifiedCopy(expression));
        statement = out;
        return true;
    }
    int r = randomInt(0, 2);
    // Exchanged operands of a sum or product mean the same: draw another kind of mistake.
    for (int attempt = 0; r == 0 && inRange(kind, 0, 6); ++attempt) {
        if (attempt >= kMistakeDraws)
            return false;
        r = randomInt(0, 2);
    }
    if (r == 0) {
        // The operands change places, so their texts change form too: "5 to the 2nd" becomes "2 to
        // the 5th". Variables, with value 0, keep their text.
        if (inRange(kind, 14, 17)) {
            if (x.value != 0)
                x.text = ordinalText(x.value);
            if (y.value != 0)
                y.text = intText(y.value);
        }
        writePhrase(text, expression, kind, y, x);
    } else {
        const int k = otherOperationKind(kind);
        // r = 1 keeps the order of the operands and r = 2 exchanges them, so the operand written
        // second, which a power uses as its exponent, is Y or X accordingly.
        Operand& exponent = r == 1 ? y : x;
        Operand& base = r == 1 ? x : y;
        // Operands from a power question may carry "3rd" as text. Other operations need the plain
        // number again, or the phrase would read "5 plus 3rd".
        if (k < 14) {
            if (x.value != 0)
                x.text = intText(x.value);
            if (y.value != 0)
                y.text = intText(y.value);
        } else {
            if (exponent.value != 0) {
                exponent.text = ordinalText(exponent.value);
            } else if (exponent.text == "a number") {
                // Lets kind 17 say "5 to the n" instead of "5 to the a number"; kind 16 adds "th"
                // and gets "nth".
                exponent.text = "n";
                exponent.expression = MExpression("n");
            }
            if (base.value != 0)
                base.text = intText(base.value);
        }
        if (r == 1)
            writePhrase(text, expression, k, x, y);
        else
            writePhrase(text, expression, k, y, x);
    }
    int shownRelation = relation;
    // One time in five the relation is drawn afresh as well, with 6 giving a plain expression. The
    // words in text keep the old relation, which does no harm because only the algebra is used in
    // this mode.
    if (m_nComplexity == VerbalToAlgebra && percentChance(20))
        shownRelation = randomInt(1, 6);
    completeStatement(text, word, expression, out, shownRelation, number);
    // Must be saved before out is replaced by the words, as the caller compares this maths with
    // the right answer.
    statement = out;
    if (m_nComplexity == AlgebraToVerbal)
        out = MMathObject(text);
    return true;
}
