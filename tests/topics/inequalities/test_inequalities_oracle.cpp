// The answer checker of the inequality topics: seeded sets of every preset and of the settings that
// reach the rarer paths, read back from their print and their drawn number lines, judged by SymPy.
#include "inequalitytopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mheldmaths.h"
#include "objects/msolutionset.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"
#include "topics/inequalities/mgraphlinearinequalitygenerator.h"
#include "topics/inequalities/mmultistepinequalitiesgenerator.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"
#include "topics/inequalities/mtwostepinequalitiesgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace test_inequalities_oracle {

namespace {

using inequalitytest::Preset;

// Questions per preset: a hundred in CI (a few hundred a topic), more on request.
int perVariant()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 100);
}

// One row of a topic's table. The preset is applied first and adjust then changes single settings
// on top of it; a null adjust means the preset as it is, which also decides how many questions the
// row gets.
struct Variant
{
    // Goes into the second column of a case with "#" and the set's number added, so it must hold
    // no tab or line break.
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
};

// A choice as written: its AsciiMath, or NONE and ALL for the sets that hold for no number and for
// every number.
std::string written(const MMathObject* item)
{
    // A null item leaves held null too and ends as an empty string, so a missing choice still
    // fills its column.
    const MHeldMaths* held = item ? item->heldMaths() : nullptr;
    // Solution sets are caught before the AsciiMath is asked for. One that is neither empty nor
    // all reals becomes SET?, which keeps an unexpected state visible in the case instead of
    // passing it off as an inequality.
    if (const auto* set = held ? dynamic_cast<const MSolutionSet*>(&held->printable()) : nullptr)
        return set->isEmpty() ? "NONE" : set->state() == MSolutionSet::AllReals ? "ALL" : "SET?";
    return inequalitytest::ascii(item);
}

// "<topic> <set> <format> <parens> <graphing> <printed> <work line> <correct> <written x5> <drawn x5>
// <text x5>"; a drawn choice is a number line's data or a plane's (planeData).
std::string line(
    const char* topic, const std::string& label, int format, int parens, int graphing, const MExpQuestion& q)
{
    using namespace inequalitytest;
    // A problem that is a graph is its line's data after "LINE ".
    const MLineGraph* shown = lineOf(q.problemRef());
    // The "LINE " prefix tells a drawn problem from a printed one, since both share one column.
    const std::string printed = shown ? "LINE " + lineData(shown) : ascii(q.problemRef().itemAt(0));
    std::string out = std::string(topic) + "\t" + label + "\t" + std::to_string(format) + "\t"
        + std::to_string(parens) + "\t" + std::to_string(graphing) + "\t" + printed + "\t"
        + lineData(q.numberLine()) + "\t" + std::to_string(q.correctIndex());
    // Three runs of five columns follow the eight before them, 23 in all. The number is fixed, so
    // questions must be generated with five choices.
    for (int i = 0; i < 5; ++i)
        out += "\t" + written(q.choiceRef(i).itemAt(0));
    // A plane is looked for first, then a number line; a choice with neither becomes "-", so
    // columns never shift.
    for (int i = 0; i < 5; ++i)
        out += "\t"
            + (planeOf(q.choiceRef(i)) ? planeData(planeOf(q.choiceRef(i)))
                                       : lineData(lineOf(q.choiceRef(i))));
    for (int i = 0; i < 5; ++i)
        out += "\t" + text(q.choiceText(i));
    return out;
}

// Sets of 20 until count questions are written.
// What the checker is told of a set: whether negative numbers are parenthesised, whether it graphs.
template <class Topic> int parensOf(const Topic& t)
{
    // The member is named inside if constexpr so that topics without it still compile; for them
    // the column is 0.
    if constexpr (std::is_same_v<Topic, MOneStepInequalitiesGenerator>)
        return t.m_bNegInParen;
    return 0;
}
// The format column means different things by topic: the linear topic reports its m_nComplexity
// there, the others their number format.
template <class Topic> int formatOf(const Topic& t)
{
    if constexpr (std::is_same_v<Topic, MGraphLinearInequalityGenerator>)
        return t.m_nComplexity;
    else
        return t.m_nNumberFormat;
}
// Gives 1 when the question asks for a graph. The solve-only variants set m_nDirections to 1 and
// so report 0; the linear topic has no such switch here and reports 1.
template <class Topic> int graphingOf(const Topic& t)
{
    if constexpr (std::is_same_v<Topic, MGraphInequalitiesGenerator>)
        return t.m_nComplexity == 0;
    else if constexpr (std::is_same_v<Topic, MGraphLinearInequalityGenerator>)
        return 1;
    else
        return t.m_nDirections == 0;
}

// Writes sets of up to 20 accepted questions, one line each, until count is reached, and returns
// the number written. Asked for 25, it takes 20 from the first set and 5 from the second, if both
// fill. The limit of 1000 sets matches the step of 1000 between the callers' seeds, so two
// variants never share a seed.
template <class Topic>
int writeSets(std::ofstream& out, const char* topic, const Variant& v, int count, unsigned seed)
{
    int written = 0;
    for (int set = 0; written < count && set < 1000; ++set) {
        // A fresh topic for each set, so no settings or accepted questions carry over from the
        // last one.
        Topic t;
        inequalitytest::applyPreset(t, v.preset);
        // After the preset, because taking the dialog into the set could overwrite these values.
        if (v.adjust)
            v.adjust(t);
        // Seeded last, right before filling, so that a set can be made again from its settings and
        // seed alone: "one-easy#3" used the variant's seed plus 3.
        seedRandom(seed + unsigned(set));
        const int n = inequalitytest::fillSet(t, std::min(20, count - written));
        // A set that accepts nothing ends the variant early. The shortfall shows in the final
        // comparison of written and asked questions.
        if (n == 0)
            break;
        for (int i = 0; i < n; ++i)
            out << line(topic, std::string(v.label) + "#" + std::to_string(set), formatOf(t), parensOf(t),
                graphingOf(t), *static_cast<const MExpQuestion*>(t.questionAt(i)))
                << "\n";
        written += n;
    }
    return written;
}

