// Systems by substitution: the outcomes by complexity, the checked key, the constants' bound, the
// first line through the origin, the order of the equations, the wrong-answer walk, the dialog and
// the record.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mheldmaths.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearsystem.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/meqsystemsubstitutiongenerator.h"
#include "topics/coordinates/msystemchoices.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace test_substitution {

namespace {

using Sub = MEqSystemSubstitutionGenerator;

// Counts over a run of systems. The outcomes are keyed by the solver's result, and reading a key
// that never occurred through [] gives 0.
struct Tally
{
    std::map<int, int> outcomes;
    int horizontalFirst = 0;
    int solvedFirst = 0;
    int total = 0;
};

// Does two jobs: it checks the rules that each single system must keep, and returns the counts for
// rules that show only over many systems. The settings go to the dialog and the seed is set before
// the first draw, so a run can be repeated.
Tally build(Sub& g, int count, unsigned seed)
{
    g.settingsToDialog();
    seedRandom(seed);
    Tally t;
    // Both constants are bounded by three times the number size, whichever equation they belong
    // to.
    const int M = 3 * g.numberSize();
    for (int i = 0; i < count; ++i) {
        Sub::System s;
        MMathList problem;
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // Tally; a failure here is recorded and the loop goes on.
        EXPECT_TRUE(g.buildSystem(s, problem));
        ++t.total;
        ++t.outcomes[s.outcome];
        t.solvedFirst += s.solvedFirst;
        EXPECT_LE(std::abs(s.g1), M);
        EXPECT_LE(std::abs(s.g2), M);
        EXPECT_EQ(s.b, 1) << "the first line is solved for y";
        // With a = 0 the first line is y = c, which is exempt from passing through the origin but
        // must then meet the second line in one point.
        if (s.a == 0) {
            ++t.horizontalFirst;
            EXPECT_EQ(s.outcome, MLinearSystem::OneSolution) << "no special case after y = c";
        } else if (s.outcome == MLinearSystem::OneSolution) {
            // y = -a x through the origin: x = 0 gives the origin.
            int x = 0, y = 0;
            // For a = 4 the first line is y = -4x, so a solution with x = 2 must have y = -8.
            s.solution.x().integerValue(x);
            s.solution.y().integerValue(y);
            EXPECT_EQ(y, -s.a * x);
        }
    }
    return t;
}

} // namespace

TEST(SubstitutionSystems, OutcomesAndLinesByTheSettings)
{
    const struct
    {
        const char* why;
        int complexity, special, horizontal, size;
        // These two say whether special outcomes and horizontal first lines should turn up at all
        // in the 300 systems, not how often.
        bool specials, horizontals;
    } rows[] = {
        {"both solved: never special", Sub::BothSolved, 1, 1, 2, false, true},
        {"one solved with specials", Sub::OneSolved, 1, 1, 2, true, true},
        {"specials off", Sub::OneSolved, 0, 1, 2, false, true},
        {"no horizontal first lines", Sub::OneSolved, 1, 0, 0, true, false},
        {"largest numbers", Sub::OneSolved, 1, 1, 8, true, true},
    };
    for (const auto& r : rows) {
        Sub g;
        g.m_nComplexity = r.complexity;
        g.m_bIncludeSpecial = r.special;
        g.m_bIncludeHorizontal = r.horizontal;
        g.m_nNumberSize = r.size;
        Tally t = build(g, 300, 17);
        // Whatever does not have exactly one solution is special, so this covers both no solution
        // and infinitely many.
        const int special = t.total - t.outcomes[MLinearSystem::OneSolution];
        EXPECT_EQ(special > 0, r.specials) << r.why;
        EXPECT_EQ(t.horizontalFirst > 0, r.horizontals) << r.why;
        if (r.specials) {
            EXPECT_GT(t.outcomes[MLinearSystem::NoSolution], 0) << r.why;
            EXPECT_GT(t.outcomes[MLinearSystem::InfinitelyMany], 0) << r.why;
        }
        // The solved equation first in about half the questions.
        EXPECT_GT(t.solvedFirst, t.total / 3) << r.why;
        // With 300 systems the count has to lie strictly between 100 and 200, wide enough around
        // 150 for the fixed seed and narrow enough to catch a lopsided order.
        EXPECT_LT(t.solvedFirst, 2 * t.total / 3) << r.why;
    }
}

