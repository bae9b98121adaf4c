// The outside checker of the text topics: every printed problem read back and judged by
// tests/oracle/check_topics_proportions.py with exact fractions, for the dialog's presets.
#include "proportiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "oraclesupport.h"
#include "topics/proportions/mcheckproportiongenerator.h"
#include "topics/proportions/minterestgenerator.h"
#include "topics/proportions/mmarkupdiscounttaxgenerator.h"
#include "topics/proportions/mpercentchangegenerator.h"
#include "topics/proportions/mpercentgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test_proportions_oracle {

using proportiontest::Preset;
using proportiontest::text;

namespace {

// The loop limits and the final minimum both use this count, so they scale together when it
// changes.
int casesPerPreset()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
}

// Writes a list as one line of text: items are joined with | and the lines of a vertical list with
// #. An item A followed by a vertical list of B and C becomes A|B#C.
std::string flatten(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (i)
            out += "|";
        if (const MVerticalList* lines = item->verticalList()) {
            for (int l = 0; l < lines->lineCount(); ++l) {
                if (l)
                    out += "#";
                // A null line adds empty text but keeps its separator, so the lines after it hold
                // their positions. Other lines are flattened by the same rules.
                const MMathList* line = lines->lineAt(l);
                out += line ? flatten(*line) : std::string();
            }
        } else {
            out += text(item->text());
        }
    }
    return out;
}

// Accepted questions of one preset as the cases file wants them.
void writeSet(std::ofstream& out, MGenerator& set, const char* topic, const std::string& label, int setting,
    int& written)
{
    // Only written questions advance i, while each attempt advances tries. At 100 cases a set
    // gives up after 400 attempts, which ends the loop when a small set runs out of questions to
    // accept.
    for (int i = 0, tries = 0; i < casesPerPreset() && tries < 4 * casesPerPreset(); ++tries) {
        std::unique_ptr<MQuestion> made(set.generateOne());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        // A question skipped here is still owned by the smart pointer and is deleted at the end of
        // the pass.
        if (!q || !set.acceptQuestion(q))
            continue;
        // The set owns a question it has accepted, so the pointer must let go or it would be
        // deleted twice. q stays usable because the set outlives this call.
        made.release();
        // Tab-separated fields: topic, label, setting, problem, index of the right choice, then
        // the choices. A line has ten fields with five choices and seven for CHECK.
        out << topic << '\t' << label << '\t' << setting << '\t' << flatten(q->problemRef()) << '\t'
            << q->correctIndex();
        // The yes-or-no questions have two choices.
        const int choices = qstrcmp(topic, "CHECK") == 0 ? 2 : 5;
        for (int c = 0; c < choices; ++c)
            out << '\t' << flatten(q->choiceRef(c));
        out << '\n';
        ++i;
        ++written;
    }
}

// Gen is named by the caller, which lets plain lambdas convert to both function parameters. Either
// may stay empty, and it is tested first because calling an empty std::function throws.
template <class Gen>
void writePresets(std::ofstream& out, const char* topic, const char* group, int& written,
    const std::function<void(Gen&)>& tweak = {}, const std::function<int(const Gen&)>& setting = {})
{
    const Preset presets[] = {Preset::Default, Preset::Easy, Preset::Medium, Preset::Hard};
    const char* names[] = {"default", "easy", "medium", "hard"};
    for (int p = 0; p < 4; ++p) {
        Gen set;
        proportiontest::applyPreset(set, presets[p]);
        // The tweak follows the preset so that its values win. The setting is read after both and
        // so reports the value in effect.
        if (tweak)
            tweak(set);
        writeSet(out, set, topic, std::string(group) + "-" + names[p], setting ? setting(set) : 0, written);
    }
}

} // namespace

TEST(ProportionsOracle, TextTopicsAnswerTruth)
{
    // Without the checker's tools the test is skipped, not failed.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "no python3 here";
    // Must agree with the five choices writeSet writes for each topic but CHECK.
    MPreferences::instance().setNumChoices(5);
    // One seed serves the whole run, so inserting or moving a call below changes the questions of
    // the calls after it.
    seedRandom(20261216);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    // Totals nine calls of four presets each. At 100 cases that is at most 3600 lines, and the
    // minimum at the end asks for 2800.
    int written = 0;
    writePresets<MInterestGenerator>(oracle.cases(), "INTEREST", "asmade", written);
    writePresets<MInterestGenerator>(
        oracle.cases(), "INTEREST", "compound", written, [](MInterestGenerator& s) {
            s.m_nComplexity = 1;
            s.m_bWholeYears = 0;
            s.m_bQuarterly = s.m_bMonthly = s.m_bDaily = 1;
        });
    writePresets<MMarkupDiscountTaxGenerator>(oracle.cases(), "MARKUP", "asmade", written);
    writePresets<MMarkupDiscountTaxGenerator>(
        oracle.cases(), "MARKUP", "marked", written, [](MMarkupDiscountTaxGenerator& s) { s.m_bMarkup = 1; });
    writePresets<MPercentGenerator>(oracle.cases(), "PERCENT", "asmade", written);
    writePresets<MPercentGenerator>(oracle.cases(), "PERCENT", "units", written, [](MPercentGenerator& s) {
        s.m_bUseUnits = 1;
        s.m_nNumRange = 8;
    });
    // The empty braces skip the tweak so that the rounding choice can be passed on, and the cases
    // file then carries it in the setting field.
    writePresets<MPercentChangeGenerator>(oracle.cases(), "CHANGE", "asmade", written, {},
        [](const MPercentChangeGenerator& s) { return s.m_nRoundTo; });
    writePresets<MPercentChangeGenerator>(
        oracle.cases(), "CHANGE", "units", written,
        [](MPercentChangeGenerator& s) {
            s.m_bUseUnits = 1;
            s.m_nRoundTo = 0;
        },
        [](const MPercentChangeGenerator& s) { return s.m_nRoundTo; });
    writePresets<MCheckProportionGenerator>(oracle.cases(), "CHECK", "asmade", written);
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_proportions.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // The smallest sizes of testing for a proportion have fewer distinct questions than that.
    EXPECT_GE(written, 28 * casesPerPreset());
}

} // namespace test_proportions_oracle
