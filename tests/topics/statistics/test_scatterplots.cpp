// The scatter-plot topic: the answer texts (the correlation, the relationship, the line to five
// significant digits, a line that cannot be fitted), the directions and descriptions of each
// combination, the problem's parts for each setting, the blank graph with its red answer, the
// pooled choices of a single kind, the dialog's rules and presets, the stored rules and the two
// presets of the topic.
#include "archivesupport.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/statistics/mscatterplotsgenerator.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_scatterplots {

namespace {

using S = MScatterPlotsSettings;

// The length is passed explicitly, so the copy takes exactly length() bytes and does not stop at a
// zero byte.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// All four kind flags are written on each call, so one set can be reused from row to row without a
// flag left over from the row before. The size, graph and sorting settings are not touched.
void kinds(MScatterPlotsQMRGenerator& set, bool construct, bool correlation, bool relationship, bool fit)
{
    set.m_bConstruct = construct;
    set.m_bDescribeCorrelation = correlation;
    set.m_bStateModelType = relationship;
    set.m_bFitLine = fit;
}

// Builds the data an answer is made from, without the generator's random draw. x and y pair up by
// position. A direction of 1 gives a positive correlation, -1 a negative one, 0 none, and 2 leaves
// the direction open. Kind 0 is linear, while 1 and 2 both print as nonlinear.
MScatterPlotData points(MDataSet x, MDataSet y, int direction, int kind)
{
    MScatterPlotData d;
    d.xValues = std::move(x);
    d.yValues = std::move(y);
    d.direction = direction;
    d.modelKind = kind;
    return d;
}

// Seeds both engines before asking for the question, because the points draw on the statistics
// engine as well. The same settings and seed then give the same question whichever tests ran
// earlier. The caller owns the result and must check it for null.
std::unique_ptr<MExpQuestion> generated(MScatterPlotsQMRGenerator& set, unsigned seed)
{
    seedRandom(seed);
    seedStatisticsEngine(seed);
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    auto* e = dynamic_cast<MExpQuestion*>(q.get());
    EXPECT_NE(e, nullptr);
    // When the cast fails, q still owns the question and deletes it on return. The failed
    // expectation is already recorded, and the caller's own assertion ends the test.
    if (!e)
        return nullptr;
    // Ownership is given up only after the cast has succeeded, so exactly one pointer owns the
    // question at the end.
    q.release();
    return std::unique_ptr<MExpQuestion>(e);
}

// The points a choice's plot draws, found anywhere in its figure.
void plottedPoints(const MShape& shape, std::vector<MPoint>& out)
{
    // Nested shapes are searched to any depth. Positions are taken as each dot stores them, and
    // labels are not looked into.
    for (int i = 0; i < shape.childCount(); ++i) {
        if (const auto* dot = dynamic_cast<const MPointElement*>(shape.childAt(i)))
            out.push_back(dot->position());
        else if (const auto* inner = dynamic_cast<const MShape*>(shape.childAt(i)))
            plottedPoints(*inner, out);
    }
}

// Counts direct children only, unlike plottedPoints(). The red dots must therefore stand directly
// in the answer figure, and dots moved into an inner shape would count as none.
int countDots(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i)
        n += dynamic_cast<const MPointElement*>(shape.childAt(i)) ? 1 : 0;
    return n;
}

} // namespace

