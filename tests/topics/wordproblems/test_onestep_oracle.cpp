// The outside answer checker of the one-step word problems: it reads each printed story (its numbers,
// number words and the question asked), works the answer out with exact fractions and judges the key,
// the money form, and that no wrong choice has the answer's value.  A few hundred questions per preset;
// KELBOR_TOPICS_ORACLE_COUNT asks for more.
#include "wordproblemstest.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/wordproblems/monestepwordproblemsgenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace test_onestep_oracle {

using wordtest::Q;

namespace {

struct Reading
{
    Q answer;
    // When true, the key and the wrong choices must start with a dollar sign; when false, they
    // must not.
    bool money = false;
};

// Reads digits, money with its dollar sign and bracketed fractions alike. A text it cannot read
// marks the test failed, but the story is still worked through with whatever q holds.
Q num(const std::string& s)
{
    Q q;
    EXPECT_TRUE(wordtest::readNumber(s, q)) << "not a number: " << s;
    return q;
}

// For the groups that may be number words, such as the years in an age story or the number of
// friends. A negative result from readCount means the text was not a count; the failure is
// recorded and the test goes on.
Q count(const std::string& s)
{
    const int n = wordtest::readCount(s);
    EXPECT_GE(n, 0) << "not a count: " << s;
    return Q(n);
}

struct Family
{
    // Not unique: different wordings of one kind of story share a name, and the coverage checks
    // count names, not rows.
    const char* name;
    std::string pattern;
    bool money;
    // Reads the capture groups by number, so adding or moving a group in the pattern means
    // changing the numbers here too.
    std::function<Q(const std::smatch&)> solve;
    // Built from pattern, which must stay declared above it because members are initialized in
    // order of declaration. The rows of the table leave it out and get it by default.
    std::regex compiled {pattern};
};

const std::vector<Family>& families()
{
    // Each of these three adds one capture group to a pattern. The dollar sign is inside the group
    // of M and the brackets inside the group of F, so num receives them as part of the text.
    static const std::string M = R"((\$\d+(?:\.\d\d)?))";
    static const std::string N = R"((\d+(?:\.\d+)?))";
    static const std::string F = R"((\[ [^\]]+ \]))";
    // Built once, on the first call, so the patterns are not compiled again for each story. The
    // order counts, because the first row that matches decides the answer: a loose pattern placed
    // early could take a story meant for a later row. Rows that ask for a whole from a part
    // divide: if $15 covered 3/4 of a present, it cost 15 / (3/4) = $20.
    static const std::vector<Family> list = {
        {"given, start",
            R"(was given )" + M + R"( for .+\. (?:She|He) now has )" + M
                + R"(\. How much money did (?:she|he) start with\?$)",
            true, [](const std::smatch& m) { return num(m[2]) - num(m[1]); }},
        {"given, before",
            R"(^For .+ was given )" + M + R"(\. Now (?:she|he) has )" + M
                + R"(\. How much money did (?:she|he) have before\?$)",
            true, [](const std::smatch& m) { return num(m[2]) - num(m[1]); }},
        {"received",
            R"(^Last Friday \w+ had )" + M + R"(\. Over the weekend .+\. (?:She|He) now has )" + M
                + R"(\. How much money did (?:she|he) receive\?$)",
            true, [](const std::smatch& m) { return num(m[2]) - num(m[1]); }},
        {"change", R"(wants to buy .+ (?:that costs?|for) )" + M + R"(\..* cashier )" + M + R"([.?])", true,
            [](const std::smatch& m) { return num(m[2]) - num(m[1]); }},
        {"paid",
            R"( paid )" + M + R"( for a [\w ]+\. (?:She|He) now has )" + M
                + R"(\. (?:With how much money did (?:she|he) start|How much money did (?:she|he) have before buying the [\w ]+)\?$)",
            true, [](const std::smatch& m) { return num(m[2]) + num(m[1]); }},
        {"paid",
            R"(^After paying )" + M + R"( for a [\w ]+, \w+ has )" + M
                + R"(\. (?:With how much money did (?:she|he) start|How much money did (?:she|he) have before buying the [\w ]+)\?$)",
            true, [](const std::smatch& m) { return num(m[2]) + num(m[1]); }},
        {"runner",
            R"(^(?:Last week )?(\w+) ran )" + N + R"( miles? (more|less) than (\w+)(?: last week)?\. \1 ran )"
                + N + R"( miles\. How many miles did \4 run\?$)",
            false,
            [](const std::smatch& m) {
                // The question asks about the other runner, so "more" subtracts and "less" adds.
                // If the first ran 8 miles, 3 more than the second, the second ran 5; with 3 less
                // it would be 11. The back references in the pattern make sure that the second
                // sentence is about the first runner and the question about the second.
                return m[3] == "more" ? num(m[5]) - num(m[2]) : num(m[5]) + num(m[2]);
            }},
        {"future age", R"(^In ([\w-]+) years \w+ will be (\d+) years old\. How old is (?:she|he) now\?$)",
            false, [](const std::smatch& m) { return num(m[2]) - count(m[1]); }},
        {"future age", R"(^\w+ will be (\d+) years old in ([\w-]+) years\. How old is (?:she|he) now\?$)",
            false, [](const std::smatch& m) { return num(m[1]) - count(m[2]); }},
        {"future age", R"(^How old is \w+ if (?:she|he) will be (\d+) years old in ([\w-]+) years\?$)", false,
            [](const std::smatch& m) { return num(m[1]) - count(m[2]); }},
        {"past age", R"(^\w+ was (\d+) years old ([\w-]+) years ago\. How old is (?:she|he) now\?$)", false,
            [](const std::smatch& m) { return num(m[1]) + count(m[2]); }},
        {"past age", R"(^([\w-]+) years ago, \w+ was (\d+) years old\. How old is (?:she|he) now\?$)", false,
            [](const std::smatch& m) { return num(m[2]) + count(m[1]); }},
        {"past age", R"(^How old is \w+ if (?:she|he) was (\d+) years old ([\w-]+) years ago\?$)", false,
            [](const std::smatch& m) { return num(m[1]) + count(m[2]); }},
        {"cups",
            R"(calls for )" + F + R"( cups of \w+\. \w+ (has already|accidentally) put in )" + F
                + R"( cups\. How many (more|extra) cups)",
            false,
            [](const std::smatch& m) {
                // The two halves of the story must agree: "accidentally" goes with "extra" and
                // "has already" with "more". A mixed story is reported here, and the answer is
                // still worked out from the question's word.
                EXPECT_EQ(m[2] == "accidentally", m[4] == "extra");
                // The order of subtraction follows the question, to keep a sensible story from
                // giving a negative answer. A recipe of 3/4 with 1/2 put in needs 1/4 more; a
                // recipe of 1/2 with 3/4 put in has 1/4 extra.
                return m[4] == "more" ? num(m[1]) - num(m[3]) : num(m[3]) - num(m[1]);
            }},
        {"prizes", R"( won (\d+) .+ only has (\d+) remaining\. How many did (?:she|he) give away\?$)", false,
            [](const std::smatch& m) { return num(m[1]) - num(m[2]); }},
        {"each price", R"( bought ([\w-]+) .+ for a total of )" + M + R"(\. How much did each .+ cost\?$)",
            true, [](const std::smatch& m) { return num(m[2]) / count(m[1]); }},
        {"each price", R"( spent )" + M + R"( on ([\w-]+) .+\. How much did each .+ cost\?$)", true,
            [](const std::smatch& m) { return num(m[1]) / count(m[2]); }},
        {"each price", R"(^Find the price of one .+ if ([\w-]+) .+ cost )" + M + R"(\.$)", true,
            [](const std::smatch& m) { return num(m[2]) / count(m[1]); }},
        {"units", R"( spent )" + M + R"( on \w+\. If they cost )" + M + R"( / \w+, how many)", false,
            [](const std::smatch& m) { return num(m[1]) / num(m[2]); }},
        {"units",
            R"(^\w+ cost )" + M + R"( / \w+\. How many \w+ did \w+ buy if (?:she|he) spent )" + M + R"(\?$)",
            false, [](const std::smatch& m) { return num(m[2]) / num(m[1]); }},
        {"units", R"(^How many \w+ of \w+ can you buy with )" + M + R"( if one \w+ costs )" + M + R"(\?$)",
            false, [](const std::smatch& m) { return num(m[1]) / num(m[2]); }},
        {"present",
            R"(gave you )" + M + R"( with which to buy a present\. This covered )" + F
                + R"( of the cost\. How much did the present cost\?$)",
            true, [](const std::smatch& m) { return num(m[1]) / num(m[2]); }},
        {"package",
            R"(^If the weight of a package is multiplied by )" + F + R"( the result is )" + N
                + R"( pounds?\. Find the weight of the package\.$)",
            false, [](const std::smatch& m) { return num(m[2]) / num(m[1]); }},
        {"muffins",
            R"( (\d+) of your muffins\. That was )" + F
                + R"( of all of them! (With how many did you start|How many are left)\?$)",
            false,
            [](const std::smatch& m) {
                // The number given is a part of the whole, so dividing by its fraction gives the
                // start: 6 muffins that were 1/4 of them mean 24. The other question then takes
                // the 6 off and expects 18.
                const Q total = num(m[1]) / num(m[2]);
                return m[3] == "How many are left" ? total - num(m[1]) : total;
            }},
        {"bill",
            R"(^\w+ and ([\w-]+) of (?:her|his) friends went out to eat\. .+ Each person paid )" + M
                + R"(\. What was the total bill\?$)",
            true, [](const std::smatch& m) { return (count(m[1]) + Q(1)) * num(m[2]); }},
        {"bill",
            R"(^At a restaurant, \w+ and (?:her|his) ([\w-]+) friends .+ If each person paid )" + M
                + R"(, then what was the total bill\?$)",
            true, [](const std::smatch& m) { return (count(m[1]) + Q(1)) * num(m[2]); }},
        {"found",
            R"( best friend found some money .+\. They split the money evenly, each getting )" + M
                + R"(\. How much money did they find\?$)",
            true, [](const std::smatch& m) { return Q(2) * num(m[1]); }},
        {"field",
            u8R"(^([\w-]+) workers are hired .+ plot which is (\d+)×(\d+) feet in size\. What is the total area of the field\?$)",
            false, [](const std::smatch& m) { return count(m[1]) * num(m[2]) * num(m[3]); }},
    };
    // In the rows just above, the bill adds one to the friends because the person named pays too:
    // four friends at $12 each make (4 + 1) * 12 = $60. The field multiplies one plot by the
    // number of workers, so three plots of 20 by 30 feet make 1800.
    return list;
}

// The family that reads the story, or null; the answer it works out in reading.
const Family* readStory(const std::string& story, Reading& reading)
{
    // The pointer returned leads into the static table, so it stays valid after the call. When
    // nothing matches, reading keeps its defaults and must not be used.
    for (const Family& f : families()) {
        std::smatch m;
        // A search, not a full match, so a pattern is tied to the start or end of the story only
        // where it says so with ^ or $.
        if (std::regex_search(story, m, f.compiled)) {
            reading.answer = f.solve(m);
            reading.money = f.money;
            return &f;
        }
    }
    return nullptr;
}

int oracleCount()
{
    // Text that is not a number, zero and negative values all give the default of 250.
    const char* env = std::getenv("KELBOR_TOPICS_ORACLE_COUNT");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 250;
}

} // namespace

