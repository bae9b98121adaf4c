// The outside answer checker of the two-step word problems: it reads each printed story (money, digits
// and number words), undoes its two steps with exact fractions and judges the key, the money form, and
// that no wrong choice has the answer's value.
#include "wordproblemstest.h"

#include "foundation/numbers/mrandom.h"
#include "topics/wordproblems/mtwostepwordproblemsgenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace test_twostep_oracle {

using wordtest::Q;

namespace {

// Solves each printed two-step story by running its steps backwards. A table pairs a pattern for
// one wording with a function that takes the captured numbers and returns the answer as an exact
// fraction. For each preset the test seeds the generator, draws questions and searches the table
// from the top; the first pattern that fits supplies the solver and says whether the answer is
// money. The key must equal the solved value exactly, since no rounding is done here, and the
// names of the matched entries show which kinds of story a preset produced.
Q num(const std::string& s)
{
    Q q;
    EXPECT_TRUE(wordtest::readNumber(s, q)) << "not a number: " << s;
    return q;
}

// Reads a count that the story may spell as a word; a negative result from readCount means that
// the text was not understood.
Q count(const std::string& s)
{
    const int n = wordtest::readCount(s);
    EXPECT_GE(n, 0) << "not a count: " << s;
    return Q(n);
}

// One wording of a story together with the way to solve it.
struct Family
{
    // Several wordings may share a name; the coverage checks at the end of the test count names,
    // not entries.
    const char* name;
    std::string pattern;
    // True when the answer is an amount, so that the key and the wrong choices must start with a
    // dollar sign.
    bool money;
    // Reads the groups by number, so it fits its own pattern alone; a group added to the pattern
    // means new indexes here.
    std::function<Q(const std::smatch&)> solve;
    // Built from pattern, and therefore declared after it: members are initialized in order of
    // declaration, and the other order would read a string that doesn't exist yet.
    std::regex compiled {pattern};
};

// Built once, on the first call, because compiling this many patterns for every question would be
// slow.
const std::vector<Family>& families()
{
    // Cents are optional but come as two digits, so the full stop after "$5." at the end of a
    // sentence is left out of the amount.
    static const std::string M = R"((\$\d+(?:\.\d\d)?))";
    static const std::string N = R"((\d+))";
    // The hyphen lets compound number words such as "twenty-one" be captured whole; digits fit as
    // well.
    static const std::string W = R"(([\w-]+))";
    // The order of the steps decides the formula. Half sold and then 5 bought leaves x / 2 + 5, so
    // 20 now means 2 * (20 - 5) = 30 at the start. Buying 5 and then losing half leaves (x + 5) /
    // 2, so 20 now means 2 * 20 - 5 = 35. Three consecutive numbers add up to 3x + 3, or 3x + 6
    // when they are even or odd: a sum of 36 for even numbers gives (36 - 6) / 3 = 10, the
    // smallest of 10, 12 and 14.
    static const std::vector<Family> list = {
        {"magazine, price",
            R"(magazine for )" + M + " and " + W + R"( \w+ ?\w*s\. (?:You|She|He) spent a total of )" + M,
            true, [](const std::smatch& m) { return (num(m[3]) - num(m[1])) / count(m[2]); }},
        {"magazine, price",
            R"( spent )" + M + " on a magazine and " + W + R"( .+\. If the magazine cost )" + M
                + R"(, then how much was each)",
            true, [](const std::smatch& m) { return (num(m[1]) - num(m[3])) / count(m[2]); }},
        {"magazine, count",
            R"(magazine for )" + M + R"( and some .+ for )" + M + R"( each\. You spent a total of )" + M,
            false, [](const std::smatch& m) { return (num(m[3]) - num(m[1])) / num(m[2]); }},
        {"magazine, count",
            R"( spent )" + M + R"( on a magazine and some .+\. If the magazine cost )" + M
                + R"( and each .+ cost )" + M + ", then how many",
            false, [](const std::smatch& m) { return (num(m[1]) - num(m[2])) / num(m[3]); }},
        {"left over",
            R"(had )" + M + " to spend on " + W + R"( .+\. After buying them (?:you|she|he) had )" + M, true,
            [](const std::smatch& m) { return (num(m[1]) - num(m[3])) / count(m[2]); }},
        {"bike", R"(Bikes rents bikes for )" + M + " plus " + M + R"( per hour\. \w+ paid )" + M, false,
            [](const std::smatch& m) { return (num(m[3]) - num(m[1])) / num(m[2]); }},
        {"bike", R"(It cost )" + M + " plus " + M + R"( per hour\. If \w+ paid )" + M, false,
            [](const std::smatch& m) { return (num(m[3]) - num(m[1])) / num(m[2]); }},
        {"buses",
            R"(^For a field trip )" + N + R"( students rode in cars and the rest filled )" + W
                + R"( buses\. How many students were in each bus if )" + N,
            false, [](const std::smatch& m) { return (num(m[3]) - num(m[1])) / count(m[2]); }},
        {"buses", "^" + N + R"( students went on a field trip\. )" + W + R"( buses were filled and )" + N,
            false, [](const std::smatch& m) { return (num(m[1]) - num(m[3])) / count(m[2]); }},
        {"consecutive", R"(^The sum of three consecutive( even| odd)? numbers is )" + N, false,
            [](const std::smatch& m) { return (num(m[2]) - Q(m[1].matched ? 6 : 3)) / Q(3); }},
        {"half sold",
            R"(sold half of \w+ comic books and then bought )" + W + R"( more\. (?:She|He) now has )" + N,
            false, [](const std::smatch& m) { return Q(2) * (num(m[2]) - count(m[1])); }},
        {"half sold",
            R"( then bought )" + W + R"( more\. How many did (?:she|he) start with if (?:she|he) now has )"
                + N,
            false, [](const std::smatch& m) { return Q(2) * (num(m[2]) - count(m[1])); }},
        {"half sold", R"(You bought )" + N + R"( cards .* if you now have )" + N, false,
            [](const std::smatch& m) { return Q(2) * (num(m[2]) - num(m[1])); }},
        {"allowance",
            R"(parents let (?:him|her) .+ for )" + M
                + R"(\. What is (?:his|her) weekly allowance if (?:she|he) ended with )" + M,
            true, [](const std::smatch& m) { return Q(2) * (num(m[2]) - num(m[1])); }},
        {"half lost", R"( bought )" + W + R"( \w+\. A week later half .* There are now only )" + N, false,
            [](const std::smatch& m) { return Q(2) * num(m[2]) - count(m[1]); }},
        {"half lost", R"(^On Tuesday \w+ bought )" + W + R"( \w+\. .* On Thursday there were only )" + N,
            false, [](const std::smatch& m) { return Q(2) * num(m[2]) - count(m[1]); }},
        {"candy",
            R"(to give to (?:his|her) )" + W + R"( children\. (?:She|He) first took )" + W
                + R"( pieces? for (?:him|her)self .* Each child received )" + W + " pieces",
            false, [](const std::smatch& m) { return count(m[1]) * count(m[3]) + count(m[2]); }},
        {"note cards", R"( found )" + W + R"( more pieces .* had )" + N + " half-pieces", false,
            [](const std::smatch& m) { return num(m[2]) / Q(2) - count(m[1]); }},
        {"note cards", R"( got )" + W + R"( more pieces to use\. .* had )" + N + " half-pieces", false,
            [](const std::smatch& m) { return num(m[2]) / Q(2) - count(m[1]); }},
        {"pies",
            R"((?:donating|contributed) )" + W + R"( pies .* cut into )" + W
                + R"( pieces and sold\. There were a total of )" + N,
            false, [](const std::smatch& m) { return num(m[3]) / count(m[2]) - count(m[1]); }},
        {"prizes",
            R"( won )" + N + R"( .+ gave )" + W + R"( to (?:every student|each of).* only has )" + N
                + " remaining",
            false, [](const std::smatch& m) { return (num(m[1]) - num(m[3])) / count(m[2]); }},
        {"age", R"(\")" + N + R"( reduced by (twice|\d times) my age is )" + N, false,
            [](const std::smatch& m) {
                // The group holds "twice" or a text such as "3 times", where atoi stops at the
                // space and gives 3.
                const Q times = m[2] == "twice" ? Q(2) : Q(std::atoi(m[2].str().c_str()));
                // "50 reduced by 3 times my age is 14" gives (50 - 14) / 3 = 12.
                return (num(m[1]) - num(m[3])) / times;
            }},
        {"age", R"(^How old am I if )" + N + R"( reduced by (\d) times my age is )" + N, false,
            [](const std::smatch& m) { return (num(m[1]) - num(m[3])) / num(m[2]); }},
    };
    return list;
}

int oracleCount()
{
    const char* env = std::getenv("KELBOR_TOPICS_ORACLE_COUNT");
    // Anything that atoi doesn't turn into a positive number leaves the default of 250 questions
    // per preset.
    return env && std::atoi(env) > 0 ? std::atoi(env) : 250;
}

} // namespace