// Checks each answer's wording and order against fixed points, with the lines of a stacked answer
// joined by '|'. The correlation comes first, then the relationship, then the line, and a
// direction of 0 ends the answer after its first line even when all three are asked for.
TEST(ScatterPlots, AnswerTextsOfPointsKnownByHand)
{
    struct Row
    {
        const char* why;
        bool correlation, relationship, fit;
        int direction, kind;
        const char* want;
    };
    // The means are 3.4 and 6.1, and the sums of products and squares about them are 21.95 and
    // 12.7. The slope is 21.95 / 12.7 = 1.72835 and the intercept 6.1 - 1.72835 * 3.4 = 0.22362.
    // Taking the slope already rounded to 1.7283 would give 0.22378, so rounding has to wait until
    // printing.
    const MDataSet x {1.5, 2, 3.5, 4, 6};
    const MDataSet y {2.2, 4.1, 5.3, 8.9, 10.0};
    // The same rising points serve each row, even the one that expects a negative correlation. The
    // words must come from the stored direction and kind, and only the line is worked out from the
    // points.
    const Row rows[] = {
        {"positive and linear", true, true, false, 1, 0, "Positive correlation|Linear"},
        {"negative and curved", true, true, false, -1, 2, "Negative correlation|Nonlinear"},
        {"a quadratic trend is nonlinear too", false, true, false, 2, 1, "Nonlinear"},
        {"no correlation ends the answer", true, true, true, 0, 0, "No correlation"},
        {"the line to five significant digits", false, false, true, 1, 0, "y = (1.7283 * x) + 0.22362"},
        {"either direction says nothing of it", false, true, true, 2, 0, "Linear|y = (1.7283 * x) + 0.22362"},
    };
    MScatterPlotsQMRGenerator set;
    for (const Row& r : rows) {
        kinds(set, false, r.correlation, r.relationship, r.fit);
        MMathList out;
        ASSERT_TRUE(set.answerText(points(x, y, r.direction, r.kind), out)) << r.why;
        std::string got;
        MMathList copy(out);
        // A second line marks a stacked answer. Without one, the answer is a single line whose
        // text is in the list's own first item.
        if (copy.lineAt(1)) {
            // Reading stops at the first empty line, so a trailing blank line adds no '|' to the
            // result. Only the first item of each line is read.
            for (int line = 0; copy.lineAt(line) && !copy.lineAt(line)->isEmpty(); ++line)
                got += (line ? "|" : "") + text(copy.lineAt(line)->itemAt(0)->text());
        } else {
            got = text(out.itemAt(0)->text());
        }
        EXPECT_EQ(got, r.want) << r.why;
    }
}

// The rows fall into two printed forms. A coefficient too small for ordinary notation makes the
// whole line written out, as in "0.000012345x + 0.5", while the others stay a formula with '*'
// between slope and x. A zero intercept is left out altogether.
TEST(ScatterPlots, FittedLinesPrintPlainDecimals)
{
    // Points on a line are fitted to it; what is printed is every item's text in order.
    struct Row
    {
        const char* why;
        double slope, intercept;
        std::string want;
    };
    // The UTF-8 bytes of the true minus sign, U+2212. Written-out lines use it for both a leading
    // sign and a subtraction, while the formula form prints a plain hyphen.
    const std::string minus = "\xe2\x88\x92";
    const Row rows[] = {
        {"a slope below 0.0001 is written out", 0.000012345, 0.5, "y = 0.000012345x + 0.5"},
        {"and keeps its five digits", 0.000075745, 0.75468, "y = 0.000075745x + 0.75468"},
        {"signs of a small slope and its intercept", -0.0000375, -0.25,
            "y = " + minus + "0.0000375x " + minus + " 0.25"},
        {"a small intercept is written out too", 2, 0.00003, "y = 2x + 0.00003"},
        {"a line through the origin has no intercept", 0.5, 0, "y = 0.5 * x"},
        {"ordinary coefficients stay a formula", 1.25, -3.5, "y = (1.25 * x) - 3.5"},
    };
    MScatterPlotsQMRGenerator set;
    kinds(set, false, false, false, true);
    for (const Row& r : rows) {
        MDataSet x {100, 300, 400, 700, 1000};
        // With a slope of 2 the smaller x values keep y small, so the tiny intercept is a larger
        // share of it: the first y is 2.00003 here, against 200.00003 at x = 100.
        if (r.slope == 2)
            x = MDataSet {1, 3, 4, 7, 10};
        // Each y lies on the line up to floating-point rounding, so the fit must give back the
        // row's own coefficients. For the first row, x = 100 gives y = 0.5012345.
        MDataSet y;
        for (double v : x)
            y.append(r.slope * v + r.intercept);
        MMathList out;
        ASSERT_TRUE(set.answerText(points(x, y, 1, 0), out)) << r.why;
        std::string got;
        for (int i = 0; i < out.count(); ++i)
            got += text(out.itemAt(i)->text());
        EXPECT_EQ(got, r.want) << r.why;
        // Neither way of showing an exponent may appear, the "e" of a printed double or the "10^"
        // of typeset maths.
        EXPECT_EQ(got.find('e'), std::string::npos) << r.why;
        EXPECT_EQ(got.find("10^"), std::string::npos) << r.why;
    }
}

