// The statistical-models topic: the description of each choice of questions, the layouts of the
// problem, the questions beneath it with their red answers moved out, the answer lines, the pool
// sizes, the meaning pairs, wrong values and x lists, the stories passed over as too tall for the
// page, the dialog's rule and presets, and the routine that moves named parts of a figure.
#include "archivesupport.h"

#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/statistics/mscatterplotsgenerator.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace test_statisticalmodels {

namespace {

using S = MStatisticalModelsSettings;

// The length is passed explicitly, so the copy does not depend on where a zero byte falls in the
// string.
std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Makes the set ask exactly the listed kinds, whatever it asked before. Each entry is used as an
// index, so the S constants must run from 0 to 4 in the order of the array below. An empty list is
// allowed and leaves all five flags off.
void asks(MApplyingStatModelsQMRGenerator& set, std::initializer_list<int> which)
{
    // All flags are cleared first; otherwise the questions a new set asks by default would stay on
    // beside the listed ones.
    set.m_bExplainSlope = set.m_bExplainYIntercept = set.m_bInterpolate = set.m_bExtrapolate
        = set.m_bApproximateXGivenY = 0;
    for (int k : which) {
        // The position in this array is the meaning of the index: reordering the pointers without
        // the S constants would switch on the wrong question.
        qint32* m[] = {&set.m_bExplainSlope, &set.m_bExplainYIntercept, &set.m_bInterpolate,
            &set.m_bExtrapolate, &set.m_bApproximateXGivenY};
        *m[k] = 1;
    }
}

// Produces one question from a fixed seed, so that a test failing for a seed can be repeated. If
// the result is not an MExpQuestion, the failure is recorded and null is returned, which is why
// callers assert on the pointer before using it.
std::unique_ptr<MExpQuestion> generated(MApplyingStatModelsQMRGenerator& set, unsigned seed)
{
    // There are two random sources and both are seeded; with only one fixed, the same seed could
    // give different questions.
    seedRandom(seed);
    seedStatisticsEngine(seed);
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    auto* e = dynamic_cast<MExpQuestion*>(q.get());
    EXPECT_NE(e, nullptr);
    if (!e)
        return nullptr;
    // Ownership moves only after the cast has succeeded. On the early return above, q still owns
    // the object and deletes it; without the release here, both pointers would delete it.
    q.release();
    return std::unique_ptr<MExpQuestion>(e);
}

// A list as printed, the pieces of wrapped lines joined.
std::string flat(const MMathList& list)
{
    // An item holding a vertical list is followed line by line through a recursive call, so nested
    // lists are joined as well. Nothing is put between the pieces: a sentence wrapped over two
    // lines compares equal to the same sentence on one.
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        if (const MVerticalList* v = list.itemAt(i)->verticalList()) {
            for (int line = 0; line < v->lineCount(); ++line)
                out += flat(*v->lineAt(line));
        } else {
            out += text(list.itemAt(i)->text());
        }
    }
    return out;
}

// Every text the labels of a figure print, in drawing order.
void labelTexts(const MShape& shape, std::vector<std::string>& out)
{
    // The walk is depth first and appends to out without clearing it. A label is tested for before
    // the general shape, so its content is taken as one text and its own children are not
    // searched.
    for (int i = 0; i < shape.childCount(); ++i) {
        if (const auto* label = dynamic_cast<const MLabel*>(shape.childAt(i)))
            out.push_back(flat(label->content()));
        else if (const auto* child = dynamic_cast<const MShape*>(shape.childAt(i)))
            labelTexts(*child, out);
    }
}

// Puts each text on its own line for the failure messages.
std::string joined(const std::vector<std::string>& parts)
{
    std::string all;
    for (const std::string& p : parts)
        all += p + "\n";
    return all;
}

// The lines of a choice, as printed.
std::vector<std::string> choiceLines(const MMathList& choice)
{
    // A choice that is one vertical list gives an entry per line, blank lines included, so a
    // line's index tells which question it answers. Any other choice gives a single entry, so the
    // result is never empty through that branch.
    std::vector<std::string> lines;
    if (const MVerticalList* v = choice.singleVerticalList()) {
        for (int line = 0; line < v->lineCount(); ++line)
            lines.push_back(flat(*v->lineAt(line)));
    } else {
        lines.push_back(flat(choice));
    }
    return lines;
}

