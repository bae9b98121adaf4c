// The stored records, the dialogs' presets and enabling rules of the inequality topics, and the
// preset that writes an inequality for a graph.
#include "inequalitytopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/mpreferences.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"
#include "topics/inequalities/mgraphlinearinequalitygenerator.h"
#include "topics/inequalities/mmultistepinequalitiesgenerator.h"
#include "topics/inequalities/mtwostepinequalitiesgenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace test_inequalitysettings {

namespace {

// Decodes the last n 32-bit integers of a stored record, least significant byte first. Counting
// from the end lets the tests compare a generator's own fields without knowing what comes before
// them. The bytes must hold at least n * 4: right() hands back a shorter array unchanged, and the
// index below would then pass its end. The caller asserts the size first.
std::vector<qint32> tailOf(const QByteArray& bytes, int n)
{
    std::vector<qint32> out;
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // The highest byte goes in first and is shifted up by the later ones, so the bytes 06 00
        // 00 00 give 6. Without the quint8 cast a byte of 0x80 or more could be sign-extended and
        // overwrite the bits already gathered.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        out.push_back(v);
    }
    return out;
}

// Finds a dialog's button by its object name. ASSERT_NE cannot stand in a function that returns a
// value, so a missing name is recorded as a failure with the name beside it and null is returned.
QAbstractButton* button(MGenerator& g, const char* name)
{
    auto* b = g.optionsDialog()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Brings a generator's dialog to the state a user would see. The order counts: the settings go in
// before syncData(false), and optionsChanged() comes last so that the enabling rules judge the
// loaded settings and not the ones the dialog was made with.
void openDialog(MGenerator& g)
{
    g.optionsDialog(); // made on first use; the settings go into it below
    g.settingsToDialog();
    g.optionsDialog()->syncData(false);
    g.optionsDialog()->optionsChanged();
}

} // namespace

// Each row sets the fields of one generator, stores it and compares the end of the record with the
// wanted integers. The first 1 of each list is not a field set here; the question type follows it.
// A swapped, added or dropped field shifts the tail, and old records would then load into the
// wrong settings.
TEST(InequalityRecords, EachTopicStoresItsFieldsInItsOwnOrder)
{
    struct Row
    {
        const char* topic;
        std::function<QByteArray()> store;
        std::vector<qint32> want;
    };
    const Row rows[] = {
        {"two-step: directions and graph after the two boxes",
            [] {
                MTwoStepInequalitiesGenerator g;
                g.m_nQuestionType = 1;
                g.m_nSize = 6;
                g.m_nNumberFormat = 2;
                g.m_nVariableSide = 1;
                g.m_bDivNeg = 1;
                g.m_bBigDivision = 0;
                g.m_nDirections = 1;
                g.m_bGiveGraph = 0;
                return testsupport::storeRecord(g);
            },
            {1, 1, 6, 2, 1, 1, 0, 1, 0}},
        {"multi-step: the number format after the sides",
            [] {
                // The size 12 is followed by 1, so the number format 2 does not come straight
                // after the size as it does in the two-step record.
                MMultiStepInequalitiesGenerator g;
                g.m_nQuestionType = 1;
                g.m_nSize = 12;
                g.m_nNumberFormat = 2;
                g.m_nVariableSide = 1;
                g.m_nComplexity = 2;
                g.m_bBothSides = 1;
                g.m_nDirections = 1;
                g.m_bGiveGraph = 0;
                g.m_bIdentityNoSolution = 0;
                return testsupport::storeRecord(g);
            },
            {1, 1, 12, 1, 2, 1, 0, 2, 1, 0}},
        {"graphing",
            [] {
                // This record has neither a size nor directions: after the leading 1 come the six
                // fields in the order they are assigned here.
                MGraphInequalitiesGenerator g;
                g.m_nQuestionType = 1;
                g.m_nNumberFormat = 2;
                g.m_nVariableSide = 1;
                g.m_nNegation = 2;
                g.m_nComplexity = 1;
                g.m_bGiveGraph = 0;
                return testsupport::storeRecord(g);
            },
            {1, 1, 2, 1, 2, 1, 0}},
        {"linear",
            [] {
                MGraphLinearInequalityGenerator g;
                g.m_nQuestionType = 1;
                g.m_nComplexity = 0;
                g.m_bProvideGraph = 0;
                return testsupport::storeRecord(g);
            },
            {1, 1, 0, 0}},
    };
    for (const Row& r : rows) {
        const QByteArray bytes = r.store();
        // Checked before decoding, because tailOf() indexes n * 4 bytes without looking at the
        // length.
        ASSERT_GE(bytes.size(), int(r.want.size()) * 4) << r.topic;
        EXPECT_EQ(tailOf(bytes, int(r.want.size())), r.want) << r.topic;
    }
}

