// The answer checker of the equation topics: seeded sets of every preset and of the settings that
// reach the rarer paths, read back from their print and judged by SymPy.
#include "equationtopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/equations/mdistributivepropgenerator.h"
#include "topics/equations/mmultistepequationsgenerator.h"
#include "topics/equations/monestepequationsgenerator.h"
#include "topics/equations/mtwostepequationsgenerator.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_equations_oracle {

namespace {

using equationtest::Preset;

// Questions per variant: a few hundred per preset in CI, more on request.
int perVariant()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
}

// One configuration to check. The preset is applied first and adjust then overrides single
// members, so adjust has the last word; a null adjust leaves the preset as it is. The label goes
// into every written line to trace a wrong answer back to its settings.
struct Variant
{
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
};

// Only the first item of the list is printed. When there is none the result is empty, so the
// tab-separated line still keeps its column.
std::string ascii(const MMathList& list)
{
    const MMathObject* item = list.itemAt(0);
    return item ? equationtest::text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

// "<topic> <set> <format> <parens> <printed> <correct> <ascii x5> <text x5>".
std::string line(const char* topic, const std::string& label, int format, int parens, const MExpQuestion& q)
{
    // Each line has 16 columns: six leading ones, five choices as AsciiMath and the same five as
    // plain text. The position of a column is its only meaning, so a change here needs the same
    // change in the script that reads it.
    std::string out = std::string(topic) + "\t" + label + "\t" + std::to_string(format) + "\t"
        + std::to_string(parens) + "\t" + ascii(q.problemRef()) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i));
    for (int i = 0; i < 5; ++i)
        out += "\t" + equationtest::text(q.choiceText(i));
    return out;
}

// Sets of 20 until count questions are written.
template <class Topic>
int writeSets(std::ofstream& out, const char* topic, const Variant& v, int count, unsigned seed)
{
    int written = 0;
    // Every set uses a fresh topic object and its own seed, seed + set, so a set can be replayed
    // alone from its label. The limit of 1000 sets keeps the loop finite when sets accept few
    // questions.
    for (int set = 0; written < count && set < 1000; ++set) {
        Topic t;
        equationtest::applyPreset(t, v.preset);
        if (v.adjust)
            v.adjust(t);
        seedRandom(seed + unsigned(set));
        // The last set is cut to what is still needed, so count is never exceeded: 50 questions
        // come as 20, 20 and 10.
        const int n = equationtest::fillSet(t, std::min(20, count - written));
        // A set that accepts nothing ends the variant early; the shortfall then shows in the final
        // count check of the test.
        if (n == 0)
            break;
        int parens = 1;
        // The branch is dropped at compile time for other topics, so m_bNegInParen has to exist
        // only in the one-step generator. The other topics write 1 in this column.
        if constexpr (std::is_same_v<Topic, MOneStepEquationsGenerator>)
            parens = t.m_bNegInParen;
        // The set keeps its accepted questions, so they are written while t is still alive.
        for (int i = 0; i < n; ++i)
            out << line(topic, std::string(v.label) + "#" + std::to_string(set), t.m_nNumberFormat, parens,
                *static_cast<const MExpQuestion*>(t.questionAt(i)))
                << "\n";
        written += n;
    }
    return written;
}

// Wraps a function on a concrete topic so that it fits Variant::adjust. f is captured by value
// because the wrapper outlives the argument. The cast is unchecked, so a variant may only be
// passed to writeSets with the same Topic.
template <class Topic> std::function<void(MGenerator&)> adjust(std::function<void(Topic&)> f)
{
    return [f](MGenerator& g) { f(static_cast<Topic&>(g)); };
}

} // namespace