// Works from what the student sees: the two equations are taken back out of the printed problem
// and solved afresh, and the result is compared with the choice marked correct.
TEST(SubstitutionSystems, PrintedEquationsSolveToTheKey)
{
    MPreferences::instance().setNumChoices(5);
    for (int xOnly : {0, 1}) {
        Sub g;
        g.p_bXOnly = xOnly;
        g.settingsToDialog();
        seedRandom(40 + unsigned(xOnly));
        for (int i = 0; i < 200; ++i) {
            auto q = coordinatetest::generated(g);
            const MVerticalList* lines = q->problemRef().itemAt(0)->verticalList();
            ASSERT_NE(lines, nullptr);
            ASSERT_EQ(lines->lineCount(), 2);
            // The order of the letters fixes the order of the results, so values[0] is x and
            // values[1] is y when the pair is built below.
            MLinearSystem system(QByteArray("xy"));
            for (int k = 0; k < 2; ++k) {
                const MMathObject* item = lines->lineAt(k)->itemAt(0);
                // Each step from the line to its equation may give null. The chain passes the null
                // on, so the assertion reports a line that holds no equation.
                const auto* held = item ? item->heldMaths() : nullptr;
                const auto* e = held ? dynamic_cast<const MEquation*>(&held->printable()) : nullptr;
                ASSERT_NE(e, nullptr);
                ASSERT_TRUE(system.addEquation(*e));
            }
            std::vector<MExpression> values;
            const MLinearSystem::Outcome outcome = system.solve(values);
            const std::string key = coordinatetest::text(q->choiceText(q->correctIndex()));
            if (outcome == MLinearSystem::NoSolution)
                EXPECT_EQ(key, systemkit::kNoSolution);
            else if (outcome == MLinearSystem::InfinitelyMany)
                EXPECT_EQ(key, systemkit::kInfinitelyMany);
            else {
                ASSERT_EQ(outcome, MLinearSystem::OneSolution);
                // The expected answer goes through answerOf() with the same x-only flag, so both
                // sides are compared in the same form: a pair, or x alone.
                const MMathList want
                    = systemkit::answerOf(outcome, MOrderedPair(values[0], values[1]), xOnly != 0);
                EXPECT_EQ(
                    coordinatetest::ascii(q->choiceRef(q->correctIndex())), coordinatetest::ascii(want));
            }
        }
    }
}

TEST(SubstitutionSystems, TheSamePrintedSystemHasTheSameKey)
{
    // The two lines are drawn, then printed in either order: y = -4x over y = 3x comes from both
    // draws, and a key of the draws let a set ask it twice.
    MPreferences::instance().setNumChoices(5);
    for (int complexity : {int(Sub::BothSolved), int(Sub::OneSolved)}) {
        SCOPED_TRACE(complexity);
        Sub g;
        g.m_nComplexity = complexity;
        // The smallest numbers leave few different systems, which makes repeats likely among the
        // 400 questions.
        g.m_nNumberSize = 0;
        g.settingsToDialog();
        seedRandom(84);
        std::map<std::string, std::array<qint32, 7>> keyOfPrint;
        for (int i = 0; i < 400; ++i) {
            std::unique_ptr<MQuestion> made(g.generateQuestion());
            const auto* q = dynamic_cast<const MExpQuestion*>(made.get());
            ASSERT_TRUE(q);
            const std::string printed = q->problemText().constData();
            // emplace() does not replace an existing entry. For a text seen before it returns the
            // earlier key, which must equal the new one; a new text is compared with itself and
            // passes.
            const auto seen = keyOfPrint.emplace(printed, q->duplicateKey());
            EXPECT_EQ(seen.first->second, q->duplicateKey()) << printed;
        }
    }
}

