/*
 * Writes one-step word problems from a table of stories, each with a draw rule and one or more
 * sentence templates. generateQuestion calls makeProblem, which draws a story number the settings
 * admit; buildStory then runs the story's rule, which fills a Draw with slot words, key numbers,
 * the answer and mostly some wrong answers, and writeStory puts the words into the chosen
 * sentence. The rules and the generator share m_answer: it is reset and given a person before the
 * rule runs, and fillWrongChoices reads it afterwards. Random draws come from one sequence, so
 * reordering them changes the problems.
 */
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
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MOneStepWordProblemsGenerator, CObject, 1)

namespace {

using S = MOneStepWordProblemsSettings;

// A heading, so that the set does not run on from the one before it on the page; a set loaded
// with empty directions gets it at its next question.
const char* const kDirections = "Answer each question.";

// The draw rules run this on a sum, difference, product or quotient before taking its text, so
// that a finished number is printed and not the operation.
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

// v starts at 0, so an expression for which evaluate stores nothing counts as 0.
double valueOf(const MExpression& e)
{
    double v = 0;
    e.evaluate(v);
    return v;
}

// For wrong answers made by a subtraction in which either number may be the larger: 12 and 8 give
// 4 in both orders.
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

CString digits(int n)
{
    return formatString("%i", n);
}

// One of a list of words, each as likely.
template <size_t N> const char* anyOf(const char* const (&words)[N])
{
    // The draw runs from 1 to N, so 1 is taken off to index the array.
    return words[randomInt(1, int(N)) - 1];
}

// A fraction n/d in lowest terms with 3 <= d <= 10 and 2 <= n < d; key 100 n + d.
MExpression drawFraction(int& n, int& d, int& key)
{
    d = randomInt(3, 10);
    n = randomInt(2, d - 1);
    // The loop comes to an end because n = d - 1 has no common factor with d. For d = 3 the only
    // draw is 2, which passes at once.
    while (gcd(n, d) != 1)
        n = randomInt(2, d - 1);
    // d has at most two digits, so different fractions get different keys: 3/4 gives 304 and 3/10
    // gives 310.
    key = 100 * n + d;
    return MExpression(n) / MExpression(d);
}

// What a story's draw rule leaves: the words and numbers of its slots, the answer, its key numbers
// and, where the rule chooses it, the sentence.
struct Draw
{
    const S& settings;
    MWordProblemAnswer& a;
    MMathList& answer;
    // Points at the second of the caller's six keys, the first being the story number, so a rule
    // may write k[0] to k[4] and no further.
    int* k;
    // How many sentences the story is told in, and the one it is told in.
    int forms = 1;
    // Counts from 0. A rule that neither calls pickForm nor sets it tells the first sentence,
    // which suits the stories that have just one.
    int form = 0;
    // Slot names are kept as bare pointers, so they must outlive the Draw; the rules pass string
    // literals.
    std::vector<std::pair<const char*, CString>> words;
    // Slots written as maths rather than text (fractions).
    std::vector<std::pair<const char*, MExpression>> maths;

    // One of the story's sentences, each as likely; drawn where the story's numbers leave it, since
    // the arithmetic after it draws from the same sequence.
    void pickForm() { form = forms > 1 ? randomInt(1, forms) - 1 : 0; }
    // Adds without looking for an earlier entry. A slot set twice keeps its first words, since
    // slotWords stops at the first match.
    void set(const char* slot, const CString& text) { words.emplace_back(slot, text); }
    void setMaths(const char* slot, const MExpression& e) { maths.emplace_back(slot, e); }

