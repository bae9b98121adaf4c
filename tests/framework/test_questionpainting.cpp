// Painting a question: the choice arrangements (row, grid 2-2-1 or 3-2, stacked) from measured
// boxes, the revealed answer's place, measured size equal to painted size, the answer-key entry and
// golden pictures.
#include "testtopic.h"

#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mexpquestion.h"
#include "framework/mpagecontext.h"
#include "goldenimage.h"
#include "graphs/mgraph.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace test_questionpainting {

namespace {
MMathList text(const char* t)
{
    return MMathList(MMathObject(CString(t)));
}

MMathList fraction(const char* linear)
{
    // The parsed item is freed when the function returns, so the list has to hold its own copy of
    // it.
    std::unique_ptr<MMathObject> item = MMathObject::fromLinearText(CString(linear));
    return MMathList(*item);
}

// A multiple-choice question whose choices are texts of the given lengths.
std::unique_ptr<MExpQuestion> mcQuestion(std::initializer_list<int> lengths)
{
    auto q = std::make_unique<MExpQuestion>();
    q->setProblem(text("Which is it?"));
    int i = 0;
    for (int n : lengths) {
        // Choice i is its letter repeated n times, so lengths {2, 3} give "aa" and "bbb". The
        // first choice is the correct one.
        q->setChoice(i, text(QByteArray(n, char('a' + i)).constData()), i == 0);
        ++i;
    }
    q->setAvailableChoices(int(lengths.size()));
    // The qualified call sets the number of choices shown in the base class, apart from the number
    // available set on the line above.
    q->MQuestion::setChoiceCount(int(lengths.size()));
    q->setAnswerFormat(MQuestion::MultipleChoice);
    q->setNumber(1);
    // No space below the question, so measured heights come from its contents alone.
    q->setSpace(0);
    return q;
}

// A painter for measuring. The pixmap can be tiny because nothing drawn on it is looked at; the
// painter just supplies scale and fonts.
struct Scratch
{
    Scratch()
        : pixmap(5, 5)
        , painter(&pixmap)
    {
        setupPainter(&painter, 0, 1.0);
    }
    // The order of these two members matters: the painter is built on the finished pixmap and,
    // being declared last, is destroyed before it.
    QPixmap pixmap;
    QPainter painter;
};

// Rows (top to bottom) that hold answer-coloured pixels.
QRect redArea(const QImage& image)
{
    // Starts as a null rectangle, which a union replaces with the other operand. It stays empty
    // when no pixel passes the test, and callers use that to tell that no answer shows.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/framework/golden/" + name + ".png";
}
} // namespace

TEST(ChoiceArrangement, RowPlacesChoicesSideBySide)
{
    Scratch s;
    auto q = mcQuestion({2, 3, 1, 2});
    // The arguments after the painter are the left edge, the baseline height and the width
    // available.
    const MChoiceArrangement row = q->layoutChoicesInRow(&s.painter, 200, -1000, 100000);
    ASSERT_TRUE(row.ok);
    int x = 200;
    int widths = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row.x[i], x) << i;
        EXPECT_EQ(row.y[i], row.y[0]);
        const int w = q->choiceBox(&s.painter, i).width();
        // Each choice starts 720 twips after the right edge of the one before. With widths 300 and
        // 400 the first three would start at 200, 1220 and 2340.
        x += w + 720;
        widths += w;
    }
    // Gaps lie between choices and none follows the last, so four choices have three gaps.
    EXPECT_EQ(row.width, widths + 3 * 720);
    // The limit is exact: a row as wide as the space fits, and one twip less refuses it.
    EXPECT_FALSE(q->layoutChoicesInRow(&s.painter, 0, 0, row.width - 1).ok);
    EXPECT_TRUE(q->layoutChoicesInRow(&s.painter, 0, 0, row.width).ok);
}

