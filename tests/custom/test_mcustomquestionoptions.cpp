// The custom-question editor driven as the teacher drives it, offscreen: typing with the live
// example, the template menus, the graph buttons, the samples, edit mode, the refusal of text that
// does not read, and a question added through the real dialog.
#include "custom/mcustomquestiongenerator.h"
#include "custom/mcustomquestionoptions.h"
#include "custom/mmathtextwidgets.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "framework/dialogs/msetoptionsrunner.h"
#include "framework/mexpquestion.h"
#include "framework/mreadonlygenerator.h"
#include "notation/mmathlist.h"

#include "archivesupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace test_mcustomquestionoptions {

namespace {

// Runs answer on the editor once it is shown and has made its first example.
void whenShown(MCustomQuestionOptions* dialog, std::function<void()> answer, int tries = 0)
{
    QTimer::singleShot(tries == 0 ? 0 : 5, [=] {
        if ((!dialog->isVisible() || dialog->exampleRefreshes() == 0) && tries < 2000) {
            whenShown(dialog, answer, tries + 1);
            return;
        }
        answer();
    });
}

// An editor shown without a modal loop, as the tests of its controls need it.
struct ShownEditor
{
    ShownEditor()
    {
        dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
        set.settingsToDialog();
        dialog->setAttribute(Qt::WA_DontShowOnScreen);
        dialog->show();
        for (int i = 0; i < 50 && dialog->exampleRefreshes() == 0; ++i)
            QCoreApplication::processEvents();
    }
    ~ShownEditor() { dialog->hide(); }
    QAction* menuAction(QMenu* menu, const QString& name)
    {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                if (QAction* inner = menuAction(a->menu(), name))
                    return inner;
            if (a->text() == name)
                return a;
        }
        return nullptr;
    }
    MCustomQuestionGenerator set;
    MCustomQuestionOptions* dialog = nullptr;
};

// Lets the event loop run until the refresh that typing left waiting is made, as it would while the
// teacher pauses.
void settle(MCustomQuestionOptions* dialog)
{
    for (int i = 0; i < 100 && dialog->exampleRefreshPending(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The focus leaving a field, as the teacher clicking a menu button gives it.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &out);
}

QString problemOf(const MQuestion* q)
{
    return static_cast<const MExpQuestion*>(q)->problemRef().toBracketText().toQString();
}

} // namespace

// Typing keeps the members current at once; the example waits for the event loop, so a burst of
// keystrokes makes it once, and a refresh that someone needs at once is made on the spot.
TEST(CustomEditor, TypingRefreshesTheExampleOnceAfterEachBurstFromTheFirstShowOn)
{
    MCustomQuestionGenerator set;
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    QTest::keyClicks(dialog->editor(0), "before");
    EXPECT_FALSE(dialog->exampleRefreshPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->exampleRefreshes(), 0) << "nothing is generated before the first show";

    ShownEditor shown;
    MCustomQuestionOptions* d = shown.dialog;
    const int before = d->exampleRefreshes();
    d->editor(0)->setFocus();
    QTest::keyClicks(d->editor(0), "Solve [x+1 = 3]");
    EXPECT_EQ(d->exampleRefreshes(), before) << "no keystroke of the burst waits on the example";
    EXPECT_EQ(QString::fromUtf8(d->questionText.constData()), QString("Solve [x+1 = 3]"));
    settle(d);
    EXPECT_EQ(d->exampleRefreshes(), before + 1) << "one refresh for the fifteen keystrokes";
    const MQuestion* example = d->example(0);
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(problemOf(example), QString("Solve [x + 1 = 3]"));
    EXPECT_EQ(d->example(1), nullptr) << "the editor shows a single example";

    // The next burst, in another box, refreshes again; asked for at once, the refresh is made then
    // and the waiting one is gone.
    QTest::keyClicks(d->editor(1), "2");
    EXPECT_TRUE(d->exampleRefreshPending());
    d->refreshPendingExample();
    EXPECT_EQ(d->exampleRefreshes(), before + 2);
    settle(d);
    EXPECT_EQ(d->exampleRefreshes(), before + 2) << "the refresh made on the spot is not made twice";
    d->refreshPendingExample();
    EXPECT_EQ(d->exampleRefreshes(), before + 2) << "nothing was waiting";

    // Refused by OK, the editor stays open and shows what the typing left waiting; closed, it
    // makes nothing more.
    QTest::keyClicks(d->editor(0), " [3 $");
    d->okButton()->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->exampleRefreshPending());
    EXPECT_EQ(d->exampleRefreshes(), before + 3);
    QTest::keyClicks(d->editor(0), "4]");
    d->reject();
    settle(d);
    EXPECT_EQ(d->exampleRefreshes(), before + 3) << "a closed editor makes no example";
}

