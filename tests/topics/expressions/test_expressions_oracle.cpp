// The answer checker of the expression topics: seeded sets of every preset, read back from what
// the teacher sees and judged in Python (its own reader of the phrase words, fractions, SymPy).
#include "expressiontopicstest.h"
#include "oraclesupport.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/expressions/mdivisibilitygenerator.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/mverbalexpressiongenerator.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_expressions_oracle {

namespace {

using expressiontest::Preset;

// Questions per preset: a few hundred per topic in CI, more on request.
int perPreset()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 60);
}

struct Variant
{
    const char* label;
    Preset preset;
    std::function<void(MGenerator&)> adjust;
};

// Sets of 20 (the size where repeats would show) until count questions are written.
template <class Topic>
int writeSets(std::ofstream& out, const Variant& v, int count, unsigned seed,
    const std::function<std::string(Topic&, const std::string&, const MExpQuestion&)>& line)
{
    int written = 0;
    for (int set = 0; written < count; ++set) {
        Topic topic;
        expressiontest::applyPreset(topic, v.preset);
        if (v.adjust)
            v.adjust(topic);
        seedRandom(seed + unsigned(set));
        const int n = expressiontest::fillSet(topic, std::min(20, count - written));
        if (n == 0)
            break;
        for (int i = 0; i < n; ++i) {
            const auto* q = static_cast<const MExpQuestion*>(topic.questionAt(i));
            out << line(topic, std::string(v.label) + "#" + std::to_string(set), *q) << "\n";
        }
        written += n;
        if (set > 1000)
            break;
    }
    return written;
}

} // namespace

