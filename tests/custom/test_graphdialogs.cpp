// The teacher-graph editors: the command rows with their warning dots, the column with "Add
// another", both "Insert Graph" dialogs with their modes and previews, and golden pictures of a
// teacher graph and of a custom question that carries graphs.
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"

#include "custom/maddgraphdialogs.h"
#include "custom/mcustomquestiongenerator.h"
#include "custom/mgraphelementwidgets.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mexpquestion.h"
#include "framework/widgets/mprintablewidget.h"
#include "notation/mmathlist.h"
#include "notation/mverticallist.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_graphdialogs {

namespace {

// Drives the teacher-graph editors as a user would, through their rows, buttons and links, and
// reads the outcome from the returned graph, the redraw counts and the lists behind the previews.
// A preview's list is a stack of lines, and the line that holds a single shape tells where the
// graph was placed. Signal spies start after the set-up of a widget, so they see just the step
// under test. The chosen units pass from one dialog to the next through the application's
// settings, so they outlive the dialog that stored them. The last test compares rendered pictures
// with golden files.
QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/custom/golden/" + name + ".png";
}

// Measures the list with a null painter first, because the image must have its size before a
// painter can be opened on it, then draws it for real.
QImage renderList(const MMathList& list)
{
    MIntPoint at(0, 0);
    const MBoxSize box = list.draw(nullptr, at, 1);
    // Turns 1440 layout units into 96 pixels and adds 8 for a margin of 4 on each side: a width of
    // 1872 gives 124 after the integer division, so the image is 132 pixels wide.
    const int w = box.width() * 96 / 1440 + 8;
    const int h = box.height() * 96 / 1440 + 8;
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint origin(4, 4);
    // The 4-pixel corner is converted only after setupPainter(), since the conversion depends on
    // the painter's mapping. The ascent is in layout units, so it is subtracted after the
    // conversion.
    deviceToLogicalPoint(&painter, origin);
    origin.y -= box.ascent();
    list.draw(&painter, origin, 0);
    return image;
}

// The preview's shown list: its stacked lines, or the one line itself.
const MVerticalList* shownStack(MPrintableWidget* preview)
{
    // An object of any other type gives null, which a test can assert on before it reads lines.
    auto* list = dynamic_cast<MMathList*>(preview->object());
    return list ? list->singleVerticalList() : nullptr;
}

} // namespace

// Loading an element picks the picture for its width but must not write that picture's width back.
// The choice is not simply the nearest: 0.8 shows index 1 although 0.65 is closer than 1.0. A
// width a hair above 1.5 still shows index 2.
TEST(GraphElementRow, ThicknessPictureFollowsTheWidthWithoutRewritingIt)
{
    struct Case
    {
        double width;
        int index;
    };
    for (const Case& c :
        {Case {0.65, 0}, Case {1.0, 1}, Case {1.5, 2}, Case {0.8, 1}, Case {1.5000000000000002, 2}}) {
        MUserGraphElementWidget row;
        MUserGraphElement e;
        e.setWidth(c.width);
        // The spy is attached before setElement(), so a signal sent while loading would be
        // counted.
        QSignalSpy changed(&row, &MUserGraphElementWidget::changedByUser);
        row.setElement(e);
        EXPECT_EQ(row.thicknessCombo()->currentIndex(), c.index) << c.width;
        EXPECT_EQ(row.element().width(), c.width) << "the width is kept until a thickness is picked";
        EXPECT_EQ(changed.count(), 0);
    }
    MUserGraphElementWidget row;
    // Choosing a thickness does replace the width: index 0 writes 0.65 into the element.
    row.thicknessCombo()->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(row.element().width(), 0.65);
}

// QLineEdit::setText() moves the cursor to the end, so a plain rewrite of these seven characters
// would leave it at 7. Position 3 has to survive, or typing in the middle of a line would jump to
// its end.
TEST(GraphElementRow, RewritingTheTextKeepsTheCursorAndEmitsNothing)
{
    MUserGraphElementWidget row;
    QTest::keyClicks(row.textEdit(), "x^2 + 1");
    EXPECT_EQ(row.element().text().toQString(), QString("x^2 + 1"));
    row.textEdit()->setCursorPosition(3);
    // Created after the typing, so it counts only what updateControls() sends.
    QSignalSpy changed(&row, &MUserGraphElementWidget::changedByUser);
    row.updateControls();
    EXPECT_EQ(row.textEdit()->cursorPosition(), 3);
    EXPECT_EQ(changed.count(), 0);
}

