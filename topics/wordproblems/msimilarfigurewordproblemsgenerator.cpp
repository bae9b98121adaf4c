/*
 * Tells short stories about similar figures, namely scale models, shadows and map distances, and
 * prepares the right answer with some plausible wrong ones. A question starts in generateQuestion,
 * which has makeProblem draw a family; makeStory then clears the state and buildStory hands over
 * to the builder of that code. The builders leave the answer's value, unit, rounding and wrong
 * texts in m_answer, and fillWrongChoices uses them afterwards, so the story must be built first.
 * Answers are worked from the rounded numbers the story prints, so that a pupil who uses those
 * numbers reaches the same result. Random searches stop after kMaxDraws tries, and a story that
 * can't be built ends as a refused question.
 */
#include "msimilarfigurewordproblemsgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

KELBOR_IMPLEMENT_SERIAL(MSimilarFigureWordProblemsGenerator, CObject, 1)

namespace {

// The pointer is good only as long as the string lives. A temporary passed as an argument lasts
// until the whole call has ended, which is enough for formatString.
const char* c(const CString& s)
{
    return s.constData();
}

void setSentence(MMathList& problem, const CString& sentence)
{
    problem.setBracketText(sentence, wordproblems::twoColumnQuestionWidth(), nullptr);
}

// Something that casts a shadow, with its height limits in whole feet, both included. The name
// with its article is stored because some stories name the object without a number before it.
struct ShadowObject
{
    const char* name;
    const char* withArticle;
    int low;
    int high;
};

// The draw runs from 1 to 20, so the number of rows and that draw must change together. The names
// "man" and "woman" are compared as text in makeShadowProblem to choose the pronoun.
const ShadowObject kShadowObjects[20] = {{"baby giraffe", "a baby giraffe", 5, 8},
    {"adult giraffe", "an adult giraffe", 14, 18}, {"baby elephant", "a baby elephant", 3, 5},
    {"adult elephant", "an adult elephant", 8, 11}, {"man", "a man", 5, 7}, {"woman", "a woman", 5, 6},
    {"flagpole", "a flagpole", 15, 60}, {"tree", "a tree", 6, 80}, {"tower", "a tower", 30, 200},
    {"lighthouse", "a lighthouse", 30, 50}, {"petrified stump", "a petrified stump", 4, 8},
    {"statue", "a statue", 10, 18}, {"globe", "a globe", 1, 3},
    {"telephone booth", "a telephone booth", 7, 9}, {"bird bath", "a bird bath", 3, 5},
    {"ladder", "a ladder", 6, 40}, {"tent", "a tent", 4, 10}, {"cardboard box", "a cardboard box", 1, 8},
    {"lawn ornament", "a lawn ornament", 1, 6}, {"car", "a car", 3, 7}};

// Something that is modelled, with its limits in feet. The dimension word has to fit both "how
// tall is" and "30 ft tall"; one name may appear with several dimensions.
struct ModelObject
{
    const char* name;
    const char* dimension;
    int low;
    int high;
};

// Long trains twice: rows 10 and 11 are the same.
const ModelObject kModelObjects[20] = {{"statue", "tall", 3, 30}, {"tree", "tall", 8, 200},
    {"statue", "wide", 3, 10}, {"house", "tall", 12, 80}, {"building", "tall", 12, 1500},
    {"tunnel", "long", 20, 160000}, {"house", "wide", 16, 60}, {"plane", "long", 25, 180},
    {"plane", "tall", 5, 56}, {"train", "long", 25, 5280}, {"train", "long", 25, 5280},
    {"train", "tall", 10, 25}, {"satellite", "wide", 8, 60}, {"car", "long", 10, 22},
    {"motorcycle", "long", 6, 10}, {"giraffe", "tall", 6, 18}, {"rocket", "tall", 6, 80},
    {"power plant", "tall", 20, 100}, {"igloo", "wide", 6, 16}, {"submarine", "long", 8, 200}};

const char* const kTowns[28] = {"Smithville", "Johnstown", "Yorkshire", "Rockville", "Rivertown",
    "Abbots Rise", "Riverside", "Mount Pleasant", "Georgetown", "Midway", "Fairview", "Oak Grove", "Franklin",
    "Centerville", "Greenwood", "Salem", "Union", "Clinton", "Madison", "Clayton", "Marion", "San Jose",
    "Santa Cruz", "Victoria", "Kumba", "Brisbane", "Milton", "Sun Valley"};

// Returns a reference into the static table, so callers may keep its address after the call.
const ShadowObject& pickShadowObject(double& height)
{
    const ShadowObject& o = kShadowObjects[randomInt(1, 20) - 1];
    height = randomInt(o.low, o.high);
    return o;
}

const ModelObject& pickModelObject(double& size)
{
    const ModelObject& o = kModelObjects[randomInt(1, 20) - 1];
    size = randomInt(o.low, o.high);
    return o;
}

const char* randomTownName()
{
    return kTowns[randomInt(1, 28) - 1];
}

// "a" or "an" before the number written "%g": an 8 ft tree, an 18 ft pole, an 11.5 ft statue.
const char* articleBefore(double x, bool capital)
{
    const CString t = formatString("%g", x);
    const char* d = t.constData();
    // Tests the written digits, not the value: 80 and 11.5 take "an", but 118 takes "a" because
    // its third character is another digit. For a one-digit number the test stops at the closing
    // zero and reads no further.
    const bool an
        = d[0] == '8' || (d[0] == '1' && (d[1] == '1' || d[1] == '8') && (d[2] == '\0' || d[2] == '.'));
    return an ? (capital ? "An" : "an") : (capital ? "A" : "a");
}

// Every "a" before a number that is read with a vowel sound made "an" ("casts an 8 ft shadow").
CString withArticles(const CString& sentence)
{
    std::string t(sentence.constData());
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        // Only an "a" standing alone as a word counts. One already written "an" is followed by n,
        // not a space, so text that has passed through articleBefore isn't changed twice.
        if ((t[i] != 'a' && t[i] != 'A') || t[i + 1] != ' ' || (i > 0 && t[i - 1] != ' '))
            continue;
        size_t end = i + 2;
        while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.'))
            ++end;
        // No digits follow, so this is an article before a word, as in "a baby giraffe", and it
        // stays.
        if (end == i + 2)
            continue;
        const double x = std::atof(t.substr(i + 2, end - i - 2).c_str());
        // The second character of the returned word is n for "an" and the closing zero for "a". In
        // "casts a 8 ft shadow" the n goes in right after the a.
        if (articleBefore(x, false)[1] == 'n')
            t.insert(i + 1, "n");
    }
    return CString(t.c_str());
}