TEST(SystemChoices, TheWalkStaysOnTheGridWithinRange)
{
    seedRandom(8);
    MOrderedPair base(MExpression(3), MExpression(-2));
    int texts = 0;
    for (int i = 0; i < 2000; ++i) {
        MMathList out;
        // The base is changed in place, so each step starts where the last one ended. The bound of
        // 5 therefore has to hold along a walk of 2000 steps, not just one step from (3, -2).
        systemkit::perturbSolution(base, out, 5, false);
        int x = 0, y = 0;
        ASSERT_TRUE(base.x().integerValue(x));
        ASSERT_TRUE(base.y().integerValue(y));
        EXPECT_LE(std::abs(x), 5);
        EXPECT_LE(std::abs(y), 5);
        // A special outcome is put in as words, so its maths reads as empty. At one in twenty,
        // about 100 of the 2000 steps should do so, well inside the limits of 40 and 200.
        if (coordinatetest::ascii(out).empty())
            ++texts;
    }
    // One in twenty steps names a special outcome instead.
    EXPECT_GT(texts, 40);
    EXPECT_LT(texts, 200);
}

TEST(SubstitutionDialog, BothSolvedClearsTheSpecialBoxAndTheLabelShowsN)
{
    Sub g;
    auto* dialog = static_cast<MEqSystemSubstitutionOptions*>(g.optionsDialog());
    g.settingsToDialog();
    dialog->syncData(false);
    auto* both = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_BOTH"));
    auto* one = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_SOLVED"));
    auto* special = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_INCLUDESPECIAL"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_TRUE(both && one && special && label);
    both->click();
    EXPECT_FALSE(special->isEnabled());
    EXPECT_FALSE(special->isChecked());
    // The member is checked as well as the box, because the settings are taken from it and a
    // disabled box alone would not clear it.
    EXPECT_EQ(dialog->m_bIncludeSpecial, 0);
    one->click();
    EXPECT_TRUE(special->isEnabled());
    EXPECT_FALSE(special->isChecked()) << "enabled again, still cleared";
    // The number size is an index, and the label shows the bound it stands for: 0 gives plus or
    // minus 4 and 8 gives plus or minus 100. The member is set directly, so the widgets are
    // synchronised before the label is renewed.
    for (const auto& r : {std::pair<int, const char*> {0, "\u00B14"}, {8, "\u00B1100"}}) {
        dialog->m_nNumberSize = r.first;
        dialog->syncData(false);
        dialog->optionsChanged();
        EXPECT_EQ(label->text(), QString::fromUtf8(r.second));
    }
    // Presets keep the answer format and the x-only box.
    Sub h;
    h.m_nQuestionType = 1;
    h.p_bXOnly = 1;
    const struct
    {
        coordinatetest::Preset preset;
        int complexity, size, special;
    } presets[] = {
        {coordinatetest::Preset::Easy, 1, 1, 0},
        {coordinatetest::Preset::Medium, 1, 2, 1},
        {coordinatetest::Preset::Hard, 0, 2, 1},
    };
    // All three presets act on one generator in turn, so a preset that touched the answer format
    // or the x-only box would be caught in its own row or a later one.
    for (const auto& p : presets) {
        coordinatetest::applyPreset(h, p.preset);
        EXPECT_EQ(h.m_nComplexity, p.complexity);
        EXPECT_EQ(h.m_nNumberSize, p.size);
        EXPECT_EQ(h.m_bIncludeSpecial, p.special);
        EXPECT_EQ(h.m_nQuestionType, 1);
        EXPECT_EQ(h.p_bXOnly, 1);
    }
}

TEST(SubstitutionRecord, StoresTheSixSettingsInMemberOrder)
{
    Sub g;
    g.m_nQuestionType = 1;
    g.m_nComplexity = 0;
    g.m_nNumberSize = 7;
    g.p_bXOnly = 1;
    g.m_bIncludeSpecial = 0;
    g.m_bIncludeHorizontal = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // A leading 1, then question type, complexity, number size, x-only, special and horizontal,
    // each as four bytes.
    const qint32 want[] = {1, 1, 0, 7, 1, 0, 0};
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    ASSERT_GE(bytes.size(), n * 4);
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // Builds the value from its highest byte down, as the lowest is stored first: 07 00 00 00
        // gives 7.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

} // namespace test_substitution
