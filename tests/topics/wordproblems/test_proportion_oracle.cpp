// The outside answer checker of the proportion word problems: it reads the rate, the amounts and the
// question of each printed story, works the answer out with exact fractions and the rounding the
// directions ask for, and judges the key, its unit, and that no wrong choice has the answer's value.
#include "wordproblemstest.h"

#include "foundation/numbers/mrandom.h"
#include "topics/wordproblems/mproportionwordproblemsgenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace test_proportion_oracle {

using wordtest::Q;

namespace {

// A text that is not a number is reported as a failure but does not stop the reading; the caller
// goes on with whatever q holds.
Q num(const std::string& s)
{
    Q q;
    EXPECT_TRUE(wordtest::readNumber(s, q)) << "not a number: " << s;
    return q;
}

// What the story itself says the key should be. The test compares the key's dollar sign, unit and
// value with these fields separately.
struct Reading
{
    std::string family;
    Q answer;
    bool money = false;
    // Holds " in" for scale stories and a space with the plural for a currency; it stays empty for
    // dollar amounts and counts of items.
    std::string unit; // after the number, with its space
};

// Dollars and units of a rate text such as "$2 for 3 Euros" or "117.4 Yen = $1".
bool readRate(const std::string& rate, Q& dollars, Q& units, std::string& word)
{
    // "$2 for 3 Euros" gives 2, 3 and "Euros". For "for every 3" the short "for" is tried first,
    // fails because no digit follows, and the longer form then matches.
    static const std::regex dollarsFirst(R"(^(\$[\d.]+) (?:for|=|to|for every) ([\d.]+) (.+)$)");
    static const std::regex unitsFirst(R"(^([\d.]+) (.+?) (?:for|=|to|for every) (\$[\d.]+)$)");
    std::smatch m;
    if (std::regex_match(rate, m, dollarsFirst)) {
        dollars = num(m[1]);
        units = num(m[2]);
        word = m[3];
        return true;
    }
    if (std::regex_match(rate, m, unitsFirst)) {
        units = num(m[1]);
        word = m[2];
        dollars = num(m[3]);
        return true;
    }
    return false;
}

// Tries the story families one after another and fills r from the first whose pattern fits. It
// returns false when none does. Answers stay exact fractions; only the two exchange families are
// rounded.
bool readStory(const std::string& story, bool decimals, Reading& r)
{
    // The rounding scale for currency amounts: 7/3 becomes 2.3 with decimals and 2 without.
    const long long tenths = decimals ? 10 : 1;
    std::smatch m;
    // Two sentence forms share this pattern. Groups 1 to 3 are rate, amount and currency; groups 4
    // to 6 are amount, currency and rate, so the order differs between them.
    static const std::regex intoDollars(
        R"((?:exchange rate is (?:approximately )?(.+?)\.  ?(?:At this rate, how many dollars would you get if you exchanged|Find how many dollars you would receive if you exchanged) ([\d.]+) (.+?)[.?]$)|(?:How many dollars did \w+ receive if (?:she|he) exchanged ([\d.]+) (.+?) at a rate of (.+)\?$))");
    // Group 1 is the rate and group 5 the dollars. The plural lands in group 2, 3 or 4, depending
    // on the sentence.
    static const std::regex intoCurrency(
        R"(exchange rate is (?:approximately )?(.+?)\.  ?(?:At this rate, how many (.+?) would you get if you|How many (.+?) would (?:she|he) get if (?:she|he)|Find how many (.+?) you would receive if you) exchanged (\$[\d.]+)[.?]$)");
    if (std::regex_search(story, m, intoDollars)) {
        const bool tripForm = m[4].matched;
        const std::string rate = tripForm ? m[6] : m[1];
        const Q amount = num(tripForm ? m[4] : m[2]);
        Q dollars, units;
        std::string word;
        EXPECT_TRUE(readRate(rate, dollars, units, word)) << rate;
        // A rate for exactly one unit uses the singular, so the word is then compared with itself
        // and passes; otherwise it must equal the plural in the question.
        EXPECT_EQ(word, units == Q(1) ? word : std::string(tripForm ? m[5] : m[3]));
        r.family = "into dollars";
        // At $2 for 3 Euros, 50 Euros are 100/3 dollars: 33.33 with decimals and 33 without.
        r.answer = wordtest::rounded(amount * dollars / units, decimals ? 100 : 1);
        r.money = true;
        return true;
    }
    if (std::regex_search(story, m, intoCurrency)) {
        Q dollars, units;
        std::string word;
        EXPECT_TRUE(readRate(m[1], dollars, units, word)) << m[1];
        const std::string plural = m[2].matched ? m[2] : m[3].matched ? m[3] : m[4];
        if (units != Q(1))
            EXPECT_EQ(word, plural);
        r.family = "into currency";
        r.answer = wordtest::rounded(num(m[5]) * units / dollars, tenths);
        r.unit = " " + plural;
        return true;
    }
    // Three sentence forms with four groups apiece, in the same order: count, item, known price,
    // money to spend.
    static const std::regex cost(
        R"((?:^(\w+) (.+?) costs? (\$[\d.]+)\.  ?How many .+ can you buy for (\$[\d.]+)\?$)|(?: bought (\w+) (.+?) for (\$[\d.]+)\.  ?How many .+ can \w+ buy if (?:she|he) has (\$[\d.]+)\?$)|(?:^If you can buy (\w+) (.+?) for (\$[\d.]+), then how many can you buy with (\$[\d.]+)\?$))");
    if (std::regex_search(story, m, cost)) {
        // Finds the first group of the form that matched, so the price is two groups further on
        // and the money three.
        int first = m[1].matched ? 1 : m[5].matched ? 5 : 9;
        const int q = wordtest::readCount(m[first]);
        EXPECT_GT(q, 0) << m[first];
        r.family = "cost";
        // If 3 items cost $5, then $20 buys 3 * 20 / 5 = 12. The directions' rounding is not
        // applied here, so the result must already be a whole number.
        r.answer = Q(q) * num(m[first + 3]) / num(m[first + 2]);
        EXPECT_EQ(r.answer.d, 1) << "not a whole number of items";
        return true;
    }
    static const std::regex scale1(
        R"(is ([\d.]+) in (tall|wide) and ([\d.]+) in (tall|wide)\.  ?If it is (enlarged|reduced) to a (height|width) of ([\d.]+) in, then how (tall|wide) will it be\?$)");
    static const std::regex scale2(
        R"((enlarged|reduced) the size of a \w+ to a (height|width) of ([\d.]+) in\.  ?What is the new (height|width) if it was originally ([\d.]+) in (tall|wide) and ([\d.]+) in (tall|wide)\?$)");
    // Keyed by "tall" and "wide", so it does not matter which side the sentence names first.
    std::map<std::string, Q> sides;
    std::string verb, givenNoun, askedAdjective;
    Q newLength;
    if (std::regex_search(story, m, scale1)) {
        sides[m[2]] = num(m[1]);
        sides[m[4]] = num(m[3]);
        verb = m[5];
        givenNoun = m[6];
        newLength = num(m[7]);
        askedAdjective = m[8];
    } else if (std::regex_search(story, m, scale2)) {
        verb = m[1];
        givenNoun = m[2];
        newLength = num(m[3]);
        // This form asks with a noun, while the map is keyed by adjectives, so the noun is
        // translated.
        askedAdjective = m[4] == "height" ? "tall" : "wide";
        sides[m[6]] = num(m[5]);
        sides[m[8]] = num(m[7]);
    } else {
        return false;
    }
    const std::string givenAdjective = givenNoun == "height" ? "tall" : "wide";
    // Had the story named the same side twice, the second would have overwritten the first and
    // left one entry.
    EXPECT_EQ(sides.size(), 2u);
    EXPECT_NE(givenAdjective, askedAdjective);
    const Q old = sides[givenAdjective];
    const Q ratio = newLength / old;
    // From 4 in to 10 in the factor is 5/2, and 5 > 2 calls for "enlarged".
    EXPECT_EQ(verb == "enlarged", ratio.n > ratio.d)
        << "an " << verb << " figure with the factor " << ratio.str();
    r.family = "scale";
    // No rounding: 6 in wide times 5/2 is 15 in, and the key must equal the exact value.
    r.answer = sides[askedAdjective] * ratio;
    r.unit = " in";
    return true;
}

// The number of stories per preset can be set from the environment. An unset, non-numeric, zero or
// negative value gives 200.
int oracleCount()
{
    const char* env = std::getenv("KELBOR_TOPICS_ORACLE_COUNT");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 200;
}

} // namespace