TEST(CustomEditor, ConfigureButtonsFollowTheirGraphSwitches)
{
    ShownEditor e;
    for (int field = 0; field <= 5; ++field) {
        QToolButton* has = e.dialog->hasGraphButton(field);
        QToolButton* config = e.dialog->configButton(field);
        EXPECT_FALSE(config->isEnabled()) << field;
        const int before = e.dialog->exampleRefreshes();
        has->click();
        EXPECT_TRUE(config->isEnabled()) << field;
        EXPECT_GT(e.dialog->exampleRefreshes(), before) << "switching a graph on refreshes the example";
        has->click();
        EXPECT_FALSE(config->isEnabled()) << field;
    }
    e.dialog->hasGraphButton(0)->click();
    EXPECT_EQ(e.dialog->questionHasGraph, 1);
}

TEST(CustomEditor, MenusInsertAtTheFieldLastTyped)
{
    ShownEditor e;
    QAction* squareRoot = e.menuAction(e.dialog->mathMenu(), QStringLiteral("Square root"));
    QAction* pi = e.menuAction(e.dialog->mathMenu(), QStringLiteral("Pi"));
    QAction* degrees = e.menuAction(e.dialog->symbolMenu(), QStringLiteral("Degrees"));
    ASSERT_TRUE(squareRoot && pi && degrees);

    // No field has lost the focus yet: there is nowhere to insert.
    degrees->trigger();
    EXPECT_TRUE(e.dialog->editor(0)->toPlainText().isEmpty());

    QPlainTextEdit* question = e.dialog->editor(0);
    QTest::keyClicks(question, "Simplify ");
    leave(question);
    squareRoot->trigger();
    EXPECT_EQ(question->toPlainText(), QString("Simplify [sqrt( x )]"));
    EXPECT_EQ(question->textCursor().position(), question->toPlainText().size());
    EXPECT_FALSE(question->textCursor().hasSelection());
    EXPECT_EQ(e.dialog->insertionTarget(), question);

    QPlainTextEdit* answer = e.dialog->editor(1);
    answer->setPlainText(QStringLiteral("two word"));
    QTextCursor cursor = answer->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    answer->setTextCursor(cursor);
    leave(answer);
    pi->trigger();
    EXPECT_EQ(answer->toPlainText(), QString("two [PI]"));
    degrees->trigger();
    EXPECT_EQ(answer->toPlainText(), QString("two [PI]\u00B0")) << "a symbol goes in bare";
    EXPECT_EQ(QString::fromUtf8(e.dialog->answerText.constData()), QString("two [PI]\u00B0"));
}

TEST(CustomEditor, EveryTemplateAndSampleReads)
{
    for (auto it = MCustomQuestionOptions::templateTable().begin();
         it != MCustomQuestionOptions::templateTable().end(); ++it)
        EXPECT_FALSE(findUnreadBracketPart(CString(it.value().second), nullptr, nullptr, nullptr))
            << it.key();
    ShownEditor e;
    for (int r = 1; r <= 10; ++r) {
        e.dialog->showExample(r);
        EXPECT_EQ(e.dialog->firstUnreadText(nullptr), -1) << r;
        EXPECT_NE(e.dialog->example(0), nullptr) << r;
    }
    EXPECT_TRUE(e.dialog->questionHasGraph) << "sample 10 draws on a graph";
    EXPECT_EQ(e.dialog->questionGraph.partOfQuestion, 0);
    EXPECT_FALSE(e.dialog->questionGraph.settings.labelAxes());
}