// All variants are written into one case file first and judged in a single run of the script at
// the end. Each writeSets call adds the number of lines it really wrote to expected, which is
// later compared with both the verdict and the planned total.
TEST(EquationTopicsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perVariant();
    int expected = 0;
    int variants = 0;
    unsigned seed = 4100;

    using One = MOneStepEquationsGenerator;
    const Variant one[] = {
        {"one-default", Preset::Default, nullptr},
        {"one-easy", Preset::Easy, nullptr},
        {"one-medium", Preset::Medium, nullptr},
        {"one-hard", Preset::Hard, nullptr},
        {"one-fractions", Preset::Hard, adjust<One>([](One& g) { g.m_nNumberFormat = 1; })},
        {"one-decimals-largest", Preset::Hard, adjust<One>([](One& g) {
             g.m_nNumberFormat = 2;
             g.m_nSize = 8;
         })},
        {"one-plain-negatives", Preset::Medium, adjust<One>([](One& g) { g.m_bNegInParen = 0; })},
        {"one-scaling-decimals", Preset::Medium, adjust<One>([](One& g) {
             g.m_nNumberFormat = 2;
             g.m_nComplexity = 1;
         })},
    };
    for (const Variant& v : one) {
        // The seed grows before each call, so the first variant starts at 5100 and the next at
        // 6100. A variant uses at most 1000 consecutive seeds, so no two variants share one.
        expected += writeSets<One>(oracle.cases(), "EQ", v, count, seed += 1000);
        ++variants;
    }
    using Two = MTwoStepEquationsGenerator;
    const Variant two[] = {
        {"two-default", Preset::Default, nullptr},
        {"two-easy", Preset::Easy, nullptr},
        {"two-medium", Preset::Medium, nullptr},
        {"two-hard", Preset::Hard, nullptr},
        {"two-fractions", Preset::Hard, adjust<Two>([](Two& g) { g.m_nNumberFormat = 1; })},
        {"two-decimals", Preset::Hard, adjust<Two>([](Two& g) { g.m_nNumberFormat = 2; })},
    };
    for (const Variant& v : two) {
        expected += writeSets<Two>(oracle.cases(), "EQ", v, count, seed += 1000);
        ++variants;
    }
    using Multi = MMultiStepEquationsGenerator;
    // Arguments are positional: multi(1, 2, 0) is number format 1, complexity 2, one side. The
    // inner lambda copies them because it runs after this call has returned.
    auto multi = [](int format, int complexity, int both) {
        return adjust<Multi>([=](Multi& g) {
            g.m_nNumberFormat = format;
            g.m_nComplexity = complexity;
            g.m_bBothSides = both;
        });
    };
    const Variant many[] = {
        {"multi-default", Preset::Default, nullptr},
        {"multi-easy", Preset::Easy, nullptr},
        {"multi-medium", Preset::Medium, nullptr},
        {"multi-hard", Preset::Hard, nullptr},
        {"multi-none-both", Preset::Hard, multi(0, 0, 1)},
        {"multi-twice-one", Preset::Hard, multi(0, 2, 0)},
        {"multi-fractions-once-both", Preset::Hard, multi(1, 1, 1)},
        {"multi-fractions-twice-one", Preset::Hard, multi(1, 2, 0)},
        {"multi-decimals-none-one", Preset::Hard, multi(2, 0, 0)},
        {"multi-decimals-twice-both", Preset::Hard, multi(2, 2, 1)},
    };
    for (const Variant& v : many) {
        expected += writeSets<Multi>(oracle.cases(), "EQ", v, count, seed += 1000);
        ++variants;
    }
    using Dist = MDistributivePropGenerator;
    // Works as multi does, with five positional values: dist(2, 3, 1, 0, 0) means format 2,
    // complexity 3 and m_bDistVar on, with the last two switches off.
    auto dist = [](int format, int complexity, int distVar, int leftOnly, int neg) {
        return adjust<Dist>([=](Dist& g) {
            g.m_nNumberFormat = format;
            g.m_nComplexity = complexity;
            g.m_bDistVar = distVar;
            g.m_bLeftOnly = leftOnly;
            g.m_bNeg = neg;
        });
    };
    const Variant distributive[] = {
        {"dist-default", Preset::Default, nullptr},
        {"dist-easy", Preset::Easy, nullptr},
        {"dist-medium", Preset::Medium, nullptr},
        {"dist-hard", Preset::Hard, nullptr},
        {"dist-fractions-once", Preset::Hard, dist(1, 1, 0, 0, 0)},
        {"dist-decimals-twice", Preset::Hard, dist(2, 3, 1, 0, 0)},
        {"dist-negative-variable", Preset::Hard, dist(0, 2, 1, 1, 1)},
    };
    for (const Variant& v : distributive) {
        // This topic is tagged DIST and the other three EQ, which lets the reader of the cases
        // tell them apart.
        expected += writeSets<Dist>(oracle.cases(), "DIST", v, count, seed += 1000);
        ++variants;
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_equations.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    // Comparing the verdict with expected alone would accept a variant that ran short, since
    // expected shrinks with it. This line demands full variants: 31 of them at 100 questions each
    // make 3100.
    EXPECT_EQ(expected, count * variants);
}

} // namespace test_equations_oracle
