// The centre-and-spread topic: the answer text of each measure on data known by hand, the mode rule,
// the directions and descriptions, the rules between settings (also for a stored record), every way
// of giving the data, wrong choices from the values as shown, the dialog's rules and the presets.
#include "archivesupport.h"

#include "Common/statistics/mrealworlddata.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/statistics/mcenterandspreadgenerator.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace test_centerandspread {

namespace {

using S = MCenterAndSpreadSettings;

// The length is passed explicitly, so the copy does not depend on where a terminating null stands.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The list as printed: each item's text (the subscripted Q reads Q1), rows of a flowed answer in
// order.
std::string printed(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MVerticalList* rows = item->verticalList()) {
            // Rows are joined with nothing between them. A flowed answer therefore equals its
            // one-row form only if the line breaks neither dropped nor added a character, spaces
            // included.
            for (int r = 0; r < rows->lineCount(); ++r)
                out += printed(*rows->lineAt(r));
        } else {
            out += text(item->text());
        }
    }
    return out;
}

// Counts rows only when the list is a single item that is a vertical list. Anything else, an empty
// list too, counts as one row.
int rowsOf(const MMathList& list)
{
    const MMathObject* item = list.count() == 1 ? list.itemAt(0) : nullptr;
    const MVerticalList* rows = item ? item->verticalList() : nullptr;
    return rows ? rows->lineCount() : 1;
}

// Clears all the measures before setting the wanted ones, so a set can be reused from row to row.
// An empty list leaves no measure at all, which the repair test uses; the flags are written
// directly and no rule between settings runs here.
void findOnly(MCenterAndSpreadGeneratorQMR& set, std::initializer_list<int> measures)
{
    for (int i = 0; i < S::kMeasureCount; ++i)
        set.m_bFind[i] = 0;
    for (int m : measures)
        set.m_bFind[m] = 1;
}

void givenOnly(MCenterAndSpreadGeneratorQMR& set, int presentation)
{
    for (int i = 0; i < S::kGivenCount; ++i)
        set.m_bGiven[i] = i == presentation ? 1 : 0;
}

// Creates a generator from its class name and hands it to the caller. The object is first owned as
// a CObject, so one that turns out not to be a generator is still destroyed on the early return.
std::unique_ptr<MGenerator> make(const char* name)
{
    std::unique_ptr<CObject> object(createObjectByName(name));
    auto* set = dynamic_cast<MGenerator*>(object.get());
    EXPECT_NE(set, nullptr) << name;
    // The check above is an EXPECT, because a gtest ASSERT cannot be used in a function that
    // returns a value. The null case has to be left by hand.
    if (!set)
        return nullptr;
    // Ownership is given up just before the new pointer takes it, so the object has one owner and
    // is not deleted twice.
    object.release();
    return std::unique_ptr<MGenerator>(set);
}

} // namespace

