/*
 * Writes proportion word problems about exchange rates, grocery costs and enlarged or reduced
 * figures. generateQuestion draws a story through makeProblem, which picks a family that is
 * switched on; makeStory then clears the shared state and buildStory passes control to that
 * family's builder. A builder draws numbers until they pass its tests, writes the sentence and the
 * right answer, fills its part of the duplicate key and leaves in m_answer what fillWrongChoices
 * needs for the other choices. A builder that finds no fitting numbers within kMaxDraws returns
 * false, which becomes code 0 and a refused question.
 */
#include "mproportionwordproblemsgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/helpers/mvaluetexts.h"
#include "framework/helpers/mvocabulary.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MProportionWordProblemsGenerator, CObject, 1)

namespace {

// Gives formatString the plain pointer that %s needs. The pointer lasts only as long as its
// string; a temporary made inside the argument list lives until the whole call has returned.
const char* c(const CString& s)
{
    return s.constData();
}

void setSentence(MMathList& problem, const CString& sentence)
{
    problem.setBracketText(sentence, wordproblems::twoColumnQuestionWidth(), nullptr);
}

// %g drops trailing zeros, so 2.0 prints as 2 and 2.5 as 2.5. It keeps six significant digits and
// turns to exponent form from 1000000 up.
CString g(double x)
{
    return formatString("%g", x);
}

} // namespace

MProportionWordProblemsGenerator::MProportionWordProblemsGenerator()
{
    setStandardDirections("");
    setDescription("Proportion Word Problems");
}

// The title names a family only when it is the single one switched on; with two or three on, or
// none, the general title stays. Type 1 alone with number format 0 gives "Exchange Rate Problems
// with Integers".
void MProportionWordProblemsGenerator::updateTexts()
{
    if (m_nNumberFormat == 1)
        setStandardDirections(
            "Answer each question.  Round your answer to the nearest tenth.  Round dollar amounts "
            "to the nearest cent.");
    else
        setStandardDirections("Answer each question and round your answer to the nearest whole number.");
    CString text("Proportion Word Problems");
    if (m_bType1 && !m_bType2 && !m_bType3)
        text = "Exchange Rate Problems";
    else if (!m_bType1 && m_bType2 && !m_bType3)
        text = "Cost Word Problems";
    else if (!m_bType1 && !m_bType2 && m_bType3)
        text = "Enlargement/Reduction Word Problems";
    setDescription(text + (m_nNumberFormat == 0 ? " with Integers" : " with Decimals"));
}

int MProportionWordProblemsGenerator::makeProblem(MMathList& problem, MMathList& answer, int keys[6])
{
    int family = 0;
    // Draws 0, 10 or 20 and tries again while that family is switched off. The limit on draws ends
    // the loop when all three types are off, and the result is then 0.
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return 0;
        family = 10 * randomInt(0, 2);
        if ((family == 0 && m_bType1) || (family == 10 && m_bType2) || (family == 20 && m_bType3))
            break;
    }
    // The codes that reach makeStory are 1, 11 and 21. A builder that gives up is reported as 0
    // too, although keys[0] already holds the code by then.
    const int code = family + randomInt(1, 1);
    return makeStory(code, problem, answer, keys) ? code : 0;
}

bool MProportionWordProblemsGenerator::makeStory(int code, MMathList& problem, MMathList& answer, int keys[6])
{
    // Everything left from the last story goes first, so no old wrong answer or suffix can reach
    // this one. The person is drawn after the reset because the name and pronouns live in m_answer
    // as well.
    m_answer.reset();
    problem.clear();
    answer.clear();
    std::fill(keys, keys + 6, 0);
    keys[0] = code;
    m_answer.drawPerson();
    // The builders see the keys shifted by one: their k[0] is keys[1], and k[4] is the last they
    // may write.
    return buildStory(code, problem, answer, keys + 1);
}

bool MProportionWordProblemsGenerator::buildStory(int code, MMathList& problem, MMathList& answer, int* k)
{
    switch (code) {
    case ExchangeRate:
        return makeExchangeRateProblem(problem, answer, k);
    case Cost:
        return makeCostProblem(problem, answer, k);
    case Scale:
        return makeScaleProblem(problem, answer, k);
    default:
        return false;
    }
}

