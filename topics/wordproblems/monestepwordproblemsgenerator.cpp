#include "monestepwordproblemsgenerator.h"

#include "expression/mtreeedits.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/helpers/mpurchases.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvaluetexts.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MOneStepWordProblemsGenerator, CObject, 1)

namespace {

// A heading, so that the set does not run on from the one before it on the page; a set loaded
// with empty directions gets it at its next question.
const char* const kDirections = "Answer each question.";

const char* c(const CString& s)
{
    return s.constData();
}

void setSentence(MMathList& problem, const CString& sentence)
{
    problem.setBracketText(sentence, wordproblems::twoColumnQuestionWidth(), nullptr);
}

void simplify(MExpression& e)
{
    e.transform(MTransformOp::ExpandedForm);
}

// Improper fractions written as mixed numbers.
void simplifyMixed(MExpression& e)
{
    e.transform(MTransformOp::ExpandedForm);
    e.splitConstantDenominators(false);
    e.makeMixedNumbers(100);
}

double valueOf(const MExpression& e)
{
    double v = 0;
    e.evaluate(v);
    return v;
}

MExpression absOf(const MExpression& e)
{
    MExpression out;
    makeAbs(out, e);
    simplify(out);
    return out;
}

CString money(const MExpression& e)
{
    return moneyText(e);
}

CString number(const MExpression& e)
{
    return approximationText(e);
}

// A fraction n/d in lowest terms with 3 <= d <= 10 and 2 <= n < d; key 100 n + d.
MExpression drawFraction(int& n, int& d, int& key)
{
    d = randomInt(3, 10);
    n = randomInt(2, d - 1);
    while (gcd(n, d) != 1)
        n = randomInt(2, d - 1);
    key = 100 * n + d;
    return MExpression(n) / MExpression(d);
}

} // namespace

MOneStepWordProblemsGenerator::MOneStepWordProblemsGenerator()
{
    setStandardDirections(kDirections);
    setDescription("One-Step Equations Word Problems");
}

void MOneStepWordProblemsGenerator::updateTexts()
{
    if (m_nComplexity == 0)
        setDescription("One-Step Equation Word Problems By Adding/Subtracting");
    else if (m_nComplexity == 1)
        setDescription("One-Step Equation Word Problems By Multiplying/Dividing");
    else if (m_nComplexity == 2)
        setDescription("One-Step Equation Word Problems");
}

int MOneStepWordProblemsGenerator::kindFromDecimals() const
{
    return m_bIntegers && (!m_bDecimals || percentChance(50)) ? 3 : 1;
}

int MOneStepWordProblemsGenerator::kindFromFractions() const
{
    return m_bIntegers && (!m_bFractions || percentChance(50)) ? 3 : 4;
}

bool MOneStepWordProblemsGenerator::admits(int s) const
{
    switch (s) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 51:
    case 52:
    case 57:
    case 58:
        return m_bIntegers || m_bDecimals;
    case 4:
    case 8:
    case 9:
    case 59:
        return m_bIntegers != 0;
    case 5:
    case 10:
        return m_bIntegers || m_bFractions;
    case 53:
    case 54:
    case 55:
    case 56:
        return m_bFractions != 0;
    default:
        return false;
    }
}

int MOneStepWordProblemsGenerator::makeProblem(MMathList& problem, MMathList& answer, int keys[6])
{
    m_answer.reset();
    problem.clear();
    answer.clear();
    int s = 0;
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return 0;
        if (m_nComplexity == 0 || (m_nComplexity == 2 && percentChance(50)))
            s = randomInt(1, 10);
        else
            s = randomInt(51, 59);
        if (admits(s))
            break;
    }
    keys[0] = s;
    m_answer.drawPerson();
    return buildStory(s, problem, answer, keys + 1) ? s : 0;
}

bool MOneStepWordProblemsGenerator::makeStory(int s, MMathList& problem, MMathList& answer, int keys[6])
{
    m_answer.reset();
    problem.clear();
    answer.clear();
    std::fill(keys, keys + 6, 0);
    keys[0] = s;
    m_answer.drawPerson();
    return buildStory(s, problem, answer, keys + 1);
}