TEST(ChoiceArrangement, GridChoiceTable)
{
    Scratch s;
    auto q = mcQuestion({12, 12, 12, 12, 12});
    const MChoiceArrangement g22 = q->tryChoiceGrid(&s.painter, 2, 2, true, 0, 0, 0);
    const MChoiceArrangement g32 = q->tryChoiceGrid(&s.painter, 3, 2, true, 0, 0, 0);
    // The table below depends on these two facts: two per row is the narrower arrangement and
    // three per row the lower one. If the font broke either, the rows would test nothing.
    ASSERT_LT(g22.width, g32.width);
    ASSERT_LT(g32.height, g22.height);
    struct Case
    {
        const char* what;
        int available;
        bool ok;
        int height;
    };
    // The available widths sit on the boundaries. One twip under the narrow grid nothing fits, at
    // its width it is taken, and at the wider grid's width both fit and the lower one wins.
    const Case cases[] = {
        {"neither fits", g22.width - 1, false, 0},
        {"only two per row fits", g22.width, true, g22.height},
        {"both fit, three-and-two is lower", g32.width, true, g32.height},
    };
    for (const Case& c : cases) {
        const MChoiceArrangement got = q->layoutChoicesInGrid(&s.painter, false, 0, 0, c.available);
        EXPECT_EQ(got.ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(got.height, c.height) << c.what;
        }
    }
    // Rows of two: the fifth choice starts a third row at the first column.
    EXPECT_EQ(g22.x[2], g22.x[0]);
    EXPECT_EQ(g22.x[4], g22.x[0]);
    // Logical y grows upwards, so a lower row has the smaller y.
    EXPECT_LT(g22.y[2], g22.y[0]);
    EXPECT_LT(g22.y[4], g22.y[2]);
    // With three per row the third choice stays on the first line and the fourth opens the second.
    EXPECT_EQ(g32.y[2], g32.y[0]);
    EXPECT_EQ(g32.x[3], g32.x[0]);
    // Forced: two per row whatever the width.
    const MChoiceArrangement forced = q->layoutChoicesInGrid(&s.painter, true, 0, 0, 1);
    EXPECT_TRUE(forced.ok);
    EXPECT_EQ(forced.height, g22.height);
}

TEST(ChoiceArrangement, FourChoicesTooWideStack)
{
    Scratch s;
    // Long choices cannot sit two by two in 4320 - 576 twips: one per line.
    MFixedPageContext twoColumns(2, MIntPoint(9000, 13000));
    // The page context is shared by all painting, and this one is a local object. The previous one
    // is kept and put back at the end, or later tests would use a destroyed context.
    const MPageContext* before = setCurrentPageContext(&twoColumns);
    auto q = mcQuestion({30, 30, 30, 30});
    EXPECT_FALSE(q->layoutChoicesInGrid(&s.painter, false, 0, 0, 4320 - 576).ok);
    const MIntPoint size = q->paintQuestion(&s.painter, MIntPoint(0, 0), true, true, false);
    MIntPoint probe(0, 0);
    // The number and the problem are measured separately and joined with beside(), which gives the
    // box of the first line without asking paintQuestion().
    const MBoxSize number = drawTextBox(&s.painter, baseFont(), "1)  ", probe, true);
    const MBoxSize first = number.beside(q->problemRef().draw(&s.painter, probe, 1));
    // The expected height is rebuilt from its parts: the first line, half an axis height, then
    // each choice with 20 twips after it. The last choice has its 20 too, so the gaps come to 80.
    int expect = first.height() + mathAxisHeight(baseFont()) / 2;
    for (int i = 0; i < 4; ++i)
        expect += q->choiceBox(&s.painter, i).height() + 20;
    EXPECT_EQ(size.y, expect);
    setCurrentPageContext(before);
}