// The page questions are measured on, for one scope.
class PageScope
{
public:
    // Setting the context returns the one in force before, which is kept for the destructor. The
    // page is not owned and must outlive the scope, so the tests declare their pages first.
    explicit PageScope(const MPageContext* page)
        : m_before(setCurrentPageContext(page))
    {
    }
    ~PageScope() { setCurrentPageContext(m_before); }
    PageScope(const PageScope&) = delete;
    PageScope& operator=(const PageScope&) = delete;
    // Switches pages within the scope. m_before is left alone, so the destructor still restores
    // the page from before the scope and not the first one set in it.
    void set(const MPageContext* page) { setCurrentPageContext(page); }

private:
    // The context to restore; copying is disabled because a second object would restore it a
    // second time.
    const MPageContext* m_before;
};

} // namespace

TEST(StatisticalModels, DescriptionNamesTheQuestionsAndDirectionsStayEmpty)
{
    struct Row
    {
        std::initializer_list<int> kinds;
        const char* description;
    };
    const Row rows[] = {
        {{S::YIntercept, S::Interpolate}, "Stats Models: Y-Intercept, Interpolate"},
        {{S::Slope}, "Stats Models: Slope"},
        {{S::Extrapolate, S::XGivenY}, "Stats Models: Extrapolate, Find x Given y"},
    };
    for (const Row& r : rows) {
        MApplyingStatModelsQMRGenerator set;
        asks(set, r.kinds);
        set.updateTexts();
        EXPECT_EQ(text(set.description()), r.description);
        EXPECT_TRUE(set.standardDirections().isEmpty());
    }
}

TEST(StatisticalModels, DistinctQuestionsTellDistinctStories)
{
    // The y-intercept's meaning is the story's own: nine questions tell the nine stories once each,
    // and a tenth may tell one again.
    MApplyingStatModelsQMRGenerator set;
    seedRandom(9700);
    seedStatisticsEngine(9700);
    // The cap of 400 attempts ends the loop even if the set keeps refusing questions; the
    // assertion after it then reports the shortfall. A refused question still belongs to the
    // caller and is deleted here, while an accepted one is kept by the set.
    for (int i = 0; i < 400 && set.questionCount() < 10; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    ASSERT_EQ(set.questionCount(), 10);
    std::set<std::string> meanings;
    std::set<int> stories;
    for (int i = 0; i < 9; ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        ASSERT_NE(q, nullptr);
        // The key as printed: its first line is the meaning of the y-intercept.
        const std::string printed = text(q->choiceText(q->correctIndex()));
        const std::string first = printed.substr(0, printed.find('\n'));
        // Only keys whose first line carries the prefix are compared, so the set of meanings may
        // end up smaller than nine. That is why the check below asks for at least five, while a
        // repeated meaning fails at once.
        if (first.rfind("Y-intercept: ", 0) == 0) {
            EXPECT_EQ(meanings.count(first), 0u) << first;
            meanings.insert(first);
        }
        // Entry 4 of the duplicate key is the story's number, 101 to 109. Nine questions filling a
        // set of nine numbers proves that each story was told once.
        stories.insert(q->duplicateKey()[4]);
    }
    EXPECT_GE(meanings.size(), 5u);
    EXPECT_EQ(stories, (std::set<int> {101, 102, 103, 104, 105, 106, 107, 108, 109}));
}

// Five choices on the page count as a fit here. A story with three or fewer is dropped at once,
// one with four only after k such misses, and a story that has ever fitted stays.
TEST(StatisticalModels, StoriesPassedOverAfterTheirMisses)
{
    // Each note is (story, choices the page held); what is left drawable of 101, 102 and 103.
    constexpr int k = MStoryFits::kMissesBeforePassedOver;
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> notes;
        QList<int> drawable;
    };
    // Parentheses matter here: they build k - 1 copies of the pair, one miss below the limit.
    std::vector<std::pair<int, int>> oneShort(k - 1, {101, 4});
    std::vector<std::pair<int, int>> oneShortTooOften(k, {101, 4});
    // Starts with a fit, then a page of three choices that would drop an unfitted story at once,
    // then k misses of four. The story must survive all of them.
    std::vector<std::pair<int, int>> fitThenMisses {{101, 5}, {101, 3}};
    fitThenMisses.insert(fitThenMisses.end(), k, {101, 4});
    // The misses add up to k in total, k - 1 before the fit and one after it, yet the story stays
    // drawable.
    std::vector<std::pair<int, int>> missesThenFit(k - 1, {101, 4});
    missesThenFit.push_back({101, 5});
    missesThenFit.push_back({101, 4});
    const Case cases[] = {
        {"nothing learned", {}, {101, 102, 103}},
        {"two choices short", {{102, 3}}, {101, 103}},
        {"one choice short, fewer times than the limit", oneShort, {101, 102, 103}},
        {"one choice short as often as the limit", oneShortTooOften, {102, 103}},
        {"fitted once, then short", fitThenMisses, {101, 102, 103}},
        {"a fit wipes the misses before it", missesThenFit, {101, 102, 103}},
        {"all too tall", {{101, 2}, {102, 3}, {103, 3}}, {}},
    };
    for (const Case& c : cases) {
        MStoryFits fits;
        // The key stands for the settings the notes were taken under. It is set before the first
        // note, since a change of key discards what was noted.
        fits.forgetUnless({1, 2});
        for (const auto& [story, onPage] : c.notes)
            fits.note(story, onPage);
        EXPECT_EQ(fits.drawable({101, 102, 103}), c.drawable) << c.what;
        // Repeating the same key must keep the notes, so the expected list is unchanged.
        fits.forgetUnless({1, 2});
        EXPECT_EQ(fits.drawable({101, 102, 103}), c.drawable) << c.what << ", same key";
        // One differing number makes a new key and brings all three stories back. This step comes
        // last because it wipes the notes the two checks above rely on.
        fits.forgetUnless({1, 3});
        EXPECT_EQ(fits.drawable({101, 102, 103}), (QList<int> {101, 102, 103})) << c.what << ", new key";
    }
}