bool MOneStepWordProblemsGenerator::buildStory(int s, MMathList& problem, MMathList& answer, int* k)
{
    switch (s) {
    case 1:
        makeStory1(problem, answer, k);
        return true;
    case 2:
        return makeStory2(problem, answer, k);
    case 3:
        makeStory3(problem, answer, k, true);
        return true;
    case 4:
        makeStory4(problem, answer, k);
        return true;
    case 5:
        makeStory5(problem, answer, k, false);
        return true;
    case 6:
        makeStory6(problem, answer, k);
        return true;
    case 7:
        makeStory3(problem, answer, k, false);
        return true;
    case 8:
        makeStory8(problem, answer, k);
        return true;
    case 9:
        makeStory9(problem, answer, k);
        return true;
    case 10:
        makeStory5(problem, answer, k, true);
        return true;
    case 51:
        makeStory51(problem, answer, k);
        return true;
    case 52:
        makeStory52(problem, answer, k);
        return true;
    case 53:
        makeStory53(problem, answer, k);
        return true;
    case 54:
        makeStory54(problem, answer, k);
        return true;
    case 55:
        makeStory55(problem, answer, k, false);
        return true;
    case 56:
        makeStory55(problem, answer, k, true);
        return true;
    case 57:
        makeStory57(problem, answer, k);
        return true;
    case 58:
        makeStory58(problem, answer, k);
        return true;
    case 59:
        makeStory59(problem, answer, k);
        return true;
    default:
        return false;
    }
}

