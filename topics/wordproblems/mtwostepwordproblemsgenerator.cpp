/*
 * Builds multiple-choice word problems whose solution takes two steps, such as subtracting a fixed
 * part and then dividing. The answer is drawn first and the totals quoted in the story are
 * computed from it, so the story is consistent by construction. Control runs from generateQuestion
 * to a random choice among the enabled story families, then to a shared reset, then to one
 * makeStoryN method. That method writes the sentence and the correct answer, records its draws in
 * the keys, and leaves the answer value, formatting hints and typical mistakes in m_answer.
 * generateQuestion then reads m_answer to fill the wrong choices, so the reset has to come before
 * the story and the filling after it.
 */
#include "mtwostepwordproblemsgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mvaluetexts.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MTwoStepWordProblemsGenerator, CObject, 1)

namespace {

// A heading, so that the set does not run on from the one before it on the page; a set loaded
// with empty directions gets it at its next question.
const char* const kDirections = "Answer each question.";

// The pointer is borrowed from the string. In a call such as c(money(price)) the temporary lives
// until the end of the full expression, which covers the formatString call; storing the pointer
// for later use would leave it dangling.
const char* c(const CString& s)
{
    return s.constData();
}

void setSentence(MMathList& problem, const CString& sentence)
{
    problem.setBracketText(sentence, wordproblems::twoColumnQuestionWidth(), nullptr);
}

// Takes its argument by value because transform works in place, so the caller's expression keeps
// its form.
MExpression simplified(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

// v starts at 0 so that the result is defined even if evaluate leaves it untouched.
double valueOf(const MExpression& e)
{
    double v = 0;
    e.evaluate(v);
    return v;
}

CString words(int n)
{
    return intAsDigitsOrWords(n, 100);
}

// Expands first, so callers can pass a raw quotient such as total / n without simplifying it
// themselves.
CString money(const MExpression& e)
{
    return moneyText(simplified(e));
}

CString digits(const MExpression& e)
{
    return approximationText(simplified(e));
}

// Draws a number of things rather than an amount. It passes the fixed kind 3 instead of
// numberKind(), so buses, hours and students do not follow the number format used for prices. The
// draw is reported through key for the duplicate check.
MExpression count(int lo, int hi, int& key)
{
    MExpression e;
    randomNumberWithKey(e, lo, hi, 3, key);
    return e;
}

// Rounds instead of casting, because the value arrives as a double and a cast would drop a count
// by one if it came out slightly below the integer.
int whole(const MExpression& e)
{
    return roundToInt(valueOf(e));
}

} // namespace

MTwoStepWordProblemsGenerator::MTwoStepWordProblemsGenerator()
{
    setStandardDirections(kDirections);
    setDescription("Two-Step Equation Word Problems");
}

// Draws an amount in the format given by numberKind(), with m_decimalPlaces handed on. That field
// must therefore be settled before a story is built; the overload that picks a story at random
// does it once, so the amounts of one question share the same setting.
MExpression MTwoStepWordProblemsGenerator::draw(int lo, int hi, int& key) const
{
    MExpression e;
    randomNumberWithKey(e, lo, hi, numberKind(), key, true, 0, 0, m_decimalPlaces);
    return e;
}

// Picks a story at random among the enabled families and returns its code, or 0 when none could be
// built. If no enabled family turns up within kMaxDraws, it returns before the reset, and problem,
// answer and keys stay as the caller passed them.
int MTwoStepWordProblemsGenerator::makeStory(MMathList& problem, MMathList& answer, int keys[6])
{
    m_decimalPlaces = percentChance(60) ? 1 : 2;
    int family = 0;
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return 0;
        // Families are the multiples of 20 from 0 to 80, so dividing by 20 gives the index into
        // allowed: family 40 is index 2 and depends on m_bType3. A disabled family is simply drawn
        // again.
        family = 20 * randomInt(0, 4);
        const qint32 allowed[5] = {m_bType1, m_bType2, m_bType3, m_bType4, m_bType5};
        if (allowed[family / 20])
            break;
    }
    // Family 0 has the five codes 1 to 5, the others two each, so family 60 gives 61 or 62. The
    // family is drawn before the story, which means the five stories of family 0 share one
    // family's turn. A new story needs its code in this range as well as in buildStory.
    const int s = family == 0 ? randomInt(1, 5) : family + randomInt(1, 2);
    const int places = m_decimalPlaces;
    const bool built = makeStory(s, problem, answer, keys);
    m_decimalPlaces = places;
    return built ? s : 0;
}