TEST(ExpressionTopicsOracle, EveryPresetJudgedRight)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    MPreferences::instance().setNumChoices(5);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int count = perPreset();
    int expected = 0;

    const Variant verbal[] = {
        {"verbal-default", Preset::Default, nullptr},
        {"verbal-easy", Preset::Easy, nullptr},
        {"verbal-medium", Preset::Medium, nullptr},
        {"verbal-hard", Preset::Hard, nullptr},
        {"verbal-words-equations", Preset::Hard,
            [](MGenerator& g) {
                auto& v = static_cast<MVerbalExpressionGenerator&>(g);
                v.m_nVariableStyle = MVerbalExpressionGenerator::Words;
                v.m_bCanBeInequality = 0;
            }},
        // Numbers only, words asked: other words for the same value ("2 squared" for twice 2) must not pass.
        {"verbal-words-of-numbers", Preset::Medium,
            [](MGenerator& g) {
                auto& v = static_cast<MVerbalExpressionGenerator&>(g);
                v.m_nVariableStyle = MVerbalExpressionGenerator::NoVariables;
                v.m_bCanBeEquation = 0;
            }},
        {"verbal-words-to-algebra-mc", Preset::Medium,
            [](MGenerator& g) {
                auto& v = static_cast<MVerbalExpressionGenerator&>(g);
                v.m_nQuestionType = 1;
                v.m_bCanBeInequality = 1;
            }},
    };
    unsigned seed = 100;
    for (const Variant& v : verbal) {
        expected += writeSets<MVerbalExpressionGenerator>(oracle.cases(), v, count, seed += 1000,
            [](MVerbalExpressionGenerator& g, const std::string& label, const MExpQuestion& q) {
                return "VERBAL\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
                    + expressiontest::text(q.problemText()) + "\t" + expressiontest::choicesLine(q);
            });
    }
    const Variant divisibility[] = {
        {"divisibility-default", Preset::Default, nullptr},
        {"divisibility-easy", Preset::Easy, nullptr},
        {"divisibility-medium", Preset::Medium, nullptr},
        {"divisibility-hard", Preset::Hard, nullptr},
        {"divisibility-rules-small", Preset::Hard,
            [](MGenerator& g) {
                auto& d = static_cast<MDivisibilityGenerator&>(g);
                d.m_nNumberSize = 0;
                d.m_bUseRuleFor6 = 0;
                d.m_bUseRuleFor9 = 0;
            }},
    };
    for (const Variant& v : divisibility) {
        expected += writeSets<MDivisibilityGenerator>(oracle.cases(), v, count, seed += 1000,
            [](MDivisibilityGenerator& g, const std::string& label, const MExpQuestion& q) {
                return "DIVIS\t" + label + "\t" + std::to_string(g.m_nComplexity) + "\t"
                    + expressiontest::text(q.instruction()) + "\t" + expressiontest::text(q.problemText())
                    + "\t" + expressiontest::choicesLine(q);
            });
    }
    // avoid >= 0 sets "avoid negatives" and clears the parentheses; parens >= 0 then sets them, and
    // division >= 0 the division style (1: the sign).
    auto orderVariant = [](const char* label, Preset preset, int format, int complexity, int avoid,
                            int parens = -1, int division = -1) {
        return Variant {label, preset, [=](MGenerator& g) {
                            auto& o = static_cast<MOrderOfOpGenerator&>(g);
                            if (format >= 0)
                                o.m_nNumberFormat = format;
                            if (complexity >= 0)
                                o.m_nComplexity = complexity;
                            if (avoid >= 0) {
                                o.m_bAvoidNegatives = avoid;
                                o.m_bParenthesizeNegatives = 0;
                            }
                            if (parens >= 0)
                                o.m_bParenthesizeNegatives = parens;
                            if (division >= 0)
                                o.m_nDivisionStyle = division;
                        }};
    };
    const Variant order[] = {
        {"order-default", Preset::Default, nullptr},
        {"order-easy", Preset::Easy, nullptr},
        {"order-medium", Preset::Medium, nullptr},
        {"order-hard", Preset::Hard, nullptr},
        orderVariant("order-decimals", Preset::Medium, 1, -1, -1),
        orderVariant("order-fractions", Preset::Medium, 2, -1, -1),
        orderVariant("order-mixed-algebraic", Preset::Hard, 3, -1, -1),
        orderVariant("order-improper-algebraic", Preset::Hard, 4, -1, -1),
        orderVariant("order-decimals-algebraic", Preset::Hard, 1, -1, -1),
        orderVariant("order-positive-algebraic", Preset::Hard, 0, 1, 1),
        orderVariant("order-positive-fractions", Preset::Medium, 2, 0, 1),
        // Numeric questions with the hard sizes and absolute values, where products after |...| occur.
        orderVariant("order-improper-numeric", Preset::Hard, 4, 0, -1),
        orderVariant("order-fractions-numeric", Preset::Hard, 2, 0, -1),
        // Hard decimals with powers, whose values in doubles are a rounding away from their keys.
        orderVariant("order-decimals-numeric", Preset::Hard, 1, 0, -1),
        orderVariant("order-decimals-numeric-division-sign", Preset::Hard, 1, 0, -1, -1, 1),
        // Negative numbers asked in parentheses, with every operation sign before them.
        orderVariant("order-hard-parenthesized", Preset::Hard, -1, -1, -1, 1),
        orderVariant("order-improper-numeric-parenthesized", Preset::Hard, 4, 0, -1, 1),
        orderVariant("order-fractions-algebraic-parenthesized", Preset::Hard, 2, 1, -1, 1),
        // The division sign asked: a fraction line may stand only in a number.
        orderVariant("order-fractions-division-sign", Preset::Medium, 2, 0, -1, -1, 1),
        orderVariant("order-mixed-division-sign", Preset::Hard, 3, 0, -1, -1, 1),
        orderVariant("order-improper-algebraic-division-sign", Preset::Hard, 4, 1, -1, 1, 1),
    };
    for (const Variant& v : order) {
        expected += writeSets<MOrderOfOpGenerator>(oracle.cases(), v, count, seed += 1000,
            [](MOrderOfOpGenerator& g, const std::string& label, const MExpQuestion& q) {
                // The expression as printed (its AsciiMath follows the painter's signs and
                // parentheses), beside the bracket text of its tree.
                const MMathObject* shown = q.problemRef().itemAt(0);
                const std::string printed
                    = shown ? expressiontest::text(shown->markup(MarkupFormat::AsciiMath)) : std::string();
                return "ORDER\t" + label + "\t" + std::to_string(g.m_nNumberFormat) + "\t"
                    + std::to_string(g.m_bAvoidNegatives) + "\t" + expressiontest::text(q.problemText())
                    + "\t" + expressiontest::choicesLine(q) + "\t" + printed + "\t"
                    + std::to_string(g.m_bParenthesizeNegatives) + "\t" + std::to_string(g.m_nDivisionStyle);
            });
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_expressions.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, expected));
    // Every variant filled its sets: a shortfall would hide questions the checker never saw.
    EXPECT_EQ(expected, count * int(std::size(verbal) + std::size(divisibility) + std::size(order)));
}

} // namespace test_expressions_oracle
