// The visualizing-data topic: the description of each chart, size and order, a question of every
// chart kind and size, wrong choices that never fall below the data, the space, the presets of the
// dialog, and the two chart presets.
#include "archivesupport.h"

#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/statistics/mrepresentingdatagenerator.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace test_visualizingdata {

namespace {

using R = MRepresentingDataSettings;

// Exercises a generator of chart-drawing questions: its wording, the questions and wrong choices
// it builds, its dialog presets, its stored form and the size of its charts. Most tests write the
// public settings first, then seed, then generate, because the result depends on both the settings
// and the random state. Generated questions are held by the test that made them, except where a
// set accepts them. The string helper copies by stated length, so descriptions and directions
// compare by content with plain literals.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

} // namespace

TEST(VisualizingData, DescriptionsNameTheChartSizeAndOrder)
{
    struct Row
    {
        int chart, size, sorted;
        const char* want;
    };
    const Row rows[] = {
        {R::DotPlot, R::Medium, 0, "Drawing Dot Plots (Medium)"},
        {R::DotPlot, R::Small, 1, "Drawing Dot Plots (Small, Sorted)"},
        {R::StemAndLeafPlot, R::Large, 0, "Drawing Stem-and-Leaf Plots (Large)"},
        {R::BoxAndWhiskerPlot, R::Medium, 1, "Drawing Box-and-Whisker Plots (Medium, Sorted)"},
    };
    // One generator serves all the rows, so each row must write all three settings; one left out
    // would carry over from the row before.
    MRepresentingDataGeneratorQMR set;
    for (const Row& r : rows) {
        set.m_nChartKind = r.chart;
        set.m_nDataSize = r.size;
        set.m_bSortData = r.sorted;
        EXPECT_EQ(text(set.descriptionText()), r.want);
    }
}

TEST(VisualizingData, EveryChartAndSizeMakesQuestions)
{
    // Indexed by the chart-kind value itself, so the order has to follow the constants: dot plot,
    // stem-and-leaf, box-and-whisker.
    static const char* const directions[] = {"Draw a dot plot for each data set.",
        "Draw a stem-and-leaf plot for each data set.", "Draw a box-and-whisker plot for each data set."};
    for (int chart : {R::DotPlot, R::StemAndLeafPlot, R::BoxAndWhiskerPlot}) {
        for (int size : {R::Small, R::Medium, R::Large}) {
            // Type 1 runs at medium size only, so each chart gets four questions: three sizes of
            // type 0 and one of type 1, twelve in all.
            for (int type : {0, 1}) {
                if (type == 1 && size != R::Medium)
                    continue;
                SCOPED_TRACE(testing::Message() << "chart " << chart << " size " << size << " type " << type);
                MRepresentingDataGeneratorQMR set;
                set.m_nChartKind = chart;
                set.m_nDataSize = size;
                set.m_nQuestionType = type;
                // Neither seed includes the question type, so the two medium questions of a chart
                // start from the same random state.
                seedRandom(unsigned(30 + 3 * chart + size));
                seedStatisticsEngine(quint32(chart + 1));
                std::unique_ptr<MQuestion> made(set.generateQuestion());
                // The cast gives null both for a missing question and for one of another class, so
                // the single assertion below covers both.
                auto* q = dynamic_cast<MExpQuestion*>(made.get());
                ASSERT_NE(q, nullptr);
                ASSERT_FALSE(q->hasInvalidContent());
                EXPECT_EQ(q->duplicateKey()[0], 186);
                // The second entry of the key carries the chart kind, so questions on different
                // charts cannot share a key.
                EXPECT_EQ(q->duplicateKey()[1], chart);
                EXPECT_EQ(text(set.standardDirections()), directions[chart]);
                // The correct answer has to be one shape, because the free-response space is
                // worked out from that shape's height.
                const MShape* key = q->choiceRef(q->correctIndex()).singleShape();
                ASSERT_NE(key, nullptr);
                // Multiple choice leaves a fixed space; free response the key's height and some.
                EXPECT_EQ(q->space(), type == 1 ? 360 : key->size().y + 540);
                for (int c = 0; c < 5; ++c) {
                    ASSERT_NE(q->choiceRef(c).singleShape(), nullptr) << c;
                    // Each choice is compared only with those before it, which covers all ten
                    // pairs of the five choices once.
                    for (int other = 0; other < c; ++other)
                        EXPECT_NE(q->choiceRef(c), q->choiceRef(other)) << c << " and " << other;
                }
            }
        }
    }
}