TEST(OneStepOracle, EveryPrintedStoryHasTheAnswerItsKeyGives)
{
    struct Preset
    {
        const char* name;
        // The last three are switches for the kinds of number a story may use; they also decide
        // which coverage check at the end applies.
        int complexity, integers, decimals, fractions;
    };
    const Preset presets[] = {
        {"easy", 0, 1, 0, 0},
        {"medium", 2, 1, 1, 1},
        {"hard", 2, 0, 0, 1},
        {"decimals, multiply", 1, 0, 1, 0},
    };
    const int n = oracleCount();
    for (const Preset& p : presets) {
        MOneStepWordProblemsGenerator set;
        set.m_nComplexity = p.complexity;
        set.m_bIntegers = p.integers;
        set.m_bDecimals = p.decimals;
        set.m_bFractions = p.fractions;
        set.settingsToDialog();
        // The seed depends on the complexity alone, so the medium and hard presets start alike and
        // differ through their number switches.
        seedRandom(4500 + unsigned(p.complexity));
        // Hides the function of the same name inside this loop; readStory still uses the table.
        std::set<std::string> families;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << p.name;
            const std::string story = wordtest::oneLine(wordtest::text(q->problemText()));
            SCOPED_TRACE(std::string(p.name) + ": " + story);
            EXPECT_EQ(story.find('%'), std::string::npos);
            Reading reading;
            const Family* family = readStory(story, reading);
            // Stops the test, since without a reader there is no answer to compare. A wording
            // added to the generator needs a row in the table.
            ASSERT_NE(family, nullptr) << "no reader for the story";
            families.insert(family->name);
            const std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            // Compares two truths, so it fails both for a money answer without its dollar sign and
            // for a plain number that has one.
            EXPECT_EQ(!key.empty() && key[0] == '$', reading.money) << key;
            Q keyValue;
            ASSERT_TRUE(wordtest::readNumber(key, keyValue)) << key;
            EXPECT_EQ(keyValue, reading.answer) << key << " but the story gives " << reading.answer.str();
            // Zero is allowed.
            EXPECT_GE(reading.answer.n, 0);
            // Money with cents shows two places; whole amounts none.
            if (reading.money)
                EXPECT_EQ(key.find('.') != std::string::npos, reading.answer.d != 1) << key;
            // Holding the key from the start, the set catches a wrong choice printed like the key
            // as well as two wrong choices printed alike.
            std::set<std::string> seen {key};
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                EXPECT_TRUE(seen.insert(wrong).second) << "repeated choice " << wrong;
                Q v;
                // Comparing values finds what the text comparison misses, such as 1/2 beside 2/4.
                // A choice that cannot be read as a number skips this check but is still judged on
                // its dollar sign.
                if (wordtest::readNumber(wrong, v))
                    EXPECT_NE(v, reading.answer) << "wrong choice " << wrong << " equals the answer";
                EXPECT_EQ(!wrong.empty() && wrong[0] == '$', reading.money) << wrong;
            }
        }
        // The presets reach the families they admit.
        if (p.fractions && !p.integers && !p.decimals)
            EXPECT_EQ(families, (std::set<std::string> {"cups", "present", "package", "muffins"})) << p.name;
        // Ten different names are expected, however many wordings each has; the three forms of
        // "past age" count once. A run of fewer than ten questions could not reach that.
        if (p.complexity == 0 && p.integers && !p.decimals)
            EXPECT_EQ(families.size(), 10u) << p.name;
    }
}

} // namespace test_onestep_oracle