// "12.5 ft": the answers and every prepared wrong answer.
CString withUnit(double x, const char* unit)
{
    // %g drops trailing zeros, so 12.0 reads "12 ft" in a decimal story too.
    return formatString("%g %s", x, unit);
}

// A prepared wrong length, tested once rounded: one that rounds to 0 is no length to offer.
void offerLength(CString& slot, double length, int scale, const char* unit)
{
    const double rounded = roundToScale(length, scale);
    // From a million on, %g would write 1e+06. A length that fails the test leaves the slot as it
    // was, so a builder may prepare fewer wrong answers than it tries.
    if (rounded > 0 && rounded < 1000000)
        slot = withUnit(rounded, unit);
}

} // namespace

// Starting texts only; generateQuestion calls updateTexts to put in those that follow the
// settings.
MSimilarFigureWordProblemsGenerator::MSimilarFigureWordProblemsGenerator()
{
    setStandardDirections("");
    setDescription("Similar Figure Word Problems");
}

void MSimilarFigureWordProblemsGenerator::updateTexts()
{
    setStandardDirections(m_nNumberFormat == 1
            ? "Answer each question and round your answer to the nearest tenth."
            : "Answer each question and round your answer to the nearest whole number.");
    // A family gives its own title only when it is the sole one chosen; any mixture keeps the
    // general title.
    CString text("Similar Figure Word Problems");
    if (m_bType1 && !m_bType2 && !m_bType3)
        text = "Scale Model Problems";
    else if (!m_bType1 && m_bType2 && !m_bType3)
        text = "Shadow Problems";
    else if (!m_bType1 && !m_bType2 && m_bType3)
        text = "Map Scale Problems";
    setDescription(text + (m_nNumberFormat == 0 ? " with Integers" : " with Decimals"));
}