TEST(VisualizingData, WrongChoicesNeverFallBelowTheData)
{
    // The smallest value, 3, is the floor tested below; changing this list means changing that
    // bound too.
    const MDataSet values {3, 4, 4, 5, 7, 8, 8, 9, 12, 15, 21};
    for (int chart : {R::DotPlot, R::BoxAndWhiskerPlot}) {
        MRepresentingDataGeneratorQMR set;
        set.m_nChartKind = chart;
        seedRandom(7);
        MDataSet working = values;
        bool moved = false;
        for (int i = 0; i < 400; ++i) {
            // The same working set goes back in each time, so any drift a call leaves behind is
            // where the next begins, while the original values stay as the reference.
            set.moveForWrongChoice(values, working);
            ASSERT_EQ(working.size(), values.size());
            for (double v : working) {
                ASSERT_GE(v, 3.0) << "chart " << chart;
                // Whole numbers are required of dot plots only; box-and-whisker values are checked
                // just for size and the lower bound.
                if (chart == R::DotPlot)
                    ASSERT_EQ(v, std::round(v));
            }
            // Stays true once any round differs from the data. Without it, a function that moved
            // nothing would pass every other check.
            moved = moved || working != values;
        }
        EXPECT_TRUE(moved);
    }
}

TEST(VisualizingData, DialogPresetsSetTheChartAndTheOrder)
{
    struct Row
    {
        const char* preset;
        int size, sorted, chart, presentation;
    };
    const Row rows[] = {
        {"easy", R::Small, 1, R::DotPlot, R::ListOfNumbers},
        {"medium", R::Medium, 0, R::StemAndLeafPlot, R::Either},
        {"hard", R::Large, 0, R::BoxAndWhiskerPlot, R::Either},
    };
    for (const Row& r : rows) {
        MRepresentingDataGeneratorQMR set;
        // Starts from the opposite order, so a preset that leaves the sort box alone fails: the
        // easy row wants 1 and begins at 0.
        set.m_bSortData = 1 - r.sorted;
        MQueryOptions* d = set.optionsDialog();
        // The dialog has to be filled from the settings before the preset changes it, and read
        // back afterwards; the preset acts on the dialog, and the checks look at the generator.
        set.settingsToDialog();
        if (r.preset[0] == 'e')
            d->setEasyOptions();
        else if (r.preset[0] == 'm')
            d->setMediumOptions();
        else
            d->setHardOptions();
        set.dialogToSettings();
        EXPECT_EQ(set.m_nDataSize, r.size) << r.preset;
        EXPECT_EQ(set.m_bSortData, r.sorted) << r.preset;
        EXPECT_EQ(set.m_nChartKind, r.chart) << r.preset;
        EXPECT_EQ(set.m_nDataPresentation, r.presentation) << r.preset;
    }
}

TEST(StatisticsPresets, ChartPresetsDrawTheirChart)
{
    struct Row
    {
        const char* name;
        int chart;
        const char* directions;
    };
    const Row rows[] = {
        {"MStemLeafPlotGeneratorQMR", R::StemAndLeafPlot, "Draw a stem-and-leaf plot for each data set."},
        {"MBoxWhiskersPlotGeneratorQMR", R::BoxAndWhiskerPlot,
            "Draw a box-and-whisker plot for each data set."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CRuntimeClass* record = findRuntimeClass(r.name);
        ASSERT_NE(record, nullptr);
        // Checks the registered base class by name, apart from the cast below, which would also
        // accept a more distant descendant.
        EXPECT_STREQ(record->baseName(), "MRepresentingDataGeneratorQMR");
        // This pointer owns the object; the cast result below is only a view of it and must not be
        // deleted.
        std::unique_ptr<CObject> object(createObjectByName(r.name));
        auto* set = dynamic_cast<MRepresentingDataGeneratorQMR*>(object.get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_nChartKind, r.chart);
        EXPECT_EQ(set->m_nDataSize, R::Medium);
        EXPECT_EQ(set->m_nDataPresentation, R::Either);
        seedRandom(4);
        std::unique_ptr<MQuestion> q(set->generateOne());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(text(set->standardDirections()), r.directions);
        // Stored after a question has been generated, then reopened and stored again. The class
        // check shows that the preset comes back as itself rather than as its base, and the byte
        // comparison that nothing changed on the way.
        const QByteArray stored = testsupport::storeObject(set);
        std::unique_ptr<CObject> reopened = testsupport::loadObject(stored);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->runtimeClass(), record);
        EXPECT_EQ(testsupport::storeObject(reopened.get()), stored);
    }
}