TEST(QuestionPainting, FreeResponseSizeAndCache)
{
    Scratch s;
    MExpQuestion q;
    q.setProblem(text("Simplify the expression."));
    q.setAnswerFormat(MQuestion::FreeResponse);
    q.setNumber(3);
    q.setSpace(480);
    const MIntPoint size = q.paintQuestion(&s.painter, MIntPoint(0, 0), true, true, false);
    MIntPoint probe(0, 0);
    const MBoxSize first = drawTextBox(&s.painter, baseFont(), "3)  ", probe, true)
                               .beside(q.problemRef().draw(&s.painter, probe, 1));
    // A question is at least 10080 twips wide, which is 7 inches at 1440 twips to the inch. A
    // short problem like this one reports that width, not its own.
    EXPECT_EQ(size.x, qMax(576 + first.width(), 10080));
    EXPECT_EQ(size.y, first.height() + 480);
    // Measuring leaves a layout that the next painting can use again.
    EXPECT_TRUE(q.isLayoutValid());
    // Painting returns what measuring found.
    QImage image(2000, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    EXPECT_EQ(q.paintQuestion(&painter, MIntPoint(0, 0), false, true, false), size);
    // The painting above could use the kept layout; this one has to work it out anew. Both must
    // give the measured size.
    q.invalidateLayout();
    EXPECT_EQ(q.paintQuestion(&painter, MIntPoint(0, 0), false, true, false), size);
}

// A question measured and painted keeps its parts' places; every change of what they are made of
// places them again, so the question paints as a fresh copy of it does.
TEST(QuestionPainting, AChangedQuestionPaintsAsAFreshCopy)
{
    struct Case
    {
        const char* name;
        std::function<void(MExpQuestion&)> change;
    };
    const std::vector<Case> cases = {
        {"number", [](MExpQuestion& q) { q.setNumber(1000); }},
        {"letters",
            [](MExpQuestion& q) {
                const char letters[5] = {'F', 'G', 'H', 'J', 'K'};
                q.setChoiceLetters(letters);
            }},
        {"problem",
            [](MExpQuestion& q) { q.setProblem(text("Which of these is the longest word of all?")); }},
        {"space", [](MExpQuestion& q) { q.setSpace(900); }},
        {"choices shown", [](MExpQuestion& q) { q.MQuestion::setChoiceCount(2); }},
        {"free response", [](MExpQuestion& q) { q.setAnswerFormat(MQuestion::FreeResponse); }},
        {"instruction",
            [](MExpQuestion& q) {
                q.setInstruction("Round: ");
                q.setInstructionShown(true);
            }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MExpQuestion> q = mcQuestion({3, 4, 5, 6});
        q->setSpace(300);
        // The first rendering makes the question keep a layout. Without it there would be nothing
        // out of date for the change to leave behind.
        testsupport::renderQuestion(*q);
        c.change(*q);
        // The copy is taken after the change, so it has the same content but must find its places
        // for itself.
        MExpQuestion fresh(*q);
        EXPECT_EQ(testsupport::renderQuestion(*q), testsupport::renderQuestion(fresh)) << c.name;
    }
}

// Renumbering keeps a question's measure when its labels measure as before: the pages must show
// the new number and letters exactly where a fresh measure puts them, as wide or not.
TEST(QuestionPainting, ARenumberedQuestionPaintsAsAFreshCopy)
{
    // The first list uses the default letters with two exchanged, the second uses different
    // letters, so labels change with and without a likely change of width.
    const char swapped[5] = {'B', 'A', 'C', 'D', 'E'};
    const char other[5] = {'F', 'G', 'H', 'J', 'K'};
    for (const int format : {int(MQuestion::MultipleChoice), int(MQuestion::FreeResponse)})
        for (const bool instruction : {false, true})
            for (const int number : {2, 9, 10, 11, 100, 1000}) {
                std::unique_ptr<MExpQuestion> q = mcQuestion({3, 4, 5, 6});
                q->setAnswerFormat(format);
                q->setSpace(300);
                if (instruction) {
                    q->setInstruction("Round: ");
                    q->setInstructionShown(true);
                }
                // The starting number decides whether the label keeps its digits. 10 to 11 stays
                // at two and 1 to 9 at one, while 1 to 10, 100 or 1000 grows.
                q->setNumber(number == 11 ? 10 : 1);
                testsupport::renderQuestion(*q);
                q->setNumber(number);
                // Even numbers take the different letters and odd ones the exchanged pair, so 9
                // and 11 are the runs in which number and letters both change least.
                q->setChoiceLetters(number % 2 == 0 ? other : swapped);
                MExpQuestion fresh(*q);
                const QString what = QString::asprintf(
                    "format %d, instruction %d, number %d", format, int(instruction), number);
                EXPECT_EQ(testsupport::renderQuestion(*q), testsupport::renderQuestion(fresh))
                    << qPrintable(what);
                // And back: the kept measure holds the label it was last given.
                q->setNumber(number == 11 ? 10 : 1);
                MExpQuestion back(*q);
                EXPECT_EQ(testsupport::renderQuestion(*q), testsupport::renderQuestion(back))
                    << qPrintable(what);
            }
}

TEST(QuestionPainting, RevealingAddsOnlyTheMark)
{
    Scratch s;
    auto q = mcQuestion({3, 4, 5, 6});
    const MIntPoint hidden = q->paintQuestion(&s.painter, MIntPoint(0, 0), true, true, false);
    q->setAnswersRevealed(true);
    // Revealing must not change the size, or questions would move on the page when answers are
    // switched on.
    EXPECT_EQ(q->paintQuestion(&s.painter, MIntPoint(0, 0), true, true, false), hidden);
    const QRect red = redArea(testsupport::renderQuestion(*q));
    EXPECT_FALSE(red.isEmpty());
    // The mark is narrow: one "*".
    EXPECT_LT(red.width(), 20);
}

TEST(QuestionPainting, RevealedAnswerInTheSpaceOrAfterTheLine)
{
    struct Case
    {
        const char* what;
        int space;
        bool below;
    };
    // With 1440 twips of space the answer goes below the problem's line; with none it has to
    // follow the problem on the same line.
    for (const Case& c : {Case {"in the space", 1440, true}, Case {"after the line", 0, false}}) {
        MExpQuestion q;
        q.setProblem(text("Add the numbers."));
        q.setChoice(0, MMathObject(MExpression(12345)), true);
        q.setAnswerFormat(MQuestion::FreeResponse);
        q.setNumber(1);
        q.setSpace(c.space);
        // A null painter is accepted for measuring, so a size can be found without a device to
        // draw on.
        const MIntPoint hiddenSize = q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        const QImage hidden = testsupport::renderQuestion(q);
        q.setAnswersRevealed(true);
        EXPECT_EQ(q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false), hiddenSize) << c.what;
        const QImage shown = testsupport::renderQuestion(q);
        // With answers hidden no pixel is red, so any red found in the second picture belongs to
        // the answer.
        EXPECT_TRUE(redArea(hidden).isEmpty());
        const QRect red = redArea(shown);
        ASSERT_FALSE(red.isEmpty()) << c.what;
        // The problem's line is the top 20 or so pixels at zoom 100.
        if (c.below) {
            // The top of the red area tells the two places apart: past row 18 the answer lies
            // under the first line, before it the answer shares that line.
            EXPECT_GT(red.top(), 18) << c.what;
        } else
            EXPECT_LT(red.top(), 18) << c.what;
    }
}

TEST(QuestionPainting, AnswerEntries)
{
    Scratch s;
    MExpQuestion unnumbered;
    unnumbered.setNumbered(false);
    unnumbered.setAnswerFormat(MQuestion::FreeResponse);
    // An entry is 2592 twips wide even when the question has no number.
    EXPECT_EQ(unnumbered.paintAnswerEntry(&s.painter, MIntPoint(0, 0), true).x, 2592);
    MExpQuestion notSet;
    notSet.setNumber(2);
    // Without an answer format there is nothing to print: the entry keeps its width but takes no
    // height.
    EXPECT_EQ(notSet.paintAnswerEntry(&s.painter, MIntPoint(0, 0), true), MIntPoint(2592, 0));
    auto q = mcQuestion({40, 40, 40});
    q->setNumber(4);
    const MIntPoint measured = q->paintAnswerEntry(&s.painter, MIntPoint(0, 0), true);
    // Measuring and painting go through the same call with a different flag and must agree, so an
    // entry fills exactly the room set aside for it.
    EXPECT_EQ(q->paintAnswerEntry(&s.painter, MIntPoint(0, 0), false), measured);
    EXPECT_GT(measured.y, 0);
}

TEST(QuestionPainting, FreeStandingChoicesGoToTheGrid)
{
    Scratch s;
    auto q = mcQuestion({2, 2, 2, 2});
    const MIntPoint inRow = q->paintQuestion(&s.painter, MIntPoint(0, 0), true, true, false);
    // The last argument asks for the grid. These short choices fit in a row, so the extra height
    // comes from the grid's second line, not from a lack of width.
    const MIntPoint inGrid = q->paintQuestion(&s.painter, MIntPoint(0, 0), true, true, true);
    EXPECT_GT(inGrid.y, inRow.y);
    EXPECT_TRUE(q->choicesFitInGrid(100000));
    EXPECT_FALSE(q->choicesFitInGrid(10));
}

TEST(QuestionPainting, GoldenPictures)
{
    struct Case
    {
        const char* name;
        int format;
        bool revealed;
    };
    const Case cases[] = {
        {"free_response_hidden", MQuestion::FreeResponse, false},
        {"free_response_revealed", MQuestion::FreeResponse, true},
        {"multiple_choice_hidden", MQuestion::MultipleChoice, false},
        {"multiple_choice_revealed", MQuestion::MultipleChoice, true},
    };
    // The hidden and revealed pictures of a format come from the same question, so they should
    // differ by the shown answer alone.
    for (const Case& c : cases) {
        MExpQuestion q;
        q.setProblem(fraction("3/4+1/6"));
        const char* choices[] = {"11/12", "4/10", "1/2", "5/6", "7/12"};
        for (int i = 0; i < 5; ++i)
            q.setChoice(i, fraction(choices[i]), i == 2);
        q.setAnswerFormat(c.format);
        q.setNumber(7);
        q.setSpace(720);
        q.setAnswersRevealed(c.revealed);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(q), goldenPath(c.name), &message))
            << c.name << ": " << message.toStdString();
    }
}

