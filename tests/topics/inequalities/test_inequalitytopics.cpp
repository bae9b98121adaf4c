// The edge cases of the inequality topics: number bounds, the direction of the solved form, the
// checked key, the number lines of the graph mode, the choices, the dialog and the stored record.
#include "inequalitytopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mheldmaths.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace test_inequalitytopics {

using equationkit::Rational;
using equationkit::Side;
using inequalitykit::Exact;

namespace {

// The one solved inequality a choice writes.
const MInequality* writtenOf(const MMathList& list)
{
    // Null if the first item is missing, holds no maths or writes something other than an
    // inequality. Casting the address and not the reference matters: a failed cast of a reference
    // would throw std::bad_cast.
    const MMathObject* item = list.itemAt(0);
    const MHeldMaths* held = item ? item->heldMaths() : nullptr;
    return held ? dynamic_cast<const MInequality*>(&held->printable()) : nullptr;
}

} // namespace

// Positions 9 and -1 lie just past the two ends of the slider, so a stored size out of range must
// fall back to 13 at either edge and not read outside the table.
TEST(InequalityBounds, SizePositionsGiveTheTableAndOthers13)
{
    const std::pair<int, int> rows[] = {
        {0, 5}, {3, 20}, {7, 100}, {8, 200}, // not the 1000 of the equations: the line must still read
        {9, 13}, {-1, 13}, // outside the slider
    };
    for (const auto& [size, want] : rows)
        EXPECT_EQ(MOneStepInequalitiesSettings::boundFor(size), want) << size;
}

// Each row reads p·x + q relation c, or c relation p·x + q when letterFirst is false. Both a
// negative p and a letter on the right turn the relation, so together they cancel: 4 > −x + 10
// gives −x < −6 and then x > 6. Closed ends stay closed: −x/3 ≥ 2 gives x ≤ −6.
TEST(InequalityKey, TheSolvedDirectionFollowsTheSignAndTheSide)
{
    using namespace equationkit;
    const MExpression x("x");
    struct Row
    {
        const char* why;
        Rational p;
        Rational q;
        Rational c;
        int relation;
        bool letterFirst;
        int want;
        Rational value;
    };
    const Row rows[] = {
        {"adding keeps it", 1, 3, 5, MInequality::Less, true, MInequality::Less, 2},
        {"a negative multiplier turns it", -2, 0, 6, MInequality::Less, true, MInequality::Greater, -3},
        {"the letter on the right turns it", 1, 0, 4, MInequality::LessOrEqual, false,
            MInequality::GreaterOrEqual, 4},
        {"both turn it back", -1, 10, 4, MInequality::Greater, false, MInequality::Greater, 6},
        {"a negative fraction keeps the end closed", Rational(-1, 3), 0, 2, MInequality::GreaterOrEqual, true,
            MInequality::LessOrEqual, -6},
    };
    for (const Row& r : rows) {
        Side s;
        s.append(letterTerm(x, r.p, Fractions));
        if (!r.q.isZero())
            s.append(numberTerm(r.q, Fractions));
        Exact e;
        // This form takes a plain number as the other side and reports success as a bool, where
        // the form for two sides returns a Reach.
        ASSERT_TRUE(inequalitykit::exactSolution(s, r.c, r.relation, r.letterFirst, e)) << r.why;
        EXPECT_EQ(e.relation, r.want) << r.why;
        EXPECT_EQ(e.value, r.value) << r.why;
    }
    // A side holding only the number 3 has no letter to solve for, so the call must report false
    // instead of dividing by a zero multiplier.
    Side none;
    none.append(numberTerm(3, Integers));
    Exact e;
    EXPECT_FALSE(inequalitykit::exactSolution(none, 2, MInequality::Less, true, e)) << "no letter";
}

