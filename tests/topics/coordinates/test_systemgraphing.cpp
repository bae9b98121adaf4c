// Systems by graphing: the outcomes each form and the special box allow, the key's red plane, the
// presets that follow the answer format, and the record.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "topics/coordinates/meqsystemgraphinggenerator.h"
#include "topics/coordinates/msystemchoices.h"

#include <gtest/gtest.h>

#include <map>

namespace test_systemgraphing {

namespace {

using GS = MEqSystemGraphingGenerator;

// Each test configures an MEqSystemGraphingGenerator through its public members and then checks
// what comes out. The first two copy the settings to the dialog, seed the random source and
// generate questions, using the text of the correct choice to tell a point from a special outcome.
// The other two need no question: one applies presets and reads the members back, the other
// decodes the stored bytes. The number of choices lives in the shared MPreferences instance, so
// the generating tests set it first.
std::string answerText(const MExpQuestion& q)
{
    return coordinatetest::text(q.choiceText(q.correctIndex()));
}

// Walks the shape tree depth first, so labels nested inside inner shapes count as well. The label
// test comes before the shape test, so a label adds one and is never descended into; elements that
// are neither add nothing.
int labelCount(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (dynamic_cast<const MLabel*>(e))
            ++n;
        else if (const auto* inner = dynamic_cast<const MShape*>(e))
            n += labelCount(*inner);
    }
    return n;
}

} // namespace

TEST(SystemGraphing, OutcomesByFormAndSpecialBox)
{
    MPreferences::instance().setNumChoices(5);
    const struct
    {
        const char* why;
        int form, special;
        bool none, same;
    } rows[] = {
        {"special off", 2, 0, false, false},
        {"standard form: never the same equation twice", 0, 1, true, false},
        {"slope-intercept form", 1, 1, true, false},
        {"any form: both specials", 2, 1, true, true},
    };
    for (const auto& r : rows) {
        GS g;
        g.m_nEquationForm = r.form;
        g.m_bIncludeSpecial = r.special;
        g.settingsToDialog();
        // Seeding comes after the settings are in place and once per row, so each row replays the
        // same 200 draws however many rows ran before it.
        seedRandom(21);
        std::map<std::string, int> seen;
        for (int i = 0; i < 200; ++i)
            ++seen[answerText(*coordinatetest::generated(g))];
        // The comparison works both ways: a true row needs the outcome at least once in the 200
        // questions, a false row fails if it turns up even once.
        EXPECT_EQ(seen.count(systemkit::kNoSolution) > 0, r.none) << r.why;
        EXPECT_EQ(seen.count(systemkit::kInfinitelyMany) > 0, r.same) << r.why;
    }
}

TEST(SystemGraphing, TheKeyPlaneMatchesTheWorkPlaneAndShowsThePointOnlyForOneSolution)
{
    MPreferences::instance().setNumChoices(5);
    for (int range : {0, 1, 2}) {
        GS g;
        g.m_nAnswerRange = range;
        g.m_bProvideGraph = 1;
        g.m_nEquationForm = 2;
        g.settingsToDialog();
        seedRandom(30 + unsigned(range));
        const int r = GS::rangeFor(range);
        for (int i = 0; i < 40; ++i) {
            auto q = coordinatetest::generated(g);
            const MShape* work = q->workShape();
            const MShape* key = q->answerShape();
            ASSERT_TRUE(work && key);
            int l = 0, rr = 0, b = 0, t = 0;
            ASSERT_TRUE(work->bounds(0, 0, &l, &rr, &b, &t, false));
            EXPECT_NEAR(rr - l, GS::planeTwips(r), 500) << "the plane of its range, with its labels";
            // The frame repeats the plane's range and size, so positions read from the key can be
            // turned back into graph coordinates.
            const MGeometryGraph frame(
                -r, r, -r, r, GS::planeTwips(r), GS::planeTwips(r), true, true, true, true, CString());
            const coordinatetest::PlaneReading red = coordinatetest::readIn(frame, key, 0x0000FF);
            // Both special outcomes are recognised by the word "solution" in the correct choice;
            // an answer without it counts as a point and needs exactly one red dot.
            const bool one = answerText(*q).find("solution") == std::string::npos;
            EXPECT_EQ(int(red.dots.size()), one ? 1 : 0);
            for (const MPoint& p : red.dots) {
                // The point has to lie strictly inside the plane: with r = 5 both coordinates run
                // from -4 to 4, never on the border.
                EXPECT_LE(std::abs(p.x), r - 1);
                EXPECT_LE(std::abs(p.y), r - 1);
            }
            EXPECT_EQ(labelCount(*key), 1) << "the answer below the plane";
        }
        // At 1440 twips to the inch these are planes of 2 and 3.65 inches.
        EXPECT_EQ(GS::planeTwips(5), 2880.0);
        EXPECT_EQ(GS::planeTwips(20), 5256.0);
    }
}

TEST(SystemGraphingDialog, PresetsDecideXOnlyInMultipleChoiceOnly)
{
    const struct
    {
        coordinatetest::Preset preset;
        int type, range, special, form, xOnly;
    } rows[] = {
        {coordinatetest::Preset::Easy, 0, 0, 0, 1, 1},
        {coordinatetest::Preset::Easy, 1, 0, 0, 1, 0},
        {coordinatetest::Preset::Medium, 0, 1, 1, 1, 0},
        {coordinatetest::Preset::Medium, 1, 1, 1, 1, 1},
        {coordinatetest::Preset::Hard, 1, 1, 1, 2, 1},
    };
    for (const auto& r : rows) {
        GS g;
        g.m_nQuestionType = r.type;
        // Question type 0 starts with the expected value, so a preset that writes it wrongly is
        // caught; the other type starts with the opposite value, so a preset that leaves it alone
        // is caught.
        g.p_bXOnly = r.type == 0 ? r.xOnly : 1 - r.xOnly;
        g.m_bProvideGraph = 1;
        coordinatetest::applyPreset(g, r.preset);
        EXPECT_EQ(g.m_nAnswerRange, r.range);
        EXPECT_EQ(g.m_bIncludeSpecial, r.special);
        EXPECT_EQ(g.m_nEquationForm, r.form);
        EXPECT_EQ(g.p_bXOnly, r.xOnly);
        EXPECT_EQ(g.m_bProvideGraph, 1) << "never touched by a preset";
        EXPECT_EQ(g.m_nQuestionType, r.type);
    }
}

TEST(SystemGraphingRecord, StoresTheSixSettingsInMemberOrder)
{
    GS g;
    // Neighbouring settings get different values, so swapping two adjacent fields in the record
    // would fail the comparison.
    g.m_nQuestionType = 1;
    g.m_nAnswerRange = 2;
    g.m_bProvideGraph = 1;
    g.m_bIncludeSpecial = 0;
    g.p_bXOnly = 1;
    g.m_nEquationForm = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // One leading value comes before the six settings. Only the last seven integers are compared,
    // so whatever the record holds in front of them does not matter.
    const qint32 want[] = {1, 1, 2, 1, 0, 1, 0};
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // Integers are stored low byte first, so the bytes are folded in from the highest: 02 00
        // 00 00 gives 2. The quint8 cast keeps bytes above 127 from extending their sign.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

} // namespace test_systemgraphing
