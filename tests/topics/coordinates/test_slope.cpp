// The slope topic: the choices built from the answer, the parallel and perpendicular rules, the
// drawn points, the keys, the dialog's enabling rules and presets, and the stored record.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/coordinates/mslopegenerator.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace test_slope {

using coordinatetest::ascii;

namespace {

// Takes out the spaces so that a comparison does not depend on how the maths is spaced: "- 2 / 3"
// and "-2/3" become the same text.
std::string plain(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The quotient is built as an expression, never as a machine division, so d = 0 is allowed.
// ratio(1, 0) is how the table below describes a vertical line.
MExpression ratio(int n, int d)
{
    MExpression e = MExpression(n) / MExpression(d);
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

// A choice as read: its maths, or its words ("Undefined") when it has none.
std::string shown(const MExpQuestion& q, int i)
{
    const std::string maths = plain(ascii(q.choiceRef(i)));
    return maths.empty() ? coordinatetest::text(q.choiceText(i)) : maths;
}

std::string answerOf(const MExpQuestion& q)
{
    return shown(q, q.correctIndex());
}

} // namespace

// For 2/3 the wrong choices begin with the negative -2/3, the reciprocal 3/2 and its negative
// -3/2, which leaves one of the five to chance. Candidates equal to an earlier choice are dropped,
// so the fixed part is shorter for 0, for -1 and for a vertical line.
TEST(SlopeChoices, TheAnswerThenItsNegativeAndReciprocals)
{
    const struct
    {
        const char* why;
        MExpression m;
        std::vector<std::string> first; // choices 0 ... in order before the random ones
    } rows[] = {
        {"a slanted line", ratio(2, 3), {"2/3", "-2/3", "3/2", "-3/2"}},
        {"a horizontal line: -0 is 0, and 1/0 is undefined", MExpression(0), {"0"}},
        {"a vertical line", ratio(1, 0), {"Undefined", "0"}},
        // -1 is its own reciprocal: only its negative is new.
        {"slope -1", MExpression(-1), {"-1", "1"}},
    };
    for (const auto& r : rows) {
        // Seeding again for each row keeps its random choices independent of the rows before it.
        seedRandom(3);
        MExpQuestion q;
        q.setChoiceCount(5);
        ASSERT_TRUE(MSlopeGenerator::addSlopeChoices(q, r.m)) << r.why;
        std::set<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            const std::string s = shown(q, i);
            EXPECT_TRUE(seen.insert(s).second) << r.why << ": " << s;
            // A decimal point would mean that a slope was written as a decimal instead of a whole
            // number or a fraction.
            EXPECT_EQ(s.find('.'), std::string::npos) << r.why << ": " << s;
            // The fixed choices are looked for by position. The random ones after them are checked
            // just for being different and free of decimals.
            if (i < int(r.first.size()))
                EXPECT_NE(s.find(r.first[size_t(i)]), std::string::npos)
                    << r.why << " choice " << i << ": " << s;
        }
        EXPECT_EQ(q.correctIndex(), 0);
    }
    // Horizontal: the undefined slope is the first wrong choice.
    MExpQuestion q;
    // The negative of 0 is 0 again and adds nothing, so the undefined reciprocal moves up to index
    // 1.
    q.setChoiceCount(5);
    MSlopeGenerator::addSlopeChoices(q, MExpression(0));
    EXPECT_EQ(shown(q, 1), "Undefined");
}

TEST(SlopeTypes, ParallelKeepsTheSlopeAndPerpendicularTurnsFlatAndUpright)
{
    MPreferences::instance().setNumChoices(5);
    for (int type : {MSlopeSettings::GivenParallel, MSlopeSettings::GivenPerpendicular}) {
        MSlopeGenerator g;
        g.m_nComplexity = type;
        g.m_nEquationForm = MSlopeSettings::StandardForm;
        g.settingsToDialog();
        seedRandom(77);
        // The two counters prove that flat and upright lines did come up among the 200 questions;
        // otherwise their branches could go untested.
        int flat = 0, upright = 0;
        for (int i = 0; i < 200; ++i) {
            auto q = coordinatetest::generated(g);
            // Entries 1 and 2 of the key are a and b of the given line ax + by = c. With b = 0 the
            // line is upright, as 2x = 6 is x = 3, so a parallel has no slope and a perpendicular
            // has slope 0. With a = 0 the two answers change places.
            const int a = q->duplicateKey()[1], b = q->duplicateKey()[2];
            const std::string answer = answerOf(*q);
            if (b == 0) {
                ++upright;
                EXPECT_EQ(answer, type == MSlopeSettings::GivenParallel ? "Undefined" : "0");
            } else if (a == 0) {
                ++flat;
                EXPECT_EQ(answer, type == MSlopeSettings::GivenParallel ? "0" : "Undefined");
            } else {
                // With both coefficients nonzero the slope is -a/b and that of a perpendicular is
                // b/a, so neither can be 0 or undefined.
                EXPECT_NE(answer, "Undefined");
                EXPECT_NE(answer, "0");
            }
        }
        EXPECT_GT(flat, 0);
        EXPECT_GT(upright, 0);
    }
}

TEST(SlopeGraph, PointsAreDrawnOnlyWhenAskedAndKeyIsTheLine)
{
    MPreferences::instance().setNumChoices(5);
    for (int draw : {0, 1}) {
        MSlopeGenerator g;
        g.m_nComplexity = MSlopeSettings::GivenGraph;
        g.m_bDrawPoints = draw;
        g.settingsToDialog();
        seedRandom(11);
        for (int i = 0; i < 30; ++i) {
            auto q = coordinatetest::generated(g);
            const MGeometryGraph* plane = coordinatetest::planeOf(q->problemRef());
            ASSERT_NE(plane, nullptr);
            coordinatetest::PlaneReading r;
            coordinatetest::readElements(*plane, *plane, 0xFF0000, r);
            EXPECT_EQ(int(r.dots.size()), draw ? 2 : 0);
            EXPECT_FALSE(r.lineEnds.empty());
            const auto& key = q->duplicateKey();
            EXPECT_EQ(key[0], 138);
            // x - y = 1 and -x + y = -1 are the same line. Requiring the first nonzero coefficient
            // to be positive leaves one way to write it, so equal lines get equal keys.
            EXPECT_TRUE(key[1] > 0 || (key[1] == 0 && key[2] > 0)) << "one sign per line";
            // Runs only when points are drawn, as there are no dots otherwise. A dot at (3, 2)
            // fits the key 1, -1, 1 because 3 - 2 = 1; the tolerance allows for coordinates
            // recovered from the drawing.
            for (const MPoint& p : r.dots)
                EXPECT_NEAR(key[1] * p.x + key[2] * p.y, key[3], 1e-6) << "a drawn point off the keyed line";
        }
    }
}

TEST(SlopeRecord, PointsBoxIsStoredBeforeTheTypeAndStoredTypesSurviveTheDialog)
{
    MSlopeGenerator g;
    g.m_nQuestionType = 1;
    g.m_nEquationForm = 2;
    g.m_nComplexity = MSlopeSettings::GivenPerpendicular;
    g.m_bDrawPoints = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // After the leading 1 come the question type, the equation form, the points box and the type
    // of problem. These four values are all different, so exchanging any two of them would be
    // noticed.
    const qint32 want[] = {1, 1, 2, 0, 4};
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    ASSERT_GE(bytes.size(), n * 4);
    // right() returns the whole array when it is shorter than asked, so the size is asserted first
    // to keep the indexes below valid.
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
    MSlopeGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(loaded.m_nComplexity, 4);
    // The dialog has no button for the type; showing and reading it back keeps it.
    auto* dialog = static_cast<MSlopeOptions*>(loaded.optionsDialog());
    loaded.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    EXPECT_EQ(dialog->m_nComplexity, 4);
    // Completes the round trip: the dialog's member is copied back, and the stored 4 must not have
    // been replaced by one of the types that do have a button.
    loaded.dialogToSettings();
    EXPECT_EQ(loaded.m_nComplexity, 4);
}

TEST(SlopeDialog, EnablingRulesAndPresets)
{
    const struct
    {
        const char* button;
        bool drawPoints, forms;
    } rows[] = {
        {"IDC_GRAPH", true, false},
        {"IDC_POINTS", false, false},
        {"IDC_EQUATION", false, true},
    };
    MSlopeGenerator g;
    auto* dialog = static_cast<MSlopeOptions*>(g.optionsDialog());
    g.settingsToDialog();
    dialog->syncData(false);
    for (const auto& r : rows) {
        auto* type = dialog->findChild<QAbstractButton*>(QString::fromLatin1(r.button));
        auto* points = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_DRAWPOINTS"));
        auto* standard = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_STANDARDFORM"));
        ASSERT_TRUE(type && points && standard);
        // click() acts as the user would and emits clicked(), which setChecked() does not, so the
        // dialog's own handling of the buttons is what gets tested.
        type->click();
        EXPECT_EQ(points->isEnabled(), r.drawPoints) << r.button;
        // The standard form button stands for the group of equation forms; the other forms are not
        // looked at.
        EXPECT_EQ(standard->isEnabled(), r.forms) << r.button;
    }
    const struct
    {
        coordinatetest::Preset preset;
        int form, complexity, points;
    } presets[] = {
        {coordinatetest::Preset::Easy, 0, 0, 1},
        {coordinatetest::Preset::Medium, 0, 1, 1}, // the form stays
        {coordinatetest::Preset::Hard, 2, 2, 1},
    };
    MSlopeGenerator h;
    h.m_nEquationForm = 0;
    h.m_nQuestionType = 1;
    // The presets are applied one after another to the same generator, so each row starts from
    // what the last one left. That is how the medium row can show an unchanged form, and why the
    // question type of 1 must survive all three.
    for (const auto& p : presets) {
        coordinatetest::applyPreset(h, p.preset);
        EXPECT_EQ(h.m_nEquationForm, p.form);
        EXPECT_EQ(h.m_nComplexity, p.complexity);
        EXPECT_EQ(h.m_bDrawPoints, p.points);
        EXPECT_EQ(h.m_nQuestionType, 1);
    }
}

} // namespace test_slope