int MSimilarFigureWordProblemsGenerator::makeProblem(MMathList& problem, MMathList& answer, int keys[6])
{
    int family = 0;
    for (int draws = 0;; ++draws) {
        // With no family switched on, no draw can succeed, and this ends the loop. The keys are
        // not yet written at this point, which is why generateQuestion sets them to zero
        // beforehand.
        if (draws >= topickit::kMaxDraws)
            return 0;
        // Draws 0, 10 or 20 and rejects families that are off, so those that are on remain equally
        // likely.
        family = 10 * randomInt(0, 2);
        if ((family == 0 && m_bType1) || (family == 10 && m_bType2) || (family == 20 && m_bType3))
            break;
    }
    // The code is the family plus a story number within it. With one story in each family the
    // codes are 1, 11 and 21; a further story needs a wider draw here and a case in buildStory.
    const int code = family + randomInt(1, 1);
    return makeStory(code, problem, answer, keys) ? code : 0;
}

bool MSimilarFigureWordProblemsGenerator::makeStory(
    int code, MMathList& problem, MMathList& answer, int keys[6])
{
    // The builders write only some of the wrong-answer slots, so what the last question left must
    // be cleared before they run.
    m_answer.reset();
    problem.clear();
    answer.clear();
    std::fill(keys, keys + 6, 0);
    keys[0] = code;
    m_answer.drawPerson();
    // The builder's k[0] is keys[1], so it may use k[0] to k[4] and no more.
    return buildStory(code, problem, answer, keys + 1);
}

bool MSimilarFigureWordProblemsGenerator::buildStory(int code, MMathList& problem, MMathList& answer, int* k)
{
    switch (code) {
    case ScaleModel:
        return makeScaleModelProblem(problem, answer, k);
    case Shadow:
        return makeShadowProblem(problem, answer, k);
    case Map:
        return makeMapProblem(problem, answer, k);
    default:
        return false;
    }
}

MQuestion* MSimilarFigureWordProblemsGenerator::generateQuestion()
{
    MMathList problem;
    MMathList answer;
    int keys[6] = {0, 0, 0, 0, 0, 0};
    const int code = makeProblem(problem, answer, keys);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // The key holds the code and the numbers but no names, units or wording: two stories that
    // differ only in those get equal keys. It is set before the refusals below, so a refused
    // question carries it too.
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    q->setInstruction(m_nNumberFormat == 1 ? "Round to the nearest tenth: " : "Round to the nearest whole: ");
    updateTexts();
    if (code == 0)
        return topickit::refuse(std::move(q));
    q->setProblem(problem);
    q->setChoice(0, answer, true);
    // Needs the answer state left by makeProblem and the right answer already in choice 0.
    // Scrambling comes last, because until then the right answer is known by its place.
    if (!m_answer.fillWrongChoices(*q))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    return q.release();
}

