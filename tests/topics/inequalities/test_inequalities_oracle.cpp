// The answer checker of the inequality topics: seeded sets of every preset and of the settings that
// reach the rarer paths, read back from their print and their drawn number lines, judged by SymPy.
#include "inequalitytopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using inequalitytest::Preset;

// Questions per variant: a few hundred per preset in CI, more on request.
int perVariant()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 200);
}

struct Variant
{
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
};

// "<topic> <set> <format> <parens> <graphing> <printed> <work line> <correct> <ascii x5> <line x5> <text
// x5>".
std::string line(
    const char* topic, const std::string& label, int format, int parens, int graphing, const MExpQuestion& q)
{
    using namespace inequalitytest;
    std::string out = std::string(topic) + "\t" + label + "\t" + std::to_string(format) + "\t"
        + std::to_string(parens) + "\t" + std::to_string(graphing) + "\t" + ascii(q.problemRef().itemAt(0))
        + "\t" + lineData(q.numberLine()) + "\t" + std::to_string(q.correctIndex());
    for (int i = 0; i < 5; ++i)
        out += "\t" + ascii(q.choiceRef(i).itemAt(0));
    for (int i = 0; i < 5; ++i)
        out += "\t" + lineData(lineOf(q.choiceRef(i)));
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Sets of 20 until count questions are written.
template <class Topic>
int writeSets(std::ofstream& out, const char* topic, const Variant& v, int count, unsigned seed)
{
    int written = 0;
    for (int set = 0; written < count && set < 1000; ++set) {
        Topic t;
        inequalitytest::applyPreset(t, v.preset);
        if (v.adjust)
            v.adjust(t);
        seedRandom(seed + unsigned(set));
        const int n = inequalitytest::fillSet(t, std::min(20, count - written));
        if (n == 0)
            break;
        for (int i = 0; i < n; ++i)
            out << line(topic, std::string(v.label) + "#" + std::to_string(set), t.m_nNumberFormat,
                t.m_bNegInParen, t.m_nDirections == 0, *static_cast<const MExpQuestion*>(t.questionAt(i)))
                << "\n";
        written += n;
    }
    return written;
}

template <class Topic> std::function<void(MGenerator&)> adjust(std::function<void(Topic&)> f)
{
    return [f](MGenerator& g) { f(static_cast<Topic&>(g)); };
}

} // namespace

TEST(InequalityTopicsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perVariant();
    int expected = 0;
    int variants = 0;
    unsigned seed = 8100;

    using One = MOneStepInequalitiesGenerator;
    const Variant one[] = {
        {"one-default", Preset::Default, nullptr},
        {"one-easy", Preset::Easy, nullptr},
        {"one-medium", Preset::Medium, nullptr},
        {"one-hard", Preset::Hard, nullptr},
        {"one-solve-only", Preset::Hard, adjust<One>([](One& g) { g.m_nDirections = 1; })},
        {"one-fractions", Preset::Hard, adjust<One>([](One& g) { g.m_nNumberFormat = 1; })},
        {"one-decimals-largest", Preset::Hard, adjust<One>([](One& g) {
             g.m_nNumberFormat = 2;
             g.m_nSize = 8;
         })},
        {"one-plain-negatives-right", Preset::Medium, adjust<One>([](One& g) {
             g.m_bNegInParen = 0;
             g.m_nVariableSide = 1;
         })},
        {"one-scaling-decimals", Preset::Medium, adjust<One>([](One& g) {
             g.m_nNumberFormat = 2;
             g.m_nComplexity = 1;
         })},
        {"one-multiple-choice", Preset::Medium, adjust<One>([](One& g) { g.m_nQuestionType = 1; })},
    };
    for (const Variant& v : one) {
        expected += writeSets<One>(oracle.cases(), "ONE", v, count, seed += 1000);
        ++variants;
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_inequalities.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    EXPECT_EQ(expected, count * variants);
}