// m_lineForm says which form answerText() may use, and m_lastLineForm reports which one it did
// use. The first half tries each request directly, and the second checks that the choices of
// generated questions agree with their key.
TEST(ScatterPlots, TheLinesOfOneQuestionAreWrittenAlike)
{
    // A question whose key must write its digits out writes every line out; one whose key is maths
    // takes no line that would have to be written out.
    MScatterPlotsQMRGenerator set;
    kinds(set, false, false, false, true);
    const MDataSet x {100, 300, 400, 700, 1000};
    MDataSet tiny, ordinary;
    for (double v : x) {
        tiny.append(0.000012345 * v + 0.5);
        ordinary.append(1.25 * v - 3.5);
    }
    // Returns whether an answer was made and puts its text in got. The requested form stays set on
    // the generator afterwards, so it has to be put back before questions are generated.
    auto written = [&](const MDataSet& y, MScatterPlotsQMRGenerator::LineForm form, std::string& got) {
        set.m_lineForm = form;
        MMathList out;
        const bool made = set.answerText(points(x, y, 1, 0), out);
        got.clear();
        for (int i = 0; i < out.count(); ++i)
            got += text(out.itemAt(i)->text());
        return made;
    };
    std::string got;
    ASSERT_TRUE(written(ordinary, MScatterPlotsQMRGenerator::WrittenOutForm, got));
    EXPECT_EQ(got, "y = 1.25x \xe2\x88\x92 3.5");
    // A line that needs writing out is refused when maths is demanded, and is not silently printed
    // in the other form. That refusal lets a caller draw another line for the choice.
    EXPECT_FALSE(written(tiny, MScatterPlotsQMRGenerator::MathsForm, got));
    ASSERT_TRUE(written(tiny, MScatterPlotsQMRGenerator::AnyForm, got));
    // With either form allowed, the report follows the line itself: written out for the tiny
    // slope, maths for the ordinary one.
    EXPECT_EQ(set.m_lastLineForm, MScatterPlotsQMRGenerator::WrittenOutForm);
    ASSERT_TRUE(written(ordinary, MScatterPlotsQMRGenerator::AnyForm, got));
    EXPECT_EQ(set.m_lastLineForm, MScatterPlotsQMRGenerator::MathsForm);
    EXPECT_EQ(got, "y = (1.25 * x) - 3.5");
    // Back to no restriction, so that each generated key is free to settle the form for its own
    // question.
    set.m_lineForm = MScatterPlotsQMRGenerator::AnyForm;

    // Generated questions: every choice in the key's form, one maths item or the written-out items.
    for (unsigned seed = 0; seed < 30; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, 9600 + seed);
        ASSERT_NE(q, nullptr);
        // The number of items tells the forms apart: a formula is one maths item, while a
        // written-out line is made of several.
        const bool keyWritten = q->choiceRef(q->correctIndex()).count() > 1;
        for (int c = 0; c < q->choicesAvailable(); ++c)
            EXPECT_EQ(q->choiceRef(c).count() > 1, keyWritten) << "seed " << seed << " choice " << c;
    }
    EXPECT_EQ(set.m_lineForm, MScatterPlotsQMRGenerator::AnyForm) << "nothing is left for other callers";
}