MQuestion* MOneStepWordProblemsGenerator::generateQuestion()
{
    setStandardDirections(kDirections);
    MMathList problem;
    MMathList answer;
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int story = makeProblem(problem, answer, keys);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction("");
    updateTexts();
    if (story == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    q->setChoice(0, answer, true);
    if (!m_answer.fillWrongChoices(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    return q.release();
}

// ---- Adding and subtracting ----

void MOneStepWordProblemsGenerator::makeStory1(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression received;
    MExpression start;
    randomNumberWithKey(received, 8, 20, kind, k[0], true, 0, 0, 2);
    randomNumberWithKey(start, 4, 39, kind, k[1], true, 0, 0, 2);
    MExpression now = start + received;
    simplify(now);
    CString reason;
    switch (randomInt(1, 8)) {
    case 1:
        reason = formatString("%s birthday", c(a.possessive));
        break;
    case 2:
        reason = "a good report card";
        break;
    case 3:
        reason = "mowing the lawn";
        break;
    case 4:
        reason = "washing the car";
        break;
    case 5:
        reason = "babysitting";
        break;
    case 6:
        reason = "weeding the garden";
        break;
    case 7:
        reason = "washing the dog";
        break;
    default:
        reason = "cleaning the attic";
        break;
    }
    if (percentChance(50)) {
        if (percentChance(50))
            setSentence(problem,
                formatString("%s was given %s for %s.  %s now has %s.  How much money did %s start with?",
                    c(a.personName), c(money(received)), c(reason), c(a.pronounCapitalized), c(money(now)),
                    c(a.pronoun)));
        else
            setSentence(problem,
                formatString("For %s %s was given %s.  Now %s has %s.  How much money did %s have before?",
                    c(reason), c(a.personName), c(money(received)), c(a.pronoun), c(money(now)),
                    c(a.pronoun)));
        answer.append(MMathObject(money(start)));
        a.answerValue = valueOf(start);
        k[2] = 1;
    } else {
        setSentence(problem,
            formatString(
                "Last Friday %s had %s.  Over the weekend %s received some money for %s.  %s now has "
                "%s.  How much money did %s receive?",
                c(a.personName), c(money(start)), c(a.pronoun), c(reason), c(a.pronounCapitalized),
                c(money(now)), c(a.pronoun)));
        answer.append(MMathObject(money(received)));
        a.answerValue = valueOf(received);
        k[2] = 2;
    }
    a.moneyAnswer = 1;
    MExpression q1 = start / received;
    MExpression q2 = now / received;
    MExpression sum = now + received;
    simplify(q1);
    simplify(q2);
    simplify(sum);
    a.wrongAnswerTexts[0] = money(absOf(start - received));
    a.wrongAnswerTexts[1] = money(sum);
    a.wrongAnswerTexts[2] = money(q1);
    a.wrongAnswerTexts[3] = money(q2);
}

bool MOneStepWordProblemsGenerator::makeStory2(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    CString item;
    double price = 0;
    if (!randomPurchase(item, price, kind, 800, true))
        return false;
    const int priceCents = roundToInt(100 * price);
    k[0] = priceCents;
    const int tendered = randomAmountTendered(price);
    k[1] = tendered;
    // In cents, so that the change is exact.
    const double change = double(100 * tendered - priceCents) / 100.0;
    const double p = priceCents / 100.0;
    const char* ending = item.length() > 0 && item.constData()[item.length() - 1] == 's' ? "" : "s";
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString(
                "%s wants to buy %s that cost%s %s.  How much change does %s receive if %s gives the "
                "cashier %s?",
                c(a.personName), c(item), ending, c(moneyFormat(p)), c(a.pronoun), c(a.pronoun),
                c(moneyFormat(tendered))));
        break;
    case 2:
        setSentence(problem,
            formatString("%s wants to buy %s for %s.  %s gives the cashier %s.  What is %s change?",
                c(a.personName), c(item), c(moneyFormat(p)), c(a.pronounCapitalized),
                c(moneyFormat(tendered)), c(a.possessive)));
        break;
    default:
        setSentence(problem,
            formatString(
                "%s wants to buy %s for %s.  %s gives the cashier %s.  How much change does %s receive?",
                c(a.personName), c(item), c(moneyFormat(p)), c(a.pronounCapitalized),
                c(moneyFormat(tendered)), c(a.pronoun)));
        break;
    }
    answer.append(MMathObject(moneyFormat(change)));
    a.answerValue = change;
    a.moneyAnswer = 1;
    a.wrongAnswerTexts[0] = moneyFormat(double(100 * tendered + priceCents) / 100.0);
    a.wrongAnswerTexts[1] = moneyFormat(double(2 * priceCents) / 100.0);
    return true;
}

// Two runners: with fewer, the other ran fewer miles (story 3), else more (story 7).
void MOneStepWordProblemsGenerator::makeStory3(MMathList& problem, MMathList& answer, int* k, bool fewer)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    CString other = firstNameAt(CString());
    for (int draws = 0; other == a.personName && draws < topickit::kMaxDraws; ++draws)
        other = firstNameAt(CString());
    MExpression miles;
    MExpression difference;
    randomNumberWithKey(miles, 20, 50, kind, k[0], false, 0, 0, 1);
    randomNumberWithKey(difference, 5, 19, kind, k[1], false, 0, 0, 1);
    MExpression gap = miles - difference;
    simplify(gap);
    // Story 3 asks for D, story 7 for M; the sentences give the other two numbers.
    const MExpression& given = fewer ? miles : difference;
    const MExpression& asked = fewer ? difference : miles;
    const int form = randomInt(1, 2);
    const char* more = fewer ? "more" : "less";
    const char* gapUnit = valueOf(gap) == 1.0 ? "mile" : "miles";
    if (form == 1)
        setSentence(problem,
            formatString(
                "%s ran %s %s %s than %s last week.  %s ran %s miles.  How many miles did %s run?",
                c(a.personName), c(number(gap)), gapUnit, more, c(other), c(a.personName), c(number(given)),
                c(other)));
    else
        setSentence(problem,
            formatString(
                "Last week %s ran %s %s %s than %s.  %s ran %s miles.  How many miles did %s run?",
                c(a.personName), c(number(gap)), gapUnit, more, c(other), c(a.personName), c(number(given)),
                c(other)));
    answer.append(MMathObject(number(asked)));
    a.answerValue = valueOf(asked);
    a.roundingScale = 10;
    MExpression sum = miles + gap;
    simplify(sum);
    a.wrongAnswerTexts[0] = number(absOf(difference - gap));
    a.wrongAnswerTexts[1] = number(sum);
}

void MOneStepWordProblemsGenerator::makeStory4(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int future = randomInt(10, 90);
    k[0] = future;
    const int years = randomInt(4, std::min(future - 3, 20));
    const int now = future - years;
    k[1] = now;
    const CString words = intAsDigitsOrWords(years, 100);
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString("In %s years %s will be %i years old.  How old is %s now?", c(words),
                c(a.personName), future, c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString("%s will be %i years old in %s years.  How old is %s now?", c(a.personName), future,
                c(words), c(a.pronoun)));
        break;
    default:
        setSentence(problem,
            formatString("How old is %s if %s will be %i years old in %s years?", c(a.personName),
                c(a.pronoun), future, c(words)));
        break;
    }
    answer.append(MMathObject(intText(now)));
    a.answerValue = now;
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = intText(std::abs(now - years));
    a.wrongAnswerTexts[1] = intText(future + years);
}