TEST(CustomEditor, ExampleButtonNeverRepeatsTheTwoBefore)
{
    ShownEditor e;
    e.dialog->multipleChoice = 1;
    e.dialog->wrapWholePage = 1;
    e.dialog->syncData(false);
    e.dialog->directionsEdit()->setText(QStringLiteral("Old directions"));
    e.dialog->hasGraphButton(3)->click();
    QString last, before;
    for (int n = 0; n < 30; ++n) {
        e.dialog->findChild<QPushButton*>(QStringLiteral("example"))->click();
        const QString now = e.dialog->editor(0)->toPlainText();
        EXPECT_NE(now, last) << n;
        EXPECT_NE(now, before) << n;
        before = last;
        last = now;
    }
    EXPECT_TRUE(e.dialog->directionsEdit()->text().isEmpty());
    EXPECT_FALSE(e.dialog->hasGraphButton(3)->isChecked());
    EXPECT_EQ(e.dialog->multipleChoice, 1) << "the type stays";
    EXPECT_EQ(e.dialog->wrapWholePage, 1) << "the wrapping stays";
}

TEST(CustomEditor, TextThatDoesNotReadIsRefusedWhereItFails)
{
    struct Case
    {
        const char* text;
        int line;
        int column;
        const char* part;
    };
    const Case cases[] = {
        {"Solve [2x +] now", 1, 7, "[2x +]"},
        {"Fine [x = 1]\nthen [3 $ 4]", 2, 6, "[3 $ 4]"},
        {"Open [x + 1", 1, 6, "[x + 1"},
        // An escaped copy of the part before it, and a part at the very start of a longer text.
        {"\\[x +] then [x +]", 1, 13, "[x +]"},
        {"[x +]\nmore", 1, 1, "[x +]"},
        {"\xC3\xA9t\xC3\xA9 [3 $ 4]", 1, 5, "[3 $ 4]"},
        {"Plain text only", 0, 0, ""},
        {"Escaped \\[ bracket", 0, 0, ""},
    };
    for (const Case& c : cases) {
        int line = 0, column = 0;
        QString part;
        const bool bad = findUnreadBracketPart(CString(c.text), &line, &column, &part);
        EXPECT_EQ(bad, c.line > 0) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(part, QString(c.part)) << c.text;
    }

    MCustomQuestionGenerator set;
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    bool stillOpen = false;
    QString message;
    int cursorAt = -1;
    whenShown(dialog, [&] {
        dialog->editor(2)->setPlainText(QStringLiteral("right"));
        dialog->editor(3)->setPlainText(QStringLiteral("x\n[sqrt(]"));
        dialog->okButton()->click();
        stillOpen = dialog->isVisible();
        message = dialog->problemText();
        cursorAt = dialog->editor(3)->textCursor().position();
        dialog->reject();
    });
    EXPECT_EQ(runSetOptionsDialog(set, false, true, 0, CString("Add && Continue")), 0);
    EXPECT_TRUE(stillOpen) << "OK does not close on text that does not read";
    // Named as its box says, never by a letter the preview gives another choice.
    EXPECT_TRUE(message.startsWith(dialog->editor(3)->placeholderText() + QLatin1Char(',')))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("Wrong choice 2"))) << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("line 2, character 1"))) << qPrintable(message);
    EXPECT_EQ(cursorAt, 2) << "the cursor waits at the failing part";
    EXPECT_EQ(set.questionCount(), 0) << "nothing was stored";
}

TEST(CustomEditor, AllTwelveGraphButtonsTakeTheRatiosIconSide)
{
    MCustomQuestionGenerator set;
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    for (const auto& [ratio, side] : {std::pair<int, int>(2, 15), {1, 16}}) {
        SCOPED_TRACE(ratio);
        dialog->useDevicePixelRatio(ratio);
        EXPECT_EQ(dialog->devicePixelRatioUsed(), ratio);
        int buttons = 0;
        for (int field = 0; field <= 5; ++field)
            for (QToolButton* b : {dialog->hasGraphButton(field), dialog->configButton(field)}) {
                ASSERT_TRUE(b) << field;
                EXPECT_EQ(b->iconSize(), QSize(side, side)) << b->objectName().toStdString();
                ++buttons;
            }
        EXPECT_EQ(buttons, 12);
    }
}