TEST(CenterAndSpread, AnswerTextsOfDataKnownByHand)
{
    struct Row
    {
        const char* why;
        MDataSet values;
        // Refers to numbers in an array that lives as long as the rows below, because they are
        // initialised in place. Assigning a temporary list to it later would leave it dangling.
        std::initializer_list<int> measures;
        const char* want;
    };
    // Worked by hand: 24.5 / 4 is 6.125 and shows as 6.13. The quartiles of 1 to 9 come from 1 to
    // 4 and 6 to 9, without the 5. For the spread row the mean is 5, the deviations add up to 12
    // and 12 / 8 is 1.5; its halves have the medians 4 and 6, so the IQR is 2.
    const Row rows[] = {
        {"two modes are accepted, written with and", {1, 2, 2, 3, 3, 5, 6, 8, 9}, {S::Mode, S::Median},
            "Mode = 2 and 3 and Median = 3"},
        {"a mean is shown to hundredths", {5, 6, 6.5, 7}, {S::Mean}, "6.13"},
        {"a median is not rounded", {6, 6.25}, {S::Median}, "6.125"},
        {"quartiles of an odd count leave the middle out", {1, 2, 3, 4, 5, 6, 7, 8, 9},
            {S::LowerQuartile, S::UpperQuartile}, "Q1 = 2.5 and Q3 = 7.5"},
        {"quartiles of an even count", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {S::LowerQuartile, S::UpperQuartile},
            "Q1 = 3 and Q3 = 8"},
        {"three measures take commas", {1, 2, 3, 4, 5}, {S::Median, S::Mean, S::Range},
            "Median = 3, Mean = 3 and Range = 4"},
        {"spread measures", {2, 4, 4, 4, 5, 5, 7, 9}, {S::InterquartileRange, S::MeanAbsoluteDeviation},
            "IQR = 2 and MAD = 1.5"},
        {"thousands are grouped", {1200, 1500, 2100}, {S::Range}, "900"},
        {"thousands are grouped", {1200, 1500, 12100}, {S::Mean}, "4,933.33"},
    };
    MCenterAndSpreadGeneratorQMR set;
    // A measure asked alone is answered with the bare value; with several, each value has its name
    // and an equals sign in front.
    for (const Row& r : rows) {
        findOnly(set, r.measures);
        // A new list for each row, so no text can be left over from the row before.
        MMathList answer;
        ASSERT_TRUE(set.answerFor(r.values, answer)) << r.why;
        EXPECT_EQ(printed(answer), r.want) << r.why;
    }
    // The quartile's label is Q with a subscript, not the text "Q1".
    findOnly(set, {S::LowerQuartile, S::UpperQuartile});
    MMathList answer;
    ASSERT_TRUE(set.answerFor(MDataSet {1, 2, 3, 4}, answer));
    EXPECT_EQ(text(answer.itemAt(0)->markup(MarkupFormat::AsciiMath)), "Q_1");
}

TEST(CenterAndSpread, TooManyModesAreNeverAsked)
{
    MCenterAndSpreadGeneratorQMR set;
    findOnly(set, {S::Mode});
    MMathList answer;
    seedRandom(1);
    // Refusal is repeated because three modes are let through by chance: a single refusal would
    // not show that these data are refused every time.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(set.answerFor(MDataSet {1, 2, 3, 4, 5}, answer)) << "every value a mode";
        EXPECT_FALSE(set.answerFor(MDataSet {1, 1, 2, 2, 3, 3, 4, 4}, answer)) << "four modes";
    }
    // 400 tries at 40 % give 160 on average with a standard deviation of about 10, so the
    // tolerance of 50 is wide. The fixed seed makes the count repeatable.
    int accepted = 0;
    for (int i = 0; i < 400; ++i)
        accepted += set.answerFor(MDataSet {1, 1, 2, 2, 3, 3}, answer) ? 1 : 0;
    // Three modes pass 40 % of the time.
    EXPECT_NEAR(accepted, 160, 50);
}

TEST(CenterAndSpread, DirectionsAndDescriptionsNameTheMeasures)
{
    struct Row
    {
        std::initializer_list<int> measures;
        const char* list;
        const char* description;
    };
    // The directions join two names with "and" and put a comma before the "and" of a longer list,
    // unlike the answer text. The description has commas only and shortens the last two measures
    // to IQR and MAD.
    const Row rows[] = {
        {{S::MeanAbsoluteDeviation}, "mean absolute deviation", "Finding MAD"},
        {{S::LowerQuartile, S::UpperQuartile}, "lower quartile and upper quartile",
            "Finding Lower Quartile, Upper Quartile"},
        {{S::Median, S::Mean}, "median and mean", "Finding Median, Mean"},
        {{S::Mode, S::Median, S::Mean, S::Range, S::LowerQuartile, S::UpperQuartile, S::InterquartileRange,
             S::MeanAbsoluteDeviation},
            "mode, median, mean, range, lower quartile, upper quartile, interquartile range, and mean "
            "absolute "
            "deviation",
            "Finding Mode, Median, Mean, Range, Lower Quartile, Upper Quartile, IQR, MAD"},
    };
    MCenterAndSpreadGeneratorQMR set;
    for (const Row& r : rows) {
        // The measures become flags here, so the order of the words comes from the set and not
        // from the order in the braces.
        findOnly(set, r.measures);
        EXPECT_EQ(text(set.measureListText()), r.list);
        EXPECT_EQ(text(set.descriptionText()), r.description);
    }
}