// When all x are equal, their squared distances from the mean add up to 0, and the slope would be
// a division by zero. Both answerText() and buildAnswer() must report this by returning false, so
// that the refusal is not lost between them.
TEST(ScatterPlots, ALineThatCannotBeFittedIsNoAnswer)
{
    // Every x the same: no line of best fit exists, and "y = 0" must never become the key.
    MScatterPlotsQMRGenerator set;
    kinds(set, false, false, false, true);
    MMathList out;
    EXPECT_FALSE(set.answerText(points({3, 3, 3, 3}, {1, 2, 5, 7}, 1, 0), out));
    EXPECT_FALSE(set.buildAnswer(points({3, 3, 3, 3}, {1, 2, 5, 7}, 1, 0), out));
}

// Sentences depend on what stands before them. After a correlation, the next task opens with "When
// there is a correlation", since no correlation leaves nothing further to find. After a
// relationship alone, the line is introduced by "Also find". The description lists its parts in
// the fixed order Draw, Correlation, Relationship, Fit Line.
TEST(ScatterPlots, DirectionsAndDescriptionsOfEachCombination)
{
    struct Row
    {
        bool construct, correlation, relationship, fit;
        const char* directions;
        const char* description;
    };
    const Row rows[] = {
        {true, true, true, false,
            "Construct a scatter plot.  State if there appears to be a positive correlation, negative "
            "correlation, "
            "or no correlation.  When there is a correlation, identify the relationship as linear or "
            "nonlinear.",
            "Scatter Plots: Draw, Correlation, Relationship"},
        {false, true, false, true,
            "State if there appears to be a positive correlation, negative correlation, or no correlation.  "
            "When "
            "there is a correlation, find the slope-intercept form of the equation of the line that best "
            "fits the "
            "data.",
            "Scatter Plots: Correlation, Fit Line"},
        {false, false, true, true,
            "Identify the relationship as linear or nonlinear.  Also find the slope-intercept form of the "
            "equation "
            "of the line that best fits the data.",
            "Scatter Plots: Relationship, Fit Line"},
        {false, false, false, true,
            "Find the slope-intercept form of the equation of the line that best fits the data.",
            "Scatter Plots: Fit Line"},
        {true, false, false, false, "Construct a scatter plot.", "Scatter Plots: Draw"},
        {false, true, false, false,
            "State if there appears to be a positive correlation, negative correlation, or no correlation.",
            "Scatter Plots: Correlation"},
    };
    MScatterPlotsQMRGenerator set;
    for (const Row& r : rows) {
        kinds(set, r.construct, r.correlation, r.relationship, r.fit);
        EXPECT_EQ(text(set.directionsText()), r.directions);
        EXPECT_EQ(text(set.descriptionText()), r.description);
    }
}

// Runs the default settings once for each size. The student's figure must not give the points
// away, so the dots belong to the answer figure alone, along with the text label named "Info".
TEST(ScatterPlots, EachSizeGivesItsPointsOnTheBlankGraphInRed)
{
    MPreferences::instance().setNumChoices(5);
    for (int size : {S::Small, S::Medium, S::Large}) {
        SCOPED_TRACE(size);
        MScatterPlotsQMRGenerator set; // the defaults: construct on a blank graph
        set.m_nDataSize = size;
        std::unique_ptr<MExpQuestion> q = generated(set, unsigned(30 + size));
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent());
        EXPECT_EQ(q->duplicateKey()[0], 188);
        ASSERT_NE(q->workShape(), nullptr);
        ASSERT_NE(q->answerShape(), nullptr);
        // The work figure is the graph without its dots; the answer is the dots and the text.
        EXPECT_EQ(q->workShape()->findChildByName("Dots"), nullptr);
        // Small, medium and large data sets have 6, 10 and 14 points, and each point must have its
        // own dot.
        EXPECT_EQ(countDots(*q->answerShape()), size == S::Small ? 6 : size == S::Medium ? 10 : 14);
        const auto* info = dynamic_cast<const MLabel*>(q->answerShape()->findChildByName("Info"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->anchor().x, 0);
        EXPECT_EQ(info->anchor().y, -140);
        EXPECT_EQ(info->alignment(), 9);
        // Five different small plots as choices.
        std::set<std::string> records;
        // The choices are plots, so their stored bytes are compared. The set drops repeats and
        // reaches five entries only when all five records differ.
        for (int c = 0; c < 5; ++c)
            records.insert(testsupport::storeRecord(q->choiceRef(c)).toStdString());
        EXPECT_EQ(records.size(), 5u);
    }
}