// Builds one given story from a clean state. An unknown code gives false, but by then the outputs
// are cleared, a person is drawn and keys[0] holds the code.
bool MTwoStepWordProblemsGenerator::makeStory(int s, MMathList& problem, MMathList& answer, int keys[6])
{
    m_answer.reset();
    problem.clear();
    answer.clear();
    std::fill(keys, keys + 6, 0);
    keys[0] = s;
    // The person must be drawn after the reset and before the story, since the sentences use the
    // name and pronouns. The object form is derived here: "she" gives "her", and any other pronoun
    // gives "him".
    m_answer.drawPerson();
    m_objectPronoun = m_answer.pronoun == CString("she") ? "her" : "him";
    // keys[0] is taken by the story code, so a story's k[0] is keys[1] and it has five slots, k[0]
    // to k[4]. Slots a story does not use stay 0 from the fill above.
    return buildStory(s, problem, answer, keys + 1);
}

// Maps a code to its method. The codes have gaps between families, and a code without a case
// returns false, which the random overload turns into 0.
bool MTwoStepWordProblemsGenerator::buildStory(int s, MMathList& problem, MMathList& answer, int* k)
{
    switch (s) {
    case 1:
        makeStory1(problem, answer, k);
        return true;
    case 2:
        makeStory2(problem, answer, k);
        return true;
    case 3:
        makeStory3(problem, answer, k);
        return true;
    case 4:
        makeStory4(problem, answer, k);
        return true;
    case 5:
        makeStory5(problem, answer, k);
        return true;
    case 21:
        makeStory21(problem, answer, k);
        return true;
    case 22:
        makeStory22(problem, answer, k);
        return true;
    case 41:
        makeStory41(problem, answer, k);
        return true;
    case 42:
        makeStory42(problem, answer, k);
        return true;
    case 61:
        makeStory61(problem, answer, k);
        return true;
    case 62:
        makeStory62(problem, answer, k);
        return true;
    case 81:
        makeStory81(problem, answer, k);
        return true;
    case 82:
        makeStory82(problem, answer, k);
        return true;
    default:
        return false;
    }
}