// Lets a variant's lambda name its own topic's fields while the table stores one function type.
// The cast is unchecked, so Topic must be the type that writeSets is called with for that table.
template <class Topic> std::function<void(MGenerator&)> adjust(std::function<void(Topic&)> f)
{
    return [f](MGenerator& g) { f(static_cast<Topic&>(g)); };
}

} // namespace

TEST(InequalityTopicsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    // Set before any question is generated, because line() reads five choices from each.
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perVariant();
    // Lines written, against asked, the questions requested. Each loop must add to both.
    int expected = 0;
    int asked = 0;
    // The presets as made in full; the settings that reach rarer paths a quarter as often.
    auto sizeFor = [&](const Variant& v) { return v.adjust ? std::max(1, count / 4) : count; };
    // Raised by 1000 before each call, so the first variant starts at 9100 and the second at
    // 10100. A variant inserted in the middle moves the seeds of all that follow.
    unsigned seed = 8100;

    using One = MOneStepInequalitiesGenerator;
    // With a count of 100 this table asks for 550 questions: four presets of 100 and six adjusted
    // variants of 25.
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
        expected += writeSets<One>(oracle.cases(), "ONE", v, sizeFor(v), seed += 1000);
        asked += sizeFor(v);
    }

    using Two = MTwoStepInequalitiesGenerator;
    const Variant two[] = {
        {"two-default", Preset::Default, nullptr},
        {"two-easy", Preset::Easy, nullptr},
        {"two-medium", Preset::Medium, nullptr},
        {"two-hard", Preset::Hard, nullptr},
        {"two-fractions-right", Preset::Hard, adjust<Two>([](Two& g) {
             g.m_nNumberFormat = 1;
             g.m_nVariableSide = 1;
         })},
        {"two-decimals-solve-only", Preset::Hard, adjust<Two>([](Two& g) {
             g.m_nNumberFormat = 2;
             g.m_nDirections = 1;
         })},
    };
    for (const Variant& v : two) {
        expected += writeSets<Two>(oracle.cases(), "TWO", v, sizeFor(v), seed += 1000);
        asked += sizeFor(v);
    }

    using Multi = MMultiStepInequalitiesGenerator;
    const Variant multi[] = {
        {"multi-default", Preset::Default, nullptr},
        {"multi-easy", Preset::Easy, nullptr},
        {"multi-medium", Preset::Medium, nullptr},
        {"multi-hard", Preset::Hard, nullptr},
        {"multi-like-terms-both-sides", Preset::Hard, adjust<Multi>([](Multi& g) { g.m_nComplexity = 0; })},
        {"multi-fractions", Preset::Medium, adjust<Multi>([](Multi& g) { g.m_nNumberFormat = 1; })},
        {"multi-decimals-solve-only", Preset::Hard, adjust<Multi>([](Multi& g) {
             g.m_nNumberFormat = 2;
             g.m_nDirections = 1;
         })},
    };
    for (const Variant& v : multi) {
        expected += writeSets<Multi>(oracle.cases(), "MULTI", v, sizeFor(v), seed += 1000);
        asked += sizeFor(v);
    }

    using Graph = MGraphInequalitiesGenerator;
    // The writing variant sets m_nComplexity to 1, so its cases carry 0 in the graphing column.
    const Variant graph[] = {
        {"graph-default", Preset::Default, nullptr},
        {"graph-easy", Preset::Easy, nullptr},
        {"graph-medium", Preset::Medium, nullptr},
        {"graph-hard", Preset::Hard, nullptr},
        {"graph-always-negated-right", Preset::Default, adjust<Graph>([](Graph& g) {
             g.m_nNegation = 2;
             g.m_nVariableSide = 1;
         })},
        {"graph-writing", Preset::Default, adjust<Graph>([](Graph& g) { g.m_nComplexity = 1; })},
    };
    for (const Variant& v : graph) {
        expected += writeSets<Graph>(oracle.cases(), "GRAPH", v, sizeFor(v), seed += 1000);
        asked += sizeFor(v);
    }

    using Linear = MGraphLinearInequalityGenerator;
    const Variant linear[] = {
        {"linear-default", Preset::Default, nullptr},
        {"linear-easy", Preset::Easy, nullptr},
        {"linear-hard", Preset::Hard, nullptr},
        {"linear-no-plane", Preset::Hard, adjust<Linear>([](Linear& g) { g.m_bProvideGraph = 0; })},
    };
    // Planes are slow to draw and to judge: a quarter of the count for each.
    for (const Variant& v : linear) {
        // The same expression is added to asked below and the two must stay equal. The floor of 1
        // matters for counts under 4, where the division gives 0.
        expected += writeSets<Linear>(oracle.cases(), "LINEAR", v, std::max(1, count / 4), seed += 1000);
        asked += std::max(1, count / 4);
    }
    oracle.keepCasesWhereAsked();
    // All topics go to the checker in one batch, so every case has to be written by now.
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_inequalities.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    // Fails when a variant stopped short, which the verdict on the lines that were written cannot
    // tell.
    EXPECT_EQ(expected, asked);
}

} // namespace test_inequalities_oracle