TEST(QuestionPainting, GraphAndItsAnswer)
{
    for (bool revealed : {false, true}) {
        MExpQuestion q;
        q.setProblem(fraction("1/2*x"));
        q.setChoice(0, fraction("1/2"), true);
        auto* graph = new MGraph(-5, 5, -5, 5, 1.5, 1.5);
        q.setGraph(graph);
        auto* answer = new MGraph(-5, 5, -5, 5, 1.5, 1.5);
        // The function is drawn in the answer's graph alone; the question's graph has the same
        // ranges and size but stays without it.
        answer->addFunction(MGraphFunction(MExpression("x/2"), 0, 20, 0, 0));
        q.setAnswerGraph(answer);
        q.setAnswerFormat(MQuestion::FreeResponse);
        q.setNumber(2);
        q.setSpace(240);
        const MIntPoint hidden = q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        // The graph is 1.5 inches high, which is 2160 twips, and the question's height must exceed
        // that because the problem is there as well.
        EXPECT_GT(hidden.y, 1.5 * 1440);
        q.setAnswersRevealed(revealed);
        // The answer graph's room is already part of the hidden size, so this holds in both passes
        // of the loop.
        EXPECT_EQ(q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false), hidden);
        const QImage image = testsupport::renderQuestion(q);
        QString message;
        const char* name = revealed ? "graph_revealed" : "graph_hidden";
        EXPECT_TRUE(testsupport::matchesGolden(image, goldenPath(name), &message))
            << name << ": " << message.toStdString();
        // Red ink is expected exactly when the answer is revealed, so this checks both passes:
        // none in the first, some in the second.
        EXPECT_EQ(redArea(image).isEmpty(), !revealed) << name;
        // The graph record travels with the question.
        MExpQuestion copy(q);
        ASSERT_NE(copy.graph(), nullptr);
        ASSERT_NE(copy.answerGraph(), nullptr);
        EXPECT_TRUE(copy.answerGraph()->sameFeatures(*answer));
        EXPECT_FALSE(q.canEditAsText());
    }
}

