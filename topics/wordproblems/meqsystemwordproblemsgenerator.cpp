/*
 * Makes multiple-choice word problems that come down to two equations in two unknowns. A question
 * draws a story family among those switched on, and the story picks its two answers first and
 * works out the totals it states from them, so a solution exists from the start. Each story also
 * leaves its two answers, their sum and the words after them in members, from which the wrong
 * choices are then made. Those members belong to the latest story alone, so the story has to be
 * built before the wrong pairs, and they are cleared before the next one.
 */
#include "meqsystemwordproblemsgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mvaluetexts.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/wordproblems/mwordproblemanswer.h"

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MEqSystemWordProblemsGenerator, CObject, 1)

namespace {

// A heading, so that the set does not run on from the one before it on the page; a set loaded
// with empty directions gets it at its next question.
const char* const kDirections = "Answer each question.";

// The pointer belongs to s and lasts only as long as s does. Passing a temporary is fine inside a
// formatString call, since the temporary lives until the whole call has ended, but the result must
// not be kept in a variable.
const char* c(const CString& s)
{
    return s.constData();
}

double valueOf(const MExpression& e)
{
    double v = 0;
    e.evaluate(v);
    return v;
}

// Works on its own copy, so the caller's expression keeps its form. Prices and totals go through
// here before they are compared or printed.
MExpression simplified(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

} // namespace

MEqSystemWordProblemsGenerator::MEqSystemWordProblemsGenerator()
{
    setStandardDirections(kDirections);
    setDescription("Systems of Equations Word Problems");
}

// A page width setting of 0 means one column; every other value gets the two-column width.
int MEqSystemWordProblemsGenerator::storyWidth() const
{
    return m_nPageWidth == 0 ? wordproblems::oneColumnQuestionWidth()
                             : wordproblems::twoColumnQuestionWidth();
}

void MEqSystemWordProblemsGenerator::setStory(MMathList& problem, const CString& story) const
{
    problem.setBracketText(story, storyWidth(), nullptr);
}

// The possessive of the person's name, with a bare apostrophe after a final s: Maria gives
// Maria's, James gives James'. The name must have been drawn already; the length test keeps an
// empty name from being indexed at -1.
CString MEqSystemWordProblemsGenerator::companyName() const
{
    const bool s = m_personName.length() > 0 && m_personName.constData()[m_personName.length() - 1] == 's';
    return m_personName + (s ? "'" : "'s");
}

// Clears what the last story left behind. The zero total matters: a story that sets no total keeps
// it, and fillWrongPairs then leaves its pairs unconstrained.
void MEqSystemWordProblemsGenerator::reset()
{
    m_personName = m_pronoun = m_possessive = CString();
    m_answerSuffix1 = m_answerSuffix2 = CString();
    m_answerValue1 = m_answerValue2 = m_answerTotal = 0;
    m_answerNumberKind = 0;
    m_roundingScale = 1;
}

// Draws a family and returns the number of the story made, or 0 when there is none. Families are
// redrawn until one is switched on, so those allowed are equally likely; the draw limit ends the
// loop when all five are off. In that case keys is left as the caller set it.
int MEqSystemWordProblemsGenerator::makeStory(MMathList& problem, MMathList& answer, int keys[6])
{
    int family = 0;
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return 0;
        family = 10 * randomInt(0, 4);
        const qint32 allowed[5] = {m_bType1, m_bType2, m_bType3, m_bType4, m_bType5};
        if (allowed[family / 10])
            break;
    }
    // The tens digit is the family and the units digit the story within it. Only family 10 has two
    // stories: 11 is the purchase and 12 the sale, and the sale is drawn only when the number
    // format is not 0.
    int s = family + 1;
    if (family == 10 && m_nNumberFormat != 0)
        s = 10 + randomInt(1, 2);
    return makeStory(s, problem, answer, keys) ? s : 0;
}

// Builds story s from a clean state. The name and pronouns are drawn before the story because its
// text uses them. keys[0] holds the story number and the builder gets the remaining five places,
// so a builder may write k[0] to k[4] and no further; places it does not use stay 0.
bool MEqSystemWordProblemsGenerator::makeStory(int s, MMathList& problem, MMathList& answer, int keys[6])
{
    reset();
    problem.clear();
    answer.clear();
    std::fill(keys, keys + 6, 0);
    keys[0] = s;
    randomPersonName(m_personName, m_pronoun, m_possessive);
    return buildStory(s, problem, answer, keys + 1);
}