// The colour is stored with red in the lowest byte, then green, then blue: 10 + 20 * 256 + 30 *
// 65536 = 1971210.
TEST(GraphElementRow, CancelledColourDialogChangesNothing)
{
    MUserGraphElementWidget row;
    row.setColor(QColor(10, 20, 30));
    QSignalSpy changed(&row, &MUserGraphElementWidget::changedByUser);
    // The timer is set before the click because the click does not return while the modal colour
    // dialog is open. It fires inside that dialog's event loop and rejects it.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(row.colorPicker(), Qt::LeftButton);
    EXPECT_EQ(row.element().color(), 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(changed.count(), 0);
}

// A new list starts with two rows, so the added one is the third. Adding a blank row is not
// reported as a change by the user.
TEST(GraphElementList, AddAnotherInsertsAboveTheLinkAndEmitsNothing)
{
    MUserGraphElementListWidget list;
    // With red in the lowest byte this is red 240, green 5, blue 5. The third row must carry it,
    // which shows that the colour set on the list reaches rows added later.
    list.setNewElementColor(0x0505F0);
    QSignalSpy changed(&list, &MUserGraphElementListWidget::changedByUser);
    auto* link = list.findChild<QLabel*>(QStringLiteral("addQuestionElement"));
    ASSERT_NE(link, nullptr);
    // Emits the label's own signal, which runs the same handler as a click on the link without
    // having to find the link's place in the text.
    emit link->linkActivated(QStringLiteral("1"));
    const QList<MUserGraphElementWidget*> rows = list.rowWidgets();
    ASSERT_EQ(rows.size(), 3);
    // The rows fill layout positions 0 to 2, and a total of 5 leaves two items after them.
    EXPECT_EQ(list.layout()->indexOf(rows[2]), 2) << "directly above the link's row";
    EXPECT_EQ(list.layout()->count(), 5);
    EXPECT_EQ(rows[2]->element().color(), 0x0505F0);
    EXPECT_EQ(list.elements().count(), 3);
    EXPECT_EQ(changed.count(), 0);
}

// Loading one line after three overwrites row 0 with "y" and leaves the later rows untouched, so
// they still hold "x" from the first load. Code that loads a shorter list must not expect the
// surplus rows to vanish or be blanked.
TEST(GraphElementList, LoadingAddsRowsButNeverRemovesThem)
{
    MUserGraphElementList three;
    three.ensureCount(3);
    three.setAllTexts(CString("x"));
    MUserGraphElementList one;
    one.ensureCount(1);
    one.at(0)->setText(CString("y"));
    MUserGraphElementListWidget list;
    list.setElements(three);
    ASSERT_EQ(list.rowWidgets().size(), 3);
    list.setElements(one);
    const QList<MUserGraphElementWidget*> rows = list.rowWidgets();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->textEdit()->text(), QString("y"));
    EXPECT_EQ(rows[2]->textEdit()->text(), QString("x")) << "rows beyond the list keep what they hold";
}

// Uses a whole dialog because the error comes from drawing the preview: each text change redraws
// it, and the row then shows or clears its dot and tooltip.
TEST(GraphElementList, WarningDotFollowsTheLastDrawing)
{
    MAddGraphToChoiceDlg dialog;
    MUserGraphElementWidget* row = dialog.graphElements()->rowWidgets().first();
    row->textEdit()->setText(QStringLiteral("circle(1)"));
    EXPECT_FALSE(row->warningLabel()->toolTip().isEmpty()) << "the failed line shows its error";
    EXPECT_FALSE(row->warningLabel()->pixmap(Qt::ReturnByValue).isNull());
    row->textEdit()->setText(QStringLiteral("circle(1, 1, 2)"));
    EXPECT_TRUE(row->warningLabel()->toolTip().isEmpty());
    EXPECT_TRUE(row->warningLabel()->pixmap(Qt::ReturnByValue).isNull());
}