MQuestion* MTwoStepWordProblemsGenerator::generateQuestion()
{
    setStandardDirections(kDirections);
    MMathList problem;
    MMathList answer;
    // Zeroed here because makeStory can return 0 before it touches the keys, and they are read for
    // the duplicate key even then.
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int s = makeStory(problem, answer, keys);
    // Held by unique_ptr until the end, so the early exits hand ownership to refuse and only the
    // finished question is released to the caller.
    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction("");
    if (s == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    // The correct answer goes in at index 0 and the wrong ones are added after it. Scrambling has
    // to come last, once all the choices are in place.
    q->setChoice(0, answer, true);
    if (!m_answer.fillWrongChoices(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    return q.release();
}

// The total is magazine + n * price, and the story then asks either for the price or for the
// number of items. With a magazine at 3, a price of 2 and 4 items the total is 11, solved by (11 -
// 3) / 4 = 2 or (11 - 3) / 2 = 4.
void MTwoStepWordProblemsGenerator::makeStory1(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    a.answerNumberKind = numberKind();
    static const char* const kItems[3] = {"candy bar", "eraser", "notepad"};
    const char* item = kItems[randomInt(1, 3) - 1];
    const MExpression magazine = draw(2, 7, k[0]);
    const MExpression price = draw(2, 5, k[1]);
    const MExpression n = count(2, 8, k[2]);
    const MExpression total = simplified(magazine + n * price);
    if (percentChance(50)) {
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                formatString("You bought a magazine for %s and %s %ss.  You spent a total of %s.  How "
                             "much did each %s cost?",
                    c(money(magazine)), c(words(whole(n))), item, c(money(total)), item));
            break;
        case 2:
            setSentence(problem,
                formatString("%s spent %s on a magazine and %s %ss.  If the magazine cost %s, then how "
                             "much was each %s?",
                    c(a.personName), c(money(total)), c(words(whole(n))), item, c(money(magazine)), item));
            break;
        default:
            setSentence(problem,
                formatString("%s bought a magazine for %s and %s %ss.  %s spent a total of %s.  How "
                             "much did each %s cost?",
                    c(a.personName), c(money(magazine)), c(words(whole(n))), item, c(a.pronounCapitalized),
                    c(money(total)), item));
            break;
        }
        answer.append(MMathObject(money(price)));
        a.answerValue = valueOf(price);
        a.moneyAnswer = 1;
        // Typical slips, with magazine 3, price 2, n 4 and total 11: forgetting the magazine gives
        // 11 / 4 = 2.75, adding it instead of subtracting gives 14 / 4 = 3.50, and multiplying
        // instead of dividing gives 11 * 4 - 3 = 41.
        a.wrongAnswerTexts[0] = money(total / n);
        a.wrongAnswerTexts[1] = money((total + magazine) / n);
        a.wrongAnswerTexts[2] = money(total * n - magazine);
    } else {
        if (randomInt(1, 2) == 1)
            setSentence(problem,
                formatString("You bought a magazine for %s and some %ss for %s each.  You spent a total "
                             "of %s.  How many %ss did you buy?",
                    c(money(magazine)), item, c(money(price)), c(money(total)), item));
        else
            setSentence(problem,
                formatString("%s spent %s on a magazine and some %ss.  If the magazine cost %s and each "
                             "%s cost %s, then how many %ss did %s buy?",
                    c(a.personName), c(money(total)), item, c(money(magazine)), item, c(money(price)), item,
                    c(a.pronoun)));
        // The number of items is a plain count, so moneyAnswer is not set here. This form also
        // sets no wrong texts of its own and leaves the wrong choices to fillWrongChoices.
        answer.append(MMathObject(digits(n)));
        a.answerValue = valueOf(n);
        a.roundingScale = 1;
    }
}

// Works backwards from the price: what is left is spend - n * price, and the reader undoes it as
// (spend - left) / n.
void MTwoStepWordProblemsGenerator::makeStory2(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kItems[5] = {"pencil", "pen", "notebook", "avocado", "raffle ticket"};
    const char* item = kItems[randomInt(1, 5) - 1];
    a.answerNumberKind = numberKind();
    MExpression price, spend, n, left;
    // The ranges allow a purchase that costs more than the money in hand: 8 items at 4 cost 32,
    // against at most 25 to spend. Such draws are repeated, while nothing left over is accepted.
    // Each pass overwrites k, so the keys describe the numbers used in the story.
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        price = draw(2, 4, k[0]);
        spend = draw(20, 25, k[1]);
        n = count(2, 8, k[2]);
        left = simplified(spend - n * price);
        if (valueOf(left) >= 0)
            break;
    }
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("You had %s to spend on %s %ss.  After buying them you had %s.  How much did "
                         "each %s cost?",
                c(money(spend)), c(words(whole(n))), item, c(money(left)), item));
    else
        setSentence(problem,
            formatString("%s had %s to spend on %s %ss.  After buying them %s had %s.  How much did "
                         "each %s cost?",
                c(a.personName), c(money(spend)), c(words(whole(n))), item, c(a.pronoun), c(money(left)),
                item));
    answer.append(MMathObject(money(price)));
    a.answerValue = valueOf(price);
    a.moneyAnswer = 1;
    // With 20 to spend on 8 items at 2 there are 4 left. The slips divide only one of the two
    // amounts: 4 / 8 = 0.50 and 20 / 8 = 2.50.
    a.wrongAnswerTexts[0] = money(left / n);
    a.wrongAnswerTexts[1] = money(spend / n);
}