namespace {

// The ink bounds found the plain way: the whole question on one image, scanned once.
MIntRect wholeImageBounds(MQuestion& q, int zoom, bool gridChoices)
{
    const double scale = zoom / 100.0;
    QPixmap scratch(5, 5);
    QPainter measuring(&scratch);
    setupPainter(&measuring, 0, scale);
    // Question and answer entry are measured together. Their sum in both directions gives an image
    // that is larger than the question needs.
    const MIntPoint qs = q.paintQuestion(&measuring, MIntPoint(0, 0), true, true, gridChoices);
    const MIntPoint as = q.paintAnswerEntry(&measuring, MIntPoint(0, 0), true);
    MIntPoint size(qs.x + as.x, qs.y + as.y);
    logicalToDeviceSize(&measuring, size);
    // A margin on every side, so ink that reaches left of or above the origin is still caught. It
    // follows the zoom: 50 pixels at 100, and 86 at 173 after integer division.
    const int m = zoom * 50 / 100;
    QImage image(size.x + 2 * m, size.y + 2 * m, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, scale);
    MIntPoint origin(m, m);
    // The margin is in pixels but paintQuestion() takes a logical origin, so the point is
    // converted with the painter that will draw.
    deviceToLogicalPoint(&painter, origin);
    MIntPoint painted = q.paintQuestion(&painter, origin, false, true, gridChoices);
    logicalToDeviceSize(&painter, painted);
    painter.end();
    int top = 0, bottom = 0, left = 0, right = 0;
    findImageMargins(image, top, bottom, left, right, qRgb(255, 255, 255));
    // The blank margins become a rectangle measured from the question's origin. In an image 300
    // wide with m = 50, left = 58 and right = 120, it runs from 58 - 50 = 8 to 300 - 120 - 50 =
    // 130.
    MIntRect r(left - m, top - m, image.width() - right - m, image.height() - bottom - m);
    // Space below the question has no ink but still belongs to its height. With top 4, bottom 20
    // and a painted height of 100, the test 100 >= 17 holds and the bottom becomes 105.
    if (painted.y >= r.bottom - r.top + 1)
        r.bottom = r.top + painted.y + 1;
    return r;
}

// A problem of many lines, long enough to be painted in several bands.
MMathList manyLines(int lines, const char* line)
{
    QByteArray all;
    // The line break goes in front of each line but the first, so the text neither starts nor ends
    // with an empty line.
    for (int i = 0; i < lines; ++i)
        all += (i ? "\n" : "") + QByteArray(line);
    MMathList problem(MMathObject(CString(all.constData())));
    problem.wrapToWidth(6 * 1440, nullptr);
    return problem;
}

} // namespace