bool MSimilarFigureWordProblemsGenerator::makeScaleModelProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const bool decimals = m_nNumberFormat == 1;
    // Roundings below keep 1/s as the smallest step: tenths for decimals, whole numbers otherwise.
    const int s = decimals ? 10 : 1;
    a.answerNumberKind = decimals ? 1 : 3;
    // The accepted sizes lie between half of this and this. At 10 that is 5 to 10, where a
    // motorcycle or a giraffe still fits; with a much smaller limit no object in the table would
    // pass and the search would fail.
    const int largest = std::max(wordproblems::maxValue(m_nNumRange), 10);
    const ModelObject* object = nullptr;
    double real = 0;
    const char* realUnit = "ft";
    const char* modelUnit = "in";
    double model = 0;
    double ratio = 0;
    double units = 1;
    for (int tries = 0;; ++tries) {
        if (tries >= topickit::kMaxDraws)
            return false;
        for (int draws = 0;; ++draws) {
            if (draws >= topickit::kMaxDraws)
                return false;
            object = &pickModelObject(real);
            realUnit = "ft";
            modelUnit = "in";
            // Small objects stay in feet, since 13 ft is already down to about 4.3 yd or 4.2 m.
            // Yards keep inches for the model, while metres bring centimetres with them.
            if (real >= 13) {
                if (percentChance(3)) {
                    realUnit = "yd";
                    real /= 3;
                } else if (percentChance(40)) {
                    realUnit = "m";
                    modelUnit = "cm";
                    real /= 3.1;
                }
            }
            // Tested after the change of unit, so the limit applies to the number the story
            // prints.
            if (real >= largest / 2 && real <= largest)
                break;
        }
        // The model measures at least 2 and at most about half the number of the real size, with 3
        // as the smallest upper limit. The ratio is the real units for one unit of the model.
        model = randomInt(2, std::max(roundToInt(real / 2), 3));
        ratio = roundToScale(real / model, s);
        units = 1;
        real = roundToScale(real, s);
        // Turns "1 in : 4 ft" into a scale whose first number need not be 1, which the unit rate
        // setting forbids.
        if (!m_bUnitRatios && percentChance(80)) {
            if (decimals) {
                // Both sides of the scale are multiplied by the same factor and rounded: 1 : 4.3
                // with a factor of 1.2 becomes 1.2 : 5.2. The rounding shifts the scale a little,
                // so the real size has to be worked again below.
                static const double kFactors[8] = {0.5, 0.6, 0.7, 0.8, 1.2, 1.5, 2.5, 4.5};
                const double f = kFactors[randomInt(1, 8) - 1];
                units = roundToScale(units * f, s);
                ratio = roundToScale(ratio * f, s);
            } else {
                int times = randomInt(2, 5);
                // Equal numbers on both sides, such as 3 in : 3 ft, would make the answer the same
                // number as the size given.
                for (int draws = 0; approxEqual(ratio, times) && draws < topickit::kMaxDraws; ++draws)
                    times = randomInt(2, 5);
                units = times;
                // Only the first side of the scale grows, so the model grows with it to keep the
                // real size. With ratio 4, model 7 and times 3, the scale is 3 : 4, the model 21,
                // and the real size still 4 * 21 / 3 = 28.
                model *= times;
                // Sometimes the scale is put in lowest terms, 4 : 6 becoming 2 : 3. A ratio that
                // is a multiple of times is left alone, because reducing it would bring back a
                // first number of 1.
                if (percentChance(60) && roundToInt(ratio) % times != 0) {
                    int u = times;
                    int r = roundToInt(ratio);
                    reduceByGcd(u, r);
                    units = u;
                    ratio = r;
                }
            }
        }
        if (ratio <= 0 || units <= 0)
            continue;
        // Uses the rounded scale, not the size first drawn: 30 ft with a model of 7 in gives a
        // ratio of 4, so the story's real size becomes 28 ft.
        real = roundToScale(ratio * model / units, s);
        // The scale is rounded and the model size multiplied, so the real size is worked again and
        // may pass the largest number the teacher chose.
        if (real <= largest)
            break;
    }
    // The key holds what the story prints: the scale, and the size given (set below).
    k[1] = roundToInt(units * 1000);
    k[2] = roundToInt(ratio * 1000);
    const char* name = object->name;
    const char* dimension = object->dimension;
    // Half the stories give the model and ask for the real size, the others the reverse. k[3]
    // records which, since k[0] holds a different quantity in each.
    if (percentChance(50)) {
        k[0] = roundToInt(model * 100);
        k[3] = 1;
        if (randomInt(1, 2) == 1)
            setSentence(problem,
                formatString(
                    "A model %s has a scale of %g %s : %g %s.  If the model %s is %g %s %s, then how %s is "
                    "the real %s?",
                    name, units, modelUnit, ratio, realUnit, name, model, modelUnit, dimension, dimension,
                    name));
        else
            setSentence(problem,
                formatString(
                    "A model %s is %g %s %s.  If it was built with a scale of %g %s : %g %s, then how %s is "
                    "the real %s?",
                    name, model, modelUnit, dimension, units, modelUnit, ratio, realUnit, dimension, name));
        a.answerSuffix = CString(" ") + realUnit;
        answer.append(MMathObject(withUnit(real, realUnit)));
        a.answerValue = real;
        // The likely slips are adding instead of multiplying and using the scale upside down. At 1
        // in : 4 ft and a 7 in model the answer is 28, and these offer 11 and 2.
        offerLength(a.wrongAnswerTexts[0], ratio + model, s, realUnit);
        offerLength(a.wrongAnswerTexts[1], units * model / ratio, s, realUnit);
    } else {
        k[0] = roundToInt(real * 100);
        k[3] = 2;
        if (randomInt(1, 2) == 1)
            setSentence(problem,
                formatString(
                    "A model %s has a scale of %g %s : %g %s.  If the real %s is %g %s %s, then how %s is "
                    "the model %s?",
                    name, units, modelUnit, ratio, realUnit, name, real, realUnit, dimension, dimension,
                    name));
        else
            setSentence(problem,
                formatString(
                    "A particular %s is %g %s %s.  A model of it was built with a scale of %g %s : %g %s.  "
                    "How %s is the model?",
                    name, real, realUnit, dimension, units, modelUnit, ratio, realUnit, dimension));
        // The real size shown is rounded, so the model's size is worked from it.
        model = roundToScale(real * units / ratio, s);
        a.answerSuffix = CString(" ") + modelUnit;
        answer.append(MMathObject(withUnit(model, modelUnit)));
        a.answerValue = model;
        // Subtracting instead of dividing, then multiplying instead of dividing: with 28 ft at 1
        // in : 4 ft the answer is 7, and these offer 24 and 112. If size and ratio are equal the
        // difference is 0 and offerLength drops it.
        offerLength(a.wrongAnswerTexts[0], std::fabs(real - ratio), s, modelUnit);
        offerLength(a.wrongAnswerTexts[1], ratio * real / units, s, modelUnit);
    }
    a.roundingScale = s;
    return true;
}