TEST(CenterAndSpread, SettingsNoQuestionCanUseAreRepaired)
{
    struct Row
    {
        const char* why;
        // Puts the settings into the unusable state; repaired then tells whether loading brought
        // them back to the expected one.
        std::function<void(MCenterAndSpreadGeneratorQMR&)> change;
        std::function<bool(const MCenterAndSpreadGeneratorQMR&)> repaired;
    };
    // A size out of range becomes the medium one and not the nearest end. Sorting is taken back
    // when the line graph is the sole way of giving the data.
    const Row rows[] = {
        {"no way of giving the data: the list",
            [](auto& s) {
                for (qint32& g : s.m_bGiven)
                    g = 0;
            },
            [](const auto& s) { return s.m_bGiven[S::List] == 1; }},
        {"no measure: the mode", [](auto& s) { findOnly(s, {}); },
            [](const auto& s) { return s.m_bFind[S::Mode] == 1 && s.measureCount() == 1; }},
        {"a line graph alone is never sorted",
            [](auto& s) {
                givenOnly(s, S::LineGraph);
                s.m_bSortData = 1;
            },
            [](const auto& s) { return s.m_bSortData == 0; }},
        {"a size beyond the three", [](auto& s) { s.m_nDataSize = 7; },
            [](const auto& s) { return s.m_nDataSize == S::Medium; }},
    };
    for (const Row& r : rows) {
        // Through a stored record, as a file from elsewhere would bring them.
        MCenterAndSpreadGeneratorQMR changed;
        r.change(changed);
        MCenterAndSpreadGeneratorQMR loaded;
        ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(changed)), 0) << r.why;
        EXPECT_TRUE(r.repaired(loaded)) << r.why;
        seedRandom(2);
        // A repaired set must also work: the question is made from the loaded settings, and the
        // unique_ptr takes over the raw pointer that generateOne returns.
        std::unique_ptr<MQuestion> q(loaded.generateOne());
        ASSERT_NE(q, nullptr) << r.why;
        EXPECT_FALSE(q->hasInvalidContent()) << r.why;
    }
}

TEST(CenterAndSpread, EveryWayOfGivingTheDataMakesQuestions)
{
    for (int presentation = 0; presentation < S::kGivenCount; ++presentation) {
        for (int size : {S::Small, S::Medium, S::Large}) {
            SCOPED_TRACE(testing::Message() << "presentation " << presentation << " size " << size);
            MCenterAndSpreadGeneratorQMR set;
            givenOnly(set, presentation);
            findOnly(set, {S::Median});
            set.m_nDataSize = size;
            // Two random sources are in play, the general one and the statistics engine. Both are
            // seeded before a question is made, otherwise a failing combination could not be
            // repeated.
            seedRandom(unsigned(10 * presentation + size + 1));
            seedStatisticsEngine(quint32(presentation + 1));
            std::unique_ptr<MQuestion> q(set.generateQuestion());
            ASSERT_NE(q, nullptr);
            // A view of the same question with access to its choices; q remains the owner.
            auto* e = dynamic_cast<MExpQuestion*>(q.get());
            ASSERT_NE(e, nullptr);
            ASSERT_FALSE(e->hasInvalidContent());
            EXPECT_EQ(e->space(), 144 + 360);
            EXPECT_EQ(e->duplicateKey()[0], 187);
            // The presentation number itself is part of the key, so the keys of two presentations
            // differ. Renumbering the presentations changes the keys.
            EXPECT_EQ(e->duplicateKey()[1], presentation);
            std::set<std::string> choices;
            int correct = 0;
            for (int c = 0; c < 5; ++c) {
                const MMathList* choice = &e->choiceRef(c);
                ASSERT_FALSE(choice->isEmpty());
                choices.insert(printed(*choice));
                // Adds up to 1 exactly when the correct index lies within the five choices looked
                // at.
                correct += e->correctIndex() == c ? 1 : 0;
                // A median of whole numbers is whole or a half: the wrong choices of a dot plot come
                // from values rounded as the plot shows them, too.
                if (presentation == S::DotPlot) {
                    // Doubling turns a half into a whole number: 6.5 gives 13 and passes, while
                    // 6.25 gives 12.5, which rounds to 13 and fails.
                    const double v = std::stod(printed(*choice));
                    EXPECT_DOUBLE_EQ(2 * v, std::round(2 * v)) << printed(*choice);
                }
            }
            EXPECT_EQ(choices.size(), 5u);
            EXPECT_EQ(correct, 1);
        }
    }
}