// Solving the printed inequality has to agree with the declared solution in both direction and
// value. Solving -2x<6 gives x > -3, so declaring Less with -3 or Greater with 3 is refused. For
// 3x<1 the declared 1/3 is right, but decimals cannot write it exactly, so it is refused too.
TEST(InequalityKey, ARefusedOrDifferingSolveNeverBecomesTheKey)
{
    using namespace equationkit;
    const MExpression x("x");
    struct Row
    {
        const char* why;
        const char* printed;
        Exact declared;
        int format;
        bool accepted;
    };
    const Row rows[] = {
        {"the exact solution", "-2x<6", {MInequality::Greater, -3}, Integers, true},
        {"the direction not turned", "-2x<6", {MInequality::Less, -3}, Integers, false},
        {"another value", "-2x<6", {MInequality::Greater, 3}, Integers, false},
        {"the letter cancels: the solver refuses", "x-x<3", {MInequality::Less, 3}, Integers, false},
        {"a decimal that does not end", "3x<1", {MInequality::Less, Rational(1, 3)}, Decimals, false},
        {"tenths", "0.3x>=0.6", {MInequality::GreaterOrEqual, 2}, Decimals, true},
    };
    for (const Row& r : rows) {
        // Starts as the default inequality, which is what a refusal must leave in place; a
        // half-written result would show up in the comparison below.
        MInequality key;
        const bool accepted = inequalitykit::solvedKey(MInequality(r.printed), x, r.declared, r.format, key);
        EXPECT_EQ(accepted, r.accepted) << r.why;
        if (accepted) {
            EXPECT_EQ(key.relationCode(), r.declared.relation) << r.why;
        } else {
            // What a refused solve leaves behind is the default, never a key.
            EXPECT_EQ(key, MInequality()) << r.why;
        }
    }
}

// Compares three things for each question: the key as written, the line that graphs it and the
// blank line given to the student. The remainder and quotient of the seed run through the nine
// pairs of complexity and number format.
TEST(OneStepInequalities, TheKeysLineShowsTheAnswerAndTheStudentsLineIsBlank)
{
    MPreferences::instance().setNumChoices(5);
    int turned = 0;
    for (unsigned seed = 0; seed < 200; ++seed) {
        MOneStepInequalitiesGenerator g;
        g.m_nComplexity = int(seed % 3);
        g.m_nNumberFormat = int(seed / 3 % 3);
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_TRUE(q->problemRef().count() > 0);
        const MMathList& correct = q->choiceRef(q->correctIndex());
        const MInequality* key = writtenOf(correct);
        const MLineGraph* line = inequalitytest::lineOf(correct);
        ASSERT_NE(key, nullptr);
        ASSERT_NE(line, nullptr);
        // Must hold before the next line takes a reference to the first interval.
        ASSERT_EQ(line->intervals().size(), 1u);
        const MInterval& iv = *line->intervals().front();
        const bool less = key->isLessType();
        // A less-type key runs off to the left, so its finite end is the high one; a greater type
        // is the mirror image. For x ≥ 4 the high end is unbounded and the low end, 4, is closed.
        EXPECT_EQ(less ? iv.isLowUnbounded() : iv.isHighUnbounded(), true) << "ray toward the unbounded side";
        EXPECT_EQ(less ? iv.highClosed() : iv.lowClosed(), key->isInclusive()) << "closed end at <= and >=";
        EXPECT_EQ(line->max() - line->min(), 10);
        const double end = less ? iv.high() : iv.low();
        // The finite end keeps at least one unit from both edges, so that part of the ray and some
        // empty line are visible. On a line from −2 to 8 it may lie anywhere from −1 to 7.
        EXPECT_GE(end, line->min() + 1);
        EXPECT_LE(end, line->max() - 1);

        const MLineGraph* blank = q->numberLine();
        ASSERT_NE(blank, nullptr) << "a blank line is provided";
        EXPECT_TRUE(blank->intervals().empty());
        // The same range as the key's line, so that the answer can be drawn on it. It is also
        // wider than the line in the choices, which leaves room to draw.
        EXPECT_EQ(blank->min(), line->min());
        EXPECT_EQ(blank->max(), line->max());
        EXPECT_GT(blank->widthInches(), line->widthInches());
        EXPECT_EQ(q->space(), 800);

        // The problem's relation against the key's: turned exactly when the step divides by a
        // negative or the letter stood on the right.
        const MInequality* problem = writtenOf(q->problemRef());
        ASSERT_NE(problem, nullptr);
        turned += problem->isLessType() != key->isLessType();
    }
    // Makes sure the 200 seeds include enough problems whose relation turns; otherwise the checks
    // above could pass on the easy direction alone.
    EXPECT_GT(turned, 20);
}