// Each generator starts with values a preset has to overwrite next to values it has to leave
// alone, so both a forgotten field and one reset by mistake fail. In the two-step block the format
// 2 and the side 2 must become 0, while question type 1, directions 1 and graph box 0 must
// survive.
TEST(InequalityDialogs, PresetsSetTheirFieldsAndKeepTheModes)
{
    using inequalitytest::Preset;
    {
        // Two-step: integers on the left; the answer format, directions and graph box stay.
        struct Row
        {
            Preset preset;
            int size, divNeg, bigDivision;
        };
        for (const Row& r :
            {Row {Preset::Easy, 1, 0, 0}, Row {Preset::Medium, 4, 0, 1}, Row {Preset::Hard, 6, 1, 1}}) {
            MTwoStepInequalitiesGenerator g;
            g.m_nQuestionType = 1;
            g.m_nNumberFormat = 2;
            g.m_nVariableSide = 2;
            g.m_nDirections = 1;
            g.m_bGiveGraph = 0;
            inequalitytest::applyPreset(g, r.preset);
            EXPECT_EQ(g.m_nSize, r.size);
            EXPECT_EQ(g.m_bDivNeg, r.divNeg);
            EXPECT_EQ(g.m_bBigDivision, r.bigDivision);
            EXPECT_EQ(g.m_nNumberFormat, 0);
            EXPECT_EQ(g.m_nVariableSide, 0);
            EXPECT_EQ(g.m_nQuestionType, 1);
            EXPECT_EQ(g.m_nDirections, 1);
            EXPECT_EQ(g.m_bGiveGraph, 0);
        }
    }
    {
        struct Row
        {
            Preset preset;
            int size, complexity, bothSides, identity;
        };
        // Easy switches off both the letter on both sides and the special answers; Medium and Hard
        // switch the two on together. The letter can only cancel when it stands on both sides.
        for (const Row& r : {Row {Preset::Easy, 3, 0, 0, 0}, Row {Preset::Medium, 5, 1, 1, 1},
                 Row {Preset::Hard, 8, 2, 1, 1}}) {
            MMultiStepInequalitiesGenerator g;
            g.m_nNumberFormat = 1;
            g.m_nDirections = 1;
            inequalitytest::applyPreset(g, r.preset);
            EXPECT_EQ(g.m_nSize, r.size);
            EXPECT_EQ(g.m_nComplexity, r.complexity);
            EXPECT_EQ(g.m_bBothSides, r.bothSides);
            EXPECT_EQ(g.m_bIdentityNoSolution, r.identity);
            EXPECT_EQ(g.m_nNumberFormat, 0) << "every preset writes integers";
            EXPECT_EQ(g.m_nVariableSide, 2);
            EXPECT_EQ(g.m_nDirections, 1);
        }
    }
    {
        struct Row
        {
            Preset preset;
            int format, side, negation;
        };
        for (const Row& r :
            {Row {Preset::Easy, 0, 0, 0}, Row {Preset::Medium, 2, 2, 0}, Row {Preset::Hard, 1, 2, 1}}) {
            MGraphInequalitiesGenerator g;
            // Set to 1 because the presets have to bring it back to 0; starting from 0 would let a
            // preset that ignores it pass.
            g.m_nComplexity = 1;
            g.m_bGiveGraph = 0;
            inequalitytest::applyPreset(g, r.preset);
            EXPECT_EQ(g.m_nNumberFormat, r.format);
            EXPECT_EQ(g.m_nVariableSide, r.side);
            EXPECT_EQ(g.m_nNegation, r.negation);
            EXPECT_EQ(g.m_nComplexity, 0) << "every preset graphs a given inequality";
            EXPECT_EQ(g.m_bGiveGraph, 0);
        }
    }
    {
        struct Row
        {
            Preset preset;
            int complexity;
        };
        for (const Row& r : {Row {Preset::Easy, 1}, Row {Preset::Medium, 1}, Row {Preset::Hard, 0}}) {
            MGraphLinearInequalityGenerator g;
            g.m_nQuestionType = 1;
            // Starts from the opposite of the wanted value: Easy wants 1 and starts at 0, Hard
            // wants 0 and starts at 1. The plane box below starts at 0 for the same reason, since
            // here, unlike in the graphing topic, the presets do set it.
            g.m_nComplexity = 1 - r.complexity;
            g.m_bProvideGraph = 0;
            inequalitytest::applyPreset(g, r.preset);
            EXPECT_EQ(g.m_nComplexity, r.complexity);
            EXPECT_EQ(g.m_bProvideGraph, 1) << "every preset gives a plane";
            EXPECT_EQ(g.m_nQuestionType, 1);
        }
    }
}