// Eight measures in one row are far wider than a column: they flow into rows no wider than the
// problem (3240 twips at least), each measure whole, and read as the one-row answer does.
TEST(CenterAndSpread, LongAnswersFlowIntoRowsOfTheProblemsWidth)
{
    MCenterAndSpreadGeneratorQMR set;
    findOnly(set,
        {S::Mode, S::Median, S::Mean, S::Range, S::LowerQuartile, S::UpperQuartile, S::InterquartileRange,
            S::MeanAbsoluteDeviation});
    // 24 occurs three times and nothing else as often, so there is one mode and the chance rule
    // for three modes stays out of both calls below.
    const MDataSet values {12, 15, 15, 18, 21, 24, 24, 24, 30, 31, 45};
    MMathList oneRow;
    ASSERT_TRUE(set.answerFor(values, oneRow));
    EXPECT_EQ(rowsOf(oneRow), 1);
    // The width of the problem is used as it is once it is large enough, 5000 here, and a problem
    // of no width still leaves the answer 3240.
    const int width = MCenterAndSpreadGeneratorQMR::answerWidthFor(0);
    EXPECT_EQ(width, 3240);
    EXPECT_EQ(MCenterAndSpreadGeneratorQMR::answerWidthFor(5000), 5000);
    // Makes sure the row really is too wide; otherwise the checks on the flowed answer would prove
    // nothing.
    ASSERT_GT(oneRow.measure().width(), width);
    MMathList flowed;
    ASSERT_TRUE(set.answerFor(values, flowed, width));
    EXPECT_GT(rowsOf(flowed), 1);
    EXPECT_LE(flowed.measure().width(), width);
    EXPECT_EQ(printed(flowed), printed(oneRow));
    const MVerticalList* rows = flowed.itemAt(0)->verticalList();
    // The first row follows no break, so the loop starts at the second. A space in front would
    // indent a row, and an equals sign in front would mean that a label was parted from its value.
    for (int r = 1; r < rows->lineCount(); ++r) {
        const std::string row = printed(*rows->lineAt(r));
        EXPECT_NE(row.front(), ' ') << row;
        EXPECT_NE(row.front(), '=') << row;
    }

    // In generated questions every choice keeps to the width of its problem.
    givenOnly(set, S::List);
    // All eight measures are still switched on from above, so the generated answers are long ones.
    // The limit is taken anew from each question's own problem.
    set.m_nDataSize = S::Large;
    for (int round = 0; round < 4; ++round) {
        seedRandom(unsigned(40 + round));
        seedStatisticsEngine(quint32(40 + round));
        std::unique_ptr<MQuestion> q(set.generateQuestion());
        auto* e = dynamic_cast<MExpQuestion*>(q.get());
        ASSERT_NE(e, nullptr);
        ASSERT_FALSE(e->hasInvalidContent());
        const int limit = MCenterAndSpreadGeneratorQMR::answerWidthFor(e->problemRef().measure().width());
        for (int c = 0; c < 5; ++c)
            EXPECT_LE(e->choiceRef(c).measure().width(), limit) << printed(e->choiceRef(c));
    }
}