MQuestion* MProportionWordProblemsGenerator::generateQuestion()
{
    MMathList problem;
    MMathList answer;
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int code = makeProblem(problem, answer, keys);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // The key, the instruction and the texts are set before the test for code 0, so a refused
    // question carries them too.
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction(m_nNumberFormat == 1 ? "Round to the nearest tenth: " : "Round to the nearest whole: ");
    updateTexts();
    if (code == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    // The right answer goes in as choice 0 and the wrong ones are filled in from m_answer.
    // Scrambling has to wait until all of them are in place.
    q->setChoice(0, answer, true);
    if (!m_answer.fillWrongChoices(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    // Ownership passes to the caller here; until this point the unique_ptr frees the question if
    // anything ends the method early.
    return q.release();
}

// Draws a rate as a pair, dollars against units of the currency, then an amount that fits it, and
// asks for the exchange in one direction or the other. s is the rounding scale: 10 keeps tenths, 1
// keeps whole numbers.
bool MProportionWordProblemsGenerator::makeExchangeRateProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const bool decimals = m_nNumberFormat == 1;
    const int s = decimals ? 10 : 1;
    a.answerNumberKind = decimals ? 1 : 3;
    const int h = wordproblems::maxValue(m_nNumRange);
    const int half = h / 2;
    CString place, singular, plural;
    double dollars = 1;
    double units = 0;
    bool accepted = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !accepted; ++draws) {
        dollars = 1;
        double rate = 0;
        randomCurrency(place, singular, plural, rate);
        // Moves the listed rate by up to 20 percent either way, in steps of a tenth of a percent,
        // so one currency gives many different problems.
        rate *= 1 + randomInt(-200, 200) / 1000.0;
        // A rate below 1 is mostly turned round to price a single unit: 0.5 units for a dollar
        // becomes 2 dollars for 1 unit. Left as it was, a rate such as 0.4 would round to 0 in
        // whole numbers and be rejected below.
        if (rate < 1 && percentChance(85)) {
            dollars = 1 / rate;
            units = 1;
        } else {
            units = rate;
        }
        if (!m_bUnitRatios && percentChance(80)) {
            if (!decimals) {
                // Both sides grow by the same factor, so the rate stands: 1 dollar for 3 units,
                // taken 4 times, is 4 dollars for 12 units.
                const int times = randomInt(2, std::min(half, 10));
                dollars *= times;
                units *= times;
            } else {
                if (units < 4 * dollars)
                    units = 1;
                dollars = randomInt(5, 100) / 10.0;
            }
        }
        const double unrounded = units;
        units = roundToScale(units, s);
        dollars = roundToScale(dollars, s);
        // Rounding may move units by at most a fifth: 1.2 rounded to 1 gives 0.83 and passes, 1.3
        // rounded to 1 gives 0.77 and fails. A value rounded to 0 fails as well, which protects
        // the divisions by units below. Dollars equal to units are refused because multiplying and
        // dividing by the rate would then give the same number.
        accepted = dollars > 0 && units / dollars <= half && units <= h && dollars <= h
            && !approxEqual(dollars, units) && units / unrounded >= 0.8 && units / unrounded <= 1.2;
    }
    if (!accepted)
        return false;
    double given = 0;
    if (!decimals) {
        // A whole multiple of the dollar side makes the exchanged amount n times units, with no
        // remainder. With h 100 and units 7, n runs from 7 to 14 and the amount from 49 to 98. The
        // floors 2 and 3 keep the range valid when units is close to h, and the amount may then
        // pass h.
        const int n = randomInt(std::max(int(h / (2 * units)), 2), std::max(int(h / units), 3), true);
        given = dollars * n;
    } else {
        // Counts in tenths of a dollar, aiming at an amount between h / 2 and h. With h 100 and 2
        // units to the dollar, m runs from 250 to 500, so 25 to 50 dollars are exchanged for 50 to
        // 100 units.
        const int m = randomInt(int(5 * h * dollars / units), int(10 * h * dollars / units), true);
        given = m / 10.0;
    }
    const double amount = roundToScale(given * units / dollars, s);
    // The key holds what the story prints: the rate, and the amount exchanged (set below).
    k[1] = roundToInt(1000 * units / dollars);
    // Only the rate can speak of a single unit, so only it needs the singular; the questions below
    // use the plural for the amounts exchanged.
    const CString word = approxEqual(units, 1) ? singular : plural;
    const CString u = moneyFormat(dollars);
    CString rateText;
    switch (randomInt(1, 8)) {
    case 1:
        rateText = formatString("%s for %g %s", c(u), units, c(word));
        break;
    case 2:
        rateText = formatString("%s = %g %s", c(u), units, c(word));
        break;
    case 3:
        rateText = formatString("%g %s = %s", units, c(word), c(u));
        break;
    case 4:
        rateText = formatString("%g %s for %s", units, c(word), c(u));
        break;
    case 5:
        rateText = formatString("%s to %g %s", c(u), units, c(word));
        break;
    case 6:
        rateText = formatString("%g %s to %s", units, c(word), c(u));
        break;
    case 7:
        rateText = formatString("%s for every %g %s", c(u), units, c(word));
        break;
    default:
        rateText = formatString("%g %s for every %s", units, c(word), c(u));
        break;
    }
    if (percentChance(50)) {
        // This branch goes from the currency to dollars. k[2] tells the two directions apart,
        // since k[0] holds tenths of a currency unit here but cents in the other branch.
        k[0] = roundToInt(10 * amount);
        k[2] = 1;
        // Dividing by the rate leads back to dollars: 50 units at 2 units to the dollar give 25.
        // In whole numbers this is exactly the given sum drawn above.
        const double back = roundToScale(amount * dollars / units, decimals ? 100 : 1);
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                formatString(
                    "The currency in %s is the %s.  The exchange rate is approximately %s.  At this rate, "
                    "how many dollars would you get if you exchanged %g %s?",
                    c(place), c(singular), c(rateText), amount, c(plural)));
            break;
        case 2:
            setSentence(problem,
                formatString(
                    "%s took a trip to %s.  Upon leaving %s decided to convert all of %s %s back into "
                    "dollars.  How many dollars did %s receive if %s exchanged %g %s at a rate of %s?",
                    c(a.personName), c(place), c(a.pronoun), c(a.possessive), c(plural), c(a.pronoun),
                    c(a.pronoun), amount, c(plural), c(rateText)));
            break;
        default:
            setSentence(problem,
                formatString(
                    "The money used in %s is called the %s.  The exchange rate is %s.  Find how many "
                    "dollars you would receive if you exchanged %g %s.",
                    c(place), c(singular), c(rateText), amount, c(plural)));
            break;
        }
        answer.append(MMathObject(moneyFormat(back)));
        a.answerValue = back;
        a.moneyAnswer = 1;
        a.roundingScale = s;
        // The mistake offered is multiplying by the rate where dividing was needed: 50 units at 2
        // to the dollar would give 100 dollars instead of 25.
        const double wrong = amount * units / dollars;
        if (wrong >= 0.1 && wrong < 1000000)
            a.wrongAnswerTexts[0] = moneyFormat(wrong);
    } else {
        k[0] = roundToInt(100 * given);
        k[2] = 2;
        const CString g0 = moneyFormat(given);
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                formatString(
                    "The currency in %s is the %s.  The exchange rate is approximately %s.  At this rate, "
                    "how many %s would you get if you exchanged %s?",
                    c(place), c(singular), c(rateText), c(plural), c(g0)));
            break;
        case 2:
            setSentence(problem,
                formatString(
                    "%s was planning a trip to %s.  Before going, %s did some research and learned that "
                    "the exchange rate is %s.  How many %s would %s get if %s exchanged %s?",
                    c(a.personName), c(place), c(a.pronoun), c(rateText), c(plural), c(a.pronoun),
                    c(a.pronoun), c(g0)));
            break;
        default:
            setSentence(problem,
                formatString(
                    "The money used in %s is called the %s.  The exchange rate is %s.  Find how many %s "
                    "you would receive if you exchanged %s.",
                    c(place), c(singular), c(rateText), c(plural), c(g0)));
            break;
        }
        a.answerSuffix = CString(" ") + plural;
        answer.append(MMathObject(g(amount) + a.answerSuffix));
        a.answerValue = amount;
        a.roundingScale = s;
        // Rounded first: an amount that rounds to nothing is no answer to offer.
        const double wrong = roundToScale(given * dollars / units, s);
        // The upper limit keeps g from printing an exponent. When the test fails, slot 0 is left
        // unset.
        if (wrong >= 0.1 && wrong < 1000000)
            a.wrongAnswerTexts[0] = g(wrong) + a.answerSuffix;
    }
    return true;
}