    // Gives 3 for whole numbers and 1 for decimals. With both settings on, a coin toss decides;
    // with m_bIntegers on alone it is 3, and with m_bIntegers off it is 1. The toss is made only
    // when both are on, so the settings also affect how many random draws are used up.
    int kindFromDecimals() const
    {
        return settings.m_bIntegers && (!settings.m_bDecimals || percentChance(50)) ? 3 : 1;
    }
    // Works as kindFromDecimals does, but with 4 for fractions in place of 1 and m_bFractions as
    // the second setting.
    int kindFromFractions() const
    {
        return settings.m_bIntegers && (!settings.m_bFractions || percentChance(50)) ? 3 : 4;
    }
};

// The kinds of number a story can be told in.
enum class Told { WholeOrDecimal, Whole, WholeOrFraction, Fraction };

// One row of the table. The number is both what makeProblem draws and the first part of the
// duplicate key, so it must be unique and should not be reused for another story.
struct Story
{
    int number;
    // Checked by admits against the settings before a drawn story is built; the rule itself then
    // picks the kind of its numbers.
    Told told;
    // A plain function pointer, so a lambda put here may not capture anything. Returning false
    // gives the story up.
    bool (*draw)(Draw&);
    // Sentences with named slots in braces; {person}, {pronoun}, {Pronoun} and {possessive} are
    // the person's, the others the draw rule's.  A slot's words may hold slots of their own.  A
    // story of several sentences draws one in its rule (Draw::pickForm).
    std::vector<const char*> forms;
};

// ---- The draw rules: numbers, words, answer and prepared wrong answers ----

bool gift(Draw& d)
{
    // The three amounts are tied by start + received = now, and the sentence hides either start or
    // received. Starting with $12 and receiving $8 gives $20 now; the wrong answers are then the
    // difference $4, the sum of now and received $28, and the quotients 12/8 = $1.50 and 20/8 =
    // $2.50.
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression received;
    MExpression start;
    randomNumberWithKey(received, 8, 20, kind, d.k[0], true, 0, 0, 2);
    randomNumberWithKey(start, 4, 39, kind, d.k[1], true, 0, 0, 2);
    MExpression now = start + received;
    simplify(now);
    static const char* const kReasons[] = {"{possessive} birthday", "a good report card", "mowing the lawn",
        "washing the car", "babysitting", "weeding the garden", "washing the dog", "cleaning the attic"};
    d.set("reason", anyOf(kReasons));
    d.set("received", money(received));
    d.set("start", money(start));
    d.set("now", money(now));
    // The money before (sentence 1 or 2), or the money received (sentence 3).
    if (percentChance(50)) {
        // The sentence is chosen here and not by pickForm, because it decides which amount is the
        // answer. Sentences 0 and 1 in the table must therefore ask for the starting money and
        // sentence 2 for the money received. k[2] keeps the two questions apart when their amounts
        // agree.
        d.form = percentChance(50) ? 0 : 1;
        d.answer.append(MMathObject(money(start)));
        a.answerValue = valueOf(start);
        d.k[2] = 1;
    } else {
        d.form = 2;
        d.answer.append(MMathObject(money(received)));
        a.answerValue = valueOf(received);
        d.k[2] = 2;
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
    return true;
}

// The answer is the amount tendered less the price. If randomPurchase finds nothing, the story is
// given up. A price of $3.75 paid with $5 gives 500 - 375 = 125 cents, or $1.25; the wrong answers
// are the sum, $8.75, and twice the price, $7.50.
bool change(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    CString item;
    double price = 0;
    if (!randomPurchase(item, price, kind, 800, true))
        return false;
    // Rounded and not cut off, because 100 times a price held as a double can fall just short of
    // the whole cent.
    const int priceCents = roundToInt(100 * price);
    d.k[0] = priceCents;
    const int tendered = randomAmountTendered(price);
    d.k[1] = tendered;
    // In cents, so that the change is exact.
    const double change = double(100 * tendered - priceCents) / 100.0;
    // The verb follows the last letter of the item: an s takes "cost", anything else "costs". The
    // length is tested first so that an empty item is not indexed at -1.
    const bool plural = item.length() > 0 && item.constData()[item.length() - 1] == 's';
    d.set("item", item);
    d.set("costs", plural ? "cost" : "costs");
    d.set("price", moneyFormat(priceCents / 100.0));
    d.set("tendered", moneyFormat(tendered));
    d.pickForm();
    d.answer.append(MMathObject(moneyFormat(change)));
    a.answerValue = change;
    a.moneyAnswer = 1;
    a.wrongAnswerTexts[0] = moneyFormat(double(100 * tendered + priceCents) / 100.0);
    a.wrongAnswerTexts[1] = moneyFormat(double(2 * priceCents) / 100.0);
    return true;
}

// Two runners: with fewer, the other ran fewer miles (story 3), else more (story 7).
bool runners(Draw& d, bool fewer)
{
    // Both stories rest on difference + gap = miles. With 30 and 12 miles the gap is 18. Story 3
    // says the person ran 30 miles, 18 more than the other, and asks for 12; story 7 says the
    // person ran 12 miles, 18 less than the other, and asks for 30. The wrong answers are |12 -
    // 18| = 6 and 30 + 18 = 48 in both.
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    CString other = firstNameAt(CString());
    // Draws again while both runners have the same name, which would make the question
    // meaningless. The count bounds the loop; once it is used up, the last name drawn stays.
    for (int draws = 0; other == a.personName && draws < topickit::kMaxDraws; ++draws)
        other = firstNameAt(CString());
    MExpression miles;
    MExpression difference;
    // The ranges 20 to 50 and 5 to 19 do not meet, so miles is the larger number and the gap stays
    // above zero.
    randomNumberWithKey(miles, 20, 50, kind, d.k[0], false, 0, 0, 1);
    randomNumberWithKey(difference, 5, 19, kind, d.k[1], false, 0, 0, 1);
    MExpression gap = miles - difference;
    simplify(gap);
    // Story 3 asks for D, story 7 for M; the sentences give the other two numbers.
    const MExpression& given = fewer ? miles : difference;
    const MExpression& asked = fewer ? difference : miles;
    d.set("other", other);
    d.set("gap", number(gap));
    // Compared by value and not by text, so that a gap of exactly 1 reads "1 mile".
    d.set("unit", valueOf(gap) == 1.0 ? "mile" : "miles");
    d.set("more", fewer ? "more" : "less");
    d.set("given", number(given));
    d.pickForm();
    d.answer.append(MMathObject(number(asked)));
    a.answerValue = valueOf(asked);
    a.roundingScale = 10;
    MExpression sum = miles + gap;
    simplify(sum);
    a.wrongAnswerTexts[0] = number(absOf(difference - gap));
    a.wrongAnswerTexts[1] = number(sum);
    return true;
}

// An age some years on (story 4) or some years back (story 8); the age now is asked.
bool age(Draw& d, bool ahead)
{
    // known is the later of the two ages and other the earlier, years apart. Story 4 asks for the
    // earlier age and states the later one; story 8 does the reverse. With known = 30 and years =
    // 8, the answers are 22 and 30, and either way the wrong answers are 22 - 8 = 14 and 30 + 8 =
    // 38.
    MWordProblemAnswer& a = d.a;
    const int known = randomInt(10, 90);
    d.k[0] = known;
    // The limit known - 3 keeps the earlier age at 3 or more: at known = 10 the years run from 4
    // to 7, leaving an age of 6 down to 3. From known = 23 upwards the limit is 20.
    const int years = randomInt(4, std::min(known - 3, 20));
    const int other = known - years;
    d.k[1] = other;
    const int now = ahead ? other : known;
    const CString words = intAsDigitsOrWords(years, 100);
    // The lower-case and the capitalised slot hold the same words, since one sentence begins with
    // the number of years.
    d.set("years", words);
    d.set("Years", capitalizeFirst(words));
    d.set("future", digits(known));
    d.set("past", digits(other));
    d.pickForm();
    d.answer.append(MMathObject(intText(now)));
    a.answerValue = now;
    a.roundingScale = 1;
    if (ahead) {
        a.wrongAnswerTexts[0] = intText(std::abs(now - years));
        a.wrongAnswerTexts[1] = intText(known + years);
    } else {
        a.wrongAnswerTexts[0] = intText(std::abs(other - years));
        a.wrongAnswerTexts[1] = intText(years + now);
    }
    return true;
}

// Cups of a recipe: still to put in (story 5), or put in too many (story 10).
bool recipe(Draw& d, bool extra)
{
    // Two amounts are drawn, put in order, and their difference asked. In story 5, with 5 cups
    // called for and 2 put in, the answer is 3; the wrong answers are the sum 7, 5 + 3 = 8, the
    // quotient 5/2 and |1 - 5/2| = 3/2, the last two written as mixed numbers.
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromFractions();
    a.answerNumberKind = kind;
    static const char* const kDishes[13][2] = {{"bread", "flour"}, {"cookies", "flour"}, {"cookies", "sugar"},
        {"a cake", "flour"}, {"a cake", "sugar"}, {"muffins", "flour"}, {"muffins", "sugar"},
        {"cupcakes", "sugar"}, {"cupcakes", "flour"}, {"a casserole", "rice"}, {"pancakes", "flour"},
        {"pancakes", "milk"}, {"a cake", "water"}};
    const auto& dish = kDishes[randomInt(1, 13) - 1];
    MExpression called;
    MExpression put;
    // Equal amounts are drawn again, since they would leave nothing to add and no extra. The
    // number of tries is bounded.
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        randomNumberWithKey(called, 3, 10, kind, d.k[0], false);
        randomNumberWithKey(put, extra ? 3 : 2, 10, kind, d.k[1], false);
        if (called != put)
            break;
    }
    // The recipe's amount is the larger in story 5, the amount put in in story 10.
    if (extra ? d.k[0] > d.k[1] : d.k[0] < d.k[1]) {
        // The keys change places along with the amounts, so that k[0] goes on belonging to called
        // and k[1] to put. The order is judged by the keys, which therefore have to rank as the
        // amounts do.
        std::swap(called, put);
        std::swap(d.k[0], d.k[1]);
    }
    MExpression x = extra ? put - called : called - put;
    simplifyMixed(x);
    d.pickForm();
    d.set("dish", dish[0]);
    d.set("ingredient", dish[1]);
    d.setMaths("called", called);
    d.setMaths("put", put);
    // A fraction is stored as an expression, with expressionAnswer telling the later steps so; a
    // whole answer is stored as text.
    if (kind == 4) {
        a.expressionAnswer = 1;
        d.answer.append(MMathObject(x));
    } else {
        d.answer.append(MMathObject(number(x)));
    }
    MExpression w0 = called + put;
    MExpression w1 = called + x;
    MExpression w2 = called / put;
    MExpression w3 = MExpression(1) - called / put;
    simplifyMixed(w0);
    simplifyMixed(w1);
    simplifyMixed(w2);
    // The difference 1 - called / put is negative whenever called is the larger, so its absolute
    // value is taken before it is turned into a mixed number.
    w3 = absOf(w3);
    simplifyMixed(w3);
    a.wrongAnswerExpressions[0] = w0;
    a.wrongAnswerExpressions[1] = w1;
    a.wrongAnswerExpressions[2] = w2;
    a.wrongAnswerExpressions[3] = w3;
    return true;
}

// The story runs backwards from what is left: start = left + price. With $15 left after a $6 meal
// the answer is $21, and the wrong answers are 15 - 6 = $9 and 21 + 6 = $27.
bool lunch(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression left;
    MExpression price;
    randomNumberWithKey(left, 3, 39, kind, d.k[0], false, 0, 0, 2);
    randomNumberWithKey(price, 2, 9, kind, d.k[1], false, 0, 0, 2);
    MExpression start = left + price;
    simplify(start);
    static const char* const kFoods[] = {"sandwich", "pizza", "fruit drink", "salad"};
    d.set("food", anyOf(kFoods));
    d.set("price", money(price));
    d.set("left", money(left));
    d.pickForm();
    d.answer.append(MMathObject(money(start)));
    a.answerValue = valueOf(start);
    a.moneyAnswer = 1;
    MExpression more = start + price;
    simplify(more);
    a.wrongAnswerTexts[0] = money(absOf(left - price));
    a.wrongAnswerTexts[1] = money(more);
    return true;
}

// The number given away is drawn and the remainder worked out from it. won is a multiple of 5 from
// 35 to 80 and given at most 31, so at least 4 remain. With 50 won and 20 given, 30 are left; the
// wrong answers are 20 + 50 = 70 and 30 - 20 = 10.
bool prizes(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    a.answerNumberKind = 3;
    const int won = 5 * randomInt(7, 16);
    d.k[0] = won;
    const int given = randomInt(12, 31);
    d.k[1] = given;
    const int left = won - given;
    static const char* const kPrizes[] = {"lollipops", "pieces of gum", "super bouncy balls"};
    static const char* const kGames[] = {"hoops", "basketball", "horseshoes", "the bean bag toss"};
    d.set("prize", anyOf(kPrizes));
    d.set("game", anyOf(kGames));
    d.set("won", digits(won));
    d.set("left", digits(left));
    d.pickForm();
    d.answer.append(MMathObject(intText(given)));
    a.answerValue = given;
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = intText(given + won);
    a.wrongAnswerTexts[1] = intText(std::abs(left - given));
    return true;
}

// A price and a count of things bought at it: the price is asked (story 51) or the count (52).
bool purchase(Draw& d, MExpression& price, MExpression& count, MExpression& total)
{
    // Shared by unitPrice and packages, which get price, count and total back through the
    // references and add their own words and answer. The key numbers are the price's in k[0] and
    // the count's in k[1].
    const int kind = d.kindFromDecimals();
    d.a.answerNumberKind = kind;
    randomNumberWithKey(price, 2, 8, kind, d.k[0], true, 0, 0, 2);
    // The count is drawn with kind 3 whatever the kind of the price, since things are bought in
    // whole numbers.
    randomNumberWithKey(count, 3, 10, 3, d.k[1]);
    total = price * count;
    simplify(total);
    d.set("price", money(price));
    d.set("total", money(total));
    return true;
}

// Divides the total among the things bought. Five pens at $3 come to $15; the answer is $3 and the
// one prepared wrong answer multiplies where it should divide, 15 * 5 = $75.
bool unitPrice(Draw& d)
{
    MExpression price, count, total;
    purchase(d, price, count, total);
    // The second column is the singular. One sentence forms its plural by adding an s to it, so a
    // new item must allow that.
    static const char* const kItems[4][2] = {{"toy cars", "toy car"}, {"fancy pens", "pen"},
        {"colored markers", "marker"}, {"candy bars", "candy bar"}};
    const auto& item = kItems[randomInt(1, 4) - 1];
    d.set("items", item[0]);
    d.set("item", item[1]);
    d.set("count", approximationAsDigitsOrWords(count, 100));
    d.pickForm();
    d.answer.append(MMathObject(money(price)));
    d.a.answerValue = valueOf(price);
    d.a.moneyAnswer = 1;
    MExpression wrong = total * count;
    simplify(wrong);
    d.a.wrongAnswerTexts[0] = money(wrong);
    return true;
}

// Uses the numbers of purchase the other way round: with $15 spent at $3 a box, the answer is 5.
// It prepares no wrong answers of its own.
bool packages(Draw& d)
{
    MExpression price, count, total;
    purchase(d, price, count, total);
    // Goods, then the unit in the singular and in the plural; the plural is spelled out because
    // "box" does not simply take an s.
    static const char* const kItems[5][3] = {{"diapers", "package", "packages"}, {"tissues", "box", "boxes"},
        {"cereal", "box", "boxes"}, {"envelopes", "box", "boxes"}, {"batteries", "pack", "packs"}};
    const auto& item = kItems[randomInt(1, 5) - 1];
    d.set("goods", item[0]);
    d.set("Goods", capitalizeFirst(CString(item[0])));
    d.set("unit", item[1]);
    d.set("units", item[2]);
    d.pickForm();
    d.answer.append(MMathObject(number(count)));
    d.a.answerValue = valueOf(count);
    d.a.roundingScale = 1;
    return true;
}

bool present(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    // Replaces the person drawn before the rule ran, so that {person} becomes a relative. The
    // capitalised pronoun is not passed along, so a sentence added to this story should not use
    // {Pronoun}.
    randomRelative(a.personName, a.pronoun, a.possessive);
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    int n = 0;
    int den = 0;
    d.setMaths("fraction", drawFraction(n, den, d.k[0]));
    // A multiple of the denominator, so that the part given is whole dollars or whole cents.
    const int step = kind == 3 ? 100 * den : den;
    // The limit 3000 / step keeps the cost at $30 or less. For 2/5 in whole dollars, step is 500
    // and m runs from 2 to 6; m = 3 makes the cost $15.
    const int m = randomInt(2, 3000 / step);
    const int costCents = m * step;
    d.k[1] = costCents;
    // Dividing before multiplying loses nothing, because the cost is a multiple of den: 1500 / 5 *
    // 2 = 600 cents, so $6 is given.
    const int givenCents = costCents / den * n;
    d.set("given", moneyFormat(givenCents / 100.0));
    d.answer.append(MMathObject(moneyFormat(costCents / 100.0)));
    a.answerValue = costCents / 100.0;
    a.moneyAnswer = 1;
    return true;
}

bool package(Draw& d)
{
    // The weight is counted in tenths of a pound so that the product is exact. For 3/4 with
    // decimals, step is 4; m = 25 makes 100 tenths, a weight of 10, and a result of 100 / 4 * 3 =
    // 75 tenths, or 7.5 pounds.
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    int n = 0;
    int den = 0;
    d.setMaths("fraction", drawFraction(n, den, d.k[0]));
    // With whole numbers the step is ten times larger, which makes both the weight and the result
    // whole pounds. The limit 1000 / step below keeps the weight at 100 pounds or less.
    const int step = kind == 3 ? 10 * den : den;
    const int m = randomInt(2, 1000 / step);
    const int tenths = m * step;
    d.k[1] = tenths;
    const int resultTenths = tenths / den * n;
    d.set("result", doubleText(resultTenths / 10.0));
    // Ten tenths are exactly one pound, the one result that takes the singular.
    d.set("pounds", resultTenths == 10 ? "pound" : "pounds");
    d.answer.append(MMathObject(doubleText(tenths / 10.0)));
    a.answerValue = tenths / 10.0;
    // Whole weights go with a scale of 1, weights in tenths with a scale of 10.
    a.roundingScale = kind == 3 ? 1 : 10;
    return true;
}

// Muffins taken: how many there were (story 55), or how many are left (story 56).
bool muffins(Draw& d, bool left)
{
    // The total is a multiple of the denominator, so the number taken is whole. For 3/4 and m = 5
    // there were 20 muffins and 15 were taken: story 55 asks for the 20, story 56 for the 5 that
    // are left.
    MWordProblemAnswer& a = d.a;
    static const char* const kCulprits[] = {"A hungry elf ate", "A mean ogre stole", "The wind blew away",
        "A stray dog ate", "A colony of ants carried away", "You misplaced"};
    d.set("culprit", anyOf(kCulprits));
    int n = 0;
    int den = 0;
    d.setMaths("fraction", drawFraction(n, den, d.k[0]));
    // Integer division holds the total to 50 at most; even the largest denominator, 10, leaves m a
    // range of 2 to 5.
    const int m = randomInt(2, 50 / den);
    const int total = m * den;
    d.k[1] = total;
    const int taken = n * m;
    d.set("taken", intText(taken));
    d.answer.append(MMathObject(intText(left ? total - taken : total)));
    // The fillers of both stories centre on the total.
    a.answerValue = total;
    a.roundingScale = 1;
    // Muffins are counted: the mistaken product is rounded to a whole number of them.
    const int timesFraction = roundToInt(double(taken) * n / den);
    // The mistake is to multiply the number taken by the fraction again: 15 * 3/4 = 11.25, written
    // as 11. A product that rounds to 0 leaves the text empty.
    const CString mistake = timesFraction > 0 ? intText(timesFraction) : CString();
    // Story 56 also offers the total itself, the answer of someone who stops one step early. In
    // story 55 the total is the right answer and must not be listed.
    if (left) {
        a.wrongAnswerTexts[0] = intText(total);
        a.wrongAnswerTexts[1] = mistake;
    } else {
        a.wrongAnswerTexts[0] = mistake;
    }
    return true;
}

// The person pays a share too, so the bill is one share more than the friends' part. Four friends
// at $10 each make 4 * 10 + 10 = $50; the wrong answers are $40, which forgets the person, and 10
// / 4 = $2.50.
bool bill(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression friends;
    MExpression share;
    randomNumberWithKey(friends, 3, 10, 3, d.k[0]);
    randomNumberWithKey(share, 6, 20, kind, d.k[1], true, 0, 0, 2);
    MExpression total = friends * share + share;
    simplify(total);
    d.set("friends", approximationAsDigitsOrWords(friends, 80));
    d.set("share", money(share));
    d.pickForm();
    d.answer.append(MMathObject(money(total)));
    a.answerValue = valueOf(total);
    a.moneyAnswer = 1;
    MExpression withoutOne = total - share;
    MExpression divided = share / friends;
    simplify(withoutOne);
    simplify(divided);
    a.wrongAnswerTexts[0] = money(withoutOne);
    a.wrongAnswerTexts[1] = money(divided);
    return true;
}

// Two people share, so the total is twice the share. For $12 each the answer is $24, and the
// prepared wrong answer halves the share to $6.
bool found(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    static const char* const kPlaces[]
        = {"in an envelope", "in a trash can", "under the couch", "buried in a field"};
    d.set("place", anyOf(kPlaces));
    const int kind = d.kindFromDecimals();
    a.answerNumberKind = kind;
    MExpression share;
    randomNumberWithKey(share, 4, 30, kind, d.k[0], true, 0, 0, 2);
    MExpression total = share + share;
    simplify(total);
    d.set("share", money(share));
    d.answer.append(MMathObject(money(total)));
    a.answerValue = valueOf(total);
    a.moneyAnswer = 1;
    MExpression half = share / MExpression(2);
    simplify(half);
    a.wrongAnswerTexts[0] = money(half);
    return true;
}

// The area of one plot times the number of workers. Six workers on plots of 5 by 8 feet give 240,
// and the wrong answer multiplies by the workers once more, 1440.
bool field(Draw& d)
{
    MWordProblemAnswer& a = d.a;
    static const char* const kTasks[] = {"to weed a field by hand", "to seed a field by hand",
        "to harvest strawberries from a field", "to harvest potatoes from a field"};
    d.set("task", anyOf(kTasks));
    const int workers = randomInt(4, 10);
    const int width = randomInt(5, 12);
    const int length = randomInt(5, 12);
    d.k[0] = workers;
    d.k[1] = width;
    d.k[2] = length;
    // Puts the two sides in a fixed order in the key only, so that 5 by 8 and 8 by 5 count as the
    // same problem. The text still uses width and length as they were drawn.
    orderPair(d.k[1], d.k[2]);
    const long area = long(width) * length * workers;
    d.set("Workers", capitalizeFirst(longAsDigitsOrWords(workers, 100)));
    d.set("width", digits(width));
    d.set("length", digits(length));
    d.answer.append(MMathObject(longText(area)));
    a.answerValue = double(area);
    a.roundingScale = 1;
    a.wrongAnswerTexts[0] = longText(area * workers);
    return true;
}

// ---- The stories ----

const std::vector<Story>& stories()
{
    // Built once, at the first call. The numbers lie in 1 to 10 and 51 to 59, the two ranges
    // makeProblem draws from; a story numbered outside them could be reached only through
    // makeStory. A slot named in a sentence but set neither by the rule nor by the person makes
    // fillSlots fail, and the question is refused.
    static const std::vector<Story> table {
        // Adding and subtracting.
        {1, Told::WholeOrDecimal, gift,
            {"{person} was given {received} for {reason}.  {Pronoun} now has {now}.  How much money did "
             "{pronoun} start with?",
                "For {reason} {person} was given {received}.  Now {pronoun} has {now}.  How much money did "
                "{pronoun} have before?",
                "Last Friday {person} had {start}.  Over the weekend {pronoun} received some money for "
                "{reason}.  {Pronoun} now has {now}.  How much money did {pronoun} receive?"}},
        {2, Told::WholeOrDecimal, change,
            {"{person} wants to buy {item} that {costs} {price}.  How much change does {pronoun} receive if "
             "{pronoun} gives the cashier {tendered}?",
                "{person} wants to buy {item} for {price}.  {Pronoun} gives the cashier {tendered}.  What is "
                "{possessive} change?",
                "{person} wants to buy {item} for {price}.  {Pronoun} gives the cashier {tendered}.  How "
                "much "
                "change does {pronoun} receive?"}},
        {3, Told::WholeOrDecimal, [](Draw& d) { return runners(d, true); },
            {"{person} ran {gap} {unit} {more} than {other} last week.  {person} ran {given} miles.  How "
             "many "
             "miles did {other} run?",
                "Last week {person} ran {gap} {unit} {more} than {other}.  {person} ran {given} miles.  How "
                "many miles did {other} run?"}},
        {4, Told::Whole, [](Draw& d) { return age(d, true); },
            {"In {years} years {person} will be {future} years old.  How old is {pronoun} now?",
                "{person} will be {future} years old in {years} years.  How old is {pronoun} now?",
                "How old is {person} if {pronoun} will be {future} years old in {years} years?"}},
        {5, Told::WholeOrFraction, [](Draw& d) { return recipe(d, false); },
            {"{person} is cooking {dish}. The recipe calls for {called} cups of {ingredient}.  {Pronoun} has "
             "already put in {put} cups.  How many more cups does {pronoun} need to put in?",
                "A recipe for {dish} calls for {called} cups of {ingredient}.  {person} has already put in "
                "{put} cups.  How many more cups does {pronoun} need to put in?"}},
        {6, Told::WholeOrDecimal, lunch,
            {"{person} paid {price} for a {food}.  {Pronoun} now has {left}.  With how much money did "
             "{pronoun} start?",
                "{person} paid {price} for a {food}.  {Pronoun} now has {left}.  How much money did "
                "{pronoun} "
                "have before buying the {food}?",
                "After paying {price} for a {food}, {person} has {left}.  How much money did {pronoun} have "
                "before buying the {food}?",
                "After paying {price} for a {food}, {person} has {left}.  With how much money did {pronoun} "
                "start?"}},
        {7, Told::WholeOrDecimal, [](Draw& d) { return runners(d, false); },
            {"{person} ran {gap} {unit} {more} than {other} last week.  {person} ran {given} miles.  How "
             "many "
             "miles did {other} run?",
                "Last week {person} ran {gap} {unit} {more} than {other}.  {person} ran {given} miles.  How "
                "many miles did {other} run?"}},
        {8, Told::Whole, [](Draw& d) { return age(d, false); },
            {"{person} was {past} years old {years} years ago.  How old is {pronoun} now?",
                "{Years} years ago, {person} was {past} years old.  How old is {pronoun} now?",
                "How old is {person} if {pronoun} was {past} years old {years} years ago?"}},
        {9, Told::Whole, prizes,
            {"{person} won {won} {prize} playing {game} at the county fair.  At school {pronoun} gave one to "
             "every student in {possessive} math class.  {Pronoun} only has {left} remaining.  How many did "
             "{pronoun} give away?",
                "{person} won {won} {prize} playing {game} at {possessive} school's game night.  Later, "
                "{pronoun} gave one to each of {possessive} friends.  {Pronoun} only has {left} remaining.  "
                "How many did {pronoun} give away?",
                "{person} won {won} {prize} playing {game}.  After giving some away {pronoun} only has "
                "{left} "
                "remaining.  How many did {pronoun} give away?"}},
        {10, Told::WholeOrFraction, [](Draw& d) { return recipe(d, true); },
            {"{person} is cooking {dish}. The recipe calls for {called} cups of {ingredient}.  {Pronoun} "
             "accidentally put in {put} cups.  How many extra cups did {pronoun} put in?",
                "A recipe for {dish} calls for {called} cups of {ingredient}.  {person} accidentally put in "
                "{put} cups.  How many extra cups did {pronoun} put in?"}},
        // Multiplying and dividing.
        {51, Told::WholeOrDecimal, unitPrice,
            {"{person} bought {count} {items} for a total of {total}.  How much did each {item} cost?",
                "{person} spent {total} on {count} {items}.  How much did each {item} cost?",
                "Find the price of one {item} if {count} {item}s cost {total}."}},
        {52, Told::WholeOrDecimal, packages,
            {"{person} spent {total} on {goods}. If they cost {price} / {unit}, how many {units} did "
             "{pronoun} "
             "buy?",
                "{Goods} cost {price} / {unit}.  How many {units} did {person} buy if {pronoun} spent "
                "{total}?",
                "How many {units} of {goods} can you buy with {total} if one {unit} costs {price}?"}},
        {53, Told::Fraction, present,
            {"Your {person} gave you {given} with which to buy a present.  This covered {fraction} of the "
             "cost.  How much did the present cost?"}},
        {54, Told::Fraction, package,
            {"If the weight of a package is multiplied by {fraction} the result is {result} {pounds}.  Find "
             "the weight of the package."}},
        {55, Told::Fraction, [](Draw& d) { return muffins(d, false); },
            {"{culprit} {taken} of your muffins.  That was {fraction} of all of them!  With how many did you "
             "start?"}},
        {56, Told::Fraction, [](Draw& d) { return muffins(d, true); },
            {"{culprit} {taken} of your muffins.  That was {fraction} of all of them!  How many are left?"}},
        {57, Told::WholeOrDecimal, bill,
            {"{person} and {friends} of {possessive} friends went out to eat.  They decided to split the "
             "bill "
             "evenly.  Each person paid {share}.  What was the total bill?",
                "At a restaurant, {person} and {possessive} {friends} friends decided to divide the bill "
                "evenly.  If each person paid {share}, then what was the total bill?"}},
        {58, Told::WholeOrDecimal, found,
            {"{person} and {possessive} best friend found some money {place}.  They split the money evenly, "
             "each getting {share}.  How much money did they find?"}},
        {59, Told::Whole, field,
            {"{Workers} workers are hired {task}.  Each is given a plot which is {width}\u00D7{length} feet "
             "in "
             "size.  What is the total area of the field?"}},
    };
    return table;
}

const Story* storyNumbered(int s)
{
    for (const Story& story : stories())
        if (story.number == s)
            return &story;
    // Null for a number that is not in the table; admits and buildStory both test for it.
    return nullptr;
}

// The words of a slot: the draw rule's first, then the person's.
bool slotWords(const Draw& d, const std::string& name, CString& out)
{
    // Names are compared with their case, so {years} and {Years} are two slots.
    for (const auto& [slot, text] : d.words)
        if (name == slot) {
            out = text;
            return true;
        }
    const std::pair<const char*, const CString*> person[] = {{"person", &d.a.personName},
        {"pronoun", &d.a.pronoun}, {"Pronoun", &d.a.pronounCapitalized}, {"possessive", &d.a.possessive}};
    for (const auto& [slot, text] : person)
        if (name == slot) {
            out = *text;
            return true;
        }
    return false;
}

// The template with its slots filled into the text run; a maths slot ends the run as an object of
// its own.  False for a slot that nothing fills.
bool fillSlots(const Draw& d, const char* form, CString& run, MMathList& pieces, bool& maths, int depth = 0)
{
    // Copies the text up to the next brace, replaces the slot and goes on behind the closing
    // brace. On failure, run and pieces may already be partly filled, so the caller has to drop
    // them.
    for (const char* p = form; *p;) {
        const char* open = std::strchr(p, '{');
        if (!open) {
            run += p;
            break;
        }
        run += CString(p, int(open - p));
        const char* close = std::strchr(open, '}');
        if (!close)
            return false;
        const std::string name(open + 1, close);
        p = close + 1;
        CString words;
        if (slotWords(d, name, words)) {
            // The words of a slot are filled in turn: {reason} may give "{possessive} birthday",
            // whose own slot is filled one level down. The depth limit stops words that name their
            // own slot from recursing for ever.
            if (depth > 2 || !fillSlots(d, words.constData(), run, pieces, maths, depth + 1))
                return false;
            continue;
        }
        const auto found = std::find_if(
            d.maths.begin(), d.maths.end(), [&](const auto& slot) { return name == slot.first; });
        if (found == d.maths.end())
            return false;
        // The text gathered so far goes in before the maths object to keep the reading order. It
        // is skipped when empty, as when a sentence opens with a maths slot or two of them touch.
        if (run.length() > 0)
            pieces.append(MMathObject(run));
        run = CString();
        pieces.append(MMathObject(found->second));
        maths = true;
    }
    return true;
}

// The story wrapped to the width of a question: plain text, or text and maths objects in a row.
bool writeStory(const Draw& d, const char* form, MMathList& problem)
{
    CString run;
    bool maths = false;
    if (!fillSlots(d, form, run, problem, maths))
        return false;
    // Without a maths slot nothing has been put into problem yet, and run holds the whole story.
    if (!maths) {
        problem.setBracketText(run, wordproblems::twoColumnQuestionWidth(), nullptr);
        return true;
    }
    // fillSlots ends a run only at a maths slot, so the text behind the last one is still waiting
    // to be added.
    if (run.length() > 0)
        problem.append(MMathObject(run));
    problem.wrapToWidth(wordproblems::twoColumnQuestionWidth(), nullptr);
    return true;
}

} // namespace

