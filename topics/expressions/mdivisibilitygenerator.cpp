/*
 * Builds divisibility questions in two forms, chosen by the complexity setting: a yes-or-no
 * question on one number and one divisor, or a choice among lists of divisors. Both forms take
 * their divisors from the same list, so the switches for 6 and 9 affect both. A builder fills the
 * problem, the right answer and the numbers for the duplicate key; generateQuestion then sets up
 * the question, adds the wrong choices and scrambles them. When no usable pair or no further
 * distinct choice turns up within a fixed number of draws, the question is refused.
 */
#include "mdivisibilitygenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mvaluetexts.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MDivisibilityGenerator, CObject, 1)

namespace {

// Leads the duplicate key in both forms; the complexity follows it and keeps the two forms apart.
constexpr int kKindNumber = 158;
// Draws of a number and divisor in the first form: a pair fails only when m is not above d.
constexpr int kPairAttempts = 200;

MMathList textList(const CString& text)
{
    return MMathList(MMathObject(text));
}

} // namespace

MDivisibilityGenerator::MDivisibilityGenerator()
{
    // A placeholder: whichever builder runs sets the real directions and description for its
    // question.
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("Divisibility");
}

int MDivisibilityGenerator::sizeLimitFor(int position)
{
    static const int limits[] = {25, 50, 75, 100, 150, 200, 500, 1000, 2500, 10000};
    return position >= 0 && position <= 9 ? limits[position] : 13;
}

// The list is ascending and holds at least 2, 3, 5 and 10, so drawing an index from it is valid
// with both switches off.
std::vector<int> MDivisibilityGenerator::ruleDivisors() const
{
    std::vector<int> divisors {2, 3, 5};
    if (m_bUseRuleFor6)
        divisors.push_back(6);
    if (m_bUseRuleFor9)
        divisors.push_back(9);
    divisors.push_back(10);
    return divisors;
}

CString MDivisibilityGenerator::divisorListText() const
{
    CString text;
    for (int d : ruleDivisors()) {
        if (!text.isEmpty())
            text += ", ";
        text += intText(d);
    }
    return text;
}

CString MDivisibilityGenerator::randomDivisorListText() const
{
    // 6 and 9 stand first in none of these texts, which is why cutting ", 6" or ", 9" is enough to
    // remove them. With both rules off the last text becomes "2, 3, 5, 10". Two texts can become
    // equal, as "3, 9" turns into "3", so the caller must be ready to draw again.
    static const char* const texts[] = {"None", "2", "3", "5", "2, 3, 6", "3, 9", "2, 5, 10", "2, 3, 6, 9",
        "2, 3, 5, 6, 10", "3, 5, 9", "3, 5", "2, 3, 5, 6, 9, 10"};
    const int r = randomInt(0, 11);
    CString text(texts[r]);
    if (r == 0)
        return text;
    if (!m_bUseRuleFor6)
        text.replace(", 6", "");
    if (!m_bUseRuleFor9)
        text.replace(", 9", "");
    return text;
}

bool MDivisibilityGenerator::buildSingleNumberQuestion(
    MMathList& problem, CString& answer, int& number, int& divisor)
{
    const int limit = sizeLimit();
    const int half = limit / 2;
    const std::vector<int> divisors = ruleDivisors();
    int m = 0;
    int d = 0;
    bool found = false;
    for (int attempt = 0; attempt < kPairAttempts && !found; ++attempt) {
        const int n = randomInt(half, limit);
        d = divisors[size_t(randomInt(0, int(divisors.size()) - 1))];
        // Rounds n down to a multiple of d, and about one time in three moves off it by 1 to d -
        // 1, which cannot reach the next multiple. With n = 47 and d = 5, m is 45 (Yes); adding 3
        // gives 48 (No).
        m = n / d * d;
        if (percentChance(33))
            m += randomInt(1, d - 1);
        // Rejects a number equal to its divisor: n = 15 with d = 10 rounds down to 10 and is drawn
        // again.
        found = m > d;
    }
    if (!found)
        return false;
    answer = m % d == 0 ? "Yes" : "No";
    problem.append(MMathObject(MExpression(m)));
    problem.append(MMathObject(CString(" by ")));
    problem.append(MMathObject(MExpression(d)));
    setStandardDirections("State if the first number is divisible by the second number.");
    setDescription("Divisibility with a Single Number");
    number = m;
    divisor = d;
    return true;
}

void MDivisibilityGenerator::buildRulesQuestion(MMathList& problem, CString& answer, int& number)
{
    const int limit = sizeLimit();
    const int n = randomInt(limit / 2, limit);
    answer = CString();
    // Goes through the divisors in ascending order, so the answer is written like the wrong
    // choices. With 9 on and 6 off, 90 gives "2, 3, 5, 9, 10".
    for (int d : ruleDivisors()) {
        if (n % d != 0)
            continue;
        if (!answer.isEmpty())
            answer += ", ";
        answer += intText(d);
    }
    // The same word as in the table of wrong choices, so that a drawn "None" is recognised as a
    // repeat of the answer.
    if (answer.isEmpty())
        answer = "None";
    problem.append(MMathObject(MExpression(n)));
    const CString list = divisorListText();
    setStandardDirections("Each number is divisible by which of the following: " + list + "?");
    setDescription("Divisibility Rules for " + list);
    number = n;
}

MQuestion* MDivisibilityGenerator::generateQuestion()
{
    MMathList problem;
    CString answer;
    int number = 0;
    int divisor = 0;
    CString instruction;
    if (m_nComplexity == SpecialRules) {
        buildRulesQuestion(problem, answer, number);
        instruction = "Which, of " + divisorListText() + ", are factors of: ";
    } else {
        if (!buildSingleNumberQuestion(problem, answer, number, divisor))
            return topickit::refuse(std::make_unique<MExpQuestion>());
        instruction = "Is this divisible: ";
    }
    // The count comes first: it moves the correct position, which the choices then fill.
    std::unique_ptr<MExpQuestion> q;
    if (m_nComplexity == SpecialRules) {
        q = newQuestion();
    } else {
        // Yes or No: the two choices are all there is, whatever the preferred count.
        q = std::make_unique<MExpQuestion>();
        q->setAnswerFormat(m_nQuestionType == 1 ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
        q->setAvailableChoices(2);
        q->setChoiceCount(2);
        q->setAnswersRevealed(answersRevealed());
    }
    q->setDuplicateKey(kKindNumber, m_nComplexity, number, divisor, 0, 0, 0);
    q->setInstruction(instruction.constData());
    q->setProblem(problem);
    q->setChoice(0, textList(answer), true);
    if (m_nComplexity == SpecialRules) {
        for (int i = 1; i <= 4; ++i) {
            int attempt = 0;
            // A text that repeats a choice already set is turned down and drawn again. The count
            // restarts for each choice, so the limit applies to one choice and not to the
            // question.
            while (!q->setChoice(i, textList(randomDivisorListText()), false)) {
                if (++attempt >= topickit::kMaxDraws)
                    return topickit::refuse(std::move(q));
            }
        }
    } else {
        // If the right answer is Yes, "No" goes in. If it is No, the first call is turned down as
        // a repeat and "Yes" fills the place.
        if (!q->setChoice(1, textList("No"), false))
            q->setChoice(1, textList("Yes"), false);
    }
    q->scrambleChoices(true);
    return q.release();
}
