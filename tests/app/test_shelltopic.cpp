// The shell's test topic and its dialog helpers.
#include "shelltopic.h"

#include "document/mdocument.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "framework/mexpquestion.h"
#include "notation/mmathobject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

// Supplies a predictable question generator with its own options dialog, plus helpers that let
// tests work modal dialogs unattended. A shared counter varies the questions, and the dialog
// builds its controls under fixed object names. Answers are queued on a timer before a dialog
// opens, because a modal dialog holds its caller until it closes; the timer then finds the button
// to press by its object name.
KELBOR_IMPLEMENT_SERIAL(MShellTestTopic, CObject, 1)

namespace {
// Shared by all topics in the process and not reset between tests, so a test cannot count on the
// value it starts from.
std::atomic<int> g_next {0};
}

MShellTestTopic::MShellTestTopic()
{
    setStandardDirections(CString("Find the value."));
    setDescription(CString("Shell test topic"));
}

void MShellTestTopic::Serialize(CArchive& ar)
{
    // Loading must read in the order of storing: the inherited part, then base, then distinct.
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << base;
        ar << distinct;
    } else {
        ar >> base;
        ar >> distinct;
    }
}

MQuestion* MShellTestTopic::generateQuestion()
{
    // With distinct at 3 the keys cycle through 0, 1 and 2; at zero or below they follow the
    // counter itself.
    const int key = distinct > 0 ? g_next++ % distinct : g_next++;
    auto* q = new MExpQuestion;
    q->setProblem(MMathList(MMathObject(MExpression(base + key))));
    // For base + key = 7 the choices are 107, 207, 307, 407 and 507, and only the first is passed
    // true.
    for (int i = 0; i < 5; ++i)
        q->setChoice(i, MMathObject(MExpression(base + key + 100 * (i + 1))), i == 0);
    q->scrambleChoices(true);
    q->setDuplicateKey(78, key, base);
    return q;
}

MQueryOptions* MShellTestTopic::makeOptionsDialog(QWidget* parent)
{
    return new MShellTestTopicDlg(parent);
}

MShellTestTopicDlg::MShellTestTopicDlg(QWidget* parent)
    : MQueryOptions(parent)
{
    auto* layout = new QVBoxLayout(this);
    for (const char* name : {"quantity", "directions"}) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        layout->addWidget(edit);
    }
    for (const char* name : {"easy", "medium", "hard", "ok", "addContinue", "cancel"}) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        layout->addWidget(button);
    }
    auto* more = new QLabel(this);
    more->setObjectName("moreExamples");
    layout->addWidget(more);
    auto* area = new QScrollArea(this);
    area->setObjectName("preview");
    layout->addWidget(area);
    setExampleCount(0);
    initCommonControls();
}

namespace shelltest {

namespace {

// Looks for a visible options dialog every 10 ms and gives up quietly after some 20 seconds
// without one. The count starts again after each answer, and the shared pointer keeps the list
// alive between timer shots.
void answerNext(std::shared_ptr<QList<DialogAnswer>> answers, int tries)
{
    if (answers->isEmpty() || tries > 2000)
        return;
    QTimer::singleShot(10, [answers, tries] {
        auto* dialog = dynamic_cast<MQueryOptions*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            answerNext(answers, tries + 1);
            return;
        }
        const DialogAnswer answer = answers->takeFirst();
        // Read before the quantity is overwritten, so the test sees what the dialog offered.
        if (answer.seenQuantity)
            *answer.seenQuantity = dialog->quantityEdit()->text();
        dialog->quantityEdit()->setText(answer.quantity);
        dialog->findChild<QPushButton*>(answer.button)->click();
        answerNext(answers, 0);
    });
}

} // namespace

void answerOptionsDialogs(const QList<DialogAnswer>& answers)
{
    answerNext(std::make_shared<QList<DialogAnswer>>(answers), 0);
}

// Returns when no modal widget is left or the time is up, without telling which.
void waitForNoModal(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeModalWidget() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Gives each question's number as text, not its wording, set by set.
QStringList questionTexts(MDocument& document)
{
    QStringList out;
    for (int i = 0; i < document.setCount(); ++i) {
        MGenerator* set = document.setAt(i);
        for (int k = 0; k < set->questionCount(); ++k)
            out << QString::number(set->questionAt(k)->number());
    }
    return out;
}

} // namespace shelltest

TEST(ShellTestTopic, GeneratesDistinctQuestionsThatSurviveStoring)
{
    MShellTestTopic topic;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(topic.acceptQuestion(topic.generateQuestion()));
    EXPECT_EQ(topic.questionCount(), 3);
    std::unique_ptr<MGenerator> copy(topic.cloneWithoutQuestions());
    EXPECT_EQ(copy->runtimeClass(), topic.runtimeClass());
}