// Total is fee + rate * hours and the hours are asked for. With a fee of 10, a rate of 3 and 2
// hours the total is 16, solved by (16 - 10) / 3 = 2; forgetting the fee gives 16 / 3 = 5.33,
// offered as 5.
void MTwoStepWordProblemsGenerator::makeStory3(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    CString owner = firstNameAt(CString());
    // Redraws so that the shop does not carry the renter's own name. The comparison must come
    // before the possessive ending is added, or the two strings would no longer match.
    for (int draws = 0; owner == a.personName && draws < topickit::kMaxDraws; ++draws)
        owner = firstNameAt(CString());
    // A name ending in s takes only an apostrophe. The length test comes first so that an empty
    // name is not indexed at -1.
    owner = owner + (owner.length() > 0 && owner.constData()[owner.length() - 1] == 's' ? "'" : "'s");
    a.answerNumberKind = numberKind();
    const MExpression fee = draw(10, 20, k[0]);
    const MExpression rate = draw(2, 8, k[1]);
    const MExpression hours = count(2, 8, k[2]);
    const MExpression total = simplified(fee + rate * hours);
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("%s Bikes rents bikes for %s plus %s per hour.  %s paid %s to rent a bike.  "
                         "For how many hours did %s rent the bike?",
                c(owner), c(money(fee)), c(money(rate)), c(a.personName), c(money(total)), c(a.pronoun)));
    else
        setSentence(problem,
            formatString("%s rented a bike from %s Bikes.  It cost %s plus %s per hour.  If %s paid %s, "
                         "then %s rented the bike for how many hours?",
                c(a.personName), c(owner), c(money(fee)), c(money(rate)), c(a.personName), c(money(total)),
                c(a.pronoun)));
    answer.append(MMathObject(digits(hours)));
    a.answerValue = valueOf(hours);
    a.roundingScale = 1;
    // The fee left in, to whole hours like the answer: a decimal among whole hours is ruled out at
    // a glance.
    a.wrongAnswerTexts[0] = intText(roundToInt(valueOf(simplified(total / rate))));
}

// Total is cars + buses * each, and the students per bus are asked for. With 12 in cars and 5
// buses of 30 the total is 162, solved by (162 - 12) / 5 = 30; ignoring the cars gives 162 / 5 =
// 32.4, offered as 32.
void MTwoStepWordProblemsGenerator::makeStory4(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const MExpression buses = count(3, 10, k[0]);
    const MExpression each = count(20, 60, k[1]);
    const MExpression cars = count(4, 30, k[2]);
    const MExpression total = simplified(cars + buses * each);
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("For a field trip %s students rode in cars and the rest filled %s buses.  How "
                         "many students were in each bus if %s students were on the trip?",
                c(digits(cars)), c(words(whole(buses))), c(digits(total))));
    else
        setSentence(problem,
            formatString("%s students went on a field trip.  %s buses were filled and %s students "
                         "traveled in cars.  How many students were in each bus?",
                c(digits(total)), c(capitalizeFirst(words(whole(buses)))), c(digits(cars))));
    answer.append(MMathObject(digits(each)));
    a.answerValue = valueOf(each);
    a.roundingScale = 1;
    // Students are counted: the mistaken share is rounded to whole students.
    a.wrongAnswerTexts[0] = intText(roundToInt(valueOf(simplified(total / buses))));
}