TEST(CustomEditor, BoxesThatShowAllTheirLinesHaveNoScrollArrows)
{
    ShownEditor shown;
    MCustomQuestionOptions* dialog = shown.dialog;
    dialog->editor(1)->setPlainText(QStringLiteral("4"));
    dialog->editor(2)->setPlainText(QStringLiteral("a\nb\nc"));
    QString tall = QStringLiteral("1");
    for (int n = 2; n <= 12; ++n)
        tall += QStringLiteral("\n%1").arg(n);
    dialog->editor(0)->setPlainText(tall);
    QCoreApplication::processEvents();
    for (int field = 1; field <= 5; ++field) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(dialog->editor(field)->verticalScrollBar()->isVisible());
    }
    // More lines than the box may grow to: the arrows are wanted.
    EXPECT_TRUE(dialog->editor(0)->verticalScrollBar()->isVisible());
    dialog->editor(0)->setPlainText(QStringLiteral("short"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->editor(0)->verticalScrollBar()->isVisible());
}

// Whatever the editor accepts, the file keeps: texts at each limit make a question that stores and
// reads back equal; one past it is refused by OK at once, with a message that says what to shorten.
TEST(CustomEditor, TextsAtTheLimitsKeepAndTextsPastThemAreRefused)
{
    const auto lines = [](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += i ? QStringLiteral("\nLine") : QStringLiteral("Line");
        return t;
    };
    // Subscripts inside subscripts: of what brackets make, the deepest nest of stored objects.
    const auto nested = [](int depth) {
        QString t = QStringLiteral("What is [");
        for (int i = 1; i < depth; ++i)
            t += QStringLiteral("x_[");
        return t + QStringLiteral("2") + QString(depth, QLatin1Char(']')) + QStringLiteral("?");
    };
    const int maxLines = MCustomQuestionSettings::kMaxTextLines;
    const int maxDepth = MCustomQuestionSettings::kMaxBracketDepth;
    struct Case
    {
        QString question;
        const char* refusal; // null: accepted
    };
    const Case cases[] = {
        {lines(maxLines), nullptr},
        {lines(maxLines + 1), "lines"},
        {nested(maxDepth), nullptr},
        {nested(maxDepth + 1), "nested"},
        {QString(MCustomQuestionSettings::kMaxTextBytes + 1, QLatin1Char('a')), "characters long"},
    };
    for (const Case& c : cases) {
        MCustomQuestionGenerator set;
        auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
        bool stillOpen = false;
        QString message;
        whenShown(dialog, [&] {
            // The answer first: each change of a long question lays it out again.
            dialog->editor(1)->setPlainText(QStringLiteral("4"));
            dialog->editor(0)->setPlainText(c.question);
            dialog->okButton()->click();
            stillOpen = dialog->isVisible();
            message = dialog->problemText();
            if (stillOpen)
                dialog->reject();
        });
        runSetOptionsDialog(set, false, true, 0, CString("Add && Continue"));
        const std::string what = c.question.left(30).toStdString();
        if (c.refusal) {
            EXPECT_TRUE(stillOpen) << what;
            EXPECT_TRUE(message.contains(QLatin1String(c.refusal))) << what << ": " << qPrintable(message);
            EXPECT_EQ(set.questionCount(), 0) << what;
            continue;
        }
        EXPECT_FALSE(stillOpen) << what << ": " << qPrintable(message);
        ASSERT_EQ(set.questionCount(), 1) << what;
        const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { ar.writeObject(&set); });
        std::unique_ptr<CObject> read;
        testsupport::loadBytes(bytes, [&](CArchive& ar) { read.reset(ar.readObject()); });
        auto* back = dynamic_cast<MCustomQuestionGenerator*>(read.get());
        ASSERT_NE(back, nullptr) << what;
        ASSERT_EQ(back->questionCount(), 1) << what;
        EXPECT_TRUE(static_cast<const MExpQuestion*>(back->questionAt(0))->problem()
            == static_cast<const MExpQuestion*>(set.questionAt(0))->problem())
            << what;
        EXPECT_EQ(back->questionText, set.questionText) << what;
    }
}