// No drawn answer runs past its column: every chart is at most as wide as the data list, or 2.25
// inches beside a narrow list, with a little room for the number line's last label.
TEST(VisualizingData, AnswerChartsKeepToTheWidthOfTheProblem)
{
    using R = MRepresentingDataSettings;
    for (int kind : {R::DotPlot, R::StemAndLeafPlot, R::BoxAndWhiskerPlot}) {
        for (int size : {R::Small, R::Large}) {
            MRepresentingDataGeneratorQMR set;
            set.m_nChartKind = kind;
            set.m_nDataSize = size;
            for (int round = 0; round < 6; ++round) {
                // The size is not part of the seed, so small and large sets run from the same six
                // states per chart. Box-and-whisker, kind 2, in round 5 uses 300 + 20 + 5 = 325.
                seedRandom(unsigned(300 + 10 * kind + round));
                seedStatisticsEngine(quint32(300 + 10 * kind + round));
                std::unique_ptr<MQuestion> q(set.generateQuestion());
                auto* e = dynamic_cast<MExpQuestion*>(q.get());
                ASSERT_NE(e, nullptr);
                ASSERT_FALSE(e->hasInvalidContent());
                // The 3240 units are the 2.25 inches, at 1440 to the inch, and 360 is a quarter
                // inch of slack. A list 3000 wide allows 3600; one 5000 wide allows 5360.
                const int limit = std::max(e->problemRef().measure().width(), 3240) + 360;
                for (int c = 0; c < 5; ++c)
                    EXPECT_LE(e->choiceRef(c).measure().width(), limit)
                        << "kind " << kind << " size " << size << " round " << round << " choice " << c;
            }
        }
    }
}

} // namespace test_visualizingdata

#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mserializabledata.h"
#include "framework/mreadonlygenerator.h"
#include "notation/mlabel.h"

namespace test_visualizingdata {

// An assignment of seventy stem-and-leaf sets of 99 questions each fits in a file: each plot keeps
// its cells' labels without a shape around each and its column border as one line, so five plots
// to a question on one shared scale store no more than one to a scale of its own did.
TEST(VisualizingData, SeventySetsOf99StemAndLeafQuestionsFitInAFile)
{
    MRepresentingDataGeneratorQMR set;
    set.m_nChartKind = R::StemAndLeafPlot;
    set.m_nDataSize = R::Medium;
    set.m_nQuestionType = 1;
    seedRandom(96);
    seedStatisticsEngine(96);
    // A question can be refused, so there are more tries than questions wanted, and the cap keeps
    // the loop from running forever. A refused question is deleted here, while an accepted one is
    // left to the set. Deleting null is harmless.
    for (int tries = 0; tries < 400 && set.questionCount() < 99; ++tries) {
        MQuestion* q = set.generateQuestion();
        if (!q || !set.acceptQuestion(q))
            delete q;
    }
    // The size estimate below holds only for a full set; a shorter one would store fewer bytes and
    // pass too easily.
    ASSERT_EQ(set.questionCount(), 99);
    const QByteArray stored = testsupport::storeBytes([&](CArchive& ar) {
        MSerializeHelper helper;
        auto* sets = new CObList;
        helper.putObject("GenericList", sets, false, true);
        sets->append(static_cast<CObject*>(set.toReadOnly()));
        helper.store(ar);
    });
    // Some room to spare under the file's cap on its payload (256 MiB): other data draw other stems.
    constexpr qint64 fileCap = qint64(256) * 1024 * 1024;
    // The size is widened before multiplying, as 70 sets can pass the 32-bit range. The limit is
    // 268435456 * 97 / 100 = 260382392 bytes, so one set of 99 may take at most 3719748.
    EXPECT_LE(qint64(stored.size()) * 70, fileCap * 97 / 100) << stored.size() << " bytes for 99 questions";
    for (int i = 0; i < set.questionCount(); ++i) {
        // The cast is unchecked and relies on this generator making questions of that class, which
        // the dynamic casts in the earlier tests confirm.
        const auto* q = static_cast<const MExpQuestion*>(set.questionAt(i));
        for (int c = 0; c < q->choicesAvailable(); ++c) {
            const MShape* plot = q->choiceRef(c).singleShape();
            ASSERT_NE(plot, nullptr);
            // These count how each plot is built, since its child objects are what drive the
            // stored size: no nested shapes, a single vertical line as the column border, and no
            // labels without content.
            int wrapped = 0, verticals = 0, empty = 0;
            for (int k = 0; k < plot->childCount(); ++k) {
                wrapped += plot->childAtAs<MShape>(k) != nullptr;
                // A line counts as vertical when both ends share the same x; lines at other angles
                // are left out of the count and do not fail the test.
                if (const auto* line = plot->childAtAs<MSimpleLineSegment>(k))
                    verticals += line->startPoint().x == line->endPoint().x;
                if (const auto* label = plot->childAtAs<MLabel>(k))
                    empty += label->content().isEmpty();
            }
            EXPECT_EQ(wrapped, 0) << i << " " << c;
            EXPECT_EQ(verticals, 1) << i << " " << c;
            EXPECT_EQ(empty, 0) << i << " " << c;
        }
    }
}

} // namespace test_visualizingdata