TEST(StatisticalModels, StoriesTooTallForOneSettingAreToldAgainInAnother)
{
    // All five questions with the table and the plot run off the letter page for most stories; once
    // the set asks less, or the page is taller, every story fits again and nine questions tell all
    // nine.
    MPreferences::instance().setNumChoices(5);
    // The size is read before any PageScope exists, so it comes from the context in force at the
    // start. The tall page keeps its width and has four times its height.
    const MIntPoint letter = currentPageContext().printableSize();
    const MFixedPageContext letterPage(1, letter);
    const MFixedPageContext tallPage(1, MIntPoint(letter.x, 4 * letter.y));
    struct Change
    {
        const char* what;
        bool asksLess;
        const MPageContext* page;
    };
    for (const Change& change :
        {Change {"asks less", true, &letterPage}, Change {"taller page", false, &tallPage}}) {
        // Built inside the loop, so each change starts on the letter page and the previous context
        // returns after each pass.
        PageScope page(&letterPage);
        MApplyingStatModelsQMRGenerator set;
        set.m_bProvideData = set.m_bProvideScatterPlot = 1;
        asks(set, {S::Slope, S::YIntercept, S::Interpolate, S::Extrapolate, S::XGivenY});
        seedRandom(9701);
        seedStatisticsEngine(9701);
        std::set<int> told;
        // These twelve questions are not accepted into the set; they only let it learn which
        // stories run off the page. Each must still offer five choices, so a story that is too
        // tall has to be replaced rather than printed short.
        for (int i = 0; i < 12; ++i) {
            std::unique_ptr<MQuestion> q(set.generateOne());
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->choicesAvailable(), 5) << change.what << ", question " << i;
            told.insert(q->duplicateKey()[4]);
        }
        // Some stories must be missing by now; otherwise the second half would prove nothing about
        // their return.
        EXPECT_LT(told.size(), 9u) << change.what;
        // Only one thing changes per case: either the questions are cut from five to two on the
        // same letter page, or all five stay and the page grows.
        if (change.asksLess)
            asks(set, {S::YIntercept, S::Interpolate});
        // The same set carries on, so reaching all nine stories below requires it to drop what it
        // learned under the old conditions.
        page.set(change.page);
        for (int i = 0; i < 400 && set.questionCount() < 9; ++i) {
            MQuestion* q = set.generateOne();
            if (!set.acceptQuestion(q))
                delete q;
        }
        ASSERT_EQ(set.questionCount(), 9) << change.what;
        std::set<int> stories;
        for (int i = 0; i < 9; ++i)
            stories.insert(set.questionAt(i)->duplicateKey()[4]);
        EXPECT_EQ(stories, (std::set<int> {101, 102, 103, 104, 105, 106, 107, 108, 109})) << change.what;
    }
}

