// The two scientific-notation topics: writing numbers both ways, and operations.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "oraclesupport.h"
#include "topics/expressions/mscientificnotationgenerator.h"
#include "topics/expressions/mscinotoperationsgenerator.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include <functional>
#include <set>

namespace test_msciencetopics {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // This initializer runs before the constructor body, so it reads the count from before the 5
    // was set. The destructor then puts that count back even when an ASSERT leaves the test early.
    int m_before = MPreferences::instance().numChoices();
};

// What the student reads: a decimal as its text, m x 10^n as its AsciiMath.
std::string printed(const MMathList& list)
{
    // Only the first item is read, since a choice is expected to be one number. An empty list
    // gives an empty string instead of a crash.
    const MMathObject* item = list.itemAt(0);
    if (!item)
        return std::string();
    if (item->kind() == MMathObject::Text)
        return expressiontest::text(item->textValue());
    return expressiontest::text(item->markup(MarkupFormat::AsciiMath));
}

// One tab-separated run for the oracle's case line: the index of the right choice, the number of
// choices shown, then the choice texts.
std::string choicesOf(const MExpQuestion& q)
{
    std::string line = std::to_string(q.correctIndex()) + "\t" + std::to_string(q.choicesShown());
    // Five columns are written whatever choicesShown says, so every case line has the same number
    // of fields.
    for (int c = 0; c < 5; ++c)
        line += "\t" + printed(q.choiceRef(c));
    return line;
}

// Every choice one number as a student writes it: a decimal, or m x 10^n with a plain mantissa
// (long chains of slips once printed 1.382 x 10^-5 x 10^20).
void expectPlainChoices(const MExpQuestion& q)
{
    for (int c = 0; c < q.choicesShown(); ++c) {
        const std::string shown = printed(q.choiceRef(c));
        // AsciiMath writes the times sign as xx. One is allowed, for m xx 10^n; the second search
        // starts two characters further on, so the same sign is not found twice.
        const size_t cross = shown.find("xx");
        EXPECT_TRUE(cross == std::string::npos || shown.find("xx", cross + 2) == std::string::npos) << shown;
        // An e would come from a double printed in exponent form, such as 1e-05, which a student
        // would not write.
        EXPECT_EQ(shown.find('e'), std::string::npos) << shown;
    }
}

// The bytes an archive stores for these integers, four for each, so that the tail of a record can
// be compared or replaced as a whole.
QByteArray ints(std::initializer_list<qint32> values)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        for (qint32 v : values)
            ar << v;
    });
}

int perPreset()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 60);
}

// Calls line for count questions of the prototype's settings, made in sets of at most 20. A count
// of 60 takes three full sets; a set that comes out short is made up by the next one.
template <class Topic>
void fillSets(Topic& prototype, int count, unsigned seed,
    const std::function<void(const Topic&, const MExpQuestion&, int)>& line)
{
    // The limit of 200 sets ends the loop even if sets keep coming out nearly empty. It also
    // bounds the seeds used to seed + 199.
    for (int set = 0, written = 0; written < count && set < 200; ++set) {
        Topic g;
        // The cast to the Settings base copies the settings alone, so each set starts in a new
        // generator without the questions of the one before.
        static_cast<typename Topic::Settings&>(g) = prototype.settings();
        g.settingsToDialog();
        // Each set has its own seed, so a case can be made again from the set number in its label.
        seedRandom(seed + unsigned(set));
        // The last set asks only for what is left, so the total does not pass count; the oracle
        // test compares its own total exactly.
        const int n = expressiontest::fillSet(g, std::min(20, count - written));
        // ASSERT returns from this helper, not from the test that called it. The caller goes on,
        // and its check of the total then fails too.
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i)
            line(g, *static_cast<const MExpQuestion*>(g.questionAt(i)), set);
        written += n;
    }
}

} // namespace