TEST(QuestionPainting, BoundsAreThoseOfTheWholeImage)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<MExpQuestion>()> make;
    };
    // The cases cover choices, a question without ink, ink that ends well above the measured
    // height, and a text tall enough to be scanned in bands.
    const std::vector<Case> cases = {
        {"choices",
            [] {
                return mcQuestion({3, 12, 1, 7});
            }},
        {"nothing to show",
            [] {
                auto q = std::make_unique<MExpQuestion>();
                q->setProblem(text(""));
                q->setNumbered(false);
                q->setSpace(0);
                return q;
            }},
        {"fraction with space below",
            [] {
                auto q = std::make_unique<MExpQuestion>();
                q->setProblem(fraction("x/(2y+1)"));
                q->setNumber(12);
                q->setSpace(1440);
                return q;
            }},
        {"many lines",
            [] {
                auto q = std::make_unique<MExpQuestion>();
                q->setProblem(manyLines(400, "Do it to x and y"));
                q->setNumber(3);
                q->setSpace(0);
                return q;
            }},
    };
    for (const Case& c : cases)
        for (int zoom : {100, 173})
            for (bool grid : {false, true}) {
                // A new question for each combination, so a layout kept from one zoom or
                // arrangement cannot help or spoil the next.
                std::unique_ptr<MExpQuestion> q = c.make();
                const MIntRect expected = wholeImageBounds(*q, zoom, grid);
                EXPECT_EQ(q->pixelBounds(zoom, grid), expected)
                    << c.name << " at " << zoom << (grid ? ", grid" : "");
            }
}