TEST(ProportionOracle, EveryPrintedStoryHasTheAnswerItsKeyGives)
{
    struct Preset
    {
        const char* name;
        int format, range, type1, type2, type3, unit;
    };
    const Preset presets[] = {
        {"easy", 0, 1, 0, 1, 0, 1},
        {"medium", 0, 6, 1, 1, 1, 0},
        {"hard", 1, 6, 1, 1, 1, 0},
        {"smallest, unit rates", 0, 0, 1, 1, 1, 1},
        {"largest, decimals", 1, 9, 1, 1, 1, 0},
    };
    const int n = oracleCount();
    for (const Preset& p : presets) {
        MProportionWordProblemsGenerator set;
        set.m_nNumberFormat = p.format;
        set.m_nNumRange = p.range;
        set.m_bType1 = p.type1;
        set.m_bType2 = p.type2;
        set.m_bType3 = p.type3;
        set.m_bUnitRatios = p.unit;
        // The seed depends on the range alone, so "medium" and "hard" start from the same one and
        // differ through their number format.
        seedRandom(4600 + unsigned(p.range));
        std::set<std::string> families;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << p.name;
            const std::string story = wordtest::oneLine(wordtest::text(q->problemText()));
            SCOPED_TRACE(std::string(p.name) + ": " + story);
            EXPECT_EQ(story.find('%'), std::string::npos);
            Reading r;
            // An unread story is a failure and is not skipped, so a new sentence in the generator
            // needs a pattern in readStory.
            ASSERT_TRUE(readStory(story, p.format == 1, r)) << "no reader for the story";
            families.insert(r.family);
            std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            EXPECT_EQ(!key.empty() && key[0] == '$', r.money) << key;
            // Checked before the substr calls, because a key shorter than its unit would make the
            // unsigned subtraction wrap round.
            ASSERT_GE(key.size(), r.unit.size());
            EXPECT_EQ(key.substr(key.size() - r.unit.size()), r.unit) << key;
            Q value;
            ASSERT_TRUE(wordtest::readNumber(key.substr(0, key.size() - r.unit.size()), value)) << key;
            EXPECT_EQ(value, r.answer) << key << " but the story gives " << r.answer.str();
            EXPECT_GT(r.answer.n, 0);
            std::set<std::string> seen {key};
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                EXPECT_TRUE(seen.insert(wrong).second) << "repeated choice " << wrong;
                EXPECT_EQ(!wrong.empty() && wrong[0] == '$', r.money) << wrong;
                ASSERT_GE(wrong.size(), r.unit.size());
                EXPECT_EQ(wrong.substr(wrong.size() - r.unit.size()), r.unit) << wrong;
                Q v;
                // The set above compares texts; this compares values, and so catches 2.50 beside a
                // key of 2.5. A choice that cannot be read as a number is judged by its text
                // alone.
                if (wordtest::readNumber(wrong.substr(0, wrong.size() - r.unit.size()), v))
                    EXPECT_NE(v, r.answer) << "wrong choice " << wrong << " equals the answer";
            }
        }
        // Three switches give four families because exchange rates run in both directions. A very
        // small count from the environment may not reach them all.
        if (p.type1 && p.type2 && p.type3)
            EXPECT_EQ(families.size(), 4u) << p.name;
        if (!p.type1 && !p.type3)
            EXPECT_EQ(families, std::set<std::string> {"cost"}) << p.name;
    }
}

} // namespace test_proportion_oracle
