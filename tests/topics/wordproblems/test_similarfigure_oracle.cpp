// The outside answer checker of the similar-figure word problems: it reads the scale, the heights and
// shadows or the distances of each printed story, works the answer out with exact fractions rounded as
// the directions ask, and judges the key, its unit, that no wrong choice has the answer's value or is 0,
// and that a scale model's real size stays within the size of numbers.
#include "wordproblemstest.h"

#include "foundation/numbers/mrandom.h"
#include "topics/wordproblems/msimilarfigurewordproblemsgenerator.h"
#include "topics/wordproblems/mwordproblemanswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace test_similarfigure_oracle {

using wordtest::Q;

namespace {

// Turns a printed similar-figure story back into its numbers and solves the proportion apart from
// the generator's own arithmetic. The test builds a generator for each preset, seeds it, draws
// questions and flattens each problem text to one line. readStory tries its patterns on that line
// and fills a Reading with the story's family, exact answer and unit. The test then holds the key
// and the wrong choices against that Reading, and collects the family names to see that the
// preset's settings gave the expected kinds of story.
Q num(const std::string& s)
{
    Q q;
    // EXPECT is used because a fatal ASSERT can't stand in a function that returns a value; a bad
    // number marks the test failed and the run goes on.
    EXPECT_TRUE(wordtest::readNumber(s, q)) << "not a number: " << s;
    return q;
}

// What readStory recovers from one story; the test judges the key and the wrong choices by it.
struct Reading
{
    std::string family;
    // Already rounded to the scale given to readStory, so it can be compared with the key by plain
    // equality.
    Q answer;
    // Starts with a space, as in " ft", because it is matched against the tail of the choice text,
    // right after the number.
    std::string unit;
    Q realSize; // a scale model's real size, printed or asked; 0 for the other stories
};

// The real unit that goes with a model or map unit.
bool unitsPair(const std::string& small, const std::string& large)
{
    static const std::set<std::pair<std::string, std::string>> pairs {
        {"in", "ft"}, {"in", "yd"}, {"cm", "m"}, {"cm", "km"}, {"in", "mi"}};
    // The order counts: the model or map unit comes first, so "ft" with "in" is refused.
    return pairs.count({small, large}) == 1;
}

// Returns false when no pattern fits, which the test treats as a failure. On success r is filled
// whole; scale is 10 for answers to the nearest tenth and 1 for whole ones.
bool readStory(const std::string& story, long long scale, Reading& r)
{
    std::smatch m;
    // N and U each bring their own capture group, so the m[] indexes below count their uses from
    // left to right; adding one to a pattern shifts the later indexes.
    const std::string N = R"(([\d.]+))";
    const std::string U = R"((\w+))";
    // Scale models: u small : R large.
    static const std::regex modelReal1("has a scale of " + N + " " + U + " : " + N + " " + U
        + R"(\. If the model .+ is )" + N + " " + U + R"( \w+, then how \w+ is the real .+\?$)");
    static const std::regex modelReal2(R"(^A model .+ is )" + N + " " + U
        + R"( \w+\. If it was built with a scale of )" + N + " " + U + " : " + N + " " + U
        + R"(, then how \w+ is the real .+\?$)");
    static const std::regex modelSmall1("has a scale of " + N + " " + U + " : " + N + " " + U
        + R"(\. If the real .+ is )" + N + " " + U + R"( \w+, then how \w+ is the model .+\?$)");
    static const std::regex modelSmall2(R"(^A particular .+ is )" + N + " " + U
        + R"( \w+\. A model of it was built with a scale of )" + N + " " + U + " : " + N + " " + U
        + R"(\. How \w+ is the model\?$)");
    if (std::regex_search(story, m, modelReal1) || std::regex_search(story, m, modelReal2)) {
        // The two wordings print the scale and the size in opposite order, so this flag picks the
        // group numbers. If the first pattern failed, m holds the match of the second.
        const bool first = std::regex_search(story, modelReal1);
        const Q u = num(first ? m[1] : m[3]), ratio = num(first ? m[3] : m[5]),
                model = num(first ? m[5] : m[1]);
        const std::string small = first ? m[2] : m[4], large = first ? m[4] : m[6];
        // The model's size must be printed in the scale's small unit, or the proportion below
        // would mix units.
        EXPECT_EQ(small, std::string(first ? m[6] : m[2]));
        EXPECT_TRUE(unitsPair(small, large)) << small << " " << large;
        // With a scale of 2 in : 5 ft and a model of 8 in, the real size is 8 * 5 / 2 = 20 ft.
        r = {"model, real size", wordtest::rounded(model * ratio / u, scale), " " + large, Q()};
        r.realSize = r.answer;
        return true;
    }
    if (std::regex_search(story, m, modelSmall1) || std::regex_search(story, m, modelSmall2)) {
        const bool first = std::regex_search(story, modelSmall1);
        const Q u = num(first ? m[1] : m[3]), ratio = num(first ? m[3] : m[5]),
                real = num(first ? m[5] : m[1]);
        const std::string small = first ? m[2] : m[4], large = first ? m[4] : m[6];
        EXPECT_EQ(large, std::string(first ? m[6] : m[2]));
        EXPECT_TRUE(unitsPair(small, large)) << small << " " << large;
        // The inverse step: 20 ft at 2 in : 5 ft gives 20 * 2 / 5 = 8 in. The real size is kept as
        // printed, for the test's size limit.
        r = {"model, model size", wordtest::rounded(real * u / ratio, scale), " " + small, Q()};
        r.realSize = real;
        return true;
    }
    // Shadows: the first object's height and shadow, then the second's height or shadow.
    static const std::regex shadowLong(R"((?:^An? )" + N + R"( ft tall .+ casts an? )" + N
        + R"( ft shadow\. If the .+ is )" + N + R"( ft tall, then how long is (?:its|his|her) shadow\?$)"
        + R"(|^If an? )" + N + R"( ft tall .+ casts an? )" + N
        + R"( ft long shadow, then how long is the shadow that an? )" + N + R"( ft tall .+ casts\?$)"
        + R"(|^An? .+ that is )" + N + R"( ft tall casts a shadow that is )" + N
        + R"( ft long\. Find the length of the shadow that an? )" + N + R"( ft .+ casts\.$))");
    static const std::regex shadowTall(R"((?:^An? )" + N + R"( ft tall .+ casts an? )" + N
        + R"( ft shadow\. If the .+ casts a shadow that is )" + N
        + R"( ft long, then how tall is (?:it|he|she)\?$)" + R"(|^If an? )" + N + R"( ft tall .+ casts an? )"
        + N + R"( ft long shadow, then how tall is an? .+ that casts an? )" + N + R"( ft shadow\?$)"
        + R"(|^An? .+ that is )" + N + R"( ft tall casts a shadow that is )" + N
        + R"( ft long\. Find the height of an? .+ that casts an? )" + N + R"( ft shadow\.$))");
    // The shadow patterns join three wordings with three groups apiece, so the numbers sit in
    // groups 1-3, 4-6 or 7-9. The first group of a wording that matched tells which triple to
    // read.
    auto three = [&](Q& a, Q& b, Q& c) {
        for (int i = 1; i <= 7; i += 3)
            if (m[i].matched) {
                a = num(m[i]);
                b = num(m[i + 1]);
                c = num(m[i + 2]);
                return;
            }
    };
    if (std::regex_search(story, m, shadowLong)) {
        Q h1, s1, h2;
        three(h1, s1, h2);
        // With equal height and shadow the ratio is 1 and the answer would simply repeat the third
        // number.
        EXPECT_NE(h1, s1) << "a shadow as long as its object";
        // A 6 ft object with a 4 ft shadow gives a 15 ft one a shadow of 4 * 15 / 6 = 10 ft.
        r = {"shadow length", wordtest::rounded(s1 * h2 / h1, scale), " ft", Q()};
        return true;
    }
    if (std::regex_search(story, m, shadowTall)) {
        Q h1, s1, s2;
        three(h1, s1, s2);
        EXPECT_NE(h1, s1) << "a shadow as long as its object";
        r = {"shadow height", wordtest::rounded(s2 * h1 / s1, scale), " ft", Q()};
        return true;
    }
    // Maps: u map : r real.
    static const std::regex scaleText("scale of " + N + " " + U + " : " + N + " " + U);
    std::smatch sm;
    if (!std::regex_search(story, sm, scaleText))
        return false;
    const Q u = num(sm[1]), ratio = num(sm[3]);
    const std::string small = sm[2], large = sm[4];
    EXPECT_TRUE(unitsPair(small, large)) << small << " " << large;
    static const std::regex onMap(R"(are )" + N + " " + U + R"( apart on (?:the|a) map)");
    static const std::regex actual(R"((?:are|actually) )" + N + " " + U + R"( (?:apart|from each other))");
    // Must be tried before the other pattern: "are 3 in apart on the map" also fits "are 3 in
    // apart", and would be read as a real distance.
    if (std::regex_search(story, m, onMap)) {
        EXPECT_EQ(m[2].str(), small);
        r = {"map, real", wordtest::rounded(num(m[1]) * ratio / u, scale), " " + large, Q()};
        return true;
    }
    if (std::regex_search(story, m, actual)) {
        EXPECT_EQ(m[2].str(), large);
        r = {"map, on the map", wordtest::rounded(num(m[1]) * u / ratio, scale), " " + small, Q()};
        return true;
    }
    return false;
}

int oracleCount()
{
    const char* env = std::getenv("KELBOR_TOPICS_ORACLE_COUNT");
    // Unset, zero, negative or non-numeric text falls back to 200, since atoi gives 0 for text
    // without a leading number.
    return env && std::atoi(env) > 0 ? std::atoi(env) : 200;
}

} // namespace