// The three numbers are smallest, smallest + step and smallest + 2 * step, hence a sum of 3 *
// smallest + 3 * step. For consecutive odd numbers from 11 the sum is 11 + 13 + 15 = 39.
void MTwoStepWordProblemsGenerator::makeStory5(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kKinds[3] = {"consecutive", "consecutive even", "consecutive odd"};
    const int kind = randomInt(1, 3);
    int smallest = 0;
    // Even and odd runs both advance by 2; only plain consecutive numbers change the step to 1.
    // The parity comes from how smallest is drawn: 2 * 5 is even, 2 * 5 + 1 is odd.
    int step = 2;
    if (kind == 1) {
        smallest = randomInt(8, 28);
        step = 1;
    } else if (kind == 2) {
        smallest = 2 * randomInt(4, 14);
    } else {
        smallest = 2 * randomInt(4, 14) + 1;
    }
    k[0] = kind;
    k[1] = smallest;
    setSentence(problem,
        formatString("The sum of three %s numbers is %i.  What is the smallest of these numbers?",
            kKinds[kind - 1], 3 * smallest + 3 * step));
    answer.append(MMathObject(intText(smallest)));
    a.answerValue = smallest;
    a.roundingScale = 1;
    // The first two are the largest and the middle number of the run, for a reader who solved for
    // the wrong one. The third lies 2 below the answer whatever the step: 15, 13 and 9 for the run
    // from 11.
    a.wrongAnswerTexts[0] = intText(smallest + 2 * step);
    a.wrongAnswerTexts[1] = intText(smallest + step);
    a.wrongAnswerTexts[2] = intText(smallest - 2);
}

// Half is given away first and the purchase comes afterwards, so the reader must subtract before
// doubling.
void MTwoStepWordProblemsGenerator::makeStory21(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    // Drawn as twice an integer so that start / 2 is exact; an odd start would lose a half and the
    // story would no longer lead back to the answer.
    const int start = 2 * randomInt(10, 30);
    const int bought = randomInt(4, 20);
    const int now = start / 2 + bought;
    k[0] = start;
    k[1] = bought;
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString("%s sold half of %s comic books and then bought %s more.  %s now has %i.  "
                         "With how many did %s begin?",
                c(a.personName), c(a.possessive), c(words(bought)), c(a.pronounCapitalized), now,
                c(a.pronoun)));
        break;
    case 2:
        setSentence(problem,
            formatString("%s was going to sell all of %s stamp collection to buy a video game.  After "
                         "selling half of them %s changed %s mind.  %s then bought %s more.  How many "
                         "did %s start with if %s now has %i?",
                c(a.personName), c(a.possessive), c(a.pronoun), c(a.possessive), c(a.pronounCapitalized),
                c(words(bought)), c(a.pronoun), c(a.pronoun), now));
        break;
    default:
        setSentence(problem,
            formatString("Half of your baseball card collection got wet and was ruined.  You bought %i "
                         "cards to replace some that were lost.  How many did you begin with if you "
                         "now have %i?",
                bought, now));
        break;
    }
    answer.append(MMathObject(intText(start)));
    a.answerValue = start;
    a.roundingScale = 1;
    // With start 30 and 6 bought, now is 21 and the solution is 2 * (21 - 6) = 30. The slips skip
    // the purchase (42), subtract it after doubling (36) or add it after doubling (48).
    a.wrongAnswerTexts[0] = intText(2 * now);
    a.wrongAnswerTexts[1] = intText(2 * now - bought);
    a.wrongAnswerTexts[2] = intText(2 * now + bought);
}

