// Writing linear equations: the asked form never the given one (dialog and loaded file), the stored
// point-slope form read as slope-intercept, the special lines' answers, the keys and the record.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/coordinates/mlinearequationsgenerator.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace test_linearequations {

namespace {

using Lin = MLinearEquationsGenerator;

// Drops the spaces, so that answers compare by their symbols and a prefix such as "x=" can be
// matched whatever the spacing.
std::string plain(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Builds a record holding any pair of settings, even one the dialog would not allow. A blank
// generator is stored for the leading part, and its last 16 bytes, four fields of 4, are replaced
// by the chosen ones.
QByteArray record(int given, int form)
{
    // Version, question type, given, form.
    QByteArray tail;
    // Low byte first, matching the stored format.
    for (qint32 v : {1, 0, given, form})
        for (int b = 0; b < 4; ++b)
            tail.append(char((v >> (8 * b)) & 0xFF));
    Lin blank;
    QByteArray bytes = testsupport::storeRecord(blank);
    bytes.chop(16);
    return bytes + tail;
}

} // namespace

TEST(LinearEquationsRules, LoadedSettingsNeverAskTheGivenForm)
{
    const struct
    {
        const char* why;
        // Given 2 is the standard form, 3 slope-intercept and 4 point-slope; asked 0 is standard,
        // 1 slope-intercept and 2 point-slope. The two numberings differ, so equal numbers do not
        // mean equal forms.
        int given, form, wantForm;
    } rows[] = {
        {"slope-intercept given, slope-intercept asked", 3, 1, 0},
        {"standard given, standard asked", 2, 0, 1},
        {"point-slope asked (no distinct wrong lines): read as slope-intercept", 4, 2, 1},
        {"point-slope with slope-intercept given: slope-intercept, then standard", 3, 2, 0},
        {"a graph in standard form stays", 0, 0, 0},
    };
    for (const auto& r : rows) {
        Lin g;
        EXPECT_EQ(testsupport::loadRecord(g, record(r.given, r.form)), 0) << r.why;
        // The given form is kept as loaded and the asked form gives way. With 3 and 2 stored, the
        // 2 is first read as 1, which then meets the given slope-intercept form and becomes 0; the
        // clash has to be settled after that reading.
        EXPECT_EQ(g.m_nGiven, r.given) << r.why;
        EXPECT_EQ(g.m_nForm, r.wantForm) << r.why;
        auto* dialog = static_cast<MLinearEquationsOptions*>(g.optionsDialog());
        g.settingsToDialog();
        EXPECT_EQ(dialog->m_nForm, r.wantForm) << r.why;
        // And it generates: four distinct wrong lines.
        MPreferences::instance().setNumChoices(5);
        seedRandom(2);
        auto q = coordinatetest::generated(g);
        std::set<std::string> seen;
        // The insertion fails on a repeat, so the five choices must all read differently once
        // spaces are gone.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(seen.insert(plain(coordinatetest::ascii(q->choiceRef(i)))).second) << r.why;
    }
}

TEST(LinearEquationsDialog, TheAskedFormGreysTheSameGivenForm)
{
    const struct
    {
        const char* click;
        int wantGiven, wantForm;
        // Which buttons must be enabled after the click: IDC_STANDARD and IDC_SIFORM on the given
        // side, then IDC_STANDARDFORM and IDC_SLOPEINTERCEPT on the asked side.
        bool standardGiven, slopeGiven, standardForm, slopeForm;
    } rows[] = {
        // In this order: each click is allowed by the one before.
        {"IDC_STANDARDFORM", 0, 0, false, true, true, true},
        {"IDC_SIFORM", 3, 0, false, true, true, false},
        {"IDC_GRAPH", 0, 0, false, true, true, true},
        {"IDC_SLOPEINTERCEPT", 0, 1, true, false, true, true},
        {"IDC_STANDARD", 2, 1, true, false, false, true},
    };
    // One generator and dialog serve all the rows, because the state left by a click is the start
    // of the next. Choosing IDC_GRAPH, for instance, frees the slope-intercept answer that
    // IDC_SIFORM had greyed.
    Lin g;
    auto* dialog = static_cast<MLinearEquationsOptions*>(g.optionsDialog());
    g.settingsToDialog();
    dialog->syncData(false);
    auto button
        = [&](const char* name) { return dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    for (const auto& r : rows) {
        ASSERT_NE(button(r.click), nullptr);
        // Qt ignores click() on a disabled button, so a wrong row order would otherwise show up
        // only as confusing values further down.
        ASSERT_TRUE(button(r.click)->isEnabled()) << r.click;
        button(r.click)->click();
        EXPECT_EQ(dialog->m_nGiven, r.wantGiven) << r.click;
        EXPECT_EQ(dialog->m_nForm, r.wantForm) << r.click;
        EXPECT_EQ(button("IDC_STANDARD")->isEnabled(), r.standardGiven) << r.click;
        EXPECT_EQ(button("IDC_SIFORM")->isEnabled(), r.slopeGiven) << r.click;
        EXPECT_EQ(button("IDC_STANDARDFORM")->isEnabled(), r.standardForm) << r.click;
        EXPECT_EQ(button("IDC_SLOPEINTERCEPT")->isEnabled(), r.slopeForm) << r.click;
        // Two points are not an equation form, so no asked form may grey them.
        EXPECT_TRUE(button("IDC_TWOPOINTS")->isEnabled()) << r.click;
    }
    const struct
    {
        coordinatetest::Preset preset;
        int given;
    } presets[] = {{coordinatetest::Preset::Easy, 1}, {coordinatetest::Preset::Medium, 0},
        {coordinatetest::Preset::Hard, 5}};
    Lin h;
    // Both values are set against the expectations: the form starts at 0 so that the preset must
    // write 1, while the question type of 1 must come through untouched.
    h.m_nQuestionType = 1;
    h.m_nForm = 0;
    for (const auto& p : presets) {
        coordinatetest::applyPreset(h, p.preset);
        EXPECT_EQ(h.m_nGiven, p.given);
        EXPECT_EQ(h.m_nForm, 1);
        EXPECT_EQ(h.m_nQuestionType, 1);
    }
}

TEST(LinearEquationsAnswers, SpecialLinesAndKeys)
{
    MPreferences::instance().setNumChoices(5);
    const struct
    {
        const char* why;
        int given, form;
    } rows[] = {
        {"two points, slope-intercept", 5, 1},
        {"a graph, standard form", 0, 0},
        {"slope and intercept", 1, 1},
    };
    for (const auto& r : rows) {
        Lin g;
        g.m_nGiven = r.given;
        g.m_nForm = r.form;
        g.settingsToDialog();
        seedRandom(23);
        int vertical = 0, horizontal = 0;
        for (int i = 0; i < 120; ++i) {
            auto q = coordinatetest::generated(g);
            const auto& key = q->duplicateKey();
            EXPECT_EQ(key[0], 140);
            EXPECT_EQ(key[1], r.given);
            // The same line with all signs reversed would give a second key and slip past the
            // check for duplicates. The first coefficient is therefore positive, or the second
            // when the first is zero.
            EXPECT_TRUE(key[2] > 0 || (key[2] == 0 && key[3] > 0)) << r.why << ": one sign per line";
            const std::string answer = plain(coordinatetest::ascii(q->choiceRef(q->correctIndex())));
            // With B zero the line is vertical, and with A zero, in the branch below, horizontal.
            if (key[3] == 0) {
                ++vertical;
                EXPECT_NE(r.given, 1) << "a vertical line has no slope to give";
                // Only the slope-intercept setting is checked for "x=", whereas a horizontal line
                // must read "y=" in either form.
                if (r.form == 1)
                    EXPECT_EQ(answer.rfind("x=", 0), 0u) << r.why << ": " << answer;
            } else if (key[2] == 0) {
                ++horizontal;
                EXPECT_EQ(answer.rfind("y=", 0), 0u) << r.why << ": " << answer;
                EXPECT_EQ(answer.find('x'), std::string::npos) << r.why << ": " << answer;
            }
        }
        EXPECT_GT(horizontal, 0) << r.why;
        // A slope and an intercept cannot describe a vertical line, so those rows must yield none
        // in 120 questions and the others at least one.
        EXPECT_EQ(vertical > 0, r.given != 1) << r.why;
    }
}

TEST(LinearEquationsRecord, StoresTheThreeSettings)
{
    Lin g;
    g.m_nQuestionType = 1;
    g.m_nGiven = 4;
    g.m_nForm = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The helper writes question type 0, so bytes 4 to 7, just after the version, are replaced by
    // a 1. The explicit length of 4 keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.right(16), record(4, 0).right(16).replace(4, 4, QByteArray("\x01\0\0\0", 4)));
}

} // namespace test_linearequations