TEST(CustomEditor, AddsOneQuestionTypedInTheDialog)
{
    MCustomQuestionGenerator set;
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    whenShown(dialog, [&] {
        QTest::keyClicks(dialog->editor(0), "What is [2 + 2]?");
        QTest::keyClicks(dialog->editor(1), "4");
        QTest::keyClicks(dialog->editor(2), "5");
        dialog->findChild<QRadioButton*>(QStringLiteral("multipleChoice"))->click();
        dialog->addContinueButton()->click();
    });
    EXPECT_EQ(runSetOptionsDialog(set, false, true, 0, CString("Add && Continue")),
        MQueryOptions::AddAndContinueResult);
    ASSERT_EQ(set.questionCount(), 1) << "a custom set adds exactly one question";
    const auto* q = static_cast<const MExpQuestion*>(set.questionAt(0));
    EXPECT_EQ(problemOf(q), QString("What is [ 2 + 2 ]?"));
    EXPECT_EQ(q->answerFormat(), MQuestion::MultipleChoice);
    EXPECT_EQ(q->choicesShown(), 2);
    EXPECT_EQ(MMathList(q->choiceRef(q->correctIndex())).toBracketText().toQString(), QString("4"));
    EXPECT_EQ(set.multipleChoice, 1);
}

TEST(CustomEditor, EditModeShowsOnlyTheTextControls)
{
    ShownEditor plain;
    EXPECT_TRUE(plain.dialog->findChild<QPushButton*>(QStringLiteral("example"))->isVisible());
    EXPECT_TRUE(plain.dialog->hasGraphButton(0)->isVisible());

    MCustomQuestionGenerator set;
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    dialog->setEditMode(true);
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->show();
    QCoreApplication::processEvents();
    for (const char* name : {"example", "directions", "wrapping", "addGraph", "configGraph", "answerHasGraph",
             "choiceDConfigGraph"})
        EXPECT_FALSE(dialog->findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    for (const char* name : {"typeGroup", "insertSymbol", "insertMath", "questionText", "choiceDText", "ok",
             "cancel", "help", "preview"})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(dialog->wrapWholePage, 1) << "a question edited in place wraps to the whole page";
    dialog->hide();
}

} // namespace test_mcustomquestionoptions

namespace test_mcustomquestionoptions {

namespace {

// The set as an assignment stores it: its wrapper in the keyed list of sets.
QByteArray assignmentBytes(MGenerator& set)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        MSerializeHelper helper;
        auto* sets = new CObList;
        helper.putObject("GenericList", sets, false, true);
        sets->append(set.toReadOnly());
        helper.store(ar);
    });
}

// The first question of the first set such bytes hold, read as an assignment reads them.
std::unique_ptr<CObList> readAssignment(const QByteArray& bytes)
{
    std::unique_ptr<CObList> sets;
    testsupport::loadBytes(bytes, [&](CArchive& ar) {
        MSerializeHelper helper;
        helper.load(ar);
        sets.reset(dynamic_cast<CObList*>(helper.takeObjectList("GenericList", true)));
    });
    return sets;
}

// Whether the set, stored as an assignment stores it, reads back with its question unchanged.
bool keepsItsQuestion(MGenerator& set)
{
    std::unique_ptr<CObList> sets;
    try {
        sets = readAssignment(assignmentBytes(set));
    } catch (const MArchiveException&) {
        return false;
    }
    bool kept = sets && sets->count() == 1 && static_cast<MGenerator*>(sets->head())->questionCount() == 1;
    if (kept) {
        const auto* read
            = static_cast<const MExpQuestion*>(static_cast<MGenerator*>(sets->head())->questionAt(0));
        const auto* made = static_cast<const MExpQuestion*>(set.questionAt(0));
        kept = read->problem() == made->problem() && read->choicesAvailable() == made->choicesAvailable();
        for (int i = 0; kept && i < made->choicesAvailable(); ++i)
            kept = MMathList(read->choiceRef(i)) == MMathList(made->choiceRef(i));
    }
    for (ListPosition pos = sets ? sets->headPosition() : nullptr; pos;)
        delete sets->nextValue(pos);
    return kept;
}

} // namespace