// Builds two pairs of quantity and cost in the same ratio, tells one pair and the cost of the
// other, and asks for the missing quantity. Both quantities are whole numbers, so the answer is
// whole in either number format.
bool MProportionWordProblemsGenerator::makeCostProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    CString other = firstNameAt(CString());
    // One of the sentences sets two people side by side, so the second name is drawn again while
    // it equals the first, up to the limit.
    for (int draws = 0; other == a.personName && draws < topickit::kMaxDraws; ++draws)
        other = firstNameAt(CString());
    const bool decimals = m_nNumberFormat == 1;
    a.answerNumberKind = decimals ? 1 : 3;
    const int s = decimals ? (percentChance(60) ? 10 : 100) : 1;
    const int h = wordproblems::maxValue(m_nNumRange);
    const int t0 = roundToInt(std::sqrt(double(h)));
    CString singular, plural, unit, units;
    double price = 0;
    double q = 1;
    double cost = 0;
    bool accepted = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !accepted; ++draws) {
        randomGroceryItem(singular, plural, unit, units, price);
        price *= 1 + randomInt(-20, 20) / 100.0;
        // Cheap goods may come in larger lots. With h 100, a price of 0.25 allows up to 20 pieces,
        // while a price of 4 would allow 5 and is raised to the general bound of 10.
        const double t = std::max(std::sqrt(h / price), double(t0));
        q = 1;
        if (!m_bUnitRatios && percentChance(80))
            q = randomInt(2, std::max(roundToInt(t), 2));
        const double raw = q * price;
        cost = roundToScale(raw, s);
        // A cost may move by at most a fifth in rounding, so one that rounds to 0 is refused and h
        // / cost below stays defined. Cost equal to quantity is refused because the upside-down
        // ratio would then give the right answer.
        accepted = q <= h && cost <= h && cost / raw >= 0.8 && cost / raw <= 1.2 && !approxEqual(cost, q)
            && (!decimals || !isNearInteger(cost));
    }
    if (!accepted)
        return false;
    // Takes the largest multiple that holds both quantity and cost near h: with h 100, 4 pieces
    // for 3 dollars allow min(25, 33) = 25. The outer limit keeps the range valid when that falls
    // below 2.
    const int times = randomInt(2, std::max(2, std::min(roundToInt(h / q), roundToInt(h / cost))));
    double q2 = times * q;
    double cost2 = roundToScale(times * cost, 100);
    // The larger pair known and the smaller asked, most of the time.
    // With decimals the known price keeps its cents.
    if (!approxEqual(q, 1) && percentChance(65) && (!decimals || !isNearInteger(cost2))) {
        std::swap(q, q2);
        std::swap(cost, cost2);
    }
    // The key holds what the story prints: the known pair and the money to spend.
    k[0] = roundToInt(100 * cost);
    // The pairs may have been swapped, so the keys are taken only now; before the swap they could
    // describe numbers the story does not tell.
    k[1] = roundToInt(100 * q);
    k[2] = roundToInt(100 * cost2);
    k[3] = 1;
    CString known;
    if (approxEqual(q, 1))
        known = formatString("one %s", c(singular));
    else if (q <= 10)
        known = formatString("%s %s", c(doubleAsDigitsOrWords(q, 100)), c(plural));
    else
        known = formatString("%g %s", q, c(plural));
    const CString asked = percentChance(50) ? units : plural;
    switch (randomInt(1, 3)) {
    case 1:
        setSentence(problem,
            formatString(approxEqual(q, 1) ? "%s costs %s.  How many %s can you buy for %s?"
                                           : "%s cost %s.  How many %s can you buy for %s?",
                c(capitalizeFirst(known)), c(moneyFormat(cost)), c(asked), c(moneyFormat(cost2))));
        break;
    case 2:
        setSentence(problem,
            formatString("%s bought %s for %s.  How many %s can %s buy if %s has %s?", c(other), c(known),
                c(moneyFormat(cost)), c(asked), c(a.personName), c(a.pronoun), c(moneyFormat(cost2))));
        break;
    default:
        setSentence(problem,
            formatString("If you can buy %s for %s, then how many can you buy with %s?", c(known),
                c(moneyFormat(cost)), c(moneyFormat(cost2))));
        break;
    }
    answer.append(MMathObject(g(q2)));
    a.answerValue = q2;
    a.roundingScale = 1;
    // The mistake offered uses the ratio upside down. If 4 pieces cost 3 dollars and 12 dollars
    // are spent, the answer is 12 * 4 / 3 = 16 and this gives 12 * 3 / 4 = 9.
    const double wrong = roundToScale(cost2 * cost / q, 1);
    if (wrong > 0 && wrong < 1000000)
        a.wrongAnswerTexts[0] = g(wrong);
    return true;
}