// Separates a blank graph, which is the question's work figure, from the table and plots printed
// within the problem. The blank graph therefore does not add to the figures count, as the second
// row shows: a work figure, yet one figure in the problem.
TEST(ScatterPlots, TheProblemHoldsThePartsTheSettingsAskFor)
{
    struct Row
    {
        const char* why;
        bool construct, correlation, relationship, fit, graph;
        bool work; // a blank graph to draw on
        int figures; // table and plot figures in the problem
    };
    const Row rows[] = {
        {"construct without a graph: the table alone", true, true, false, false, false, false, 1},
        {"construct on a blank graph: the table, the graph beneath", true, false, false, false, true, true,
            1},
        {"fit without a graph: the table alone", false, false, false, true, false, false, 1},
        {"fit with a graph: the table, a blank line, the plot", false, false, false, true, true, false, 2},
        {"correlation alone: the plot", false, true, false, false, false, false, 1},
    };
    for (const Row& r : rows) {
        MScatterPlotsQMRGenerator set;
        kinds(set, r.construct, r.correlation, r.relationship, r.fit);
        set.m_bProvideGraph = r.graph;
        std::unique_ptr<MExpQuestion> q = generated(set, 44);
        ASSERT_NE(q, nullptr) << r.why;
        EXPECT_EQ(q->workShape() != nullptr, r.work) << r.why;
        MMathList copy(q->problemRef());
        int figures = 0, lines = 0;
        // Stops at the first line that is empty, and after five at most. The gap between table and
        // plot must itself hold an item, or counting would end at one line and the plot would be
        // missed.
        for (int line = 0; copy.lineAt(line) && line < 5; ++line) {
            const MMathList* l = copy.lineAt(line);
            if (l->isEmpty())
                break;
            ++lines;
            figures += l->itemAt(0)->shape() ? 1 : 0;
        }
        EXPECT_EQ(figures, r.figures) << r.why;
        // Table, gap and plot make three lines, of which two hold figures.
        if (r.figures == 2) {
            EXPECT_EQ(lines, 3) << r.why;
        }
    }
}

// These kinds have three and two possible answers, fewer than the five choices preferred. The
// question must then show fewer choices and not repeat or invent any.
TEST(ScatterPlots, ASingleKindOffersItsFewAnswersEachOnce)
{
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        bool correlation;
        std::set<std::string> answers;
    };
    const Row rows[] = {
        {true, {"Positive correlation", "Negative correlation", "No correlation"}},
        {false, {"Linear", "Nonlinear"}},
    };
    for (const Row& r : rows) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            MScatterPlotsQMRGenerator set;
            kinds(set, false, r.correlation, !r.correlation, false);
            set.m_bProvideGraph = 0;
            set.m_nQuestionType = 1;
            std::unique_ptr<MExpQuestion> q = generated(set, seed);
            ASSERT_NE(q, nullptr);
            // The count and the set comparison work together. Three choices shown and three
            // different texts found leave no room for a repeat, which the set alone would hide.
            EXPECT_EQ(q->choicesShown(), int(r.answers.size()));
            std::set<std::string> shown;
            for (int c = 0; c < q->choicesShown(); ++c)
                shown.insert(text(q->choiceRef(c).itemAt(0)->text()));
            EXPECT_EQ(shown, r.answers);
        }
    }
}