// Cups of a recipe: still to put in (story 5), or put in too many (story 10).
void MOneStepWordProblemsGenerator::makeStory5(MMathList& problem, MMathList& answer, int* k, bool extra)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromFractions();
    a.answerNumberKind = kind;
    static const char* const kDishes[13][2] = {{"bread", "flour"}, {"cookies", "flour"}, {"cookies", "sugar"},
        {"a cake", "flour"}, {"a cake", "sugar"}, {"muffins", "flour"}, {"muffins", "sugar"},
        {"cupcakes", "sugar"}, {"cupcakes", "flour"}, {"a casserole", "rice"}, {"pancakes", "flour"},
        {"pancakes", "milk"}, {"a cake", "water"}};
    const auto& recipe = kDishes[randomInt(1, 13) - 1];
    MExpression called;
    MExpression put;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        randomNumberWithKey(called, 3, 10, kind, k[0], false);
        randomNumberWithKey(put, extra ? 3 : 2, 10, kind, k[1], false);
        if (called != put)
            break;
    }
    // The recipe's amount is the larger in story 5, the amount put in in story 10.
    if (extra ? k[0] > k[1] : k[0] < k[1]) {
        std::swap(called, put);
        std::swap(k[0], k[1]);
    }
    MExpression x = extra ? put - called : called - put;
    simplifyMixed(x);
    const int form = randomInt(1, 2);
    if (form == 1)
        problem.append(
            MMathObject(formatString("%s is cooking %s. The recipe calls for ", c(a.personName), recipe[0])));
    else
        problem.append(MMathObject(formatString("A recipe for %s calls for ", recipe[0])));
    problem.append(MMathObject(called));
    problem.append(MMathObject(
        formatString(extra ? " cups of %s.  %s accidentally put in " : " cups of %s.  %s has already put in ",
            recipe[1], form == 1 ? c(a.pronounCapitalized) : c(a.personName))));
    problem.append(MMathObject(put));
    problem.append(MMathObject(formatString(extra ? " cups.  How many extra cups did %s put in?"
                                                  : " cups.  How many more cups does %s need to put in?",
        c(a.pronoun))));
    problem.wrapToWidth(wordproblems::twoColumnQuestionWidth(), nullptr);
    if (kind == 4) {
        a.expressionAnswer = 1;
        answer.append(MMathObject(x));
    } else {
        answer.append(MMathObject(number(x)));
    }
    MExpression w0 = called + put;
    MExpression w1 = called + x;
    MExpression w2 = called / put;
    MExpression w3 = MExpression(1) - called / put;
    simplifyMixed(w0);
    simplifyMixed(w1);
    simplifyMixed(w2);
    w3 = absOf(w3);
    simplifyMixed(w3);
    a.wrongAnswerExpressions[0] = w0;
    a.wrongAnswerExpressions[1] = w1;
    a.wrongAnswerExpressions[2] = w2;
    a.wrongAnswerExpressions[3] = w3;
}

