// The midpoint topic: the bound table, the modelled wrong choices, the lattice segment of the graph
// form, the finished answer forms, the rules between settings (dialog and loaded file) and the record.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/coordinates/mmidpointgenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace test_midpoint {

using coordinatetest::ascii;

namespace {

MOrderedPair pair(int x, int y)
{
    return MOrderedPair(MExpression(x), MExpression(y));
}

// Divides as expressions, so 7 over 2 stays an exact half and is not cut to 3 as with int.
MExpression ratio(int n, int d)
{
    return MExpression(n) / MExpression(d);
}

} // namespace

TEST(MidpointBounds, SizePositionsGiveTheTableAndOthers13)
{
    // Positions 11 and -1 lie just outside the slider's 0 to 10 and must fall back to 13.
    const std::pair<int, int> rows[] = {{0, 4}, {3, 10}, {6, 20}, {9, 200}, {10, 1000}, {11, 13}, {-1, 13}};
    for (const auto& r : rows)
        EXPECT_EQ(MMidpointSettings::boundFor(r.first), r.second) << r.first;
}

TEST(MidpointChoices, ModelledMistakesComeFirstAndRepeatsAreSkipped)
{
    MPreferences::instance().setNumChoices(5);
    const struct
    {
        const char* why;
        MOrderedPair a, b;
        // For (1,3) and (5,7) the midpoint is (3,5). The mistakes are taking an end for the
        // midpoint, 2b - a = (9,11); halving the differences, (-2,-2); and averaging each point's
        // own coordinates, (2,6). With both ends at (2,2) the first and third give (2,2) again, so
        // only (0,0) is left.
        std::vector<std::string> modelled; // choices 1 ... after the correct one
    } rows[] = {
        {"every mistake differs", pair(1, 3), pair(5, 7), {"(9,11)", "(-2,-2)", "(2,6)"}},
        // The other endpoint and the own averages equal the midpoint: random halves take their places.
        {"coincident ends", pair(2, 2), pair(2, 2), {"(0,0)"}},
    };
    for (const auto& r : rows) {
        MMidpointGenerator g;
        seedRandom(5);
        MExpQuestion q;
        q.setChoiceCount(5);
        // The correct answer goes in first, through the same formatting as the wrong ones, because
        // a modelled mistake equal to it has to be recognised as a repeat.
        q.setChoice(0,
            MMathList(MMathObject(
                g.finished((r.a.x() + r.b.x()) / MExpression(2), (r.a.y() + r.b.y()) / MExpression(2)))),
            true);
        ASSERT_TRUE(g.addWrongChoices(q, r.a, r.b)) << r.why;
        std::set<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            std::string s = ascii(q.choiceRef(i));
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            EXPECT_TRUE(seen.insert(s).second) << r.why << ": " << s;
            // Only the modelled places have a fixed text. The choices after them are random and
            // need only differ from the rest.
            if (i >= 1 && i <= int(r.modelled.size()))
                EXPECT_EQ(s, r.modelled[size_t(i - 1)]) << r.why << " choice " << i;
        }
    }
}

TEST(MidpointAnswers, ExactHalvesAreMixedNumbersAndDecimalsRoundToThousandths)
{
    // Decimals are rounded to three places, 5/21 = 0.23809... giving 0.238 and -2/3 giving -0.667,
    // with no trailing zeros: 2 stays "2". Exact answers reduce, so 4/2 also shows as 2.
    const struct
    {
        MExpression x, y;
        int decimal;
        const char* want;
    } rows[] = {
        {ratio(7, 2), ratio(-5, 2), 0, "(3 1/2,-2 1/2)"},
        {ratio(7, 2), ratio(-5, 2), 1, "(3.5,-2.5)"},
        {ratio(1, 3), ratio(2, 1), 1, "(0.333,2)"},
        {ratio(5, 21), ratio(-2, 3), 1, "(0.238,-0.667)"},
        {ratio(4, 2), ratio(0, 2), 0, "(2,0)"},
    };
    for (const auto& r : rows) {
        MMidpointGenerator g;
        g.m_bDecimalAnswer = r.decimal;
        g.settingsToDialog();
        const MMathObject shown(g.finished(r.x, r.y));
        std::string s = ascii(&shown);
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        // The expected text loses its spaces too, so the table can stay readable: "(3 1/2,-2 1/2)"
        // is compared as "(31/2,-21/2)".
        std::string want = r.want;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_EQ(s, want);
    }
}

TEST(MidpointGraph, SegmentsJoinDistinctLatticePointsThatAreNotNeighboursInALine)
{
    MMidpointGenerator g;
    g.m_nComplexity = MMidpointSettings::Graph;
    g.m_nSize = 10; // the size bounds only the random wrong choices here
    g.settingsToDialog();
    seedRandom(31);
    for (int i = 0; i < 300; ++i) {
        MMathList problem;
        MOrderedPair mid, a, b;
        // The first four entries are the ends as x, y, x, y. The last two are the same for every
        // graph question.
        int key[6];
        // Calls the builder directly, so that 300 segments can be checked without making whole
        // questions.
        g.buildProblem(problem, mid, a, b, key);
        ASSERT_EQ(problem.count(), 1);
        EXPECT_NE(problem.itemAt(0)->shape(), nullptr);
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(key[k], -5);
            EXPECT_LE(key[k], 5);
        }
        EXPECT_EQ(key[4], 1);
        EXPECT_EQ(key[5], 0);
        // The key stands in for the drawn ends here, which is enough to rule out a segment of no
        // length.
        const int dx = key[2] - key[0], dy = key[3] - key[1];
        EXPECT_FALSE(dx == 0 && dy == 0);
        // A squared length of 1 is a single step along a row or column. Diagonal neighbours give 1
        // + 1 = 2 and are allowed.
        EXPECT_NE(dx * dx + dy * dy, 1) << "neighbours in a row or column";
    }
}