namespace {
// The columns of ink of a question painted at its origin on white: the first and last, in twips
// from the origin, and the lowest row's depth.
struct InkSpan
{
    // All three start at -1, meaning that no such ink was found; 0 would be a real position.
    int right = -1;
    int depth = -1;
    int redTop = -1;
};

// entry: the question's answer-key entry in place of the question.
InkSpan inkOf(MExpQuestion& q, int widthTwips, int heightTwips, bool entry = false, bool gridChoices = false)
{
    // Half the screen's scale: fine enough for a check to tens of twips.
    constexpr double kScale = 0.5;
    QImage probe(1, 1, QImage::Format_ARGB32);
    // One pixel covers many twips: at 96 dots per inch this is 96 * 0.5 / 1440 = 1/30, so a pixel
    // is 30 twips. The tests allow that much when they compare ink with limits.
    const double pxPerTwip = probe.logicalDpiX() * kScale / 1440.0;
    // The 40 extra pixels leave room for ink past the given size, so an overrun is seen and not
    // cut off by the image. At 1/30 pixel per twip, 12000 twips become 400 + 40 pixels.
    QImage image(int(widthTwips * pxPerTwip) + 40, int(heightTwips * pxPerTwip) + 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, kScale);
    if (entry)
        q.paintAnswerEntry(&painter, MIntPoint(0, 0), false);
    else
        q.paintQuestion(&painter, MIntPoint(0, 0), false, true, gridChoices);
    painter.end();
    InkSpan span;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased answer text blends its red with the white around it.
            const bool red = c.red() > 200 && c.red() - c.green() > 60 && c.red() - c.blue() > 60;
            // Light pixels count as background unless they are red, since pale red edges of the
            // answer would otherwise be lost.
            if (qGray(c.rgb()) > 200 && !red)
                continue;
            // The far edge of the pixel is taken and rounded up: with 30 twips to the pixel,
            // column 199 gives 200 * 30 = 6000.
            span.right = std::max(span.right, int(std::ceil((x + 1) / pxPerTwip)));
            span.depth = std::max(span.depth, int(std::ceil((y + 1) / pxPerTwip)));
            // The near edge of the pixel is used here, because redTop marks where the answer
            // begins: row 10 gives 300.
            if (red && (span.redTop < 0 || y / pxPerTwip < span.redTop))
                span.redTop = int(y / pxPerTwip);
        }
    return span;
}
} // namespace