TEST(StatisticalModels, PoolSizesGiveEnoughWrongCombinations)
{
    struct Row
    {
        std::initializer_list<int> kinds;
        int size;
    };
    // Taking the size as the values drawn per question, two questions with three values give 3 × 3
    // = 9 combinations and three questions with two give 2 × 2 × 2 = 8. Both cover five choices,
    // whereas a single question needs all five values itself.
    const Row rows[] = {
        {{S::Slope}, 5},
        {{S::Slope, S::YIntercept}, 5}, // the two meanings are drawn as one pair
        {{S::YIntercept, S::Interpolate}, 3},
        {{S::Interpolate, S::Extrapolate, S::XGivenY}, 2},
        {{S::Slope, S::YIntercept, S::Interpolate, S::Extrapolate, S::XGivenY}, 2},
    };
    for (const Row& r : rows) {
        MApplyingStatModelsQMRGenerator set;
        asks(set, r.kinds);
        EXPECT_EQ(set.poolSize(), r.size);
    }
}

TEST(StatisticalModels, DefaultsShowTableAndPlotWithLetteredQuestionsAndRedAnswers)
{
    // The preferences are a shared instance, so the test sets the number of choices it relies on.
    MPreferences::instance().setNumChoices(5);
    MApplyingStatModelsQMRGenerator set;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, seed);
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent());
        EXPECT_EQ(q->duplicateKey()[0], 189);
        EXPECT_TRUE(q->instruction().isEmpty());
        EXPECT_EQ(q->alwaysShowWorkShape(), 1);
        ASSERT_NE(q->workShape(), nullptr);
        ASSERT_NE(q->answerShape(), nullptr);
        std::vector<std::string> questions, answers;
        std::vector<std::string> work;
        labelTexts(*q->workShape(), work);
        // The work figure also holds the labels of the table and the plot, so the questions are
        // picked out by their question mark.
        for (const std::string& t : work)
            if (t.find('?') != std::string::npos)
                questions.push_back(t);
        labelTexts(*q->answerShape(), answers);
        ASSERT_EQ(questions.size(), 2u) << joined(questions);
        EXPECT_EQ(questions[0], "a) What does the y-intercept of this function represent?");
        // Only the letter of the second question is compared, not its wording.
        EXPECT_EQ(questions[1].rfind("b) ", 0), 0u) << questions[1];
        ASSERT_EQ(answers.size(), 2u) << joined(answers);
        const std::vector<std::string> key = choiceLines(q->choiceRef(q->correctIndex()));
        ASSERT_EQ(key.size(), 2u);
        // The red answer is printed without the prefix that the choice carries: an answer "X" must
        // match the choice line "Y-intercept: X".
        EXPECT_EQ(key[0], "Y-intercept: " + answers[0]);
        EXPECT_EQ(key[1], answers[1]);
        // The problem is the two panels side by side, then a blank line.
        MMathList copy(q->problemRef());
        ASSERT_NE(copy.lineAt(1), nullptr);
        EXPECT_NE(copy.lineAt(0)->itemAt(0)->shape(), nullptr);
        EXPECT_EQ(text(copy.lineAt(1)->itemAt(0)->text()), " ");
    }
}

TEST(StatisticalModels, EachLayoutOfThePresentation)
{
    struct Row
    {
        const char* why;
        bool data, plot;
        int workLabels; // the questions, plus the model's introduction under a lone table
    };
    // The table together with the plot is the default and is covered by the test above; these rows
    // are the other three combinations.
    const Row rows[] = {
        {"the table alone: the introduction, then the table and the model beneath", true, false, 2},
        {"the plot alone: the statement, the plot beneath", false, true, 1},
        {"neither: the statement and the question", false, false, 1},
    };
    for (const Row& r : rows) {
        MApplyingStatModelsQMRGenerator set;
        set.m_bProvideData = r.data;
        set.m_bProvideScatterPlot = r.plot;
        asks(set, {S::Extrapolate});
        std::unique_ptr<MExpQuestion> q = generated(set, 8);
        ASSERT_NE(q, nullptr) << r.why;
        std::vector<std::string> work;
        labelTexts(*q->workShape(), work);
        // Only the plot and the table print numbers as labels; count the sentences.
        int sentences = 0;
        // A label counts as a sentence above 30 characters, which leaves out the short numbers. A
        // question shortened to 30 characters or fewer would no longer be counted.
        for (const std::string& t : work)
            sentences += t.size() > 30 ? 1 : 0;
        EXPECT_EQ(sentences, r.workLabels) << r.why << "\n" << joined(work);
        const std::string problem = flat(q->problemRef());
        // The model is written in the statement, and under a lone table.
        EXPECT_EQ(problem.find("y = ") != std::string::npos, !r.data) << r.why << ": " << problem;
    }
}