TEST(ScientificNotation, RecordsAndValuesFromAFile)
{
    MScientificNotationGenerator w;
    // The five integers that close the record are compared as bytes, so a change in the order or
    // the defaults of the settings shows here.
    EXPECT_EQ(testsupport::storeRecord(w).right(5 * 4), ints({1, 0, 3, 0, 0}));
    MSciNotOperationsGenerator o;
    o.m_nOperation = MSciNotOperationsSettings::AnyOperation;
    EXPECT_EQ(testsupport::storeRecord(o).right(5 * 4), ints({1, 0, 4, 3, 0}));

    // Everything before the five closing integers is kept as stored, so the load below differs
    // from a real record in its settings alone.
    const QByteArray head = testsupport::storeRecord(o).left(testsupport::storeRecord(o).size() - 5 * 4);
    MSciNotOperationsGenerator loaded;
    // Values out of range must be mended on loading, not refused: size 99 comes back as 8,
    // operation 7 as multiplication, and the flag 3 as 1.
    ASSERT_EQ(testsupport::loadRecord(loaded, head + ints({1, 1, 99, 7, 3})), 0);
    EXPECT_EQ(loaded.m_nQuestionType, 1);
    EXPECT_EQ(loaded.m_nSize, 8);
    EXPECT_EQ(loaded.m_nOperation, MSciNotOperationsSettings::Multiplication); // unknown: multiplication
    EXPECT_EQ(loaded.m_bUnsimplified, 1);
}