// Draws a small figure and a whole factor, and takes the multiplied figure as the large one.
// Enlarging goes from small to large, reducing the other way; the story tells both old sides and
// one new side and asks for the other.
bool MProportionWordProblemsGenerator::makeScaleProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    static const char* const kFigures[6]
        = {"rectangle", "triangle", "photo", "rectangle", "frame", "painting"};
    const char* figure = kFigures[randomInt(1, 6) - 1];
    const bool decimals = m_nNumberFormat == 1;
    const int s = decimals ? 10 : 1;
    a.answerNumberKind = decimals ? 1 : 3;
    const int h = wordproblems::maxValue(m_nNumRange);
    const int t0 = roundToInt(std::sqrt(double(h)));
    double a1 = 0;
    double a2 = 0;
    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return false;
        if (decimals) {
            a1 = randomInt(3, 10 * t0) / 10.0;
            a2 = randomInt(3, 10 * t0) / 10.0;
            // The sides must differ, or the new side told would already be the answer. With
            // decimals at least one of them must have a fractional part.
            if (!approxEqual(a1, a2) && (!isNearInteger(a1) || !isNearInteger(a2)))
                break;
        } else {
            a1 = randomInt(1, std::max(3, t0));
            a2 = randomInt(1, std::max(3, t0));
            if (a1 != a2)
                break;
        }
    }
    // The inner limit of 1 guards the division, since sides such as 0.3 and 0.4 both round to 0.
    // With h 100 and a longer side of 8 the factor goes up to 12, which makes that side 96.
    const int factor = randomInt(2, std::max(2, h / std::max(1, roundToInt(std::max(a1, a2)))));
    // Sides in tenths (or whole inches) as exact multiples, written without binary noise.
    const double n1 = roundToScale(factor * a1, s);
    const double n2 = roundToScale(factor * a2, s);
    k[0] = roundToInt(1000 * a1);
    k[1] = roundToInt(1000 * a2);
    k[2] = roundToInt(1000 * factor);
    const bool tallFirst = percentChance(50);
    const char* adjective1 = tallFirst ? "tall" : "wide";
    const char* noun1 = tallFirst ? "height" : "width";
    const char* adjective2 = tallFirst ? "wide" : "tall";
    const char* noun2 = tallFirst ? "width" : "height";
    const bool enlarge = percentChance(50);
    const char* verb = enlarge ? "enlarge" : "reduce";
    // g1 and g2 are the sides before the change, m1 and m2 those after it; m1 is told and m2 is
    // the answer. Sides 4 and 6 with factor 3 are enlarged to 12 and 18, so 12 is told and 18
    // asked; reduced, 12 and 18 become 4 and 6, and 6 is asked.
    const double g1 = enlarge ? a1 : n1;
    const double g2 = enlarge ? a2 : n2;
    const double m1 = enlarge ? n1 : a1;
    const double m2 = enlarge ? n2 : a2;
    // The answer is part of the key because enlarging and reducing share the same sides and
    // factor; in the example above it is 18 for one and 6 for the other.
    k[3] = roundToInt(1000 * m2);
    // The first two sentences differ only in which old side comes first, and so do the last two.
    // The format adds a d to the verb, giving enlarged or reduced.
    switch (randomInt(1, 4)) {
    case 1:
        setSentence(problem,
            formatString(
                "A %s is %g %s %s and %g %s %s.  If it is %sd to a %s of %g %s, then how %s will it be?",
                figure, g1, "in", adjective1, g2, "in", adjective2, verb, noun1, m1, "in", adjective2));
        break;
    case 2:
        setSentence(problem,
            formatString(
                "A %s is %g %s %s and %g %s %s.  If it is %sd to a %s of %g %s, then how %s will it be?",
                figure, g2, "in", adjective2, g1, "in", adjective1, verb, noun1, m1, "in", adjective2));
        break;
    case 3:
        setSentence(problem,
            formatString(
                "%s %sd the size of a %s to a %s of %g %s.  What is the new %s if it was originally %g %s "
                "%s and %g %s %s?",
                c(a.personName), verb, figure, noun1, m1, "in", noun2, g2, "in", adjective2, g1, "in",
                adjective1));
        break;
    default:
        setSentence(problem,
            formatString(
                "%s %sd the size of a %s to a %s of %g %s.  What is the new %s if it was originally %g %s "
                "%s and %g %s %s?",
                c(a.personName), verb, figure, noun1, m1, "in", noun2, g1, "in", adjective1, g2, "in",
                adjective2));
        break;
    }
    a.answerSuffix = " in";
    answer.append(MMathObject(g(m2) + a.answerSuffix));
    a.answerValue = m2;
    a.roundingScale = s;
    const double wrong[4] = {factor * g2, g2 / factor, m1 * factor, m1 / factor};
    for (int i = 0; i < 4; ++i) {
        // Each slot is filled on its own with a 60 percent chance, so the set of prepared texts
        // changes from question to question.
        if (!percentChance(60))
            continue;
        const double rounded = roundToScale(wrong[i], s);
        // In whole numbers a quotient such as 1 / 3 rounds to 0, which is no length for a side, so
        // its slot stays unset.
        if (rounded > 0)
            a.wrongAnswerTexts[i] = g(rounded) + a.answerSuffix;
    }
    return true;
}