TEST(StatisticalModels, OneMeaningAloneGivesFiveDifferentMeanings)
{
    MPreferences::instance().setNumChoices(5);
    MApplyingStatModelsQMRGenerator set;
    asks(set, {S::Slope});
    set.m_nQuestionType = 1;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, seed);
        ASSERT_NE(q, nullptr);
        std::vector<std::string> work;
        labelTexts(*q->workShape(), work);
        // Labels are collected in drawing order, so the question is the last one in the work
        // figure.
        EXPECT_EQ(work.back(), "What does the slope of the line represent?") << "no letter for one question";
        std::set<std::string> meanings;
        for (int c = 0; c < 5; ++c) {
            const std::vector<std::string> lines = choiceLines(q->choiceRef(c));
            ASSERT_EQ(lines.size(), 2u);
            // With one question asked, the second line of each choice is blank, so only the first
            // line can tell the choices apart.
            EXPECT_EQ(lines[1], "");
            meanings.insert(lines[0]);
        }
        // A set drops repeats, so a size of five means no two choices agree.
        EXPECT_EQ(meanings.size(), 5u);
    }
}

TEST(StatisticalModels, TheCorrectSlopeMeaningIsNeverPairedWithAWrongIntercept)
{
    MPreferences::instance().setNumChoices(5);
    MApplyingStatModelsQMRGenerator set;
    asks(set, {S::Slope, S::YIntercept});
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, seed);
        ASSERT_NE(q, nullptr);
        const std::vector<std::string> key = choiceLines(q->choiceRef(q->correctIndex()));
        for (int c = 0; c < 5; ++c) {
            if (c == q->correctIndex())
                continue;
            // The first line is the slope's meaning. No wrong choice may repeat the key's, so a
            // choice that has the slope right also has the intercept right.
            const std::vector<std::string> lines = choiceLines(q->choiceRef(c));
            ASSERT_GE(lines.size(), 2u);
            EXPECT_NE(lines[0], key[0]) << "seed " << seed;
        }
    }
}

TEST(StatisticalModels, XForAGivenYAloneGivesFiveDifferentValues)
{
    MPreferences::instance().setNumChoices(5);
    MApplyingStatModelsQMRGenerator set;
    asks(set, {S::XGivenY});
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::unique_ptr<MExpQuestion> q = generated(set, seed);
        ASSERT_NE(q, nullptr);
        std::set<std::string> values;
        for (int c = 0; c < 5; ++c) {
            const std::vector<std::string> lines = choiceLines(q->choiceRef(c));
            ASSERT_FALSE(lines.empty());
            // The last line is the value of x. The text "none" is ruled out as well, so each of
            // the five choices must offer a real value.
            EXPECT_NE(lines.back(), "none");
            values.insert(lines.back());
        }
        EXPECT_EQ(values.size(), 5u);
    }
}

TEST(StatisticalModels, MovingNamedPartsOutOfAFigure)
{
    MShape tree;
    // Still valid after the moves below: "Row" contains neither search text, so this shape stays
    // in the tree while its child is taken out.
    auto* inner = new MShape(CString("Row"));
    inner->addChild(new MShape(CString("First Answer")));
    inner->addChild(new MShape(CString("question")));
    tree.addChild(inner);
    tree.addChild(new MShape(CString("answer, lower case")));
    tree.addChild(new MShape(CString("Answer")));

    MShape target;
    // The search is case-sensitive here. "First Answer" leaves the row and "Answer" leaves the top
    // level, which gives the target two children. The tree keeps the row and the lower-case shape,
    // and the row keeps "question".
    moveNamedShapes(tree, "Answer", true, &target);
    EXPECT_EQ(target.childCount(), 2) << "contained in the name, matched by case, searched below";
    EXPECT_EQ(tree.childCount(), 2);
    EXPECT_EQ(inner->childCount(), 1);

    // Now case is ignored, so "answer, lower case" matches too and only the row remains.
    moveNamedShapes(tree, "ANSWER", false, nullptr);
    EXPECT_EQ(tree.childCount(), 1) << "without a target the parts are deleted";
}