void MOneStepWordProblemsGenerator::makeStory6(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression left;
    MExpression price;
    randomNumberWithKey(left, 3, 39, kind, k[0], false, 0, 0, 2);
    randomNumberWithKey(price, 2, 9, kind, k[1], false, 0, 0, 2);
    MExpression start = left + price;
    simplify(start);
    static const char* const kFoods[4] = {"sandwich", "pizza", "fruit drink", "salad"};
    const char* food = kFoods[randomInt(1, 4) - 1];
    switch (randomInt(1, 4)) {
    case 1:
        setSentence(problem,
            formatString("%s paid %s for a %s.  %s now has %s.  With how much money did %s start?",
                c(a.personName), c(money(price)), food, c(a.pronounCapitalized), c(money(left)),
                c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString(
                "%s paid %s for a %s.  %s now has %s.  How much money did %s have before buying the %s?",
                c(a.personName), c(money(price)), food, c(a.pronounCapitalized), c(money(left)), c(a.pronoun),
                food));
        break;
    case 3:
        setSentence(problem,
            formatString(
                "After paying %s for a %s, %s has %s.  How much money did %s have before buying the %s?",
                c(money(price)), food, c(a.personName), c(money(left)), c(a.pronoun), food));
        break;
    default:
        setSentence(problem,
            formatString("After paying %s for a %s, %s has %s.  With how much money did %s start?",
                c(money(price)), food, c(a.personName), c(money(left)), c(a.pronoun)));
        break;
    }
    answer.append(MMathObject(money(start)));
    a.answerValue = valueOf(start);
    a.moneyAnswer = 1;
    MExpression more = start + price;
    simplify(more);
    a.wrongAnswerTexts[0] = money(absOf(left - price));
    a.wrongAnswerTexts[1] = money(more);
}

void MOneStepWordProblemsGenerator::makeStory8(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int now = randomInt(10, 90);
    k[0] = now;
    const int years = randomInt(4, std::min(now - 3, 20));
    const int past = now - years;
    k[1] = past;
    const CString words = intAsDigitsOrWords(years, 100);
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString("%s was %i years old %s years ago.  How old is %s now?", c(a.personName), past,
                c(words), c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString("%s years ago, %s was %i years old.  How old is %s now?", c(capitalizeFirst(words)),
                c(a.personName), past, c(a.pronoun)));
        break;
    default:
        setSentence(problem,
            formatString("How old is %s if %s was %i years old %s years ago?", c(a.personName), c(a.pronoun),
                past, c(words)));
        break;
    }
    answer.append(MMathObject(intText(now)));
    a.answerValue = now;
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = intText(std::abs(past - years));
    a.wrongAnswerTexts[1] = intText(years + now);
}

void MOneStepWordProblemsGenerator::makeStory9(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    a.answerNumberKind = 3;
    const int won = 5 * randomInt(7, 16);
    k[0] = won;
    const int given = randomInt(12, 31);
    k[1] = given;
    const int left = won - given;
    static const char* const kPrizes[3] = {"lollipops", "pieces of gum", "super bouncy balls"};
    static const char* const kGames[4] = {"hoops", "basketball", "horseshoes", "the bean bag toss"};
    const char* prize = kPrizes[randomInt(1, 3) - 1];
    const char* game = kGames[randomInt(1, 4) - 1];
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString(
                "%s won %i %s playing %s at the county fair.  At school %s gave one to every student in %s "
                "math class.  %s only has %i remaining.  How many did %s give away?",
                c(a.personName), won, prize, game, c(a.pronoun), c(a.possessive), c(a.pronounCapitalized),
                left, c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString(
                "%s won %i %s playing %s at %s school's game night.  Later, %s gave one to each of %s "
                "friends.  %s only has %i remaining.  How many did %s give away?",
                c(a.personName), won, prize, game, c(a.possessive), c(a.pronoun), c(a.possessive),
                c(a.pronounCapitalized), left, c(a.pronoun)));
        break;
    default:
        setSentence(problem,
            formatString(
                "%s won %i %s playing %s.  After giving some away %s only has %i remaining.  How many did "
                "%s give away?",
                c(a.personName), won, prize, game, c(a.pronoun), left, c(a.pronoun)));
        break;
    }
    answer.append(MMathObject(intText(given)));
    a.answerValue = given;
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = intText(given + won);
    a.wrongAnswerTexts[1] = intText(std::abs(left - given));
}

// ---- Multiplying and dividing ----

void MOneStepWordProblemsGenerator::makeStory51(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression price;
    MExpression count;
    randomNumberWithKey(price, 2, 8, kind, k[0], true, 0, 0, 2);
    randomNumberWithKey(count, 3, 10, 3, k[1]);
    MExpression total = price * count;
    simplify(total);
    static const char* const kItems[4][2] = {{"toy cars", "toy car"}, {"fancy pens", "pen"},
        {"colored markers", "marker"}, {"candy bars", "candy bar"}};
    const auto& item = kItems[randomInt(1, 4) - 1];
    const CString n = approximationAsDigitsOrWords(count, 100);
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString("%s bought %s %s for a total of %s.  How much did each %s cost?", c(a.personName),
                c(n), item[0], c(money(total)), item[1]));
        break;
    case 2:
        setSentence(problem,
            formatString("%s spent %s on %s %s.  How much did each %s cost?", c(a.personName),
                c(money(total)), c(n), item[0], item[1]));
        break;
    default:
        setSentence(problem,
            formatString(
                "Find the price of one %s if %s %ss cost %s.", item[1], c(n), item[1], c(money(total))));
        break;
    }
    answer.append(MMathObject(money(price)));
    a.answerValue = valueOf(price);
    a.moneyAnswer = 1;
    MExpression wrong = total * count;
    simplify(wrong);
    a.wrongAnswerTexts[0] = money(wrong);
}