// The height keeps the picture's proportions: 40 by 20 at width 80 gives 80 * 20 / 40 = 40. With
// no picture, or with the aspect ratio ignored, height does not depend on width.
TEST(ScalingPixmap, NullPictureHasNoHeightForWidth)
{
    MScalingPixmapWidget widget;
    EXPECT_FALSE(widget.hasHeightForWidth());
    QPixmap pixmap(40, 20);
    widget.setPixmap(pixmap);
    EXPECT_TRUE(widget.hasHeightForWidth());
    EXPECT_EQ(widget.heightForWidth(80), 40);
    widget.setAspectRatioMode(Qt::IgnoreAspectRatio);
    EXPECT_FALSE(widget.hasHeightForWidth());
}

// With partOfQuestion at 0 the answer rows and the options for when to show the drawing are
// enabled; with 1 the above and below buttons are. Each mode gets a new dialog, so nothing carries
// over from the other.
TEST(QuestionGraphDialog, ModeDecidesWhatIsEnabled)
{
    for (int part : {0, 1}) {
        MAddGraphToQuestionDlg dialog;
        MUserQuestionGraph graph;
        graph.partOfQuestion = part;
        dialog.setGraph(graph);
        auto find = [&](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); };
        EXPECT_EQ(static_cast<QRadioButton*>(find("workShape"))->isChecked(), part == 0);
        for (const char* name : {"freeResponseOnly", "always", "answerElements", "answerElementsLabel"})
            EXPECT_EQ(find(name)->isEnabled(), part == 0) << name << " " << part;
        for (const char* name : {"above", "below"})
            EXPECT_EQ(find(name)->isEnabled(), part == 1) << name << " " << part;
    }
}

// The preview stack has three lines, with the graph at index 2 when the text comes first and at
// index 0 otherwise. The case {0, 0, true} asks for the graph above, yet it still comes last
// because that mode ignores the placement.
TEST(QuestionGraphDialog, PreviewsPlaceTheTextByTheMode)
{
    struct Case
    {
        int part;
        int below;
        bool textFirst;
    };
    // With the answer on the graph the text always stands above it.
    for (const Case& c : {Case {1, 1, true}, Case {1, 0, false}, Case {0, 0, true}}) {
        MAddGraphToQuestionDlg dialog;
        MUserQuestionGraph graph;
        graph.partOfQuestion = c.part;
        graph.graphBelowText = c.below;
        dialog.setGraph(graph);
        const MVerticalList* stack = shownStack(dialog.questionPreview());
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->lineCount(), 3);
        EXPECT_EQ(stack->lineAt(c.textFirst ? 2 : 0)->singleShape() != nullptr, true) << c.part << c.below;
        auto* answer = dynamic_cast<MMathList*>(dialog.answerPreview()->object());
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->singleShape() != nullptr, c.part == 0)
            << "the answer preview shows a graph in that mode only";
    }
}

TEST(QuestionGraphDialog, AnswerRowsRedrawOnlyTheAnswerPreview)
{
    MAddGraphToQuestionDlg dialog;
    MUserQuestionGraph graph;
    graph.partOfQuestion = 0;
    dialog.setGraph(graph);
    // The counts are taken after setGraph(), so redraws caused by loading are left out and one
    // edit must add exactly one.
    const int question = dialog.questionRedraws();
    const int answer = dialog.answerRedraws();
    dialog.answerElements()->rowWidgets().first()->textEdit()->setText(QStringLiteral("circle(0, 0, 1)"));
    EXPECT_EQ(dialog.questionRedraws(), question);
    EXPECT_EQ(dialog.answerRedraws(), answer + 1);
    dialog.questionElements()->rowWidgets().first()->textEdit()->setText(QStringLiteral("x"));
    EXPECT_EQ(dialog.questionRedraws(), question + 1);
}

