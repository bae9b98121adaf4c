// Every preset of the factor topics, judged from outside: the checker reads each problem as it is
// printed, works the answer out itself and checks the key, the wrong choices and the set.
#include "topics/numbers/maddrationalgenerator.h"
#include "topics/numbers/mdividerationalgenerator.h"
#include "topics/numbers/mfactoringgenerator.h"
#include "topics/numbers/mgcfgenerator.h"
#include "topics/numbers/mlcmgenerator.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"
#include "topics/numbers/mroundinggenerator.h"
#include "topics/numbers/msimplifyingnumericfractionsgenerator.h"
#include "topics/numbers/mwritingwholenumbersgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "oraclesupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test_numbers_oracle {

namespace {

// The printed text; the lines of a word-wrapped item joined again by spaces.
std::string text(const MMathList& list)
{
    // Top-level items are joined with nothing between them; only the lines inside a vertical list
    // get a space. The call recurses for each line, so a line that itself holds a wrapped item is
    // flattened the same way.
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        if (const MVerticalList* lines = list.itemAt(i)->verticalList()) {
            for (int l = 0; l < lines->lineCount(); ++l)
                out += (l > 0 ? " " : "") + text(*lines->lineAt(l));
        } else {
            out += list.itemAt(i)->text().constData();
        }
    }
    return out;
}

// Questions per preset: a few hundred per topic in CI, KELBOR_NUMBERS_ORACLE_CASES (1000) by hand;
// KELBOR_TOPICS_ORACLE_COUNT, which every topic chapter reads, serves as well.
int casesPerPreset()
{
    // The inner count is handed to the outer call as its fallback, so the variable shared by all
    // topics comes first, then the one for this chapter, then 100.
    return testsupport::oracleCaseCount(
        "KELBOR_TOPICS_ORACLE_COUNT", testsupport::oracleCaseCount("KELBOR_NUMBERS_ORACLE_CASES", 100));
}

// Fills question sets from one preset and appends one case line per question. It serves both GCF
// and LCM because their options and generators share the three member names copied below. The
// count in written is carried on across calls, so the caller can add up several presets. An ASSERT
// in here leaves only this function, not the test that called it.
template <class Set, class Options>
void writeTopic(std::ofstream& out, const char* kind, const std::function<void(Options&)>& preset,
    const char* presetName, int& written)
{
    Options dialog;
    preset(dialog);
    // The count is rounded up to whole sets: 100 gives four sets of 25, and 110 would give five
    // sets and up to 125 questions.
    const int wanted = casesPerPreset();
    const int perSet = 25;
    for (int setIndex = 0; setIndex * perSet < wanted; ++setIndex) {
        Set set;
        set.m_nNumberSize = dialog.m_nNumberSize;
        set.m_bThree = dialog.m_bThree;
        set.m_bMonomials = dialog.m_bMonomials;
        // Even sets use question type 0 and odd sets type 1, so both are covered as soon as a
        // preset has two sets.
        set.m_nQuestionType = setIndex % 2;
        // Seeding anew for each set, right before its first draw, makes the set repeatable without
        // depending on how many numbers earlier sets used. Presets reuse the same seeds, as the
        // seed depends on the set index alone.
        seedRandom(unsigned(1000 + setIndex * 31));
        // Refused questions cost a try, and the limit of 100 tries for 25 places keeps a narrow
        // preset from looping forever. A set may therefore end short, which the minimum at the end
        // of the test allows for.
        for (int tries = 0; set.questionCount() < perSet && tries < 4 * perSet; ++tries) {
            MQuestion* q = set.generateOne();
            // An accepted question stays with the set and is read back from it below, so only a
            // refused one is deleted here.
            if (!set.acceptQuestion(q))
                delete q;
        }
        for (int i = 0; i < set.questionCount(); ++i) {
            // The problem and the choices are read through MExpQuestion, so another question type
            // has to stop the run here before the pointer is used.
            auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
            ASSERT_NE(q, nullptr);
            // The fields are separated by tabs: kind, a readable label, a key shared by all
            // questions of one set, the problem, the index of the right choice. A new field
            // changes the position of all those after it, which the checker script has to follow.
            out << kind << '\t' << kind << ' ' << presetName << " set " << setIndex << " q " << i << '\t'
                << presetName << setIndex << '\t' << text(q->problemRef()) << '\t' << q->correctIndex();
            // The choices come last because their number can differ from question to question.
            for (int c = 0; c < q->choicesAvailable(); ++c)
                out << '\t' << text(q->choiceRef(c));
            out << '\n';
            ++written;
        }
    }
}

} // namespace