// A wrong plot shares the key's axes, and its points spread over them as the key's do: points of
// another scale squeezed onto the key's axes lie flat on one of them, a plot no student picks.
TEST(ScatterPlots, WrongPlotsSpreadOverTheKeysAxes)
{
    MPreferences::instance().setNumChoices(5);
    struct Case
    {
        bool correlation, relationship, fit;
    };
    // Counts the plots examined, so that a loop cut short cannot pass unnoticed. Four
    // combinations, twelve seeds and five choices make 240.
    int judged = 0;
    for (const Case& c : {Case {true, false, false}, Case {false, true, false}, Case {false, false, true},
             Case {true, true, true}}) {
        MScatterPlotsQMRGenerator set;
        kinds(set, true, c.correlation, c.relationship, c.fit);
        set.m_nQuestionType = 1;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::unique_ptr<MExpQuestion> q = generated(set, seed);
            ASSERT_NE(q, nullptr);
            // Gives the width or height covered by a choice's dots, depending on which MPoint
            // member is passed in.
            auto extent = [&](int choice, double MPoint::*axis) {
                const MShape* figure = q->choiceRef(choice).itemAt(0)->shape();
                std::vector<MPoint> points;
                if (figure)
                    plottedPoints(*figure, points);
                double low = HUGE_VAL, high = -HUGE_VAL;
                for (const MPoint& p : points) {
                    low = std::min(low, p.*axis);
                    high = std::max(high, p.*axis);
                }
                // Without points, low and high are still infinite, so 0 is returned. A choice with
                // no plot then falls short of any key whose points are spread out.
                return points.empty() ? 0.0 : high - low;
            };
            const int key = q->correctIndex();
            for (int choice = 0; choice < 5; ++choice) {
                SCOPED_TRACE(std::to_string(seed) + " choice " + std::to_string(choice));
                ++judged;
                // A wrong plot needs at least half the key's spread on each axis separately. If
                // the key's dots cover 120 units across, a wrong plot must cover 60, whatever its
                // height. The key is compared with itself too and passes.
                EXPECT_GE(extent(choice, &MPoint::x), 0.5 * extent(key, &MPoint::x));
                EXPECT_GE(extent(choice, &MPoint::y), 0.5 * extent(key, &MPoint::y));
            }
        }
    }
    EXPECT_EQ(judged, 4 * 12 * 5);
}

// With correlation, relationship and line all asked for, an answer can run over several lines.
// Comparing stored records covers the whole answer, so two choices may share a first line and
// still count as different.
TEST(ScatterPlots, WrongChoicesAreDistinctAnswersOfTheKeysKind)
{
    MPreferences::instance().setNumChoices(5);
    MScatterPlotsQMRGenerator set;
    kinds(set, false, true, true, true);
    set.m_nQuestionType = 1;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, seed);
        ASSERT_NE(q, nullptr);
        std::set<std::string> records;
        for (int c = 0; c < 5; ++c) {
            ASSERT_FALSE(q->choiceRef(c).isEmpty());
            records.insert(testsupport::storeRecord(q->choiceRef(c)).toStdString());
        }
        EXPECT_EQ(records.size(), 5u);
    }
}