TEST(CenterAndSpread, DialogKeepsOneWayAndOneMeasureAndGreysSortForALineGraph)
{
    MCenterAndSpreadGeneratorQMR set;
    MQueryOptions* d = set.optionsDialog();
    // The dialog is filled from the settings and its rules are run once before the first click, so
    // the clicks start from the settings of a new set.
    set.settingsToDialog();
    d->syncData(false);
    d->optionsChanged();
    auto box = [d](const char* name) { return d->findChild<QCheckBox*>(QString::fromLatin1(name)); };
    // The clicks below use these boxes without a null check, so a missing name has to stop the
    // test here.
    for (const char* name : {"list", "table", "dotPlot", "median", "mean", "sortValues", "lineGraph", "mode"})
        ASSERT_NE(box(name), nullptr) << name;

    // These three are on at the start, so the clicks switch them off one after another. The list
    // goes last and is the one that returns.
    QTest::mouseClick(box("table"), Qt::LeftButton);
    QTest::mouseClick(box("dotPlot"), Qt::LeftButton);
    QTest::mouseClick(box("list"), Qt::LeftButton);
    EXPECT_TRUE(box("list")->isChecked()) << "the last way of giving the data comes back";

    QTest::mouseClick(box("median"), Qt::LeftButton);
    QTest::mouseClick(box("mean"), Qt::LeftButton);
    EXPECT_TRUE(box("mode")->isChecked()) << "no measure left: the mode";

    // Only the list is on at this point. The line graph has to be added before the list is
    // switched off, or the list would come back as the last way left.
    QTest::mouseClick(box("sortValues"), Qt::LeftButton);
    QTest::mouseClick(box("lineGraph"), Qt::LeftButton);
    QTest::mouseClick(box("list"), Qt::LeftButton);
    EXPECT_FALSE(box("sortValues")->isEnabled());
    EXPECT_FALSE(box("sortValues")->isChecked());
    // A second way of giving the data makes sorting available again, but the tick that was taken
    // away does not return by itself.
    QTest::mouseClick(box("table"), Qt::LeftButton);
    EXPECT_TRUE(box("sortValues")->isEnabled());
    EXPECT_FALSE(box("sortValues")->isChecked());
}

TEST(CenterAndSpread, HardPresetIsFrequencyTablesOfLargeSets)
{
    MCenterAndSpreadGeneratorQMR set;
    MQueryOptions* d = set.optionsDialog();
    set.settingsToDialog();
    // The preset changes the dialog; the set sees it only after dialogToSettings.
    d->setHardOptions();
    set.dialogToSettings();
    EXPECT_EQ(set.m_nDataSize, S::Large);
    // The flags are compared one by one, so the ways of giving the data that a new set has
    // switched on must have been switched off.
    for (int i = 0; i < S::kGivenCount; ++i)
        EXPECT_EQ(set.m_bGiven[i], i == S::FrequencyTable ? 1 : 0) << i;
    for (int i = 0; i < S::kMeasureCount; ++i)
        EXPECT_EQ(set.m_bFind[i], i == S::Mean || i == S::MeanAbsoluteDeviation ? 1 : 0) << i;
}