// The money at the end is half the allowance plus the wage. With a half of 5 and a wage of 6 the
// person ends with 11, and the allowance is 2 * (11 - 6) = 10.
void MTwoStepWordProblemsGenerator::makeStory22(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kChores[7] = {"wash the car", "clean the windows in the house", "wash the dog",
        "mow the lawn", "weed the garden", "clean the oven", "clean the gutters"};
    static const char* const kSpending[6] = {"playing mini-golf", "playing arcade games", "on candy",
        "at the movies", "buying pizza", "on clothes"};
    const char* chore = kChores[randomInt(1, 7) - 1];
    const char* spending = kSpending[randomInt(1, 6) - 1];
    a.answerNumberKind = numberKind();
    // The half is drawn and then doubled, so the allowance splits exactly even with decimal
    // amounts. The key k[0] therefore holds the half, not the allowance.
    const MExpression half = draw(3, 10, k[0]);
    const MExpression allowance = simplified(MExpression(2) * half);
    const MExpression wage = draw(4, 10, k[1]);
    const MExpression ended = simplified(half + wage);
    setSentence(problem,
        formatString("%s spent half of %s weekly allowance %s.  To earn more money %s parents let %s "
                     "%s for %s.  What is %s weekly allowance if %s ended with %s?",
            c(a.personName), c(a.possessive), spending, c(a.possessive), c(m_objectPronoun), chore,
            c(money(wage)), c(a.possessive), c(a.pronoun), c(money(ended))));
    answer.append(MMathObject(money(allowance)));
    a.answerValue = valueOf(allowance);
    a.moneyAnswer = 1;
    // For ended 11 and wage 6, the first halves where it should double, (11 - 6) / 2 = 2.50, and
    // the second doubles before subtracting, 22 - 6 = 16.
    a.wrongAnswerTexts[0] = money((ended - wage) / MExpression(2));
    a.wrongAnswerTexts[1] = money(MExpression(2) * ended - wage);
}

// The reverse order of story 21: the purchase comes first and the loss takes half of everything,
// so the reader doubles and then subtracts. The start goes into the keys only after its parity has
// been adjusted.
void MTwoStepWordProblemsGenerator::makeStory41(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kItems[4] = {"boxes", "posters", "hats", "CDs"};
    const char* items = kItems[randomInt(1, 4) - 1];
    int start = 2 * randomInt(8, 20);
    const int bought = randomInt(4, 10);
    // An odd purchase needs an odd start, so that half of all is whole.
    if (bought % 2 != 0)
        ++start;
    const int now = (start + bought) / 2;
    k[0] = start;
    k[1] = bought;
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("%s bought %s %s.  A week later half of all %s %s were lost during a move.  "
                         "There are now only %i %s left.  With how many did %s start?",
                c(a.personName), c(words(bought)), items, c(a.possessive), items, now, items, c(a.pronoun)));
    else
        setSentence(problem,
            formatString("On Tuesday %s bought %s %s.  On Wednesday half of all the %s that %s had "
                         "were destroyed.  On Thursday there were only %i left.  How many did %s have "
                         "on Monday?",
                c(a.personName), c(words(bought)), items, items, c(a.pronoun), now, c(a.pronoun)));
    answer.append(MMathObject(intText(start)));
    a.answerValue = start;
    a.roundingScale = 1;
    // Start 20 with 7 bought becomes 21, and now is 14; the solution is 2 * 14 - 7 = 21. The slips
    // give 7, 3 and 14, the middle one from 7 / 2 cut to a whole number. Start is at least 16 and
    // bought at most 10, so none of them falls below 1.
    a.wrongAnswerTexts[0] = intText((start - bought) / 2);
    a.wrongAnswerTexts[1] = intText((now - bought) / 2);
    a.wrongAnswerTexts[2] = intText(2 * (now - bought));
}