TEST(StatisticalModels, DialogKeepsOneQuestionAndItsPresets)
{
    MApplyingStatModelsQMRGenerator set;
    MQueryOptions* d = set.optionsDialog();
    set.settingsToDialog();
    d->syncData(false);
    d->optionsChanged();
    // Boxes are found by object name and a missing one gives null, so all seven names are asserted
    // before any is clicked.
    auto box = [d](const char* name) { return d->findChild<QCheckBox*>(QString::fromLatin1(name)); };
    for (const char* name : {"provideData", "provideScatterPlot", "explainSlope", "explainYIntercept",
             "interpolate", "extrapolate", "approximateXGivenY"})
        ASSERT_NE(box(name), nullptr) << name;
    // The y-intercept and interpolation are the two questions on by default. The first click
    // leaves one of them; the second would leave none, and the dialog then ticks the slope.
    QTest::mouseClick(box("explainYIntercept"), Qt::LeftButton);
    QTest::mouseClick(box("interpolate"), Qt::LeftButton);
    EXPECT_TRUE(box("explainSlope")->isChecked()) << "the last question comes back as the slope";
    // Both presentations may go.
    QTest::mouseClick(box("provideData"), Qt::LeftButton);
    // Unlike the questions, the table and the plot have no rule that keeps one of them, so both
    // boxes must stay clear.
    QTest::mouseClick(box("provideScatterPlot"), Qt::LeftButton);
    EXPECT_FALSE(box("provideData")->isChecked());
    EXPECT_FALSE(box("provideScatterPlot")->isChecked());

    struct Row
    {
        int preset;
        // The order is that of the got array below: table, plot, slope, y-intercept, interpolate,
        // extrapolate, x given y. The two must be changed together.
        std::array<int, 7> want;
    };
    const Row rows[] = {
        {1, {1, 1, 0, 1, 0, 0, 0}},
        {2, {1, 1, 0, 1, 1, 0, 0}},
        {3, {0, 0, 0, 0, 0, 1, 1}},
    };
    for (const Row& r : rows) {
        // Each preset starts from a new set, so boxes ticked by one preset cannot carry over into
        // the next.
        MApplyingStatModelsQMRGenerator s;
        MQueryOptions* dialog = s.optionsDialog();
        s.settingsToDialog();
        r.preset == 1       ? dialog->setEasyOptions()
            : r.preset == 2 ? dialog->setMediumOptions()
                            : dialog->setHardOptions();
        // The preset is applied to the dialog; the flags read below are filled only once the
        // dialog is copied back to the set.
        s.dialogToSettings();
        const std::array<int, 7> got = {s.m_bProvideData, s.m_bProvideScatterPlot, s.m_bExplainSlope,
            s.m_bExplainYIntercept, s.m_bInterpolate, s.m_bExtrapolate, s.m_bApproximateXGivenY};
        EXPECT_EQ(got, r.want) << r.preset;
    }
}

TEST(StatisticsDialogs, TheScatterAndModelDialogsOpenWideEnoughForTheirContent)
{
    struct Case
    {
        // A factory rather than an object, so a generator is built only when its case runs and the
        // unique_ptr in the loop owns it.
        std::function<MGenerator*()> make;
        QSize size;
    };
    const Case cases[] = {
        {[] { return new MScatterPlotsQMRGenerator; }, QSize(985, 483)},
        {[] { return new MApplyingStatModelsQMRGenerator; }, QSize(1009, 452)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MGenerator> set(c.make());
        MQueryOptions* dialog = set->optionsDialog();
        ASSERT_TRUE(dialog);
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // The width as given; never shorter than the controls need.
        EXPECT_EQ(dialog->width(), c.size.width());
        // The minimum height depends on the fonts and style in use, so the larger of it and the
        // given height is expected; the width must match exactly.
        EXPECT_EQ(dialog->height(), qMax(c.size.height(), dialog->minimumSizeHint().height()));
    }
}

TEST(StatisticalModels, AStoredRecordWithoutQuestionsAsksTheSlope)
{
    MApplyingStatModelsQMRGenerator changed;
    // Switches off all five questions, so the stored record holds a set that asks nothing.
    asks(changed, {});
    MApplyingStatModelsQMRGenerator loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(changed)), 0);
    EXPECT_EQ(loaded.m_bExplainSlope, 1);
    // A count of one shows that the record's cleared flags replaced the two default questions
    // before the slope was put in; a slope merely added to the defaults would give three.
    EXPECT_EQ(loaded.kindCount(), 1);
    seedRandom(4);
    std::unique_ptr<MQuestion> q(loaded.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
}

} // namespace test_statisticalmodels