// Each click toggles a box, so the steps depend on the state left by the one before and cannot be
// reordered. They start from the default settings, where construct, correlation and relationship
// are ticked and the line is not.
TEST(ScatterPlots, DialogKeepsOneKindAndTheGraphBoxFollowsIt)
{
    MScatterPlotsQMRGenerator set;
    MQueryOptions* d = set.optionsDialog();
    set.settingsToDialog();
    d->syncData(false);
    // The rules run once by hand after the boxes are filled, so that the graph box agrees with the
    // kinds before the first click.
    d->optionsChanged();
    auto box = [d](const char* name) { return d->findChild<QCheckBox*>(QString::fromLatin1(name)); };
    for (const char* name :
        {"construct", "describeCorrelation", "stateModelType", "fitLine", "provideGraph", "sortData"})
        ASSERT_NE(box(name), nullptr) << name;

    // Only the correlation: nothing to draw on, the box greyed and cleared.
    QTest::mouseClick(box("construct"), Qt::LeftButton);
    // With construct and the relationship both off, the correlation is the one kind left.
    QTest::mouseClick(box("stateModelType"), Qt::LeftButton);
    EXPECT_FALSE(box("provideGraph")->isEnabled());
    EXPECT_FALSE(box("provideGraph")->isChecked());

    // Nothing left: construct comes back with a blank graph to offer.
    QTest::mouseClick(box("describeCorrelation"), Qt::LeftButton);
    // Clearing the last kind must not leave a question that asks nothing, so construct is ticked
    // again.
    EXPECT_TRUE(box("construct")->isChecked());
    EXPECT_TRUE(box("provideGraph")->isEnabled());
    EXPECT_EQ(box("provideGraph")->text().toStdString(), "Provide a blank graph");

    // Only the line: the graph is a plot beside the table.
    QTest::mouseClick(box("fitLine"), Qt::LeftButton);
    // The line is ticked before construct is cleared. In the opposite order construct would be the
    // last kind standing and would come straight back.
    QTest::mouseClick(box("construct"), Qt::LeftButton);
    EXPECT_TRUE(box("provideGraph")->isEnabled());
    EXPECT_EQ(box("provideGraph")->text().toStdString(), "Provide a graph");
}

// Each preset starts from a new set and is read back through dialogToSettings(), which checks the
// path from the dialog's controls to the stored fields. Presets 1, 2 and 3 are easy, medium and
// hard.
TEST(ScatterPlots, PresetsOfTheDialog)
{
    struct Row
    {
        int preset;
        bool construct, correlation, relationship, fit;
        int size;
        bool graph, sorted;
    };
    const Row rows[] = {
        {1, false, true, false, false, S::Small, false, false},
        {2, true, true, true, false, S::Medium, true, true},
        {3, true, false, false, true, S::Large, true, false},
    };
    for (const Row& r : rows) {
        MScatterPlotsQMRGenerator set;
        MQueryOptions* d = set.optionsDialog();
        set.settingsToDialog();
        if (r.preset == 1)
            d->setEasyOptions();
        else if (r.preset == 2)
            d->setMediumOptions();
        else
            d->setHardOptions();
        set.dialogToSettings();
        EXPECT_EQ(set.m_bConstruct, r.construct) << r.preset;
        EXPECT_EQ(set.m_bDescribeCorrelation, r.correlation) << r.preset;
        EXPECT_EQ(set.m_bStateModelType, r.relationship) << r.preset;
        EXPECT_EQ(set.m_bFitLine, r.fit) << r.preset;
        EXPECT_EQ(set.m_nDataSize, r.size) << r.preset;
        EXPECT_EQ(set.m_bProvideGraph, r.graph) << r.preset;
        EXPECT_EQ(set.m_bSortData, r.sorted) << r.preset;
    }
}