MOneStepWordProblemsGenerator::MOneStepWordProblemsGenerator()
{
    setStandardDirections(kDirections);
    setDescription("One-Step Equations Word Problems");
}

// Follows the complexity: 0 adds and subtracts, 1 multiplies and divides, 2 mixes both. Any other
// value leaves the description as it was.
void MOneStepWordProblemsGenerator::updateTexts()
{
    if (m_nComplexity == 0)
        setDescription("One-Step Equation Word Problems By Adding/Subtracting");
    else if (m_nComplexity == 1)
        setDescription("One-Step Equation Word Problems By Multiplying/Dividing");
    else if (m_nComplexity == 2)
        setDescription("One-Step Equation Word Problems");
}

bool MOneStepWordProblemsGenerator::admits(int s) const
{
    // An unknown number is simply not admitted, so makeProblem draws again.
    const Story* story = storyNumbered(s);
    if (!story)
        return false;
    switch (story->told) {
    // For the mixed kinds one of the two settings is enough, and kindFromDecimals or
    // kindFromFractions later chooses between them.
    case Told::WholeOrDecimal:
        return m_bIntegers || m_bDecimals;
    case Told::Whole:
        return m_bIntegers != 0;
    case Told::WholeOrFraction:
        return m_bIntegers || m_bFractions;
    case Told::Fraction:
        return m_bFractions != 0;
    }
    return false;
}