void MOneStepWordProblemsGenerator::makeStory52(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression price;
    MExpression count;
    randomNumberWithKey(price, 2, 8, kind, k[0], true, 0, 0, 2);
    randomNumberWithKey(count, 3, 10, 3, k[1]);
    MExpression total = price * count;
    simplify(total);
    static const char* const kItems[5][3] = {{"diapers", "package", "packages"}, {"tissues", "box", "boxes"},
        {"cereal", "box", "boxes"}, {"envelopes", "box", "boxes"}, {"batteries", "pack", "packs"}};
    const auto& item = kItems[randomInt(1, 5) - 1];
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString("%s spent %s on %s. If they cost %s / %s, how many %s did %s buy?", c(a.personName),
                c(money(total)), item[0], c(money(price)), item[1], item[2], c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString("%s cost %s / %s.  How many %s did %s buy if %s spent %s?",
                c(capitalizeFirst(CString(item[0]))), c(money(price)), item[1], item[2], c(a.personName),
                c(a.pronoun), c(money(total))));
        break;
    default:
        setSentence(problem,
            formatString("How many %s of %s can you buy with %s if one %s costs %s?", item[2], item[0],
                c(money(total)), item[1], c(money(price))));
        break;
    }
    answer.append(MMathObject(number(count)));
    a.answerValue = valueOf(count);
    a.roundingScale = 1;
}

void MOneStepWordProblemsGenerator::makeStory53(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    randomRelative(a.personName, a.pronoun, a.possessive);
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    int n = 0;
    int d = 0;
    const MExpression fraction = drawFraction(n, d, k[0]);
    // A multiple of the denominator, so that the part given is whole dollars or whole cents.
    const int step = kind == 3 ? 100 * d : d;
    const int m = randomInt(2, 3000 / step);
    const int costCents = m * step;
    k[1] = costCents;
    const int givenCents = costCents / d * n;
    problem.append(MMathObject(formatString("Your %s gave you %s with which to buy a present.  This covered ",
        c(a.personName), c(moneyFormat(givenCents / 100.0)))));
    problem.append(MMathObject(fraction));
    problem.append(MMathObject(" of the cost.  How much did the present cost?"));
    problem.wrapToWidth(wordproblems::twoColumnQuestionWidth(), nullptr);
    answer.append(MMathObject(moneyFormat(costCents / 100.0)));
    a.answerValue = costCents / 100.0;
    a.moneyAnswer = 1;
}

void MOneStepWordProblemsGenerator::makeStory54(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    int n = 0;
    int d = 0;
    const MExpression fraction = drawFraction(n, d, k[0]);
    const int step = kind == 3 ? 10 * d : d;
    const int m = randomInt(2, 1000 / step);
    const int tenths = m * step;
    k[1] = tenths;
    const int resultTenths = tenths / d * n;
    problem.append(MMathObject("If the weight of a package is multiplied by "));
    problem.append(MMathObject(fraction));
    problem.append(MMathObject(formatString(" the result is %s %s.  Find the weight of the package.",
        c(doubleText(resultTenths / 10.0)), resultTenths == 10 ? "pound" : "pounds")));
    problem.wrapToWidth(wordproblems::twoColumnQuestionWidth(), nullptr);
    answer.append(MMathObject(doubleText(tenths / 10.0)));
    a.answerValue = tenths / 10.0;
    a.roundingScale = kind == 3 ? 1 : 10;
}