// The start is children * pieces + kept: 4 children with 3 pieces each and 5 kept make 17. Only
// kept can be 1, so it alone needs the singular; pieces is at least 2.
void MTwoStepWordProblemsGenerator::makeStory42(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int children = randomInt(3, 5);
    const int pieces = randomInt(2, 5);
    const int kept = randomInt(1, 10);
    k[0] = children;
    k[1] = pieces;
    k[2] = kept;
    setSentence(problem,
        formatString("%s had some candy to give to %s %s children.  %s first took %s %s for %sself "
                     "and then evenly divided the rest among %s children.  Each child received %s "
                     "pieces.  With how many pieces did %s start?",
            c(a.personName), c(a.possessive), c(words(children)), c(a.pronounCapitalized), c(words(kept)),
            kept == 1 ? "piece" : "pieces", c(m_objectPronoun), c(a.possessive), c(words(pieces)),
            c(a.pronoun)));
    const int start = children * pieces + kept;
    answer.append(MMathObject(intText(start)));
    a.answerValue = start;
    a.roundingScale = 1;
    // Swaps the roles of the kept pieces and each child's share: 5 * 4 + 3 = 23 instead of 17.
    a.wrongAnswerTexts[0] = intText(kept * children + pieces);
}

// Sheets are added before all of them are cut, so halves is 2 * (start + extra). With 6 sheets and
// 4 more there are 20 halves, solved by 20 / 2 - 4 = 6.
void MTwoStepWordProblemsGenerator::makeStory61(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int start = randomInt(3, 10);
    const int extra = randomInt(2, 7);
    const int halves = 2 * (start + extra);
    k[0] = start;
    k[1] = extra;
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("%s had some paper with which to make note cards.  On %s way to %s room %s "
                         "found %s more pieces to use.  In %s room %s cut each piece of paper in half.  "
                         "When %s was done %s had %i half-pieces of paper.  With how many sheets of "
                         "paper did %s start?",
                c(a.personName), c(a.possessive), c(a.possessive), c(a.pronoun), c(words(extra)),
                c(a.possessive), c(a.pronoun), c(a.pronoun), c(a.pronoun), halves, c(a.pronoun)));
    else
        setSentence(problem,
            formatString("%s wanted to make note cards by cutting pieces of paper in half.  Before "
                         "starting %s got %s more pieces to use.  When %s was done %s had %i "
                         "half-pieces of paper.  With how many pieces did %s start?",
                c(a.personName), c(a.pronoun), c(words(extra)), c(a.pronoun), c(a.pronoun), halves,
                c(a.pronoun)));
    answer.append(MMathObject(intText(start)));
    a.answerValue = start;
    a.roundingScale = 1;
    // Subtracts the extra sheets from the half-pieces before halving: (20 - 4) / 2 = 8. With an
    // odd extra the integer division drops the remaining half.
    a.wrongAnswerTexts[0] = intText((halves - extra) / 2);
}

// Both the club's pies and the donated ones are cut, so the total is (made + donated) * cuts. With
// 7 made, 3 donated and 6 cuts there are 60 pieces, solved by 60 / 6 - 3 = 7.
void MTwoStepWordProblemsGenerator::makeStory62(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int made = randomInt(5, 10);
    const int donated = randomInt(2, 4);
    const int cuts = randomInt(4, 8);
    const int total = (made + donated) * cuts;
    k[0] = made;
    k[1] = donated;
    k[2] = cuts;
    static const char* const kCauses[3][2] = {{"during lunch", "a field trip"},
        {"during lunch", "an end-of-year banquet"}, {"at a basketball game", "the new math books"}};
    // One draw selects the occasion, the purpose and the wording around the donation, so the parts
    // of the sentence fit together.
    const int form = randomInt(1, 3);
    setSentence(problem,
        formatString("The Cooking Club made some pies to sell %s to raise money for %s.  The cafeteria "
                     "%s %s pies to the %s.  Each pie was then cut into %s pieces and sold.  There were "
                     "a total of %i pieces to sell.  How many pies did the club make?",
            kCauses[form - 1][0], kCauses[form - 1][1], form == 1 ? "helped by donating" : "contributed",
            c(words(donated)), form == 3 ? "sale" : "club", c(words(cuts)), total));
    answer.append(MMathObject(intText(made)));
    a.answerValue = made;
    a.roundingScale = 1;
    // The first slip forgets the donated pies, 60 / 6 = 10. The second subtracts pies from pieces,
    // (60 - 3) / 6 = 9.5, which integer division turns into 9.
    a.wrongAnswerTexts[0] = intText(total / cuts);
    a.wrongAnswerTexts[1] = intText((total - donated) / cuts);
}