// The directions outrank the graph box: it is switched on here, yet neither the question nor its
// choices may carry a line.
TEST(OneStepInequalities, SolveOnlyShowsNoLineWhateverTheGraphBoxSays)
{
    MPreferences::instance().setNumChoices(5);
    for (unsigned seed = 0; seed < 50; ++seed) {
        MOneStepInequalitiesGenerator g;
        g.m_nDirections = MOneStepInequalitiesSettings::SolveOnly;
        g.m_bGiveGraph = 1;
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        EXPECT_EQ(q->numberLine(), nullptr);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(inequalitytest::lineOf(q->choiceRef(i)), nullptr);
        EXPECT_EQ(inequalitytest::text(g.standardDirections()), "Solve each inequality.");
    }
    // The other way round: the graph mode with the box off. The box governs only the student's
    // blank line, so the choices keep theirs.
    MOneStepInequalitiesGenerator g;
    g.m_bGiveGraph = 0;
    seedRandom(1);
    auto q = inequalitytest::generated(g);
    EXPECT_EQ(q->numberLine(), nullptr) << "no blank line asked for";
    EXPECT_NE(inequalitytest::lineOf(q->choiceRef(0)), nullptr) << "the choices still graph";
}

// Two choices that differ on paper could still draw the same picture, so the five are compared
// twice, once by their text and once by the ends and closedness of their intervals. Both sets must
// keep five members, since a set drops duplicates silently.
TEST(OneStepInequalities, ChoicesAreDistinctAsWrittenAndAsGraphsAndKeepTheStrictness)
{
    MPreferences::instance().setNumChoices(5);
    for (unsigned seed = 0; seed < 200; ++seed) {
        MOneStepInequalitiesGenerator g;
        g.m_nSize = int(seed % 4); // small bounds crowd the values
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        const MInequality* key = writtenOf(q->choiceRef(q->correctIndex()));
        ASSERT_NE(key, nullptr);
        std::set<std::string> written;
        std::set<std::tuple<double, double, bool, bool>> graphs;
        for (int i = 0; i < 5; ++i) {
            const MInequality* w = writtenOf(q->choiceRef(i));
            ASSERT_NE(w, nullptr) << seed;
            // Only a turned direction or another value: the strictness stays the problem's.
            EXPECT_EQ(w->isInclusive(), key->isInclusive()) << seed;
            written.insert(inequalitytest::text(w->toText()));
            // The default directions give each choice a line with one interval, so the first
            // interval can be read directly.
            const MInterval& iv = *inequalitytest::lineOf(q->choiceRef(i))->intervals().front();
            graphs.insert({iv.low(), iv.high(), iv.lowClosed(), iv.highClosed()});
        }
        EXPECT_EQ(written.size(), 5u) << seed;
        EXPECT_EQ(graphs.size(), 5u) << seed << ": two lines show the same set";
    }
}