// Draws many questions per preset and judges each against the solved story; the ASSERT lines end
// the whole test, while the EXPECT lines let it go on to report more.
TEST(TwoStepOracle, EveryPrintedStoryHasTheAnswerItsKeyGives)
{
    struct Preset
    {
        const char* name;
        // The five entries of types go to m_bType1 through m_bType5 in order, 1 for on.
        int format, types[5];
    };
    const Preset presets[] = {
        {"easy", 0, {1, 0, 0, 0, 0}},
        {"medium", 0, {1, 1, 1, 0, 1}},
        {"hard", 1, {0, 1, 1, 1, 1}},
        {"all, decimals", 1, {1, 1, 1, 1, 1}},
    };
    const int n = oracleCount();
    for (const Preset& p : presets) {
        MTwoStepWordProblemsGenerator set;
        set.m_nNumberFormat = p.format;
        set.m_bType1 = p.types[0];
        set.m_bType2 = p.types[1];
        set.m_bType3 = p.types[2];
        set.m_bType4 = p.types[3];
        set.m_bType5 = p.types[4];
        // The seed depends on the number format alone, so presets with the same format start from
        // the same random state and differ by their types.
        seedRandom(4900 + unsigned(p.format));
        std::set<std::string> seenFamilies;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            // Only looks at the question; made keeps the ownership and frees it at the end of each
            // round.
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << p.name;
            const std::string story = wordtest::oneLine(wordtest::text(q->problemText()));
            SCOPED_TRACE(std::string(p.name) + ": " + story);
            EXPECT_EQ(story.find('%'), std::string::npos);
            const Family* family = nullptr;
            // Holds positions inside story, not copies, so story must stay alive and unchanged
            // until solve has run.
            std::smatch m;
            for (const Family& f : families())
                if (std::regex_search(story, m, f.compiled)) {
                    // Stopping here also keeps m as this family's match; another search would
                    // overwrite the groups that solve needs.
                    family = &f;
                    break;
                }
            ASSERT_NE(family, nullptr) << "no reader for the story";
            seenFamilies.insert(family->name);
            const Q answer = family->solve(m);
            const std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            // The empty test guards key[0], and comparing the two truths catches a missing dollar
            // sign as well as an unwanted one.
            EXPECT_EQ(!key.empty() && key[0] == '$', family->money) << key;
            Q value;
            ASSERT_TRUE(wordtest::readNumber(key, value)) << key;
            EXPECT_EQ(value, answer) << key << " but the story gives " << answer.str();
            EXPECT_GT(answer.n, 0);
            // Counts, ages and the other plain answers must be whole; amounts of money may have
            // cents.
            if (!family->money)
                EXPECT_EQ(answer.d, 1) << "not a whole number: " << answer.str();
            // Holding the key from the start makes a wrong choice with the key's text fail as a
            // repeat.
            std::set<std::string> seen {key};
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                EXPECT_TRUE(seen.insert(wrong).second) << "repeated choice " << wrong;
                EXPECT_EQ(!wrong.empty() && wrong[0] == '$', family->money) << wrong;
                Q v;
                // Compares values because texts can differ for the same amount, as "$2" and
                // "$2.00" do; a choice that can't be read as a number is left out.
                if (wordtest::readNumber(wrong, v))
                    EXPECT_NE(v, answer) << "wrong choice " << wrong << " equals the answer";
            }
        }
        // The table has 14 different names, so with all five types on every one of them must turn
        // up, which needs a large enough question count.
        if (p.types[0] && p.types[1] && p.types[2] && p.types[3] && p.types[4])
            EXPECT_GE(seenFamilies.size(), 14u) << p.name;
        // With the first type alone, stories of these two names must not appear; count gives 0 or
        // 1 for a set, so the sum is 0 just when both are absent.
        if (!p.types[1] && !p.types[2] && !p.types[3] && !p.types[4])
            EXPECT_EQ(seenFamilies.count("half sold") + seenFamilies.count("pies"), 0u) << p.name;
    }
}

} // namespace test_twostep_oracle