// Settings that the dialog would not produce can still arrive from a file. They must load, keep
// their values where the row says so, and give a valid question without being rewritten on the
// way.
TEST(ScatterPlots, StoredRecordsThatNoDialogMakesLoadAsStoredAndStillAsk)
{
    struct Row
    {
        const char* why;
        std::function<void(MScatterPlotsQMRGenerator&)> change;
        std::function<bool(const MScatterPlotsQMRGenerator&)> asLoaded;
    };
    const Row rows[] = {
        // The questions draw the plot, as the dialog would have it; the file keeps no kind.
        {"no kind", [](auto& s) { kinds(s, false, false, false, false); },
            [](const auto& s) { return s.m_bConstruct == 0; }},
        {"a graph with nothing to draw: kept, and unused",
            [](auto& s) {
                kinds(s, false, false, true, false);
                s.m_bProvideGraph = 1;
            },
            [](const auto& s) { return s.m_bProvideGraph == 1; }},
        {"a size beyond the three: medium", [](auto& s) { s.m_nDataSize = 9; },
            [](const auto& s) { return s.m_nDataSize == S::Medium && s.pointCount() == 10; }},
    };
    for (const Row& r : rows) {
        MScatterPlotsQMRGenerator changed;
        r.change(changed);
        MScatterPlotsQMRGenerator loaded;
        // loadRecord() returns 0 on success. The record is read into a second generator, so what
        // is checked came from the bytes and not from the object that was changed.
        ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(changed)), 0) << r.why;
        EXPECT_TRUE(r.asLoaded(loaded)) << r.why;
        // The settings' bytes, after the question-set part (whose texts each question rewrites).
        const int settingsBytes = 4 + S::fields().storedBytes(S::kVersion);
        // The reference is taken from the loaded set, not from the changed one, because loading
        // may correct a value: the size of 9 has already become medium by this point.
        const QByteArray asStored = testsupport::storeRecord(loaded).right(settingsBytes);
        seedRandom(3);
        std::unique_ptr<MQuestion> q(loaded.generateOne());
        ASSERT_NE(q, nullptr) << r.why;
        EXPECT_FALSE(q->hasInvalidContent()) << r.why;
        // Making a question may stand in for an unusable setting while it works, but must not
        // write the substitute back. A set with no kind draws a plot and is still stored with no
        // kind.
        EXPECT_EQ(testsupport::storeRecord(loaded).right(settingsBytes), asStored) << r.why;
    }
}

// The two presets are classes of their own, found by name and created through their runtime
// record. Each starts from fixed settings but shares the fields and the stored form of the
// scatter-plot generator.
TEST(ScatterPlotPresets, EachFixesItsSettingsAndStoresAsItsTopic)
{
    struct Row
    {
        const char* name;
        bool correlation, fit;
        int size;
        const char* description;
    };
    const Row rows[] = {
        {"MCorrelationQMRGenerator", true, false, S::Large, "Scatter Plots: Correlation"},
        {"MFindLinearRegressionQMRGenerator", false, true, S::Medium, "Scatter Plots: Fit Line"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CRuntimeClass* record = findRuntimeClass(r.name);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->baseName(), "MScatterPlotsQMRGenerator");
        EXPECT_EQ(record->schema(), 1);
        std::unique_ptr<CObject> object(record->createObject());
        // A borrowed pointer, as object keeps ownership. The cast to the base generator gives
        // access to the settings that the preset fixes.
        auto* set = dynamic_cast<MScatterPlotsQMRGenerator*>(object.get());
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_bConstruct, 0);
        EXPECT_EQ(set->m_bStateModelType, 0);
        EXPECT_EQ(set->m_bDescribeCorrelation, r.correlation);
        EXPECT_EQ(set->m_bFitLine, r.fit);
        EXPECT_EQ(set->m_nDataSize, r.size);
        EXPECT_EQ(text(set->description()), r.description);
        seedRandom(6);
        std::unique_ptr<MQuestion> q(set->generateOne());
        ASSERT_NE(q, nullptr);
        // The description is compared before and after a question is made, since generating must
        // leave it unchanged.
        EXPECT_EQ(text(set->description()), r.description);

        // The teacher's changes win over the fixed settings when the set is opened again.
        set->m_nDataSize = S::Small;
        // Small differs from the fixed size of both presets, large and medium. If opening the set
        // applied the fixed settings again after reading, the size would return to one of those
        // and the check below would fail.
        const QByteArray stored = testsupport::storeObject(set);
        std::unique_ptr<CObject> reopened = testsupport::loadObject(stored);
        auto* again = dynamic_cast<MScatterPlotsQMRGenerator*>(reopened.get());
        ASSERT_NE(again, nullptr);
        // The reopened object must be of the preset's own class, not just the base generator, or
        // the topic would be lost on saving.
        EXPECT_EQ(again->runtimeClass(), record);
        EXPECT_EQ(again->m_nDataSize, S::Small);
        // Storing the reopened set must give the same bytes again, which shows that loading
        // neither dropped nor altered anything that is stored.
        EXPECT_EQ(testsupport::storeObject(reopened.get()), stored);
    }
}

} // namespace test_scatterplots