bool MSimilarFigureWordProblemsGenerator::makeShadowProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const bool decimals = m_nNumberFormat == 1;
    const int s = decimals ? 10 : 1;
    a.answerNumberKind = decimals ? 1 : 3;
    // At least 10, so the lower limit below is at least 1 and the heights can't reach 0 even after
    // the decimal shift of up to half a foot.
    const int largest = std::max(wordproblems::maxValue(m_nNumRange), 10);
    const int lowest = largest / 10;
    const ShadowObject* first = nullptr;
    const ShadowObject* second = nullptr;
    double h1 = 0, h2 = 0, f = 0, s1 = 0, s2 = 0;
    bool accepted = false;
    for (int tries = 0; !accepted; ++tries) {
        if (tries >= topickit::kMaxDraws)
            return false;
        int g = 1;
        for (int draws = 0;; ++draws) {
            if (draws >= topickit::kMaxDraws)
                return false;
            first = &pickShadowObject(h1);
            second = &pickShadowObject(h2);
            // The two objects must differ in name and in height, and both heights must lie within
            // the limits. A rejected pair still counts as a draw.
            if (qstrcmp(first->name, second->name) == 0 || h1 == h2 || h1 > largest || h2 > largest
                || h1 < lowest || h2 < lowest)
                continue;
            // Whole-number stories need a common divisor above 1, so that a factor that is a
            // fraction can still give two whole shadows.
            g = gcd(roundToInt(h1), roundToInt(h2));
            if (decimals || g > 1)
                break;
        }
        if (decimals) {
            h1 += randomInt(-5, 5) / 10.0;
            h2 += randomInt(-5, 5) / 10.0;
            // The factor is 0.4 to 0.9 or 1.2 to 6.0, which keeps clear of 1, where shadow and
            // height would be equal.
            f = percentChance(40) ? 1 - randomInt(1, 6) / 10.0 : randomInt(12, 60) / 10.0;
        } else {
            bool found = false;
            for (int draws = 0; draws < topickit::kMaxDraws && !found; ++draws) {
                // Any multiple of 1/g keeps both shadows whole. Heights 12 and 18 have g = 6; w =
                // 4 gives a factor of 2/3 and shadows of 8 and 12. Here w equal to g would be a
                // factor of 1.
                const int w = randomInt(1, 4 * g);
                f = double(w) / g;
                found = w != g && f * h1 <= largest && f * h2 <= largest;
            }
            // No factor suits this pair, so the outer loop draws new objects.
            if (!found)
                continue;
        }
        s1 = roundToScale(f * h1, s);
        s2 = roundToScale(f * h2, s);
        // Tested after rounding, which can turn a short shadow into 0 or back into the height. The
        // first shadow is divided by later, so it must stay above 0.
        accepted = !approxEqual(s1, h1) && !approxEqual(s2, h2) && s1 > 0 && s2 > 0;
    }
    const char* name1 = first->name;
    const char* name2 = second->name;
    // Only the second object is asked about, so only it needs a pronoun.
    const char* possessive = "its";
    const char* pronoun = "it";
    if (qstrcmp(name2, "man") == 0) {
        possessive = "his";
        pronoun = "he";
    } else if (qstrcmp(name2, "woman") == 0) {
        possessive = "her";
        pronoun = "she";
    }
    // The key holds what the story prints: the first height and shadow, and the third length (set
    // below); the factor between them stays in its place.
    k[0] = roundToInt(h1 * 1000);
    k[2] = roundToInt(f * 1000);
    k[4] = roundToInt(s1 * 1000);
    double asked = 0;
    if (percentChance(50)) {
        k[1] = roundToInt(h2 * 1000);
        k[3] = 1;
        // Worked from the printed numbers, because the first shadow is rounded. Heights 5.3 and
        // 10.2 with a factor of 1.2 print a first shadow of 6.4; the proportion then gives 12.3,
        // where the factor alone would give 12.2.
        s2 = roundToScale(s1 * h2 / h1, s);
        asked = s2;
        switch (randomInt(1, 3)) {
        case 1:
            // The "a" written before the shadow's length can't know its number in advance, so
            // withArticles mends it once the sentence is filled in.
            setSentence(problem,
                withArticles(formatString("%s %g ft tall %s standing next to %s casts a %g ft shadow.  If "
                                          "the %s is %g ft tall, then "
                                          "how long is %s shadow?",
                    articleBefore(h1, true), h1, name1, second->withArticle, s1, name2, h2, possessive)));
            break;
        case 2:
            setSentence(problem,
                withArticles(formatString("If %s %g ft tall %s casts a %g ft long shadow, then how long is "
                                          "the shadow that %s %g ft "
                                          "tall %s casts?",
                    articleBefore(h1, false), h1, name1, s1, articleBefore(h2, false), h2, name2)));
            break;
        default:
            setSentence(problem,
                withArticles(formatString(
                    "%s that is %g ft tall casts a shadow that is %g ft long.  Find the length of the shadow "
                    "that %s %g ft %s casts.",
                    c(capitalizeFirst(CString(first->withArticle))), h1, s1, articleBefore(h2, false), h2,
                    name2)));
            break;
        }
    } else {
        k[1] = roundToInt(s2 * 1000);
        k[3] = 2;
        // The height is worked back from the two printed shadows and may differ from the one
        // drawn: 12.2 * 5.3 / 6.4 gives 10.1, not 10.2. The key therefore holds the shadow here.
        h2 = roundToScale(s2 * h1 / s1, s);
        asked = h2;
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                withArticles(formatString(
                    "%s %g ft tall %s standing next to %s casts a %g ft shadow.  If the %s casts a shadow "
                    "that is %g ft long, then how tall is %s?",
                    articleBefore(h1, true), h1, name1, second->withArticle, s1, name2, s2, pronoun)));
            break;
        case 2:
            setSentence(problem,
                withArticles(formatString(
                    "If %s %g ft tall %s casts a %g ft long shadow, then how tall is %s that casts a %g ft "
                    "shadow?",
                    articleBefore(h1, false), h1, name1, s1, second->withArticle, s2)));
            break;
        default:
            setSentence(problem,
                withArticles(formatString(
                    "%s that is %g ft tall casts a shadow that is %g ft long.  Find the height of %s that "
                    "casts a %g ft shadow.",
                    c(capitalizeFirst(CString(first->withArticle))), h1, s1, second->withArticle, s2)));
            break;
        }
    }
    a.answerSuffix = " ft";
    answer.append(MMathObject(withUnit(asked, "ft")));
    a.answerValue = asked;
    a.roundingScale = s;
    // These divide by the factor where it should multiply, or apply it twice. For heights 12 and
    // 18 with a factor of 2/3, when the second shadow of 12 is asked for, they offer 18, 5 and 27.
    offerLength(a.wrongAnswerTexts[0], h1 / f, s, "ft");
    offerLength(a.wrongAnswerTexts[1], s1 * f, s, "ft");
    offerLength(a.wrongAnswerTexts[2], h2 / f, s, "ft");
    return true;
}