// The prizes won are left + each * friends, and the number of friends is asked for. The remainder
// needs no key of its own because it follows from the three stored numbers.
void MTwoStepWordProblemsGenerator::makeStory81(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    // The same kind that count uses: the answer is a number of people, so it does not follow
    // numberKind().
    a.answerNumberKind = 3;
    const int friends = randomInt(12, 31);
    const int each = randomInt(2, 4);
    const int left = randomInt(1, 10);
    const int won = left + each * friends;
    k[0] = won;
    k[1] = friends;
    k[2] = each;
    static const char* const kPrizes[3] = {"lollipops", "pieces of gum", "super bouncy balls"};
    static const char* const kGames[4] = {"hoops", "basketball", "horseshoes", "the bean bag toss"};
    const char* prize = kPrizes[randomInt(1, 3) - 1];
    const char* game = kGames[randomInt(1, 4) - 1];
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("%s won %i %s playing %s at the county fair.  At school %s gave %s to every "
                         "student in %s math class.  %s only has %i remaining.  How many students are "
                         "in %s class?",
                c(a.personName), won, prize, game, c(a.pronoun), c(words(each)), c(a.possessive),
                c(a.pronounCapitalized), left, c(a.possessive)));
    else
        setSentence(problem,
            formatString("%s won %i %s playing %s at %s school's game night.  Later, %s gave %s to "
                         "each of %s friends.  %s only has %i remaining.  How many friends does %s have?",
                c(a.personName), won, prize, game, c(a.possessive), c(a.pronoun), c(words(each)),
                c(a.possessive), c(a.pronounCapitalized), left, c(a.pronoun)));
    answer.append(MMathObject(intText(friends)));
    a.answerValue = friends;
    a.roundingScale = 1;
    // With 20 friends, 3 each and 5 left, 65 were won and the solution is (65 - 5) / 3 = 20. The
    // slips multiply the remainder, 5 * 3 = 15, or add it, 70 / 3 cut to 23.
    a.wrongAnswerTexts[0] = intText(left * each);
    a.wrongAnswerTexts[1] = intText((left + won) / each);
}

// The unknown is subtracted here: result is hundreds - times * age, so the reader takes result
// from hundreds and divides by times.
void MTwoStepWordProblemsGenerator::makeStory82(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const int age = randomInt(50, 100);
    const int times = randomInt(2, 4);
    int hundreds = 500;
    // Redraws until the result is positive. A suitable value exists for every age and multiplier,
    // since the largest product is 4 * 100 = 400 and hundreds can be 500.
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        hundreds = 100 * randomInt(2, 5);
        if (hundreds > times * age)
            break;
    }
    const int result = hundreds - times * age;
    k[0] = age;
    k[1] = times;
    k[2] = hundreds;
    // Only the first wording uses this text, so 2 reads as "twice" there, while the second wording
    // prints "2 times".
    const CString multiplier = times == 2 ? CString("twice") : formatString("%i times", times);
    if (randomInt(1, 2) == 1)
        setSentence(problem,
            formatString("A wise man once said, \"%i reduced by %s my age is %i.\"  What is his age?",
                hundreds, c(multiplier), result));
    else
        setSentence(problem,
            formatString("How old am I if %i reduced by %i times my age is %i?", hundreds, times, result));
    answer.append(MMathObject(intText(age)));
    a.answerValue = age;
    a.roundingScale = 1;
    // Puts the result in place of the age. For 200 reduced by twice 60 the result is 80, and the
    // slip gives 200 - 2 * 80 = 40. The difference can be negative, so abs keeps the offered age
    // from carrying a minus sign.
    a.wrongAnswerTexts[0] = intText(std::abs(hundreds - times * result));
}