// Muffins taken: how many there were (story 55), or how many are left (story 56).
void MOneStepWordProblemsGenerator::makeStory55(MMathList& problem, MMathList& answer, int* k, bool left)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kCulprits[6] = {"A hungry elf ate", "A mean ogre stole", "The wind blew away",
        "A stray dog ate", "A colony of ants carried away", "You misplaced"};
    const char* culprit = kCulprits[randomInt(1, 6) - 1];
    int n = 0;
    int d = 0;
    const MExpression fraction = drawFraction(n, d, k[0]);
    const int m = randomInt(2, 50 / d);
    const int total = m * d;
    k[1] = total;
    const int taken = n * m;
    problem.append(
        MMathObject(formatString("%s %s of your muffins.  That was ", culprit, c(intText(taken)))));
    problem.append(MMathObject(fraction));
    problem.append(MMathObject(
        left ? " of all of them!  How many are left?" : " of all of them!  With how many did you start?"));
    problem.wrapToWidth(wordproblems::twoColumnQuestionWidth(), nullptr);
    answer.append(MMathObject(intText(left ? total - taken : total)));
    // The fillers of both stories centre on the total.
    a.answerValue = total;
    a.roundingScale = 1;
    // Muffins are counted: the mistaken product is rounded to a whole number of them.
    const int timesFraction = roundToInt(double(taken) * n / d);
    const CString mistake = timesFraction > 0 ? intText(timesFraction) : CString();
    if (left) {
        a.wrongAnswerTexts[0] = intText(total);
        a.wrongAnswerTexts[1] = mistake;
    } else {
        a.wrongAnswerTexts[0] = mistake;
    }
}

void MOneStepWordProblemsGenerator::makeStory57(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression friends;
    MExpression share;
    randomNumberWithKey(friends, 3, 10, 3, k[0]);
    randomNumberWithKey(share, 6, 20, kind, k[1], true, 0, 0, 2);
    MExpression bill = friends * share + share;
    simplify(bill);
    const CString f = approximationAsDigitsOrWords(friends, 80);
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString(
                "%s and %s of %s friends went out to eat.  They decided to split the bill evenly.  Each "
                "person paid %s.  What was the total bill?",
                c(a.personName), c(f), c(a.possessive), c(money(share))));
    else
        setSentence(problem,
            formatString(
                "At a restaurant, %s and %s %s friends decided to divide the bill evenly.  If each person "
                "paid %s, then what was the total bill?",
                c(a.personName), c(a.possessive), c(f), c(money(share))));
    answer.append(MMathObject(money(bill)));
    a.answerValue = valueOf(bill);
    a.moneyAnswer = 1;
    MExpression withoutOne = bill - share;
    MExpression divided = share / friends;
    simplify(withoutOne);
    simplify(divided);
    a.wrongAnswerTexts[0] = money(withoutOne);
    a.wrongAnswerTexts[1] = money(divided);
}

void MOneStepWordProblemsGenerator::makeStory58(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kPlaces[4]
        = {"in an envelope", "in a trash can", "under the couch", "buried in a field"};
    const char* place = kPlaces[randomInt(1, 4) - 1];
    const int kind = kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression share;
    randomNumberWithKey(share, 4, 30, kind, k[0], true, 0, 0, 2);
    MExpression found = share + share;
    simplify(found);
    setSentence(problem,
        formatString(
            "%s and %s best friend found some money %s.  They split the money evenly, each getting %s.  "
            "How much money did they find?",
            c(a.personName), c(a.possessive), place, c(money(share))));
    answer.append(MMathObject(money(found)));
    a.answerValue = valueOf(found);
    a.moneyAnswer = 1;
    MExpression half = share / MExpression(2);
    simplify(half);
    a.wrongAnswerTexts[0] = money(half);
}

void MOneStepWordProblemsGenerator::makeStory59(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kTasks[4] = {"to weed a field by hand", "to seed a field by hand",
        "to harvest strawberries from a field", "to harvest potatoes from a field"};
    const char* task = kTasks[randomInt(1, 4) - 1];
    const int workers = randomInt(4, 10);
    const int width = randomInt(5, 12);
    const int length = randomInt(5, 12);
    k[0] = workers;
    k[1] = width;
    k[2] = length;
    orderPair(k[1], k[2]);
    const long area = long(width) * length * workers;
    setSentence(problem,
        formatString(
            "%s workers are hired %s.  Each is given a plot which is %i\u00D7%i feet in size.  What is "
            "the total area of the field?",
            c(capitalizeFirst(longAsDigitsOrWords(workers, 100))), task, width, length));
    answer.append(MMathObject(longText(area)));
    a.answerValue = double(area);
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = longText(area * workers);
}
