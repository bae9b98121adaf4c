// The answer checker of the polynomial topics: seeded sets read back from their printed problems
// and choices and judged by SymPy (tests/oracle/check_topics_polynomials.py).
#include "expressiontopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/expressions/maddpolynomialgenerator.h"
#include "topics/expressions/mmultiplypolygenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_polynomials_oracle {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // Read before the constructor body sets 5, since member initializers run first. The object has
    // to live for the whole test, because writeCases reads five choices from every question.
    int m_before = MPreferences::instance().numChoices();
};

using expressiontest::Preset;

int perPreset()
{
    // Cases wanted per variant, not in total: at 100, the seven adding variants make 700 lines and
    // the eight multiplying ones 800.
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
}

std::string printed(const MMathList& list)
{
    // Reads the first item and no other. An empty list gives an empty string, so the line keeps
    // its tab-separated columns.
    const MMathObject* item = list.itemAt(0);
    return item ? expressiontest::text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

// One way to set up a topic: the preset is applied first and adjust then overrides single
// settings. A nullptr makes an empty function, which writeCases tests for before calling.
template <class Topic> struct Variant
{
    const char* label;
    Preset preset;
    std::function<void(Topic&)> adjust;
};

// One line per question: POLY <label#set> <problem> <correct> <shown> <choice 0> ... <choice 4>.
template <class Topic>
int writeCases(
    testsupport::OracleRun& oracle, const std::vector<Variant<Topic>>& variants, int count, unsigned seed)
{
    int written = 0;
    for (const Variant<Topic>& v : variants) {
        // Two limits end a variant: enough questions, or 200 sets. The second stops the loop if
        // sets keep coming back nearly empty.
        for (int set = 0, inVariant = 0; inVariant < count && set < 200; ++set) {
            Topic g;
            expressiontest::applyPreset(g, v.preset);
            if (v.adjust)
                v.adjust(g);
            // Set after the preset and the adjustment so that neither can change it, then passed
            // on to the dialog so that it agrees with the set.
            g.m_nQuestionType = 1;
            g.settingsToDialog();
            // The seed goes up with every set and runs on across variants. Adding a variant in the
            // middle, or a change in how many sets one needs, therefore changes the questions of
            // the variants after it.
            seedRandom(seed++);
            // At most 20 per set, and never more than are still wanted: a count of 50 takes sets
            // of 20, 20 and 10. If a set falls short, the next one makes up the difference.
            const int n = expressiontest::fillSet(g, std::min(20, count - inVariant));
            EXPECT_GT(n, 0) << v.label;
            // An empty set has already failed the test above. Leaving the variant here avoids
            // repeating that failure for up to 200 sets, and the next variant still runs.
            if (n == 0)
                break;
            for (int i = 0; i < n; ++i) {
                const auto* q = static_cast<const MExpQuestion*>(g.questionAt(i));
                std::string line = std::string("POLY\t") + v.label + "#" + std::to_string(set) + "\t"
                    + printed(q->problemRef()) + "\t" + std::to_string(q->correctIndex()) + "\t"
                    + std::to_string(q->choicesShown());
                // Five columns are written whatever choicesShown() says, which is why the tests
                // set the preference to five.
                for (int c = 0; c < 5; ++c)
                    line += "\t" + printed(q->choiceRef(c));
                oracle.cases() << line << "\n";
            }
            inVariant += n;
            written += n;
        }
    }
    // The callers compare this total with count times the number of variants, which reveals a
    // variant cut short by the set limit or an empty set.
    return written;
}

} // namespace

TEST(PolynomialsOracle, AddingAndSubtractingJudgedRight)
{
    // The skip returns from the test before the preference is touched or the oracle is opened.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    const FiveChoices choices;
    using G = MAddPolynomialGenerator;
    using S = MAddPolynomialSettings;
    const std::vector<Variant<G>> variants = {
        {"default", Preset::Default, nullptr},
        {"easy", Preset::Easy, nullptr},
        {"medium", Preset::Medium, nullptr},
        {"hard", Preset::Hard, nullptr},
        {"subtract-bare", Preset::Default,
            [](G& g) {
                g.m_nOperations = S::SubtractionOnly;
                g.m_bUseParentheses = 0;
                g.m_nTerms3 = 2;
            }},
        {"fractions", Preset::Medium, [](G& g) { g.m_nNumberFormat = 1; }},
        {"decimals-two-letters", Preset::Hard,
            [](G& g) {
                g.m_nNumberFormat = 2;
                g.m_bUseParentheses = 0;
                g.m_nMaxDegree = 2;
            }},
    };
    testsupport::OracleRun oracle;
    // An ASSERT, since writeCases would otherwise write to a run that could not be set up.
    ASSERT_TRUE(oracle.isValid());
    const int count = perPreset();
    // Seeds count up from 5100. With 100 cases a variant and full sets of 20, each variant takes
    // five seeds, so the seven use 5100 to 5134.
    const int written = writeCases<G>(oracle, variants, count, 5100);
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_polynomials.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // Judging covers just the lines that were written, so this separate check is needed to notice
    // missing ones.
    EXPECT_EQ(written, count * int(variants.size()));
}

TEST(PolynomialsOracle, MultiplyingJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    const FiveChoices choices;
    using G = MMultiplyPolyGenerator;
    const std::vector<Variant<G>> variants = {
        {"default", Preset::Default, nullptr},
        {"easy", Preset::Easy, nullptr},
        {"medium", Preset::Medium, nullptr},
        {"hard", Preset::Hard, nullptr},
        {"binomial-trinomial-two-letters", Preset::Hard,
            [](G& g) {
                g.m_nFactor2 = G::Trinomial;
                g.m_bTwoVariables = 1;
            }},
        {"squares-small", Preset::Hard, [](G& g) { g.m_nSize = 0; }},
        {"fractions", Preset::Hard, [](G& g) { g.m_nNumberFormat = 1; }},
        {"decimals-monomial", Preset::Medium, [](G& g) { g.m_nNumberFormat = 2; }},
    };
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perPreset();
    // The same path as for adding, with seeds from 6100 and eight variants.
    const int written = writeCases<G>(oracle, variants, count, 6100);
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_polynomials.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    EXPECT_EQ(written, count * int(variants.size()));
}

} // namespace test_polynomials_oracle