TEST(SimilarFigureOracle, EveryPrintedStoryHasTheAnswerItsKeyGives)
{
    struct Preset
    {
        const char* name;
        int format, range, type1, type2, type3, unit;
    };
    const Preset presets[] = {
        {"easy", 0, 1, 0, 1, 0, 1},
        {"medium", 0, 5, 1, 1, 1, 0},
        {"hard", 1, 6, 1, 1, 1, 0},
        {"smallest", 0, 0, 1, 1, 1, 0},
        {"largest", 0, 9, 1, 1, 1, 0},
        {"largest, decimals", 1, 9, 1, 1, 1, 0},
    };
    const int n = oracleCount();
    for (const Preset& p : presets) {
        MSimilarFigureWordProblemsGenerator set;
        set.m_nNumberFormat = p.format;
        set.m_nNumRange = p.range;
        set.m_bType1 = p.type1;
        set.m_bType2 = p.type2;
        set.m_bType3 = p.type3;
        set.m_bUnitRatios = p.unit;
        // A fixed seed per size of numbers makes a failing story come back on the next run.
        seedRandom(4700 + unsigned(p.range));
        // The limit for real sizes never drops below 10, even for the smallest range.
        const int largest = std::max(wordproblems::maxValue(p.range), 10);
        std::set<std::string> families;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << p.name;
            const std::string story = wordtest::oneLine(wordtest::text(q->problemText()));
            SCOPED_TRACE(std::string(p.name) + ": " + story);
            // The patterns' loose .+ gaps would let a percent sign through, so it is looked for
            // here.
            EXPECT_EQ(story.find('%'), std::string::npos);
            Reading r;
            ASSERT_TRUE(readStory(story, p.format == 1 ? 10 : 1, r)) << "no reader for the story";
            families.insert(r.family);
            const std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            // Checked first because the subtraction in the next line would wrap around for a key
            // shorter than its unit.
            ASSERT_GE(key.size(), r.unit.size());
            EXPECT_EQ(key.substr(key.size() - r.unit.size()), r.unit) << key;
            Q value;
            ASSERT_TRUE(wordtest::readNumber(key.substr(0, key.size() - r.unit.size()), value)) << key;
            EXPECT_EQ(value, r.answer) << key << " but the story gives " << r.answer.str();
            EXPECT_GT(r.answer.n, 0) << "an answer of 0";
            // Compares n / d with the limit by cross multiplication, which stays in whole numbers;
            // stories without a real size have 0 here and pass.
            EXPECT_LE(r.realSize.n, largest * r.realSize.d)
                << "a real size of " << r.realSize.str() << " past the largest number " << largest;
            // Starts with the key, so a wrong choice that prints the same text as the key counts
            // as a repeat too.
            std::set<std::string> seen {key};
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                EXPECT_TRUE(seen.insert(wrong).second) << "repeated choice " << wrong;
                ASSERT_GE(wrong.size(), r.unit.size());
                EXPECT_EQ(wrong.substr(wrong.size() - r.unit.size()), r.unit) << wrong;
                Q v;
                // A choice that can't be read as a number skips the value checks, but has already
                // passed the unit and repeat checks.
                if (wordtest::readNumber(wrong.substr(0, wrong.size() - r.unit.size()), v)) {
                    EXPECT_NE(v, r.answer) << "wrong choice " << wrong << " equals the answer";
                    EXPECT_GT(v.n, 0) << "a length of " << wrong << " offered";
                }
            }
        }
        // Six names are two each for models, shadows and maps, so a lowered question count may be
        // too small to meet them all.
        if (p.type1 && p.type2 && p.type3)
            EXPECT_EQ(families.size(), 6u) << p.name;
        if (!p.type1 && !p.type3)
            EXPECT_EQ(families, (std::set<std::string> {"shadow length", "shadow height"})) << p.name;
    }
}

} // namespace test_similarfigure_oracle