bool MSimilarFigureWordProblemsGenerator::makeMapProblem(MMathList& problem, MMathList& answer, int* k)
{
    MWordProblemAnswer& a = m_answer;
    const bool decimals = m_nNumberFormat == 1;
    const int s = decimals ? 10 : 1;
    a.answerNumberKind = decimals ? 1 : 3;
    const int largest = wordproblems::maxValue(m_nNumRange);
    const char* town1 = randomTownName();
    const char* town2 = randomTownName();
    // The towns are compared by their text, and the second is drawn again until it differs from
    // the first.
    for (int draws = 0; qstrcmp(town1, town2) == 0 && draws < topickit::kMaxDraws; ++draws)
        town2 = randomTownName();
    // One draw settles both units, so kilometres go with centimetres and miles with inches.
    const bool metric = percentChance(50);
    const char* realUnit = metric ? "km" : "mi";
    const char* mapUnit = metric ? "cm" : "in";
    double d = 0;
    double r = 0;
    double u = 1;
    if (decimals) {
        // Drawn in tenths: with a largest value of 30 the map distance is 1.0 to 6.0 and the
        // scale's real side 7.5 to 30.0. A distance of 1 is drawn again, because at 1 : r the
        // answer could be read straight off the scale.
        d = randomInt(largest / 3, 2 * largest) / 10.0;
        for (int draws = 0; approxEqual(d, 1) && draws < topickit::kMaxDraws; ++draws)
            d = randomInt(largest / 3, 2 * largest) / 10.0;
        r = randomInt(5 * largest / 2, 10 * largest) / 10.0;
        if (!m_bUnitRatios) {
            u = randomInt(5, 20) / 10.0;
            for (int draws = 0; approxEqual(u, d) && draws < topickit::kMaxDraws; ++draws)
                u = randomInt(5, 20) / 10.0;
        }
    } else {
        d = randomInt(2, std::max(largest / 2, 4));
        // A prime distance has only 1 and itself as divisors, which leaves no useful first number
        // for the scale, so it is avoided unless unit rates are wanted.
        for (int draws = 0; !m_bUnitRatios && isPrime(roundToInt(d)) && draws < topickit::kMaxDraws; ++draws)
            d = randomInt(2, std::max(largest / 2, 4));
        r = randomInt(3, largest);
        if (!m_bUnitRatios && percentChance(80)) {
            // A divisor of the distance keeps the real distance whole: 12 in at 4 in : 10 mi is 30
            // mi. A divisor equal to the distance would give the answer away.
            u = randomDivisor(roundToInt(d), false);
            for (int draws = 0; approxEqual(u, d) && draws < topickit::kMaxDraws; ++draws)
                u = randomDivisor(roundToInt(d), false);
            // A prime distance has no other divisor: its scale stays at one.
            if (approxEqual(u, d))
                u = 1;
        }
    }
    // Both are divided by or multiplied into the answer below. The decimal distance can be 0 when
    // the largest value is under 3, since largest / 3 is a whole-number division.
    if (d <= 0 || r <= 0)
        return false;
    double real = roundToScale(r * d / u, s);
    k[0] = roundToInt(d * 100);
    // The scale goes into the key as one number, so 2 : 10 and 1 : 5 both give 200.
    k[1] = roundToInt(u * 1000 / r);
    const char* unit = realUnit;
    double asked = real;
    if (percentChance(50)) {
        k[2] = 1;
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                formatString(
                    "A map has a scale of %g %s : %g %s.  If %s and %s are %g %s apart on the map, then how "
                    "far apart are the real cities?",
                    u, mapUnit, r, realUnit, town1, town2, d, mapUnit));
            break;
        case 2:
            setSentence(problem,
                formatString("%s and %s are %g %s apart on a map that has a scale of %g %s : %g %s.  How far "
                             "apart are "
                             "the real cities?",
                    town1, town2, d, mapUnit, u, mapUnit, r, realUnit));
            break;
        default:
            setSentence(problem,
                formatString(
                    "Find the distance between %s and %s if they are %g %s apart on a map with a scale of %g "
                    "%s : %g %s.",
                    town1, town2, d, mapUnit, u, mapUnit, r, realUnit));
            break;
        }
    } else {
        // The story prints the real distance, not the map's.
        k[0] = roundToInt(real * 100);
        k[2] = 2;
        // Worked back from the real distance as printed, after its rounding, so the answer follows
        // from the numbers in the story.
        d = roundToScale(real * u / r, s);
        asked = d;
        unit = mapUnit;
        switch (randomInt(1, 3)) {
        case 1:
            setSentence(problem,
                formatString("A map has a scale of %g %s : %g %s.  If %s and %s are %g %s apart, then they "
                             "are how far "
                             "apart on the map?",
                    u, mapUnit, r, realUnit, town1, town2, real, realUnit));
            break;
        case 2:
            setSentence(problem,
                formatString(
                    "%s and %s are %g %s from each other.  How far apart would the cities be on a map that "
                    "has a scale of %g %s : %g %s?",
                    town1, town2, real, realUnit, u, mapUnit, r, realUnit));
            break;
        default:
            setSentence(problem,
                formatString(
                    "Find the distance between %s and %s on a map with a scale of %g %s : %g %s if they are "
                    "actually %g %s apart.",
                    town1, town2, u, mapUnit, r, realUnit, real, realUnit));
            break;
        }
    }
    a.answerSuffix = CString(" ") + unit;
    answer.append(MMathObject(withUnit(asked, unit)));
    a.answerValue = asked;
    a.roundingScale = s;
    // The scale turned upside down, and the real distance multiplied by the scale once more. For
    // 12 in at 4 in : 10 mi these are 5 and 75, beside a right answer of 30 mi or 12 in. The
    // limits are those of offerLength.
    const double wrong[2] = {roundToScale(u * d / r, s), roundToScale(real * r / u, s)};
    for (int i = 0; i < 2; ++i)
        if (wrong[i] > 0 && wrong[i] < 1000000)
            a.wrongAnswerTexts[i] = withUnit(wrong[i], unit);
    return true;
}