// Calls buildInequality() itself, because the drawn multiplier b.a is wanted and a finished
// question shows only the printed form. A multiplier of 1 or −1 would leave no real step to undo.
TEST(OneStepInequalities, DividingAndMultiplyingNeverUseOneAndIntegerDivisorsArePositive)
{
    const MExpression x("x");
    for (unsigned seed = 0; seed < 300; ++seed) {
        MOneStepInequalitiesGenerator g;
        g.m_nComplexity = 1;
        g.m_nNumberFormat = int(seed % 3);
        seedRandom(seed);
        MOneStepInequalitiesGenerator::Built b;
        g.buildInequality(x, b);
        EXPECT_NE(b.a.abs(), Rational(1));
        // Fractions are exempt: with them a divisor may be negative, while the other formats must
        // keep it positive.
        if (b.type == MOneStepInequalitiesGenerator::Dividing && g.m_nNumberFormat != equationkit::Fractions)
            EXPECT_FALSE(b.a.isNegative());
    }
}

// The preset is applied first and must leave directions at 1, solve only. The second half depends
// on that: the dialog opens on the same generator and finds the graph box greyed.
TEST(InequalityDialogs, SolveOnlyGreysTheGraphBoxAndPresetsKeepTheModes)
{
    MOneStepInequalitiesGenerator g;
    g.m_nQuestionType = 1;
    g.m_nNumberFormat = 2;
    g.m_nDirections = 1;
    g.m_bGiveGraph = 0;
    inequalitytest::applyPreset(g, inequalitytest::Preset::Hard);
    EXPECT_EQ(g.m_nNumberFormat, 0) << "every preset writes integers";
    EXPECT_EQ(g.m_nQuestionType, 1);
    EXPECT_EQ(g.m_nDirections, 1);
    EXPECT_EQ(g.m_bGiveGraph, 0);
    EXPECT_EQ(g.m_nSize, 7);

    g.m_bGiveGraph = 1;
    // Position 8 stands for a bound of 200, so the label has to show the same number that
    // boundFor(8) gives.
    g.m_nSize = 8;
    auto* dialog = static_cast<MOneStepInequalitiesOptions*>(g.optionsDialog());
    g.settingsToDialog();
    // Has to follow settingsToDialog() and come before optionsChanged(), so that the controls show
    // the loaded settings when the enabling rules run.
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* give = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_GIVEGRAPH"));
    auto* graph = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_SOLVEANDGRAPH"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_NE(give, nullptr);
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(give->isEnabled());
    EXPECT_TRUE(give->isChecked()) << "the box keeps its state while greyed";
    EXPECT_EQ(label->text(), QStringLiteral("\u00B1200"));
    // One click must do two things: free the graph box and bring the dialog's own m_nDirections to
    // 0, the graph mode.
    graph->click();
    EXPECT_TRUE(give->isEnabled());
    EXPECT_EQ(dialog->m_nDirections, 0);
}

TEST(InequalityRecords, OneStepStoresDirectionsAndGraphLast)
{
    // Stored: version, question type, size, format, side, complexity, the five forms, directions, graph.
    MOneStepInequalitiesGenerator g;
    g.m_nQuestionType = 1;
    g.m_nSize = 6;
    g.m_nNumberFormat = 2;
    g.m_nVariableSide = 1;
    g.m_nComplexity = 0;
    g.m_bSubVar = 1;
    g.m_bNegPlusVar = 0;
    g.m_bSubNeg = 1;
    g.m_bAddNeg = 1;
    g.m_bNegInParen = 0;
    g.m_nDirections = 1;
    g.m_bGiveGraph = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    const qint32 want[] = {1, 1, 6, 2, 1, 0, 1, 0, 1, 1, 0, 1, 0};
    // Taken from the array, so a value added to the list is compared without changing the loop.
    // With 13 values the last 52 bytes are read.
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    // Keeps the indexing below inside the tail, because right() returns fewer bytes when the
    // record is shorter.
    ASSERT_GE(bytes.size(), n * 4);
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        // Rebuilds one value from its four bytes, the least significant stored first. The index in
        // the failure message gives the position in the list, so 2 points at the size.
        qint32 v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

} // namespace test_inequalitytopics
