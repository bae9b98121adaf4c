// The answer checker of the properties-of-exponents topic and its presets: seeded sets read back
// from their printed problems and choices and judged by SymPy (tests/oracle/check_topics_exponents.py).
#include "expressiontopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/expressions/mexponentgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_exponents_oracle {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    // The body runs after the member initialiser below, so m_before already holds the earlier
    // count when 5 is set. Moving that read into the body after the call would save 5 and restore
    // nothing.
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    // Runs on each way out of the test, including the early return of a failed ASSERT.
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    int m_before = MPreferences::instance().numChoices();
};

using expressiontest::Preset;

// The count holds for one variant, not for the run: at 100, the ten variants below make 1000
// questions, five full sets of 20 each.
int perPreset()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
}

// Reads only the first item of the list. With no item there it gives an empty string, so the
// tab-separated line keeps its column.
std::string printed(const MMathList& list)
{
    const MMathObject* item = list.itemAt(0);
    return item ? expressiontest::text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

struct Variant
{
    const char* label;
    const char* className; // a preset's class, or the topic
    Preset preset;
    // Runs after the preset and so overrides it. A nullptr entry makes an empty function, which
    // has to be tested before the call.
    std::function<void(MExponentGenerator&)> adjust;
};

} // namespace

// Each variant is built by class name, set up, filled from its own seed and written out one line a
// question. The script then judges all the lines in a single run.
TEST(ExponentsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    const FiveChoices choices;
    const int count = perPreset();
    const Variant variants[] = {
        {"default", "MExponentGenerator", Preset::Default, nullptr},
        {"easy", "MExponentGenerator", Preset::Easy, nullptr},
        {"medium", "MExponentGenerator", Preset::Medium, nullptr},
        {"hard", "MExponentGenerator", Preset::Hard, nullptr},
        {"hard-power", "MExponentGenerator", Preset::Hard, [](MExponentGenerator& g) { g.m_bPowerProp = 1; }},
        {"numeric-all", "MExponentGenerator", Preset::Hard,
            [](MExponentGenerator& g) {
                g.m_bPowerProp = 1;
                g.m_nComplexity = MExponentSettings::Numeric;
            }},
        {"power-preset", "MPowerPropertyGenerator", Preset::Default, nullptr},
        {"negative-preset", "MNegativeExponentsGenerator", Preset::Default, nullptr},
        {"dividing-preset", "MDividingExponentsGenerator", Preset::Default, nullptr},
        {"three-letters", "MExponentGenerator", Preset::Default,
            [](MExponentGenerator& g) {
                g.m_nNumVariables = 2;
                g.m_bQuotientProp = 1;
                g.m_bUseNegative = 1;
            }},
    };
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int written = 0;
    unsigned seed = 4000;
    for (const Variant& v : variants) {
        // Sets are added until the variant has its count. The limit of 200 sets ends a variant
        // that fills poorly, and at 20 a set it also caps a variant at 4000 questions.
        for (int set = 0, inVariant = 0; inVariant < count && set < 200; ++set) {
            std::unique_ptr<CObject> object(createObjectByName(v.className));
            auto* g = dynamic_cast<MExponentGenerator*>(object.get());
            ASSERT_NE(g, nullptr) << v.className;
            expressiontest::applyPreset(*g, v.preset);
            if (v.adjust)
                v.adjust(*g);
            // Set last, so neither the preset nor the adjustment can change the question type: the
            // checker needs choices to read.
            g->m_nQuestionType = 1;
            // The seed runs on across variants, so each set differs. A variant inserted in the
            // middle, or a changed count, shifts the seeds of those after it.
            seedRandom(seed++);
            // The last set takes only what is missing: a count of 50 gives 20, 20 and 10. The
            // assertion below stops a variant that yields nothing.
            const int n = expressiontest::fillSet(*g, std::min(20, count - inVariant));
            ASSERT_GT(n, 0) << v.label;
            for (int i = 0; i < n; ++i) {
                const auto* q = static_cast<const MExpQuestion*>(g->questionAt(i));
                // Columns: EXP, label and set, 1 for numeric or 0, the problem, the index of the
                // right choice, the number of choices shown, then the choices. The script reads
                // them by this layout, so both have to change together.
                std::string line = std::string("EXP\t") + v.label + "#" + std::to_string(set) + "\t"
                    + std::to_string(g->m_nComplexity == MExponentSettings::Numeric ? 1 : 0) + "\t"
                    + printed(q->problemRef()) + "\t" + std::to_string(q->correctIndex()) + "\t"
                    + std::to_string(q->choicesShown());
                // Five columns are written whatever choicesShown says, which keeps the lines
                // equally long. The column before them tells how many count.
                for (int c = 0; c < 5; ++c)
                    line += "\t" + printed(q->choiceRef(c));
                oracle.cases() << line << "\n";
            }
            inVariant += n;
            written += n;
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_exponents.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // Catches a variant that stopped at the set limit: judging only what was written would not
    // show the shortfall.
    EXPECT_EQ(written, count * int(std::size(variants)));
}

} // namespace test_exponents_oracle