namespace {

// What a preset class is expected to fix. The name is used to look up the class and to create the
// object, so it must match the registered class name exactly.
struct PresetRow
{
    const char* name;
    std::initializer_list<int> find; // empty: the topic's median and mean
    int given; // -1: the topic's list, table and dot plot
    const char* directions;
};

const PresetRow kPresets[] = {
    {"MModeGeneratorQMR", {S::Mode}, -1, "Find the mode for each data set."},
    {"MMedianGeneratorQMR", {S::Median}, -1, "Find the median for each data set."},
    {"MMeanGeneratorQMR", {S::Mean}, -1, "Find the mean for each data set."},
    {"MRangeGeneratorQMR", {S::Range}, -1, "Find the range for each data set."},
    {"MQuartilesGeneratorQMR", {S::LowerQuartile, S::UpperQuartile}, -1,
        "Find the lower quartile and upper quartile for each data set."},
    {"MInterquartileRangeGeneratorQMR", {S::InterquartileRange}, -1,
        "Find the interquartile range for each data set."},
    {"MMeanAbsoluteDeviationGeneratorQMR", {S::MeanAbsoluteDeviation}, -1,
        "Find the mean absolute deviation for each data set."},
    {"MReadingDotPlotGeneratorQMR", {}, S::DotPlot, "Find the median and mean for each data set."},
    {"MReadingStemAndLeafPlotGeneratorQMR", {}, S::StemAndLeafPlot,
        "Find the median and mean for each data set."},
    {"MReadingBarGraphGeneratorQMR", {}, S::BarGraph, "Find the median and mean for each data set."},
    {"MReadingLineGraphGeneratorQMR", {}, S::LineGraph, "Find the median and mean for each data set."},
    {"MReadingFrequencyTableGeneratorQMR", {}, S::FrequencyTable,
        "Find the median and mean for each data set."},
};

} // namespace

TEST(StatisticsPresets, EachFixesItsSettingsAndStoresAsItsTopic)
{
    for (const PresetRow& row : kPresets) {
        SCOPED_TRACE(row.name);
        CRuntimeClass* record = findRuntimeClass(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->baseName(), "MCenterAndSpreadGeneratorQMR");
        EXPECT_EQ(record->schema(), 1);
        std::unique_ptr<MGenerator> preset = make(row.name);
        auto* set = dynamic_cast<MCenterAndSpreadGeneratorQMR*>(preset.get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_nDataSize, S::Medium);
        EXPECT_EQ(set->m_bSortData, 0);
        for (int i = 0; i < S::kMeasureCount; ++i) {
            // An empty list stands for the defaults, so the two cases are told apart by its size.
            const bool want = row.find.size() == 0
                ? (i == S::Median || i == S::Mean)
                : std::find(row.find.begin(), row.find.end(), i) != row.find.end();
            EXPECT_EQ(set->m_bFind[i], want ? 1 : 0) << "measure " << i;
        }
        for (int i = 0; i < S::kGivenCount; ++i) {
            // Relies on the list, the table and the dot plot being numbered first, with the dot
            // plot last of the three. A new presentation numbered before it would break this
            // check.
            const bool want = row.given < 0 ? i <= S::DotPlot : i == row.given;
            EXPECT_EQ(set->m_bGiven[i], want ? 1 : 0) << "presentation " << i;
        }
        seedRandom(5);
        seedStatisticsEngine(5);
        std::unique_ptr<MQuestion> q(preset->generateOne());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(text(preset->standardDirections()), row.directions);

        // The teacher's changes win over the fixed settings when the set is opened again.
        set->m_nDataSize = S::Large;
        // set points into preset, so the change of size above is part of what is stored. The
        // object must come back as the preset's own class, not as its base, and storing it again
        // must give the same bytes.
        const QByteArray object = testsupport::storeObject(preset.get());
        std::unique_ptr<CObject> reopened = testsupport::loadObject(object);
        auto* again = dynamic_cast<MCenterAndSpreadGeneratorQMR*>(reopened.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->runtimeClass(), record);
        EXPECT_EQ(again->m_nDataSize, S::Large);
        EXPECT_EQ(testsupport::storeObject(reopened.get()), object);
    }
}

} // namespace test_centerandspread