TEST(MidpointRules, GraphMeansIntegersAndDecimalEndsMeanADecimalAnswer)
{
    const struct
    {
        const char* why;
        // Format 0 is integers, 1 fractions and 2 decimals; complexity 1 is the graph.
        int format, decimal, complexity;
        int wantFormat, wantDecimal;
    } rows[] = {
        {"graph forces integers", 2, 0, 1, 0, 0},
        {"decimal ends force a decimal answer", 2, 0, 0, 2, 1},
        {"fractions keep the exact answer", 1, 0, 0, 1, 0},
        {"integers may ask for a decimal", 0, 1, 0, 0, 1},
    };
    for (const auto& r : rows) {
        // From a file: version, question type, size, format, decimal answer, complexity.
        MMidpointGenerator source;
        source.m_nNumberFormat = r.format;
        source.m_bDecimalAnswer = r.decimal;
        source.m_nComplexity = r.complexity;
        const QByteArray bytes = testsupport::storeRecord(source);
        // The file keeps what it holds; each question follows the rules.
        MMidpointGenerator loaded;
        EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0) << r.why;
        // Loading must not correct the settings: the first row still holds decimals together with
        // a graph. The rules take effect when a question is made, which the call below tries with
        // that very combination.
        EXPECT_EQ(loaded.m_nNumberFormat, r.format) << r.why;
        EXPECT_EQ(loaded.m_bDecimalAnswer, r.decimal) << r.why;
        seedRandom(5);
        // The caller owns the returned question, hence the unique_ptr.
        std::unique_ptr<MQuestion> asked(loaded.generateOne());
        ASSERT_NE(asked, nullptr) << r.why;
        EXPECT_FALSE(asked->hasInvalidContent()) << r.why;

        // In the dialog, by the same rules.
        MMidpointGenerator g;
        auto* dialog = static_cast<MMidpointOptions*>(g.optionsDialog());
        // Generator and dialog share the settings as a base class. The casts copy just that part,
        // leaving the widgets of the dialog alone.
        static_cast<MMidpointSettings&>(*dialog) = static_cast<const MMidpointSettings&>(source);
        dialog->syncData(false);
        // This call applies the rules between the settings. It comes after the copied values have
        // been passed on by syncData, so the results below reflect the row and not the dialog's
        // earlier state.
        dialog->optionsChanged();
        EXPECT_EQ(dialog->m_nNumberFormat, r.wantFormat) << r.why;
        EXPECT_EQ(dialog->m_bDecimalAnswer, r.wantDecimal) << r.why;
        auto* fractions = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_FRACTIONS"));
        auto* exact = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_EXACT"));
        ASSERT_TRUE(fractions && exact);
        // A button whose choice the rules exclude is greyed: fractions under a graph, the exact
        // answer when the ends are decimals.
        EXPECT_EQ(fractions->isEnabled(), r.complexity == 0) << r.why;
        EXPECT_EQ(exact->isEnabled(), r.wantFormat != 2) << r.why;
    }
}

TEST(MidpointDialog, RangeLabelFollowsTheSliderAndPresetsKeepTheFormat)
{
    MMidpointGenerator g;
    // Set to 1 so that the loop over the presets can show they leave the question type alone.
    g.m_nQuestionType = 1;
    g.m_nSize = 10;
    auto* dialog = static_cast<MMidpointOptions*>(g.optionsDialog());
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_NE(label, nullptr);
    // Position 10 stands for the bound 1000, and the escape is the plus-minus sign.
    EXPECT_EQ(label->text(), QStringLiteral("\u00B11000"));

    const struct
    {
        coordinatetest::Preset preset;
        int size, format, decimal, complexity;
    } rows[] = {
        {coordinatetest::Preset::Easy, 1, 0, 1, 1},
        {coordinatetest::Preset::Medium, 4, 2, 1, 0},
        {coordinatetest::Preset::Hard, 2, 1, 0, 0},
    };
    // The presets are applied one after another to the same generator, so each must write all four
    // settings and not rely on defaults. Hard, for example, has to undo the decimal answer left by
    // Medium.
    for (const auto& r : rows) {
        coordinatetest::applyPreset(g, r.preset);
        EXPECT_EQ(g.m_nQuestionType, 1);
        EXPECT_EQ(g.m_nSize, r.size);
        EXPECT_EQ(g.m_nNumberFormat, r.format);
        EXPECT_EQ(g.m_bDecimalAnswer, r.decimal);
        EXPECT_EQ(g.m_nComplexity, r.complexity);
    }
}

TEST(MidpointRecord, StoresTheFiveSettingsInOrder)
{
    MMidpointGenerator g;
    g.m_nQuestionType = 1;
    g.m_nSize = 7;
    g.m_nNumberFormat = 1;
    g.m_bDecimalAnswer = 1;
    g.m_nComplexity = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The version comes first, then question type, size, number format, decimal answer and
    // complexity. Several of the values are equal, but the 7 and the final 0 pin the places of
    // size and complexity.
    const qint32 want[] = {1, 1, 7, 1, 1, 0};
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    // QByteArray::right returns the whole array when it is too short, and the indexing below would
    // then run past its end.
    ASSERT_GE(bytes.size(), n * 4);
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // Starts at the high byte, as the fields are stored low byte first. The cast to quint8
        // prevents a byte of 0x80 or more from spreading its sign over the rest.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

} // namespace test_midpoint
