// The outside answer checker of the systems-of-equations word problems: it reads the two facts of each
// printed story as two equations, solves them with exact fractions and judges the key's pair and
// nouns, and that no wrong pair has the answer's numbers.
#include "wordproblemstest.h"

#include "foundation/numbers/mrandom.h"
#include "topics/wordproblems/meqsystemwordproblemsgenerator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

namespace test_eqsystem_oracle {

using wordtest::Q;

namespace {

// A text that cannot be read as a number marks the test failed but does not stop it. The value
// returned is then whatever q holds, so later checks on the same story may fail as well.
Q num(const std::string& s)
{
    Q q;
    EXPECT_TRUE(wordtest::readNumber(s, q)) << "not a number: " << s;
    return q;
}

// a1 x + b1 y = c1, a2 x + b2 y = c2, with the nouns of x and y.
struct System
{
    // Groups stories for the coverage check at the end of a preset, so two wordings of one kind of
    // story share a name.
    std::string family;
    Q a1, b1, c1, a2, b2, c2;
    std::string noun1, noun2;
};

// Tries the known wordings in turn; the first that matches fills sys and ends the search. With no
// match it returns false and leaves sys as it was. Except for the kitchen story, the first
// equation is the plain count, x + y = c1, and the second weighs x and y by legs, price, seats or
// books per day.
bool readStory(const std::string& s, System& sys)
{
    std::smatch m;
    // N and M hold one capture group each, so they count when the groups of a joined pattern are
    // numbered. M leaves the dollar sign outside its group and takes cents only as two digits.
    const std::string N = R"((\d+(?:\.\d+)?))";
    const std::string M = R"(\$(\d+(?:\.\d\d)?))";
    static const std::regex animals(
        R"((?:There are|shelters) (\d+) animals.* Some are (\w+) and some are (\w+)\. (?:There|Altogether there) are (\d+) legs)");
    if (std::regex_search(s, m, animals)) {
        // The story may name either animal first, but the key is expected to list the two-legged
        // one first. A new two-legged animal must be added here, or it would be given four legs.
        static const std::set<std::string> two {"chickens", "ducks", "geese"};
        const bool firstTwo = two.count(m[2]) == 1;
        const std::string twoLegged = firstTwo ? m[2] : m[3], fourLegged = firstTwo ? m[3] : m[2];
        // With 10 animals and 28 legs the equations are x + y = 10 and 2x + 4y = 28, which give 6
        // two-legged and 4 four-legged animals.
        sys = {"animals", 1, 1, num(m[1]), 2, 4, num(m[4]), twoLegged, fourLegged};
        return true;
    }
    static const std::regex bought(R"(^\w+ bought )" + N + R"( .+ for a total of )" + M + R"(\. (.+) cost )"
        + M + R"( and (.+) cost )" + M + R"(\. How many of each)");
    // Here the total comes first and the count last, so the groups are numbered differently from
    // the wording above. The first noun opens a sentence and so is captured with its capital.
    static const std::regex spent(R"(^\w+ spent )" + M + R"( on .+\. (.+) cost )" + M + R"( and (.+) cost )"
        + M + R"(\. If (?:she|he) bought a total of )" + N + R"(, then)");
    if (std::regex_search(s, m, bought)) {
        sys = {"purchase", 1, 1, num(m[1]), num(m[4]), num(m[6]), num(m[2]), m[3], m[5]};
        return true;
    }
    if (std::regex_search(s, m, spent)) {
        sys = {"purchase", 1, 1, num(m[6]), num(m[3]), num(m[5]), num(m[1]), m[2], m[4]};
        return true;
    }
    // The price sentence repeats the nouns without capturing them, so the prices are paired with
    // the nouns by position: first price to first noun.
    static const std::regex sells1(R"(^The school \w+ sells (.+) and (.+)\. .+ cost )" + M
        + R"( and .+ cost )" + M + R"(\. On \w+day they sold )" + N + R"( .+ earning a total of )" + M);
    static const std::regex sells2(R"(^The school \w+ sells (.+) for )" + M + R"( and (.+) for )" + M
        + R"(\. On \w+day they sold )" + N + R"( .+ earning a total of )" + M);
    if (std::regex_search(s, m, sells1)) {
        sys = {"sales", 1, 1, num(m[5]), num(m[3]), num(m[4]), num(m[6]), m[1], m[2]};
        return true;
    }
    if (std::regex_search(s, m, sells2)) {
        sys = {"sales", 1, 1, num(m[5]), num(m[2]), num(m[4]), num(m[6]), m[1], m[3]};
        return true;
    }
    // Seats are matched to vehicles by order too. The three trip wordings place the student and
    // vehicle counts differently, so each has its own mapping of groups into c1 and c2.
    static const std::regex tripA(
        R"(^A class used (\w+) and (\w+) to go on a field trip.*\. They used (\d+) vehicles.* Each \w+ holds (\d+) students and each \w+ holds (\d+) students\. If (\d+) students)");
    static const std::regex tripC(
        R"(^A class of (\d+) students .* They took (\d+) vehicles, some (\w+) and some (\w+)\. .* each \w+ holds (\d+) students and each \w+ holds (\d+) students\.$)");
    static const std::regex tripD(
        R"(^All (\d+) students .* rode in (\w+) which hold (\d+) students each and some students rode in (\w+) which hold (\d+) students each\. .* there were (\d+) vehicles total\?$)");
    if (std::regex_search(s, m, tripA)) {
        sys = {"field trip", 1, 1, num(m[3]), num(m[4]), num(m[5]), num(m[6]), m[1], m[2]};
        return true;
    }
    if (std::regex_search(s, m, tripC)) {
        sys = {"field trip", 1, 1, num(m[2]), num(m[5]), num(m[6]), num(m[1]), m[3], m[4]};
        return true;
    }
    if (std::regex_search(s, m, tripD)) {
        sys = {"field trip", 1, 1, num(m[6]), num(m[3]), num(m[5]), num(m[1]), m[2], m[4]};
        return true;
    }
    static const std::regex presses1(
        R"(Model A can print (\d+) books per day and Model B can print (\d+) books per day\. Altogether \w+ has (\d+) printing presses\. If (?:she|he) can print (\d+) books)");
    static const std::regex presses2(
        R"(Model A which can print (\d+) books per day and Model B which can print (\d+) books per day\. The company owns (\d+) total printing presses and this allows them to print (\d+) books)");
    // Both wordings number their groups alike, so one mapping serves them; m holds the match of
    // whichever succeeded. The nouns are fixed text, to fit a key such as "5 of Model A and 3 of
    // Model B".
    if (std::regex_search(s, m, presses1) || std::regex_search(s, m, presses2)) {
        sys = {"presses", 1, 1, num(m[3]), num(m[1]), num(m[2]), num(m[4]), "of Model A", "of Model B"};
        return true;
    }
    static const std::regex kitchen("costs the store " + M + " to buy the supplies to make a fork and " + M
        + R"( to buy the supplies to make a spoon\. The store sells forks for )" + M + " and spoons for " + M
        + R"(\. .* spent )" + M + R"( on materials .* for a total of )" + M + R"(\.)");
    // The one family without a count: the first equation is the money spent on materials, the
    // second the money taken in sales.
    if (std::regex_search(s, m, kitchen)) {
        sys = {
            "kitchen", num(m[1]), num(m[2]), num(m[5]), num(m[3]), num(m[4]), num(m[6]), "forks", "spoons"};
        return true;
    }
    return false;
}

// Nouns compared without the capital a sentence start gives them.
std::string lowerFirst(std::string s)
{
    // The cast matters because tolower is undefined for a negative char, which a non-ASCII byte
    // can be.
    if (!s.empty())
        s[0] = char(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

int oracleCount()
{
    // An unset, zero, negative or non-numeric value falls back to 100, since atoi gives 0 for text
    // it cannot read.
    const char* env = std::getenv("KELBOR_TOPICS_ORACLE_COUNT");
    return env && std::atoi(env) > 0 ? std::atoi(env) : 100;
}

} // namespace

TEST(EqSystemOracle, EveryPrintedStoryHasTheAnswerItsKeyGives)
{
    struct Preset
    {
        const char* name;
        int format, types[5];
    };
    const Preset presets[] = {
        {"easy", 0, {1, 1, 0, 0, 0}},
        {"medium", 0, {1, 1, 1, 0, 0}},
        {"hard", 1, {0, 0, 0, 1, 1}},
        {"all, decimals", 1, {1, 1, 1, 1, 1}},
    };
    const int n = oracleCount();
    for (const Preset& p : presets) {
        MEqSystemWordProblemsGenerator set;
        set.m_nNumberFormat = p.format;
        set.m_bType1 = p.types[0];
        set.m_bType2 = p.types[1];
        set.m_bType3 = p.types[2];
        set.m_bType4 = p.types[3];
        set.m_bType5 = p.types[4];
        // A fixed seed makes a failing story come up again on the next run. Presets with the same
        // format start from the same seed.
        seedRandom(4800 + unsigned(p.format));
        std::set<std::string> families;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << p.name;
            const std::string story = wordtest::oneLine(wordtest::text(q->problemText()));
            SCOPED_TRACE(std::string(p.name) + ": " + story);
            EXPECT_EQ(story.find('%'), std::string::npos);
            System sys;
            // A fatal check, because an unread story has no equations to judge. A new wording in
            // the generator needs a pattern in readStory.
            ASSERT_TRUE(readStory(story, sys)) << "no reader for the story";
            families.insert(sys.family);
            // Cramer's rule. For 10 items at 3 and 5 with a total of 36, det = 1*5 - 3*1 = 2, x =
            // (10*5 - 36*1)/2 = 7 and y = (1*36 - 3*10)/2 = 3. A zero det would mean no single
            // answer and a division by zero, so the test stops first.
            const Q det = sys.a1 * sys.b2 - sys.a2 * sys.b1;
            ASSERT_NE(det, Q(0)) << "the two facts are one";
            const Q x = (sys.c1 * sys.b2 - sys.c2 * sys.b1) / det;
            const Q y = (sys.a1 * sys.c2 - sys.a2 * sys.c1) / det;
            // A denominator of 1 means a whole number; this counts on Q reducing 14/2 to 7/1.
            EXPECT_EQ(x.d, 1) << x.str();
            EXPECT_EQ(y.d, 1) << y.str();
            EXPECT_GT(x.n, 0);
            EXPECT_GT(y.n, 0);
            // The first noun may have come from a sentence start, with its capital.
            const std::string tail = " and " + y.str() + " " + sys.noun2;
            const std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            EXPECT_TRUE(key == x.str() + " " + sys.noun1 + tail
                || key == x.str() + " " + lowerFirst(sys.noun1) + tail)
                << key << " but the story gives " << x.str() << " and " << y.str();
            static const std::regex pair(R"(^(-?[\d.]+) (.+) and (-?[\d.]+) (.+)$)");
            // Starting with the key makes a wrong choice that repeats its text fail just like two
            // equal wrong choices.
            std::set<std::string> seen {key};
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                EXPECT_TRUE(seen.insert(wrong).second) << "repeated choice " << wrong;
                std::smatch m;
                // The pattern lets a minus sign through, so a negative pair is reported by the
                // sign checks below and not as a bad format.
                ASSERT_TRUE(std::regex_match(wrong, m, pair)) << wrong;
                EXPECT_EQ(lowerFirst(m[2]), lowerFirst(sys.noun1)) << wrong;
                EXPECT_EQ(m[4].str(), sys.noun2) << wrong;
                // One number may agree with the answer; only both together make the choice right.
                // Against 7 and 3, the pair 7 and 5 passes.
                EXPECT_FALSE(num(m[1]) == x && num(m[3]) == y) << wrong;
                EXPECT_GT(num(m[1]).n, 0) << wrong;
                EXPECT_GT(num(m[3]).n, 0) << wrong;
            }
        }
        // Five type switches yield six family names, so a run of fewer than six questions cannot
        // pass this.
        if (p.types[0] && p.types[1] && p.types[2] && p.types[3] && p.types[4])
            EXPECT_EQ(families.size(), 6u) << p.name;
        if (p.format == 0)
            EXPECT_EQ(families.count("sales"), 0u) << p.name;
    }
}

} // namespace test_eqsystem_oracle