// Whatever nesting the editor takes, the assignment keeps: for each kind of maths a teacher can put
// inside itself, in the question and in the answer, the deepest text the editor accepts saves and
// reopens unchanged, and one level more is refused by OK with a message that says what to take out.
TEST(CustomEditor, MathsNestedToTheLimitReopensAndOnePastItIsRefused)
{
    struct Kind
    {
        const char* name;
        const char* open;
        const char* leaf;
        const char* close;
    };
    const Kind kinds[] = {
        {"chained subscripts", "x_", "x", ""},
        {"subscripts", "x_[", "2", "]"},
        {"exponents", "2^(", "2", ")"},
        {"fractions", "1/(1+", "1", ")"},
        {"parentheses", "2*(1+", "1", ")"},
    };
    const auto nested = [](const Kind& k, int n) {
        QString t = QStringLiteral("[");
        for (int i = 0; i < n; ++i)
            t += QLatin1String(k.open);
        t += QLatin1String(k.leaf);
        for (int i = 0; i < n; ++i)
            t += QLatin1String(k.close);
        return t + QStringLiteral("]");
    };
    int tried = 0, fileBound = 0;
    for (const Kind& kind : kinds)
        for (int field : {0, 1}) {
            SCOPED_TRACE(std::string(kind.name) + (field ? " in the answer" : " in the question"));
            const auto settingsWith = [&](int n) {
                MCustomQuestionSettings s;
                s.questionText = field == 0 ? CString(nested(kind, n)) : CString("Which?");
                s.answerText = field == 1 ? CString(nested(kind, n)) : CString("4");
                return s;
            };
            const auto accepted = [&](int n) {
                const MCustomQuestionSettings s = settingsWith(n);
                return s.firstOverlongText(nullptr) < 0 && s.firstUnreadText(nullptr) < 0;
            };
            // The deepest accepted, by halving: every kind is refused well within 2048 levels.
            ASSERT_TRUE(accepted(1));
            ASSERT_FALSE(accepted(2048));
            int low = 1, high = 2048;
            while (high - low > 1) {
                const int mid = (low + high) / 2;
                (accepted(mid) ? low : high) = mid;
            }
            for (int n : {low, low + 1}) {
                ++tried;
                MCustomQuestionGenerator set;
                auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
                bool stillOpen = false;
                QString message;
                const MCustomQuestionSettings typed = settingsWith(n);
                whenShown(dialog, [&] {
                    dialog->editor(1)->setPlainText(typed.answerText.toQString());
                    dialog->editor(0)->setPlainText(typed.questionText.toQString());
                    dialog->okButton()->click();
                    stillOpen = dialog->isVisible();
                    message = dialog->problemText();
                    if (stillOpen)
                        dialog->reject();
                });
                runSetOptionsDialog(set, false, true, 0, CString("Add && Continue"));
                if (n > low) {
                    EXPECT_TRUE(stillOpen) << n;
                    EXPECT_TRUE(message.startsWith(QLatin1String(field ? "The answer" : "The question")))
                        << n << ": " << qPrintable(message);
                    EXPECT_EQ(set.questionCount(), 0) << n;
                    // Some kinds meet the text reader's bounds first.  Where the file's is met, it is
                    // met exactly: the question those texts make would not come back.
                    if (!message.contains(QLatin1String("nested too deeply inside other maths")))
                        continue;
                    ++fileBound;
                    MCustomQuestionGenerator direct;
                    static_cast<MCustomQuestionSettings&>(direct) = typed;
                    std::unique_ptr<MQuestion> made(direct.generateQuestion());
                    ASSERT_TRUE(direct.acceptQuestion(made.get()));
                    made.release();
                    EXPECT_FALSE(keepsItsQuestion(direct)) << n;
                    continue;
                }
                EXPECT_FALSE(stillOpen) << n << ": " << qPrintable(message);
                ASSERT_EQ(set.questionCount(), 1) << n;
                EXPECT_TRUE(keepsItsQuestion(set)) << n;
            }
        }
    EXPECT_EQ(tried, 20);
    EXPECT_GE(fileBound, 2);
}

} // namespace test_mcustomquestionoptions