TEST(ScientificNotation, WritingEdges)
{
    const FiveChoices choices;
    struct Row
    {
        const char* why;
        int size, notation, unsimplified;
        std::function<void(const MExpQuestion&)> check;
    };
    const Row rows[] = {
        {"size 0: exponents within 2 either way, the problem a plain decimal", 0, 0, 0,
            [](const MExpQuestion& q) {
                const MMathObject* item = q.problemRef().itemAt(0);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->kind(), MMathObject::Text);
                const std::string key = printed(q.choiceRef(q.correctIndex()));
                // The three characters of 10^ are skipped and stoi reads the sign with the digits,
                // so a key ending in 10^-2 gives -2.
                const int e = std::stoi(key.substr(key.find("10^") + 3));
                EXPECT_LE(std::abs(e), 2) << key;
            }},
        {"size 8 and almost-numbers written as decimals: every digit of the number shown", 8, 1, 1,
            [](const MExpQuestion& q) {
                const std::string key = printed(q.choiceRef(q.correctIndex()));
                EXPECT_EQ(key.find('e'), std::string::npos) << key;
                EXPECT_EQ(key.find('x'), std::string::npos) << key;
                EXPECT_LE(key.size(), 17u) << key; // 10^10 and four digits at most
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MScientificNotationGenerator g;
        g.m_nSize = row.size;
        g.m_nNotation = row.notation;
        g.m_bUnsimplified = row.unsimplified;
        // Type 1 makes multiple-choice questions; the checks below read the choices and the right
        // index, so they need it.
        g.m_nQuestionType = 1;
        // Each row starts from the same seed, so its 300 questions do not depend on the rows
        // before it.
        seedRandom(12);
        for (int i = 0; i < 300; ++i) {
            std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
            ASSERT_EQ(q->choicesShown(), 5);
            // An ASSERT inside a row's check leaves only that lambda; the loop goes on with the
            // next question.
            row.check(*q);
            expectPlainChoices(*q);
        }
    }
    // The worked example: 0.0345 x 10^-3 is 0.0000345, and 3.45 x 10^-5 in scientific notation.
    const MSciNumber almost(0.0345, -3);
    EXPECT_EQ(expressiontest::text(almost.toDecimalText()), "0.0000345");
    // Texts follow the notation.
    MScientificNotationGenerator g;
    g.m_nNotation = MScientificNotationSettings::Standard;
    seedRandom(1);
    std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
    EXPECT_EQ(expressiontest::text(q->instruction()), "Write in standard notation: ");
    EXPECT_EQ(expressiontest::text(g.standardDirections()), "Write each number in standard notation.");
    EXPECT_EQ(expressiontest::text(g.description()), "Changing Scientific Notation To Decimal Notation");
}

TEST(ScientificNotation, OperationEdges)
{
    const FiveChoices choices;
    // Size 0: powers are -2, -1 or 2; the three operations come about equally often.
    MSciNotOperationsGenerator g;
    g.m_nSize = 0;
    g.m_nOperation = MSciNotOperationsSettings::AnyOperation;
    g.m_nQuestionType = 1;
    seedRandom(21);
    std::set<std::string> powers;
    // Indexed by the kind in the question's key, which runs from 1 to 3, so slot 0 stays at zero.
    int kinds[4] = {};
    for (int i = 0; i < 300; ++i) {
        std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
        ASSERT_EQ(q->choicesShown(), 5);
        expectPlainChoices(*q);
        // Slot 1 of the key holds the operation, and for kind 3 slot 3 holds the power.
        const int kind = q->duplicateKey()[1];
        // This has to come before the count below, which uses kind as an array index.
        ASSERT_TRUE(kind >= 1 && kind <= 3);
        ++kinds[kind];
        if (kind == 3)
            powers.insert(std::to_string(q->duplicateKey()[3]));
    }
    // The sets must be equal, so each of the three powers has to turn up and no other may, 0 and 1
    // among them.
    EXPECT_EQ(powers, (std::set<std::string> {"-1", "-2", "2"}));
    // An even split of 300 questions is 100 for each kind. The bound of 60 leaves wide room for
    // chance but still catches a kind that is rarely drawn.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_GT(kinds[kind], 60) << kind;

    // Products that reach exactly ten and the rounding of the worked example.
    EXPECT_EQ(MSciNumber(2, 3).multiply(MSciNumber(5, 4)), MSciNumber(1, 8));
    // 1.23 x 4.56 is 5.6088, which is rounded to three decimals as 5.609; the exponents add up to
    // 5.
    EXPECT_EQ(MSciNumber(1.23, 3).multiply(MSciNumber(4.56, 2)), MSciNumber(5.609, 5));
}

TEST(ScientificNotation, PiledUpSlipsStayPlainNumbers)
{
    const FiveChoices choices;
    MScientificNotationGenerator w;
    w.m_nQuestionType = 1;
    w.m_bUnsimplified = 1;
    MSciNotOperationsGenerator o;
    o.m_nQuestionType = 1;
    o.m_nOperation = MSciNotOperationsSettings::AnyOperation;
    // Both generators draw in turn from one random stream, so a question depends on all those made
    // before it in the loop.
    seedRandom(77);
    for (int i = 0; i < 500; ++i) {
        expectPlainChoices(*expressiontest::generated(w));
        expectPlainChoices(*expressiontest::generated(o));
        // The first bad question ends the run; otherwise one fault could print hundreds of
        // failures.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(ScientificNotation, DialogsRangeLabelsAndPresets)
{
    MScientificNotationGenerator w;
    auto* d = static_cast<MScientificNotationOptions*>(w.optionsDialog());
    // The order counts: the settings go to the dialog, syncData(false) brings its controls into
    // line, and optionsChanged then refreshes the label that is read below.
    w.settingsToDialog();
    d->syncData(false);
    d->optionsChanged();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Writing Scientific Notation"));
    // The label shows the slider's position plus 2: position 0 gives 2 and position 8 gives 10, as
    // the checks below show. The 5 here is the label for the default size.
    EXPECT_EQ(d->findChild<QLabel*>("rangeLabel")->text(), QStringLiteral("\u00B15"));
    d->findChild<QSlider*>("numRange")->setValue(0);
    d->optionsChanged();
    EXPECT_EQ(d->findChild<QLabel*>("rangeLabel")->text(), QStringLiteral("\u00B12"));
    d->findChild<QSlider*>("numRange")->setValue(8);
    d->optionsChanged();
    EXPECT_EQ(d->findChild<QLabel*>("rangeLabel")->text(), QStringLiteral("\u00B110"));
    // Set before the presets are pressed, so that the last check can show that none of the three
    // changes the question type.
    d->m_nQuestionType = 1;
    d->setEasyOptions();
    EXPECT_EQ(d->m_nNotation, MScientificNotationSettings::Standard);
    EXPECT_EQ(d->m_nSize, 1);
    d->setMediumOptions();
    EXPECT_EQ(d->m_nNotation, MScientificNotationSettings::Scientific);
    EXPECT_EQ(d->m_bUnsimplified, 1);
    d->setHardOptions();
    EXPECT_EQ(d->m_nSize, 6);
    EXPECT_EQ(d->m_nQuestionType, 1);

    MSciNotOperationsGenerator o;
    // Power is not what the Easy preset chooses, so the presets below can show whether they keep
    // the operation or replace it.
    o.m_nOperation = MSciNotOperationsSettings::Power;
    auto* od = static_cast<MSciNotOperationsOptions*>(o.optionsDialog());
    o.settingsToDialog();
    od->syncData(false);
    struct Preset
    {
        // Pointers to member functions of the base class, so one loop can press all three buttons
        // on the same dialog.
        void (MQueryOptions::*press)();
        int operation;
        const char* label;
    };
    // The order counts. Medium comes first, while the operation is still Power, and must leave it
    // so; Easy then changes it to multiplication, which Hard must still show.
    const Preset presets[] = {
        {&MQueryOptions::setMediumOptions, MSciNotOperationsSettings::Power, "\u00B16"},
        {&MQueryOptions::setEasyOptions, MSciNotOperationsSettings::Multiplication, "\u00B13"},
        {&MQueryOptions::setHardOptions, MSciNotOperationsSettings::Multiplication, "\u00B18"},
    };
    for (const Preset& p : presets) {
        (od->*p.press)();
        od->syncData(false);
        od->optionsChanged();
        EXPECT_EQ(od->m_nOperation, p.operation);
        EXPECT_EQ(od->findChild<QLabel*>("rangeLabel")->text(), QString::fromUtf8(p.label));
    }
}

TEST(ScientificNotationOracle, EveryPresetJudgedRight)
{
    const FiveChoices choices;
    const int count = perPreset();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int written = 0;
    unsigned seed = 7000;
    for (int preset = 0; preset < 4; ++preset) {
        // -1 leaves the preset as it is. 0 and 1 replace its notation and also turn on the
        // almost-numbers, so both directions are judged at every preset's size.
        for (int notation = -1; notation <= 1; ++notation) {
            MScientificNotationGenerator g;
            expressiontest::applyPreset(g, expressiontest::Preset(preset));
            if (notation >= 0) {
                g.m_nNotation = notation;
                g.m_bUnsimplified = 1;
            }
            g.m_nQuestionType = 1;
            const std::string label = "write" + std::to_string(preset) + "/" + std::to_string(notation);
            // The seed moves on by 500 for each combination while fillSets uses at most 200 seeds,
            // so no two combinations share one.
            fillSets<MScientificNotationGenerator>(g, count, seed += 500,
                [&](const MScientificNotationGenerator& s, const MExpQuestion& q, int set) {
                    // The case line holds the kind of case, the label with its set number, the
                    // notation asked for, the problem, and then the fields of choicesOf.
                    oracle.cases() << "SCIW\t" << label << "#" << set << "\t" << s.m_nNotation << "\t"
                                   << printed(q.problemRef()) << "\t" << choicesOf(q) << "\n";
                    ++written;
                });
        }
        // -1 again keeps the preset's own operation; 0 to 3 replace it, and the last of these is
        // AnyOperation.
        for (int operation = -1; operation <= 3; ++operation) {
            MSciNotOperationsGenerator g;
            expressiontest::applyPreset(g, expressiontest::Preset(preset));
            if (operation >= 0)
                g.m_nOperation = operation;
            g.m_nQuestionType = 1;
            const std::string label = "ops" + std::to_string(preset) + "/" + std::to_string(operation);
            fillSets<MSciNotOperationsGenerator>(g, count, seed += 500,
                [&](const MSciNotOperationsGenerator&, const MExpQuestion& q, int set) {
                    // Unlike the SCIW lines, these have no field for a setting between the label
                    // and the problem.
                    oracle.cases() << "SCIO\t" << label << "#" << set << "\t" << printed(q.problemRef())
                                   << "\t" << choicesOf(q) << "\n";
                    ++written;
                });
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_topics_scinotation.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, written));
    // Each of the 4 presets has 3 notations and 5 operations, so 8 combinations: a count of 60
    // makes 1920 cases. A helper that stopped early would leave the total short.
    EXPECT_EQ(written, count * 4 * 8);
}

} // namespace test_msciencetopics