// The case numbers must agree with those makeStory draws. An unknown number returns false, which
// becomes story 0 and a refused question.
bool MEqSystemWordProblemsGenerator::buildStory(int s, MMathList& problem, MMathList& answer, int* k)
{
    switch (s) {
    case 1:
        makeAnimalsStory(problem, answer, k);
        return true;
    case 11:
        makePurchaseStory(problem, answer, k);
        return true;
    case 12:
        makeSalesStory(problem, answer, k);
        return true;
    case 21:
        makeFieldTripStory(problem, answer, k);
        return true;
    case 31:
        makePrintingPressStory(problem, answer, k);
        return true;
    case 41:
        makeKitchenSuppliesStory(problem, answer, k);
        return true;
    default:
        return false;
    }
}

MQuestion* MEqSystemWordProblemsGenerator::generateQuestion()
{
    setStandardDirections(kDirections);
    MMathList problem;
    MMathList answer;
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int s = makeStory(problem, answer, keys);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // The key can be set only after the story has filled keys. It is set before the refusal test,
    // so a refused question carries one too.
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction("");
    if (s == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    // The correct pair takes place 0 and the wrong pairs places 1 to 4. Scrambling waits until all
    // five are in, because fillWrongPairs addresses the choices by index.
    q->setChoice(0, answer, true);
    if (!fillWrongPairs(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    return q.release();
}

// Fills choices 1 to 4 with pairs near the answer, and returns false when the draws run out first.
// The two values are references to the members, so each pair is stepped from the pair before it,
// not from the correct one. The members no longer hold the answer afterwards.
bool MEqSystemWordProblemsGenerator::fillWrongPairs(MExpQuestion& q)
{
    double& a = m_answerValue1;
    double& b = m_answerValue2;
    // Moves one number a little: small numbers by at most 2 a turn, numbers from 8 up by 5 to 15
    // percent either way.
    auto step = [this](double& x) {
        if (x < 8) {
            // Repeats until the result is above 1, going on from the value just reached. From 2, a
            // draw of -1 gives 1, which is too small, and a following draw of 2 gives 3. The
            // absolute value keeps the number from turning negative.
            do
                x = std::fabs(x + randomInt(-2, 2, true));
            while (x <= 1);
        }
        // The percentage skips 96 to 104, so the change is never slight: 20 at 110 percent becomes
        // 22.
        const int p = percentChance(50) ? randomInt(105, 115) : randomInt(85, 95);
        x = roundToScale(x * p / 100.0, m_roundingScale);
    };
    for (int index = 1, draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return false;
        step(a);
        step(b);
        const double total = m_answerTotal;
        // Nearly all wrong pairs are made to add up to the total the story states, so that adding
        // the two numbers does not give the answer away. One is recomputed from the other: with a
        // total of 9 and b at 8, a becomes 1, which is below 2, and the pair is mended to 2 and 7.
        // The remaining 5 percent may miss the total. A total of 0 means the story states none.
        if (!approxEqual(total, 0) && !approxEqual(a + b, total) && percentChance(95)) {
            if (percentChance(50))
                a = total - b;
            else
                b = total - a;
            // Only a number that fell below 2 is mended, so the pairs stay apart.
            if (a < 2) {
                a = 2;
                b = total - 2;
            } else if (b < 2) {
                b = 2;
                a = total - 2;
            }
        }
        // The wording has to match the story's own answer, or the correct choice would stand out.
        // The suffixes bring their own leading space, and %g prints a whole number without
        // decimals.
        const CString text = formatString("%g%s and %g%s", a, c(m_answerSuffix1), b, c(m_answerSuffix2));
        // The index moves on only when the choice is accepted. A refused pair costs one draw, and
        // the next try starts from its numbers.
        if (q.setChoice(index, MMathObject(text), false))
            ++index;
    }
    return true;
}

// Heads and legs: b animals with two legs and f with four. For b = 4 and f = 6 the story states 10
// animals and 2 * 4 + 4 * 6 = 32 legs. The leg counts differ, so the two facts fix both numbers.
void MEqSystemWordProblemsGenerator::makeAnimalsStory(MMathList& problem, MMathList& answer, int* k)
{
    static const char* const kTwoLegged[3] = {"chickens", "ducks", "geese"};
    static const char* const kFourLegged[7] = {"oxen", "cows", "horses", "pigs", "goats", "sheep", "buffalo"};
    const char* two = kTwoLegged[randomInt(1, 3) - 1];
    const char* four = kFourLegged[randomInt(1, 7) - 1];
    const int b = randomInt(2, 10);
    const int f = randomInt(2, 20);
    k[0] = b;
    k[1] = f;
    const int animals = b + f;
    const int legs = 2 * b + 4 * f;
    // The second and third wordings name the four-legged animals first, so their arguments are
    // swapped. The answer and the suffixes keep the two-legged animals first in all three.
    switch (randomInt(1, 3)) {
    case 1:
        setStory(problem,
            formatString("There are %i animals in the barn.  Some are %s and some are %s.  There are %i "
                         "legs in all.  How many of each animal are there?",
                animals, two, four, legs));
        break;
    case 2:
        setStory(problem,
            formatString("There are %i animals in the field.  Some are %s and some are %s.  There are %i "
                         "legs in all.  How many of each animal are in the field?",
                animals, four, two, legs));
        break;
    default:
        setStory(problem,
            formatString("A farmhouse shelters %i animals.  Some are %s and some are %s.  Altogether "
                         "there are %i legs.  How many of each animal are there?",
                animals, four, two, legs));
        break;
    }
    answer.append(MMathObject(formatString("%i %s and %i %s", b, two, f, four)));
    m_answerValue1 = b;
    m_answerValue2 = f;
    m_answerTotal = animals;
    m_answerSuffix1 = formatString(" %s", two);
    m_answerSuffix2 = formatString(" %s", four);
}

// Two kinds of goods with known prices, a known number of items and a known cost. With 3 fancy
// shirts at 25 and 4 plain ones at 10, the story states 7 items and a cost of 75 + 40 = 115.
void MEqSystemWordProblemsGenerator::makePurchaseStory(MMathList& problem, MMathList& answer, int* k)
{
    struct Row
    {
        const char* first;
        const char* second;
        const char* kind;
        const char* kinds;
        int low1, high1, low2, high2, times;
    };
    // The four numbers after the words are the price ranges of the first and second item, and the
    // last one multiplies both prices. Math books at 5 to 8 times 10 thus cost 50 to 80, in steps
    // of 10 when the draw is whole.
    static const Row kRows[7]
        = {{"fancy shirts", "plain shirts", "type of shirt", "shirts", 20, 30, 8, 15, 1},
            {"math books", "science books", "type of book", "books", 5, 8, 5, 8, 10},
            {"pens", "pencils", "writing utensil", "writing utensils", 1, 6, 1, 3, 1},
            {"math books", "English books", "type of book", "books", 20, 30, 20, 30, 1},
            {"spoons", "forks", "eating utensil", "eating utensils", 2, 6, 2, 6, 1},
            {"dress pants", "jeans", "type of pants", "pairs of pants", 5, 10, 2, 9, 10},
            {"tee shirts", "long sleeve shirts", "type of shirt", "shirts", 2, 10, 4, 15, 1}};
    // The number format affects the prices only; the quantities below are drawn with kind 3
    // whatever it is.
    const int kind = m_nNumberFormat == 1 ? 1 : 3;
    m_answerNumberKind = kind;
    const Row* row = nullptr;
    MExpression price1, price2;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        row = &kRows[randomInt(1, 7) - 1];
        randomNumberWithKey(price1, row->low1, row->high1, kind, k[0], true, 0, 0, 1);
        randomNumberWithKey(price2, row->low2, row->high2, kind, k[1], true, 0, 0, 1);
        price1 = simplified(price1 * MExpression(row->times));
        price2 = simplified(price2 * MExpression(row->times));
        // Equal prices would make the cost a multiple of the item count, and every split of the
        // items would then fit. The row is redrawn along with the prices.
        if (price1 != price2)
            break;
    }
    // The quantities go into the third and fourth key places, after the two price draws, which are
    // recorded before the multiplier is applied.
    MExpression q1, q2;
    randomNumberWithKey(q1, 2, 6, 3, k[2]);
    randomNumberWithKey(q2, 2, 6, 3, k[3]);
    const MExpression cost = simplified(q1 * price1 + q2 * price2);
    const MExpression count = simplified(q1 + q2);
    if (randomInt(1, 2) == 1)
        setStory(problem,
            formatString(
                "%s bought %s %s for a total of %s.  %s cost %s and %s cost %s.  How many of each %s did %s "
                "buy?",
                c(m_personName), c(approximationText(count)), row->kinds, c(moneyText(cost)),
                c(capitalizeFirst(CString(row->first))), c(moneyText(price1)), row->second,
                c(moneyText(price2)), row->kind, c(m_pronoun)));
    else
        setStory(problem,
            formatString(
                "%s spent %s on %s.  %s cost %s and %s cost %s.  If %s bought a total of %s, then how many "
                "of each kind did %s buy?",
                c(m_personName), c(moneyText(cost)), row->kinds, c(capitalizeFirst(CString(row->first))),
                c(moneyText(price1)), row->second, c(moneyText(price2)), c(m_pronoun),
                c(approximationText(count)), c(m_pronoun)));
    answer.append(MMathObject(formatString(
        "%s %s and %s %s", c(approximationText(q1)), row->first, c(approximationText(q2)), row->second)));
    // The values are taken as plain numbers here because fillWrongPairs does its arithmetic on
    // doubles.
    m_answerValue1 = valueOf(q1);
    m_answerValue2 = valueOf(q2);
    m_answerTotal = valueOf(count);
    m_answerSuffix1 = formatString(" %s", row->first);
    m_answerSuffix2 = formatString(" %s", row->second);
}

// The same two equations as the purchase, told by the seller: the items sold and the money earned.
// The third text of a row is the noun that follows the item count, which is why some rows hold "of
// these items".
void MEqSystemWordProblemsGenerator::makeSalesStory(MMathList& problem, MMathList& answer, int* k)
{
    static const char* const kRows[11][3] = {{"apples", "bananas", "pieces of fruit"},
        {"pears", "oranges", "pieces of fruit"}, {"apples", "pears", "pieces of fruit"},
        {"oranges", "tangerines", "pieces of fruit"}, {"corn chips", "potato chips", "bags of chips"},
        {"pencils", "pens", "writing utensils"}, {"pencil sharpeners", "erasers", "of these items"},
        {"graph paper", "lined paper", "pieces of paper"},
        {"highlighters", "permanent markers", "of these items"},
        {"correction fluid", "correction tape", "of these items"},
        {"AAA batteries", "nine-volt batteries", "batteries"}};
    const int r = randomInt(1, 11);
    const auto& row = kRows[r - 1];
    // The first five rows are food, which the cafeteria sells in about half the cases; everything
    // else comes from the school store.
    const char* seller = r <= 5 && !percentChance(50) ? "the school cafeteria" : "the school store";
    MExpression t1, t2, price1, price2;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        randomNumberWithKey(t1, 3, 26, 3, k[0]);
        randomNumberWithKey(t2, 3, 26, 3, k[1]);
        // Dividing by 20 puts the prices on steps of five cents when the draw is whole: 3 gives
        // 0.15, 15 gives 0.75 and 26 gives 1.30. Equal prices are redrawn, since the earnings
        // would then say nothing about the split.
        price1 = simplified(t1 / MExpression(20));
        price2 = simplified(t2 / MExpression(20));
        if (price1 != price2)
            break;
    }
    MExpression q1, q2;
    randomNumberWithKey(q1, 2, 10, 3, k[2]);
    randomNumberWithKey(q2, 2, 10, 3, k[3]);
    const MExpression earned = simplified(q1 * price1 + q2 * price2);
    const MExpression count = simplified(q1 + q2);
    const CString day = randomWeekday();
    const CString who = capitalizeFirst(CString(seller));
    if (randomInt(1, 2) == 1)
        setStory(problem,
            formatString(
                "%s sells %s and %s.  %s cost %s and %s cost %s.  On %s they sold %s %s earning a total of "
                "%s.  How many of each item did they sell?",
                c(who), row[0], row[1], c(capitalizeFirst(CString(row[0]))), c(moneyText(price1)), row[1],
                c(moneyText(price2)), c(day), c(approximationText(count)), row[2], c(moneyText(earned))));
    else
        setStory(problem,
            formatString("%s sells %s for %s and %s for %s.  On %s they sold %s %s earning a total of %s.  "
                         "How many of "
                         "each item did they sell?",
                c(who), row[0], c(moneyText(price1)), row[1], c(moneyText(price2)), c(day),
                c(approximationText(count)), row[2], c(moneyText(earned))));
    answer.append(MMathObject(
        formatString("%s %s and %s %s", c(approximationText(q1)), row[0], c(approximationText(q2)), row[1])));
    m_answerValue1 = valueOf(q1);
    m_answerValue2 = valueOf(q2);
    m_answerTotal = valueOf(count);
    m_answerSuffix1 = formatString(" %s", row[0]);
    m_answerSuffix2 = formatString(" %s", row[1]);
}

// Vehicles and seats: x of the smaller kind and y of the larger, all of them full. With 2 cars of
// 4 and 3 vans of 10 the story states 5 vehicles and 8 + 30 = 38 students.
void MEqSystemWordProblemsGenerator::makeFieldTripStory(MMathList& problem, MMathList& answer, int* k)
{
    // Row 1 pairs cars with vans, row 2 cars with buses and row 3 vans with buses.
    const int row = randomInt(1, 3);
    const char* one = row == 3 ? "van" : "car";
    const char* ones = row == 3 ? "vans" : "cars";
    const char* other = row == 1 ? "van" : "bus";
    const char* others = row == 1 ? "vans" : "buses";
    // A car holds 3 to 5, a van 6 to 13 and a bus 15 to 60 in fives. The ranges do not overlap, so
    // the two capacities always differ and no redraw is needed; widening one of them would call
    // for a check.
    const int c1 = row == 3 ? randomInt(6, 13) : randomInt(3, 5);
    const int c2 = row == 1 ? randomInt(6, 13) : 5 * randomInt(3, 12);
    const int x = randomInt(2, 8);
    const int y = randomInt(2, 8);
    const int vehicles = x + y;
    const int students = x * c1 + y * c2;
    k[0] = x;
    k[1] = y;
    k[2] = c1;
    k[3] = c2;
    // The remark about busy buses makes sense only where no bus is used, so it is limited to row
    // 1. It exists only in the first wording, which the test below picks whatever form holds.
    const bool busesBusy = row == 1 && percentChance(80);
    const int form = busesBusy ? 2 : randomInt(1, 3);
    if (busesBusy || form == 1)
        setStory(problem,
            formatString(
                "A class used %s and %s to go on a field trip%s.  They used %i vehicles to go on the trip.  "
                "Each %s holds %i students and each %s holds %i students.  If %i students went on the trip, "
                "then how many of each type of vehicle did the class use?",
                ones, others, busesBusy ? " because all of the buses were already in use" : "", vehicles, one,
                c1, other, c2, students));
    else if (form == 2)
        setStory(problem,
            formatString(
                "A class of %i students went on a field trip.  They took %i vehicles, some %s and some %s.  "
                "Find the number of %s and the number of %s they took if each %s holds %i students and each "
                "%s holds %i students.",
                students, vehicles, ones, others, ones, others, one, c1, other, c2));
    else
        setStory(problem,
            formatString(
                "All %i students in the Math Club went on a field trip.  Some students rode in %s which "
                "hold %i students each and some students rode in %s which hold %i students each.  How many "
                "of each type of vehicle did they use if there were %i vehicles total?",
                students, ones, c1, others, c2, vehicles));
    answer.append(MMathObject(formatString("%i %s and %i %s", x, ones, y, others)));
    m_answerValue1 = x;
    m_answerValue2 = y;
    m_answerTotal = vehicles;
    m_answerSuffix1 = formatString(" %s", ones);
    m_answerSuffix2 = formatString(" %s", others);
}

// Presses and books per day: with 3 of Model A at 60 and 5 of Model B at 45, the story states 8
// presses and 180 + 225 = 405 books.
void MEqSystemWordProblemsGenerator::makePrintingPressStory(MMathList& problem, MMathList& answer, int* k)
{
    int rateA = 0;
    int rateB = 0;
    // The rates run from 40 to 80 in tens and from 30 to 75 in fives, so they can meet, for
    // example at 60. They are redrawn then, because equal rates would leave the split open.
    do {
        rateA = 10 * randomInt(4, 8);
        rateB = 5 * randomInt(6, 15);
    } while (rateA == rateB);
    const int a = randomInt(2, 10);
    const int b = randomInt(2, 10);
    const int presses = a + b;
    const int books = a * rateA + b * rateB;
    k[0] = a;
    k[1] = b;
    k[2] = rateA;
    k[3] = rateB;
    const CString company = companyName();
    if (randomInt(1, 2) == 1)
        setStory(problem,
            formatString(
                "%s Printing Inc. has two types of printing presses: Model A and Model B.  Model A can print "
                "%i books per day and Model B can print %i books per day.  Altogether %s has %i printing "
                "presses.  If %s can print %i books in a day, then how many of each press does %s have?",
                c(company), rateA, rateB, c(m_personName), presses, c(m_pronoun), books, c(m_pronoun)));
    else
        setStory(problem,
            formatString(
                "At %s Printing Company LLC there are two kinds of printing presses: Model A which can print "
                "%i books per day and Model B which can print %i books per day.  The company owns %i total "
                "printing presses and this allows them to print %i books per day.  How many of each type of "
                "press do they have?",
                c(company), rateA, rateB, presses, books));
    answer.append(MMathObject(formatString("%i of Model A and %i of Model B", a, b)));
    m_answerValue1 = a;
    m_answerValue2 = b;
    m_answerTotal = presses;
    // The suffixes repeat the wording of the answer above, including the leading space.
    m_answerSuffix1 = " of Model A";
    m_answerSuffix2 = " of Model B";
}

// The one story that gives no item count: its two facts are the money spent and the money taken.
// With 6 forks and 10 spoons, costs of 1 and 2 and prices of 4 and 5, it states 26 spent and 74
// taken. m_answerTotal therefore stays 0, and the wrong pairs are not tied to a sum.
void MEqSystemWordProblemsGenerator::makeKitchenSuppliesStory(MMathList& problem, MMathList& answer, int* k)
{
    const int kind = m_nNumberFormat == 1 ? 1 : 3;
    m_answerNumberKind = kind;
    MExpression forks, spoons;
    randomNumberWithKey(forks, 4, 20, 3, k[0]);
    randomNumberWithKey(spoons, 4, 20, 3, k[1]);
    MExpression forkCost, spoonCost, forkPrice, spoonPrice;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        // Two costs of 1 are redrawn, since the money spent would then simply be the number of
        // items.
        do {
            randomNumberWithKey(forkCost, 1, 2, kind, k[2], true, 0, 0, 1);
            randomNumberWithKey(spoonCost, 1, 2, kind, k[3], true, 0, 0, 1);
        } while (forkCost == MExpression(1) && spoonCost == MExpression(1));
        randomNumberWithKey(forkPrice, 4, 6, kind, k[4], true, 0, 0, 1);
        randomNumberWithKey(spoonPrice, 4, 6, kind, k[4], true, 0, 0, 1);
        // Equal ratios would make the two facts one.
        if (!approxEqual(valueOf(forkCost) * valueOf(spoonPrice), valueOf(spoonCost) * valueOf(forkPrice)))
            break;
    }
    const MExpression spent = simplified(forks * forkCost + spoons * spoonCost);
    const MExpression sales = simplified(forks * forkPrice + spoons * spoonPrice);
    const CString company = companyName();
    setStory(problem,
        formatString(
            "%s Custom Kitchen Supplies sells handmade forks and spoons.  It costs the store %s to buy the "
            "supplies to make a fork and %s to buy the supplies to make a spoon.  The store sells forks for "
            "%s and spoons for %s.  Last April %s Custom Kitchen Supplies spent %s on materials for forks "
            "and spoons.  They sold the finished products for a total of %s.  How many forks and how many "
            "spoons did they make last April?",
            c(company), c(moneyText(forkCost)), c(moneyText(spoonCost)), c(moneyText(forkPrice)),
            c(moneyText(spoonPrice)), c(company), c(moneyText(spent)), c(moneyText(sales))));
    answer.append(MMathObject(
        formatString("%s forks and %s spoons", c(approximationText(forks)), c(approximationText(spoons)))));
    m_answerValue1 = valueOf(forks);
    m_answerValue2 = valueOf(spoons);
    m_answerSuffix1 = " forks";
    m_answerSuffix2 = " spoons";
}