TEST(QuestionGraphDialog, GraphHandsBackTheRowsAndTheModeAndCancelStoresTheUnits)
{
    MUserQuestionGraph graph;
    graph.questionElements.ensureCount(3);
    graph.questionElements.at(2)->setText(CString("x/2"));
    MUserQuestionGraph result;
    {
        MAddGraphToQuestionDlg dialog;
        dialog.setGraph(graph);
        ASSERT_EQ(dialog.questionElements()->rowWidgets().size(), 3) << "a row for every line";
        // This click comes first because "always" is enabled only in this mode, and click() does
        // nothing on a disabled button.
        dialog.findChild<QRadioButton*>(QStringLiteral("workShape"))->click();
        dialog.findChild<QRadioButton*>(QStringLiteral("always"))->click();
        dialog.answerElements()->rowWidgets().first()->textEdit()->setText(QStringLiteral("(1, 2)"));
        dialog.findChild<QComboBox*>(QStringLiteral("physicalUnits"))->setCurrentIndex(1);
        // The graph is taken as a value before the dialog is rejected and destroyed, so the checks
        // after the block read what the rows held while it was open.
        result = dialog.graph();
        dialog.reject();
    }
    EXPECT_EQ(result.partOfQuestion, 0);
    EXPECT_EQ(result.alwaysShow, 1);
    EXPECT_EQ(result.questionElements.at(2)->text().toQString(), QString("x/2"));
    EXPECT_EQ(result.answerElements.at(0)->text().toQString(), QString("(1, 2)"));
    // The units are stored even though the dialog was cancelled, and the next form reads them from
    // here.
    EXPECT_EQ(QSettings().value(QStringLiteral("Defaults/MarginUnits")).toInt(), 1);
    MAddGraphToChoiceDlg next;
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("physicalUnits"))->currentIndex(), 1)
        << "the next graph form starts in centimetres";
    next.findChild<QComboBox*>(QStringLiteral("physicalUnits"))->setCurrentIndex(0);
}

TEST(ChoiceGraphDialog, StartsFromTheDefaultChoiceGraph)
{
    MAddGraphToChoiceDlg dialog;
    EXPECT_DOUBLE_EQ(dialog.settings().width(), 1872.0);
    const QList<MUserGraphElementWidget*> rows = dialog.graphElements()->rowWidgets();
    ASSERT_EQ(rows.size(), 2);
    // 0xAA0000 has its value in the highest byte, which is blue in this colour order: red 0, green
    // 0, blue 170.
    for (MUserGraphElementWidget* row : rows)
        EXPECT_EQ(row->element().color(), 0xAA0000);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("below"))->isChecked());
}

TEST(ChoiceGraphDialog, AboveShowsTheGraphFirst)
{
    MAddGraphToChoiceDlg dialog;
    MUserChoiceGraph graph;
    graph.graphBelowText = 0;
    dialog.setGraph(graph);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("above"))->isChecked());
    const MVerticalList* stack = shownStack(dialog.preview());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(stack->lineAt(0)->singleShape(), nullptr);
    QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("below")), Qt::LeftButton);
    EXPECT_EQ(dialog.graph().graphBelowText, 1);
    EXPECT_NE(shownStack(dialog.preview())->lineAt(2)->singleShape(), nullptr);
}

TEST(TeacherGraphPictures, ChoiceGraphAndCustomQuestion)
{
    MUserChoiceGraph choice;
    // reset() leaves the default lines in place, and the calls below rely on that: at(1) is used
    // without an ensureCount() first.
    choice.reset();
    choice.elements.at(0)->setText(CString("circle(2, 1, 3)"));
    choice.elements.at(1)->setText(CString("x/2 - 1"));
    choice.elements.at(1)->setColor(0x0000FF);
    MMathList text;
    text.setBracketText(CString("[y = x/2 - 1]"), 8640, nullptr);
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(
        renderList(choice.placeWithText(text)), goldenPath("choice_graph"), &message))
        << message.toStdString();

    MCustomQuestionGenerator set;
    set.multipleChoice = 0;
    set.questionText = CString("Which line passes through [(0, -1)]?  Draw it on the grid.");
    set.answerText = CString("[y = x/2 - 1]");
    set.questionHasGraph = 1;
    set.questionGraph.reset();
    // In this mode the point is drawn on the question's grid and the line x/2 - 1 belongs to the
    // answer figure.
    set.questionGraph.partOfQuestion = 0;
    set.questionGraph.questionElements.at(0)->setText(CString("(0, -1)"));
    set.questionGraph.answerElements.at(0)->setText(CString("x/2 - 1"));
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    q->setNumber(3);
    // Reveals the answers before rendering, so the golden picture covers the answer side too.
    q->setAnswersRevealed(true);
    EXPECT_TRUE(
        testsupport::matchesGolden(testsupport::renderQuestion(*q), goldenPath("custom_question"), &message))
        << message.toStdString();
}

} // namespace test_graphdialogs