// The rules are driven by real clicks, so the connection from the buttons to optionsChanged() is
// tested along with the rule itself. Greying must not change what is checked, except where the
// graphing topic moves the number format to integers.
TEST(InequalityDialogs, EnablingRulesGreyControlsAndKeepTheirState)
{
    {
        MTwoStepInequalitiesGenerator g;
        // Directions 1 is solve only, which leaves the graph box without effect: it opens grey but
        // still checked, and choosing solve-and-graph frees it again.
        g.m_nDirections = 1;
        openDialog(g);
        EXPECT_FALSE(button(g, "IDC_GIVEGRAPH")->isEnabled());
        EXPECT_TRUE(button(g, "IDC_GIVEGRAPH")->isChecked());
        button(g, "IDC_SOLVEANDGRAPH")->click();
        EXPECT_TRUE(button(g, "IDC_GIVEGRAPH")->isEnabled());
    }
    {
        MMultiStepInequalitiesGenerator g;
        g.m_nVariableSide = 1;
        // Size position 13 must read as ±100 in the label, so this slider has its own scale: the
        // one-step topic reaches 100 at position 7.
        g.m_nSize = 13;
        openDialog(g);
        EXPECT_TRUE(button(g, "IDC_LEFT")->isEnabled());
        auto* label = g.optionsDialog()->findChild<QLabel*>(QStringLiteral("rangeLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("\u00B1100"));
        // The click turns the setting on. With the letter on both sides there is no side left to
        // choose, so the three side buttons go grey while the right one, loaded from
        // m_nVariableSide = 1, stays checked.
        button(g, "IDC_BOTHSIDES")->click();
        for (const char* name : {"IDC_LEFT", "IDC_RIGHT", "IDC_EITHER"})
            EXPECT_FALSE(button(g, name)->isEnabled()) << name;
        EXPECT_TRUE(button(g, "IDC_RIGHT")->isChecked()) << "the side is kept";
        button(g, "IDC_SOLVEONLY")->click();
        EXPECT_FALSE(button(g, "IDC_GIVEGRAPH")->isEnabled());
    }
    {
        MGraphInequalitiesGenerator g;
        // Opens with decimals checked, so that the move to integers after the next click is a real
        // change.
        g.m_nNumberFormat = 2;
        openDialog(g);
        button(g, "IDC_WRITEINEQUALITY")->click();
        for (const char* name : {"IDC_GIVEGRAPH", "IDC_INTEGERS", "IDC_FRACTIONS", "IDC_DECIMALS", "IDC_LEFT",
                 "IDC_RIGHT", "IDC_EITHER", "IDC_NEVER", "IDC_SOMETIMES", "IDC_ALWAYS"})
            EXPECT_FALSE(button(g, name)->isEnabled()) << name;
        EXPECT_TRUE(button(g, "IDC_INTEGERS")->isChecked()) << "a graph to read has whole boundaries";
        // Going back to graphing enables the formats again but does not restore the decimals: the
        // move to integers is lasting, unlike the side kept in the multi-step dialog.
        button(g, "IDC_GRAPH")->click();
        EXPECT_TRUE(button(g, "IDC_DECIMALS")->isEnabled());
        EXPECT_TRUE(button(g, "IDC_INTEGERS")->isChecked());
    }
}

TEST(InequalityPresets, WritingForAGraphIsAClassOfItsOwnOnTheGraphingTopic)
{
    MPreferences::instance().setNumChoices(5);
    // The class is reached only by its registered name, as a loader would reach it, and then used
    // through the graphing generator it derives from. The unique_ptr owns the object; set only
    // borrows it.
    std::unique_ptr<CObject> made(createObjectByName("MInequalityForGraphGenerator"));
    auto* set = dynamic_cast<MGraphInequalitiesGenerator*>(made.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_nComplexity, MGraphInequalitiesSettings::WriteForGraph);
    EXPECT_STREQ(set->runtimeClass()->name(), "MInequalityForGraphGenerator");
    // Stored under its own name and read back with the setting kept.
    std::unique_ptr<CObject> back = testsupport::loadObject(testsupport::storeObject(set));
    auto* loaded = dynamic_cast<MGraphInequalitiesGenerator*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->runtimeClass()->name(), "MInequalityForGraphGenerator");
    EXPECT_EQ(loaded->m_nComplexity, MGraphInequalitiesSettings::WriteForGraph);
    seedRandom(5);
    auto q = inequalitytest::generated(*set);
    EXPECT_NE(inequalitytest::lineOf(q->problemRef()), nullptr) << "the problem is the graph";
    EXPECT_EQ(inequalitytest::text(set->description()), "Writing Inequalities for Graphs");
}

} // namespace test_inequalitysettings