// Runs the three presets of both factor topics into one case file and has a single script judge
// them together. The kind in the first field tells the script which of the two answers to work
// out.
TEST(NumbersOracle, FactorTopicsAnswerTruth)
{
    // Preferences are reset first so that the printed questions don't depend on what an earlier
    // test in the same process left behind.
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int written = 0;
    using G = MGCFOptions;
    using L = MLCMOptions;
    // The template arguments have to be spelled out: the generator type appears in no parameter,
    // and a lambda converts to std::function only when Options is already known.
    writeTopic<MGCFGenerator, G>(
        oracle.cases(), "GCF", [](G& d) { d.setEasyOptions(); }, "easy", written);
    writeTopic<MGCFGenerator, G>(
        oracle.cases(), "GCF", [](G& d) { d.setMediumOptions(); }, "medium", written);
    writeTopic<MGCFGenerator, G>(
        oracle.cases(), "GCF", [](G& d) { d.setHardOptions(); }, "hard", written);
    writeTopic<MLCMGenerator, L>(
        oracle.cases(), "LCM", [](L& d) { d.setEasyOptions(); }, "easy", written);
    writeTopic<MLCMGenerator, L>(
        oracle.cases(), "LCM", [](L& d) { d.setMediumOptions(); }, "medium", written);
    writeTopic<MLCMGenerator, L>(
        oracle.cases(), "LCM", [](L& d) { d.setHardOptions(); }, "hard", written);
    // All six calls have to be done by now, since the cases are kept and judged as one batch.
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_factors.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // Guards against a run that passes because hardly anything was generated. With 100 cases a
    // full run writes 6 * 4 * 25 = 600 lines and at least 540 are required. The product is taken
    // from left to right; 9 / 10 on its own would be 0 in integers.
    EXPECT_GE(written, 6 * casesPerPreset() * 9 / 10);
}