// Returns the story's number, or 0 when no story could be drawn or built. Unlike makeStory it does
// not clear keys, so the caller has to pass them zeroed; a rule writes only the ones it needs.
int MOneStepWordProblemsGenerator::makeProblem(MMathList& problem, MMathList& answer, int keys[6])
{
    m_answer.reset();
    problem.clear();
    answer.clear();
    int s = 0;
    for (int draws = 0;; ++draws) {
        // Settings that admit no story in the ranges drawn from would otherwise keep this loop
        // going for ever.
        if (draws >= topickit::kMaxDraws)
            return 0;
        // Complexity 2 tosses a coin for each try, so a refused number may be followed by one from
        // the other range.
        if (m_nComplexity == 0 || (m_nComplexity == 2 && percentChance(50)))
            s = randomInt(1, 10);
        else
            s = randomInt(51, 59);
        if (admits(s))
            break;
    }
    keys[0] = s;
    // Must come before the rule runs: runners compares its second name with this person, and
    // present replaces the person.
    m_answer.drawPerson();
    return buildStory(s, problem, answer, keys + 1) ? s : 0;
}

// Builds the story asked for without consulting admits, so the settings affect only the kind of
// its numbers.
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
    const Story* story = storyNumbered(s);
    if (!story)
        return false;
    // The values follow the order of Draw's fields, with the number of sentences before the chosen
    // one; moving a field means changing this list.
    Draw d {settings(), m_answer, answer, k, int(story->forms.size()), 0, {}, {}};
    if (!story->draw(d))
        return false;
    // A rule may set form itself, so the index is checked before it is used on the sentences.
    return d.form >= 0 && d.form < d.forms && writeStory(d, story->forms[size_t(d.form)], problem);
}

// Returns a finished question or the one refuse makes of it. Refusal happens when no story was
// built or when the wrong choices could not be filled.
MQuestion* MOneStepWordProblemsGenerator::generateQuestion()
{
    setStandardDirections(kDirections);
    MMathList problem;
    MMathList answer;
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int story = makeProblem(problem, answer, keys);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // The story number and the rule's key numbers together identify the problem. They are set
    // before the first refusal, so a refused question carries them too.
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction("");
    // Done for each question, so that a change of complexity shows in the description from the
    // next question on.
    updateTexts();
    if (story == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    // The right answer goes in as choice 0 before the wrong ones are filled in, and the choices
    // are scrambled only once they are complete.
    q->setChoice(0, answer, true);
    if (!m_answer.fillWrongChoices(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    // Gives up the unique_ptr's ownership, so the caller is left to look after the question.
    return q.release();
}