namespace test_mcustomquestionoptions {

namespace {

// Maths inside maths, drawn at random: the kinds a teacher nests, numbers past the int range.
QString randomNesting(std::mt19937& random, int depth)
{
    static const char* const leaves[] = {"x", "2", "2147483648", "0.5", "3/4", "-7"};
    if (depth == 0)
        return QLatin1String(leaves[random() % 6]);
    const QString inner = randomNesting(random, depth - 1);
    switch (random() % 6) {
    case 0:
        return QStringLiteral("2^(") + inner + QStringLiteral(")");
    case 1:
        return QStringLiteral("x_[") + inner + QStringLiteral("]");
    case 2:
        return QStringLiteral("1/(1+") + inner + QStringLiteral(")");
    case 3:
        return QStringLiteral("(") + inner + QStringLiteral(")^2147483648");
    case 4:
        return QStringLiteral("piecewise function [") + inner + QStringLiteral("] if [x < 0], [")
            + QLatin1String(leaves[random() % 6]) + QStringLiteral("] if [x >= 0]");
    default:
        return QStringLiteral("2*(1+") + inner + QStringLiteral(")");
    }
}

QByteArray recordOf(const MMathList& list)
{
    return testsupport::storeBytes([&](CArchive& ar) { ar.writeOwnedObject(&list); });
}

} // namespace

// Every text whose record the file keeps whole is taken, though the maths' own equality may call
// the value read back another (a power past the int range, a piecewise function in another):
// the editor lets it through, and the assignment's record of it reads back to the same bytes.
TEST(CustomEditor, EveryTextTheFileKeepsIsTaken)
{
    QStringList texts = {QStringLiteral("[2^(2147483647)]"), QStringLiteral("[2^(2147483648)]"),
        QStringLiteral("[piecewise function [piecewise function [x] if [x < 1], [1] if [x >= 1]] if [x < 0], "
                       "[xx] if [x >= 0]]")};
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int i = 0; i < 120; ++i)
        texts.append(
            QStringLiteral("[") + randomNesting(random, 1 + int(random() % 5)) + QStringLiteral("]"));
    int taken = 0;
    for (const QString& text : texts) {
        for (int field : {0, 1}) {
            SCOPED_TRACE(text.toStdString() + (field ? " in the answer" : " in the question"));
            MCustomQuestionGenerator set;
            set.questionText = field == 0 ? CString(text) : CString("Which?");
            set.answerText = field == 1 ? CString(text) : CString("4");
            if (set.firstUnreadText(nullptr) >= 0)
                continue;
            QString message;
            EXPECT_LT(set.firstOverlongText(&message, true), 0) << message.toStdString();
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            ASSERT_TRUE(made);
            ASSERT_TRUE(set.acceptQuestion(made.get()));
            made.release();
            const QByteArray bytes = assignmentBytes(set);
            std::unique_ptr<CObList> sets = readAssignment(bytes);
            ASSERT_TRUE(sets && sets->count() == 1);
            auto* read = static_cast<MGenerator*>(sets->head());
            ASSERT_EQ(read->questionCount(), 1);
            const auto* readQuestion = static_cast<const MExpQuestion*>(read->questionAt(0));
            const auto* madeQuestion = static_cast<const MExpQuestion*>(set.questionAt(0));
            const MMathList readProblem = readQuestion->problem();
            const MMathList madeProblem = madeQuestion->problem();
            EXPECT_EQ(recordOf(readProblem), recordOf(madeProblem)) << "the file keeps it whole";
            ASSERT_EQ(readQuestion->choicesAvailable(), madeQuestion->choicesAvailable());
            for (int i = 0; i < madeQuestion->choicesAvailable(); ++i)
                EXPECT_EQ(recordOf(readQuestion->choiceRef(i)), recordOf(madeQuestion->choiceRef(i))) << i;
            for (ListPosition pos = sets->headPosition(); pos;)
                delete sets->nextValue(pos);
            ++taken;
        }
    }
    EXPECT_GE(taken, int(texts.size())) << "most random texts read as maths";
}

} // namespace test_mcustomquestionoptions