// Each row sets up the options, generates its sets and writes the case lines; the script is run
// once after the last row. The names are matched to the rows by position, so a new row needs a
// name, a higher loop bound and a new factor in the final minimum.
TEST(NumbersOracle, SimplifyingFractionsAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    using Options = MSimplifyingNumericFractionsOptions;
    int written = 0;
    // The presets, and the two formats no preset uses.
    const char* const names[] = {"easy", "medium", "hard", "mixed", "improper"};
    for (int row = 0; row < 5; ++row) {
        Options dialog;
        const std::string name = names[row];
        // Rows 1, 3 and 4 all start from the medium preset; the last two then replace just the
        // number format and keep medium's size and complexity.
        if (row == 0)
            dialog.setEasyOptions();
        else if (row == 2)
            dialog.setHardOptions();
        else
            dialog.setMediumOptions();
        if (row == 3)
            dialog.m_nFormat = 1;
        if (row == 4)
            dialog.m_nFormat = 4;
        const int perSet = 20;
        // With the default of 100 this makes five sets of 20 per row.
        for (int setIndex = 0; setIndex * perSet < casesPerPreset(); ++setIndex) {
            MSimplifyingNumericFractionsGenerator set;
            set.m_nNumberSize = dialog.m_nNumberSize;
            set.m_nFormat = dialog.m_nFormat;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_nQuestionType = setIndex % 2;
            // The row is part of the seed, so rows draw different numbers. Sets are 17 apart and
            // rows run from 0 to 4, so no two sets of this test share a seed: row 4 of set 0 gives
            // 504 and row 0 of set 1 gives 517.
            seedRandom(unsigned(500 + setIndex * 17 + row));
            // Up to 200 tries for 20 places, a wider margin than the factor topics have.
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                // This case line also carries the printed instruction, which the other topics
                // leave out, so the checker sees the wording the question was asked with.
                oracle.cases() << "SIMPLIFY\t" << name << " set " << setIndex << " q " << i << '\t' << name
                               << setIndex << '\t' << q->instruction().constData() << '\t'
                               << text(q->problemRef()) << '\t' << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_fractions.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // With 100 cases, at least 400 of the 500 possible questions have to be written.
    EXPECT_GE(written, 5 * casesPerPreset() * 8 / 10);
}

// Runs the three presets and three hand-made rows based on medium, which reach combinations of
// sign, complexity and factor kind beyond the presets as they stand.
TEST(NumbersOracle, FactoringAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const names[]
        = {"easy", "medium", "hard", "numbers-negative", "monomials-no-exponents", "negative-prime-powers"};
    int written = 0;
    for (int row = 0; row < 6; ++row) {
        MFactoringOptions dialog;
        if (row == 0)
            dialog.setEasyOptions();
        else if (row == 2)
            dialog.setHardOptions();
        else
            dialog.setMediumOptions();
        // The overrides have to follow the preset call, which could otherwise overwrite them. What
        // isn't named here, such as the factor kind and the primes setting, stays as medium has
        // it.
        if (row == 3) {
            dialog.m_bUseNegatives = 1;
            dialog.m_nComplexity = 0;
            dialog.m_nNumberSize = 9;
        }
        if (row == 4)
            dialog.m_nFactorKind = 1;
        // This row differs from row 3 in complexity, 2 instead of 0, and in number size, 8 instead
        // of 9.
        if (row == 5) {
            dialog.m_bUseNegatives = 1;
            dialog.m_nComplexity = 2;
            dialog.m_nNumberSize = 8;
        }
        const std::string name = names[row];
        const int perSet = 20;
        for (int setIndex = 0; setIndex * perSet < casesPerPreset(); ++setIndex) {
            // The generator takes its settings from plain members, so each option is copied by
            // hand. An option left out here would keep the generator's own default, and the row
            // would no longer test what its name says.
            MFactoringGenerator set;
            set.m_nFactorKind = dialog.m_nFactorKind;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_nNumberSize = dialog.m_nNumberSize;
            set.m_bUseNegatives = dialog.m_bUseNegatives;
            set.m_bIncludePrimes = dialog.m_bIncludePrimes;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(700 + setIndex * 13 + row));
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                // The complexity goes into each line because one script judges all six rows and
                // the rows differ in it.
                oracle.cases() << "FACTOR\t" << name << " set " << setIndex << " q " << i << '\t' << name
                               << setIndex << '\t' << set.m_nComplexity << '\t' << text(q->problemRef())
                               << '\t' << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_factoring.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // With 100 cases, at least 480 of the 600 possible questions have to be written.
    EXPECT_GE(written, 6 * casesPerPreset() * 8 / 10);
}

// Rows 0 to 14 cross three presets with five number formats, and two more rows change the division
// style and the signs. The script is the one the multiplying and adding tests use, told apart by
// the first field.
TEST(NumbersOracle, DividingAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const presets[] = {"easy", "medium", "hard"};
    const char* const formats[] = {"integers", "decimals", "fractions", "mixed", "improper"};
    int written = 0;
    // Every preset with every number format, the fraction line, and avoiding two positives.
    for (int row = 0; row < 17; ++row) {
        MDivideRationalOptions dialog;
        // The remainder picks the preset and the quotient the format: row 7 is medium (7 % 3 = 1)
        // with fractions (7 / 3 = 2). Rows 15 and 16 come out as easy with integers and medium
        // with decimals.
        const int preset = row % 3;
        if (preset == 0)
            dialog.setEasyOptions();
        else if (preset == 1)
            dialog.setMediumOptions();
        else
            dialog.setHardOptions();
        dialog.m_nNumberFormat = row < 15 ? row / 3 : row - 15;
        // Only-positive is switched off together with switching avoid-all-positive on, because
        // with both set no question could meet the two conditions. The commas keep all three
        // assignments under the one if.
        if (row == 15)
            dialog.m_bAvoidAllPositive = 1, dialog.m_bOnlyPositive = 0, dialog.m_nDivisionStyle = 0;
        if (row == 16)
            dialog.m_nDivisionStyle = 0, dialog.m_nNumberSize = 8;
        // Without the suffix, row 15 would carry the same name as row 0 and row 16 the same as row
        // 4. The set key is built from this name, so sets of different rows would then share a
        // key.
        const std::string name = std::string(presets[preset]) + " " + formats[dialog.m_nNumberFormat]
            + (row >= 15 ? " variant" : "");
        const int perSet = 20;
        // Each row gets a fifth of the count, as there are many rows: 100 gives one set of 20 per
        // row, 1000 gives ten.
        for (int setIndex = 0; setIndex * perSet < casesPerPreset() / 5; ++setIndex) {
            MDivideRationalGenerator set;
            set.m_nNumberSize = dialog.m_nNumberSize;
            set.m_nNumberFormat = dialog.m_nNumberFormat;
            set.m_nDivisionStyle = dialog.m_nDivisionStyle;
            set.m_bAvoidAllPositive = dialog.m_bAvoidAllPositive;
            set.m_bAllowZero = dialog.m_bAllowZero;
            set.m_bOnlyPositive = dialog.m_bOnlyPositive;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(900 + setIndex * 11 + row));
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                // The number format and the only-positive setting are sent along because the
                // printed problem alone doesn't state them.
                oracle.cases() << "DIVIDE\t" << name << " set " << setIndex << " q " << i << '\t' << name
                               << setIndex << '\t' << set.m_nNumberFormat << '\t' << set.m_bOnlyPositive
                               << '\t' << text(q->problemRef()) << '\t' << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_rational.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // With 100 cases, 17 rows write at most 340 questions and at least 272 are required.
    EXPECT_GE(written, 17 * casesPerPreset() / 5 * 8 / 10);
}

// Works like the dividing test, with three extra rows that take four factors through the three
// multiplication styles.
TEST(NumbersOracle, MultiplyingAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const presets[] = {"easy", "medium", "hard"};
    const char* const formats[] = {"integers", "decimals", "fractions", "mixed", "improper"};
    int written = 0;
    // Every preset with every number format, then four factors in each style.
    for (int row = 0; row < 18; ++row) {
        MMultiplyRationalOptions dialog;
        const int preset = row % 3;
        if (preset == 0)
            dialog.setEasyOptions();
        else if (preset == 1)
            dialog.setMediumOptions();
        else
            dialog.setHardOptions();
        // Past row 14 the format starts again at fractions: rows 15, 16 and 17 use formats 2, 3
        // and 4.
        dialog.m_nNumberFormat = row < 15 ? row / 3 : 2 + row - 15;
        // The style moves along with preset and format, so row 16 is medium, mixed numbers, style
        // 1. The three extra rows are single samples, not a full cross of styles and formats. The
        // size is fixed at 8 in place of the preset's.
        if (row >= 15)
            dialog.m_nComplexity = 2, dialog.m_nMultiplicationStyle = row - 15, dialog.m_nNumberSize = 8;
        // The suffix keeps row 15, easy fractions, apart from row 6, which has the same preset and
        // format.
        const std::string name = std::string(presets[preset]) + " " + formats[dialog.m_nNumberFormat]
            + (row >= 15 ? " four" : "");
        const int perSet = 20;
        for (int setIndex = 0; setIndex * perSet < casesPerPreset() / 5; ++setIndex) {
            MMultiplyRationalGenerator set;
            set.m_nNumberSize = dialog.m_nNumberSize;
            set.m_nNumberFormat = dialog.m_nNumberFormat;
            set.m_nMultiplicationStyle = dialog.m_nMultiplicationStyle;
            set.m_bAvoidAllPositive = dialog.m_bAvoidAllPositive;
            set.m_bAllowZero = dialog.m_bAllowZero;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_bOnlyPositive = dialog.m_bOnlyPositive;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(1100 + setIndex * 19 + row));
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                oracle.cases() << "MULTIPLY\t" << name << " set " << setIndex << " q " << i << '\t' << name
                               << setIndex << '\t' << set.m_nNumberFormat << '\t' << set.m_bOnlyPositive
                               << '\t' << text(q->problemRef()) << '\t' << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_rational.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // The share asked for is 7 in 10 here, lower than for dividing: with 100 cases, at least 252
    // of 360 questions.
    EXPECT_GE(written, 18 * casesPerPreset() / 5 * 7 / 10);
}

// Crosses presets and number formats as the multiplying test does. Its extra rows stay with the
// three fraction formats, where like denominators have a meaning.
TEST(NumbersOracle, AddingAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const presets[] = {"easy", "medium", "hard"};
    const char* const formats[] = {"integers", "decimals", "fractions", "mixed", "improper"};
    int written = 0;
    // Every preset with every number format, then like denominators, additions only and
    // subtractions only.
    for (int row = 0; row < 18; ++row) {
        MAddRationalOptions dialog;
        const int preset = row % 3;
        if (preset == 0)
            dialog.setEasyOptions();
        else if (preset == 1)
            dialog.setMediumOptions();
        else
            dialog.setHardOptions();
        dialog.m_nNumberFormat = row < 15 ? row / 3 : 2 + row - 15;
        // All three extra rows have like denominators and differ in the operations setting, which
        // runs through 0, 1 and 2. The first 15 rows keep both settings as the preset has them.
        if (row >= 15) {
            dialog.m_bLikeDenominators = 1;
            dialog.m_nOperations = row - 15;
        }
        const std::string name = std::string(presets[preset]) + " " + formats[dialog.m_nNumberFormat]
            + (row >= 15 ? " like" : "");
        const int perSet = 20;
        for (int setIndex = 0; setIndex * perSet < casesPerPreset() / 5; ++setIndex) {
            // The generator is created inside the loop, so each set starts empty and its questions
            // are accepted or refused without regard to earlier sets.
            MAddRationalGenerator set;
            set.m_nNumberSize = dialog.m_nNumberSize;
            set.m_nNumberFormat = dialog.m_nNumberFormat;
            set.m_nOperations = dialog.m_nOperations;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_bParenthesizeNegatives = dialog.m_bParenthesizeNegatives;
            set.m_bAvoidAllPositive = dialog.m_bAvoidAllPositive;
            set.m_bAllowZero = dialog.m_bAllowZero;
            set.m_bOnlyPositive = dialog.m_bOnlyPositive;
            set.m_bLikeDenominators = dialog.m_bLikeDenominators;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(1300 + setIndex * 23 + row));
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                oracle.cases() << "ADD\t" << name << " set " << setIndex << " q " << i << '\t' << name
                               << setIndex << '\t' << set.m_nNumberFormat << '\t' << set.m_bOnlyPositive
                               << '\t' << text(q->problemRef()) << '\t' << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_rational.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // The same minimum as for multiplying: 252 of 360 questions with 100 cases.
    EXPECT_GE(written, 18 * casesPerPreset() / 5 * 7 / 10);
}

// Covers the presets and four rows that move the highest and lowest place, the separators and the
// direction between words and digits. Rows 3 to 6 start from medium, so whatever they don't name
// stays at medium's value.
TEST(NumbersOracle, ReadingWritingAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const names[]
        = {"easy", "medium", "hard", "trillions", "tenths", "billionths-spaces", "read-decimals"};
    int written = 0;
    for (int row = 0; row < 7; ++row) {
        MWritingWholeNumbersOptions dialog;
        if (row == 0)
            dialog.setEasyOptions();
        else if (row == 2)
            dialog.setHardOptions();
        else
            dialog.setMediumOptions();
        if (row == 3)
            dialog.m_nHighestPlace = 0, dialog.m_nNumberComplexity = 10;
        if (row == 4)
            dialog.m_nHighestPlace = 5, dialog.m_nLowestPlace = 1;
        // Spaces are switched on and commas off in the same step, so the row has just one kind of
        // separator. The statement runs over two lines and belongs to the if as a whole.
        if (row == 5)
            dialog.m_nHighestPlace = 3, dialog.m_nLowestPlace = 9, dialog.m_bUseSpaces = 1,
            dialog.m_bUseCommas = 0;
        if (row == 6)
            dialog.m_nComplexity = 1, dialog.m_nLowestPlace = 4, dialog.m_nNumberComplexity = 0;
        const int perSet = 20;
        // Half the count per row, rounded up to whole sets: 100 gives 50, which takes three sets
        // of 20.
        for (int setIndex = 0; setIndex * perSet < casesPerPreset() / 2; ++setIndex) {
            MWritingWholeNumbersGenerator set;
            set.m_nNumberComplexity = dialog.m_nNumberComplexity;
            set.m_nHighestPlace = dialog.m_nHighestPlace;
            set.m_nLowestPlace = dialog.m_nLowestPlace;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_bUseCommas = dialog.m_bUseCommas;
            set.m_bUseSpaces = dialog.m_bUseSpaces;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(1500 + setIndex * 29 + row));
            // Tenths alone offers nine numbers.
            for (int tries = 0; set.questionCount() < perSet && tries < 4 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                // The comma setting is written out next to the complexity, so the checker knows
                // which way of printing the digits to expect.
                oracle.cases() << "WORDS\t" << names[row] << " set " << setIndex << " q " << i << '\t'
                               << names[row] << setIndex << '\t' << set.m_nComplexity << '\t'
                               << set.m_bUseCommas << '\t' << text(q->problemRef()) << '\t'
                               << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_words.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // Six rows are counted although seven run, since the tenths row has too few numbers to fill
    // its sets. With 100 cases the minimum is 240, and the other six rows alone can write 360.
    EXPECT_GE(written, 6 * casesPerPreset() / 2 * 8 / 10);
}

// Covers the presets and four rows that change how the place is indicated, which places are used,
// the separators and the complexity. Rows 2 to 5 start from the hard preset.
TEST(NumbersOracle, RoundingAnswerTruth)
{
    preferences().reset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const char* const names[]
        = {"easy", "medium", "hard", "by-name", "ones-only", "decimals-spaces", "naming-whole"};
    int written = 0;
    for (int row = 0; row < 7; ++row) {
        MRoundingOptions dialog;
        if (row == 0)
            dialog.setEasyOptions();
        else if (row == 1)
            dialog.setMediumOptions();
        else
            dialog.setHardOptions();
        if (row == 3)
            dialog.m_nIndicateBy = 0;
        // The places are cleared before one is set; otherwise those of the hard preset would stay
        // on and the row would not be limited to index 9.
        if (row == 4)
            dialog.m_nUsePlace.fill(0), dialog.m_nUsePlace[9] = 1;
        if (row == 5) {
            dialog.m_nUsePlace.fill(0);
            // Indexes 10 to 15 are the last six of the 16 places, so this row shares none with the
            // row before it.
            for (int i = 10; i < 16; ++i)
                dialog.m_nUsePlace[size_t(i)] = 1;
            dialog.m_bUseSpaces = 1;
        }
        // The medium preset is applied over the hard one chosen above, and the two single changes
        // come after it so that they last.
        if (row == 6)
            dialog.setMediumOptions(), dialog.m_nComplexity = 0, dialog.m_bUseCommas = 0;
        const int perSet = 20;
        for (int setIndex = 0; setIndex * perSet < casesPerPreset() / 2; ++setIndex) {
            MRoundingGenerator set;
            // The bound has to match the number of places; a place left out would keep the
            // generator's default whatever the row asks for.
            for (size_t i = 0; i < 16; ++i)
                set.m_nUsePlace[i] = dialog.m_nUsePlace[i];
            set.m_nIndicateBy = dialog.m_nIndicateBy;
            set.m_nComplexity = dialog.m_nComplexity;
            set.m_bUseCommas = dialog.m_bUseCommas;
            set.m_bUseSpaces = dialog.m_bUseSpaces;
            set.m_nQuestionType = setIndex % 2;
            seedRandom(unsigned(1700 + setIndex * 31 + row));
            for (int tries = 0; set.questionCount() < perSet && tries < 10 * perSet; ++tries) {
                MQuestion* q = set.generateOne();
                if (!set.acceptQuestion(q))
                    delete q;
            }
            for (int i = 0; i < set.questionCount(); ++i) {
                auto* q = dynamic_cast<MExpQuestion*>(set.questionAt(i));
                ASSERT_NE(q, nullptr);
                // The items are joined with a bar instead of through text(), which would lose
                // where one ends and the next begins: items 4, 7 and 2 become 4|7|2 here but 472
                // there. The first item gets no bar in front.
                std::string parts;
                for (int p = 0; p < q->problemRef().count(); ++p)
                    parts += (p > 0 ? "|" : "") + std::string(q->problemRef().itemAt(p)->text().constData());
                oracle.cases() << "ROUND\t" << names[row] << " set " << setIndex << " q " << i << '\t'
                               << names[row] << setIndex << '\t' << set.m_nComplexity << '\t' << parts << '\t'
                               << q->correctIndex();
                for (int c = 0; c < q->choicesAvailable(); ++c)
                    oracle.cases() << '\t' << text(q->choiceRef(c));
                oracle.cases() << '\n';
                ++written;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_numbers_rounding.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // With 100 cases each of the seven rows can write three sets of 20, so 420 in all, and at
    // least 280 are required.
    EXPECT_GE(written, 7 * casesPerPreset() / 2 * 8 / 10);
}

} // namespace test_numbers_oracle