// Whatever a question holds, it paints within the printable width and within the width it
// measures (the column it lands in is no wider), its revealed answer included; where the answer
// has no room after the problem, it goes under it, in room the question keeps whether it shows or
// not, so the answers in context fall on the student's pages.  The answer sheet's entry fits too.
TEST(QuestionPainting, PartsWiderThanThePageAreFittedToIt)
{
    // Two columns: the choice area (4320) is narrower than the page.
    const MFixedPageContext narrow(2, MIntPoint(6000, 13680));
    // The current context is global, so the earlier one is kept here and put back after the cases.
    const MPageContext* previous = setCurrentPageContext(&narrow);
    // The rows below hold plain pointers into these two arrays, so the arrays must live as long as
    // the table does.
    const QByteArray longText(70, 'w');
    const QByteArray midText(36, 'w');
    struct Case
    {
        const char* what;
        const char* problem;
        const char* answer;
        int format;
        bool answerBelow;
    };
    const Case cases[] = {
        {"a problem wider than the page", longText.constData(), "12", MQuestion::FreeResponse, true},
        {"an answer with no room after the problem", midText.constData(), midText.constData(),
            MQuestion::FreeResponse, true},
        {"an answer that fits after the problem", "Add.", "12", MQuestion::FreeResponse, false},
        {"stacked choices wider than the page", "Which?", longText.constData(), MQuestion::MultipleChoice,
            false},
    };
    for (const Case& c : cases) {
        MExpQuestion q;
        q.setProblem(text(c.problem));
        q.setChoice(0, text(c.answer), true);
        // The wrong choices are the answer with one letter added: for "12" they are "12b", "12c"
        // and "12d". They are therefore about as wide as the answer, and all four press against
        // the limit.
        for (int i = 1; i < 4; ++i)
            q.setChoice(i, text((QByteArray(c.answer) + char('a' + i)).constData()), false);
        q.setAvailableChoices(4);
        q.MQuestion::setChoiceCount(4);
        q.setAnswerFormat(c.format);
        q.setNumber(1);
        q.setSpace(0);
        const MIntPoint hidden = q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        // The image is 12000 twips wide, twice the page, so ink beyond the page is recorded.
        const InkSpan plain = inkOf(q, 12000, hidden.y);
        q.setAnswersRevealed(true);
        const MIntPoint size = q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, false);
        EXPECT_EQ(size, hidden) << c.what;
        const InkSpan shown = inkOf(q, 12000, size.y);
        // The tighter of the measured width and the page width, plus one pixel's worth of
        // tolerance.
        const int limit = std::min(size.x, 6000) + 30;
        EXPECT_LE(plain.right, limit) << c.what;
        EXPECT_LE(shown.right, limit) << c.what;
        EXPECT_LE(shown.depth, size.y + 30) << c.what;
        // The answer sheet's entry of the question keeps within the page too.
        EXPECT_LE(inkOf(q, 20000, 2000, true).right, 6030) << c.what;
        // This check is for free response, where the answer is painted as text with a place of its
        // own; multiple choice marks one of its choices.
        if (c.format == MQuestion::FreeResponse) {
            ASSERT_GE(shown.redTop, 0) << c.what;
            // Without its answer (and with no space) the question is its first line.
            EXPECT_EQ(shown.redTop >= plain.depth - 30, c.answerBelow)
                << c.what << ": answer at " << shown.redTop << ", first line to " << plain.depth;
        }
    }
    setCurrentPageContext(previous);
}

// One column on a page narrower than the column's choice area (wide side margins): a row of
// choices that the area would hold, or a grid the set asks for, keeps within the page.
TEST(QuestionPainting, ChoicesInARowOrGridKeepWithinANarrowPage)
{
    const MFixedPageContext narrow(1, MIntPoint(6000, 13680));
    const MPageContext* previous = setCurrentPageContext(&narrow);
    struct Case
    {
        const char* what;
        int letters;
        bool grid;
    };
    // The lengths rise in small steps, so the row's width moves past the page's limit gradually,
    // and a row just too wide is likely to be among them. The last case asks for the grid with
    // choices too wide for it.
    const Case cases[] = {
        {"a row the choice area holds", 5, false},
        {"a row the choice area holds", 7, false},
        {"a row the choice area holds", 9, false},
        {"a row the choice area holds", 11, false},
        {"a grid asked for, wider than the page", 20, true},
    };
    for (const Case& c : cases) {
        MExpQuestion q;
        q.setProblem(text("Which?"));
        for (int i = 0; i < 4; ++i)
            q.setChoice(i, text((QByteArray(c.letters, 'w') + char('a' + i)).constData()), i == 0);
        q.setAvailableChoices(4);
        q.MQuestion::setChoiceCount(4);
        q.setAnswerFormat(MQuestion::MultipleChoice);
        q.setNumber(1);
        q.setSpace(0);
        // Measuring and painting must be given the same grid flag, or the size checked below would
        // belong to another arrangement.
        const MIntPoint size = q.paintQuestion(nullptr, MIntPoint(0, 0), true, true, c.grid);
        const InkSpan ink = inkOf(q, 12000, size.y, false, c.grid);
        EXPECT_LE(ink.right, 6000 + 30) << c.what << ", " << c.letters << " letters";
        EXPECT_LE(ink.depth, size.y + 30) << c.what << ", " << c.letters << " letters";
    }
    // Put back before narrow goes out of scope, so that the shared context does not point to a
    // destroyed object.
    setCurrentPageContext(previous);
}

} // namespace test_questionpainting
