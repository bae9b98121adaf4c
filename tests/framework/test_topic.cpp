// The test topic itself, and the checks that it behaves as the other tests assume.
#include "testtopic.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "notation/mmathobject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

// Builds one question per call from the topic's options and shared counters: generateQuestion
// counts the call, delays or burns time, picks a key by outcome, then derives problem, choices and
// duplicate key from it. The counters and gate are static, shared by every topic in the process,
// so resetControls has to run before a test that expects particular keys. The dialog carries only
// level and withChoices.
KELBOR_IMPLEMENT_SERIAL(MTestTopic, CObject, 1)

std::atomic<int> MTestTopic::counter {0};
std::atomic<int> MTestTopic::generated {0};
QSemaphore MTestTopic::gate;
std::atomic<bool> MTestTopic::gateTaken {false};
std::atomic<bool> MTestTopic::gateOpen {false};

void MTestTopic::resetControls()
{
    counter = 0;
    generated = 0;
    gateTaken = false;
    gateOpen = false;
    // Takes leftover permits without blocking; one left by an earlier test would let the next
    // gated question straight through. It wakes no thread already waiting in acquire().
    gate.tryAcquire(gate.available());
}

MTestTopic::MTestTopic()
{
    setStandardDirections("Answer the questions.");
    setDescription("test topic");
}

void MTestTopic::Serialize(CArchive& ar)
{
    // The base record comes first, and both branches must keep the same field order or stored
    // options load into the wrong members.
    MGenerator::Serialize(ar);
    if (ar.isStoring())
        ar << outcome << distinct << delayMs << work << level << withChoices;
    else
        ar >> outcome >> distinct >> delayMs >> work >> level >> withChoices;
}

MQuestion* MTestTopic::generateQuestion()
{
    ++generated;
    if (delayMs > 0)
        QThread::msleep(unsigned(delayMs));
    // volatile keeps the optimiser from dropping a loop whose result is never used.
    volatile double sink = 0;
    for (int i = 0; i < work; ++i)
        sink = sink + double(i % 7) * 1.000001;
    int key = 0;
    switch (outcome) {
    case Duplicate:
        key = 0;
        break;
    case Gated:
        // exchange() is atomic, so after a reset just one of several threads sees false and waits
        // for the gate.
        if (!gateTaken.exchange(true)) {
            gate.acquire();
            key = 1000;
        } else {
            key = gateOpen.load() ? 2000 + counter++ : 0;
        }
        break;
    // Valid and Invalid both land here, so invalid questions use up counts too. With distinct 3,
    // counts 0 to 4 give keys 0, 1, 2, 0, 1.
    default:
        key = counter++;
        if (distinct > 0)
            key %= distinct;
        break;
    }
    // The caller owns the question. Level separates the problems: key 3 gives 100003 at level 1
    // and 200003 at level 2.
    auto* q = new MExpQuestion;
    if (outcome == Invalid)
        q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
    else
        q->setProblem(MMathList(MMathObject(MExpression(key + level * 100000))));
    if (withChoices) {
        for (int i = 0; i < 5; ++i)
            q->setChoice(i, MMathObject(MExpression(key + i)), i == 0);
        q->scrambleChoices(true);
    }
    q->setDuplicateKey(77, key, level);
    return q;
}

MQueryOptions* MTestTopic::makeOptionsDialog(QWidget* parent)
{
    return new MTestTopicDlg(parent);
}

void MTestTopic::settingsToDialog()
{
    // The cast relies on makeOptionsDialog creating an MTestTopicDlg; without a dialog nothing is
    // copied.
    if (auto* dialog = static_cast<MTestTopicDlg*>(existingOptionsDialog())) {
        dialog->level = level;
        dialog->withChoices = withChoices;
    }
}

void MTestTopic::dialogToSettings()
{
    if (auto* dialog = static_cast<MTestTopicDlg*>(existingOptionsDialog())) {
        level = dialog->level;
        withChoices = dialog->withChoices;
    }
}

MTestTopicDlg::MTestTopicDlg(QWidget* parent)
    : MQueryOptions(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* quantity = new QLineEdit(this);
    quantity->setObjectName("quantity");
    layout->addWidget(quantity);
    auto* directions = new QLineEdit(this);
    directions->setObjectName("directions");
    layout->addWidget(directions);
    levelBox = new QComboBox(this);
    levelBox->setObjectName("levelBox");
    levelBox->addItems({"One", "Two", "Three"});
    layout->addWidget(levelBox);
    choicesBox = new QCheckBox("Choices", this);
    choicesBox->setObjectName("choicesBox");
    layout->addWidget(choicesBox);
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
    // Runs last, when all the named child controls exist.
    initCommonControls();
}

void MTestTopicDlg::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    // level counts from 1, the combo index from 0: level 3 travels as index 2.
    int index = level - 1;
    exchangeComboIndex(fromControls, levelBox, index);
    level = index + 1;
    exchangeCheckBoxInt(fromControls, choicesBox, withChoices);
}

void MTestTopicDlg::setEasyOptions()
{
    level = 1;
}

void MTestTopicDlg::setMediumOptions()
{
    level = 2;
}

void MTestTopicDlg::setHardOptions()
{
    level = 3;
}

TEST(TestTopic, OutcomesAsConfigured)
{
    // From a zero counter, a and b get keys 0 and 1; d and e both get key 0 without advancing it.
    MTestTopic::resetControls();
    MTestTopic topic;
    std::unique_ptr<MQuestion> a(topic.generateQuestion());
    std::unique_ptr<MQuestion> b(topic.generateQuestion());
    EXPECT_FALSE(a->hasInvalidContent());
    EXPECT_FALSE(a->sameDuplicateKey(*b));
    topic.outcome = MTestTopic::Invalid;
    std::unique_ptr<MQuestion> c(topic.generateQuestion());
    EXPECT_TRUE(c->hasInvalidContent());
    topic.outcome = MTestTopic::Duplicate;
    std::unique_ptr<MQuestion> d(topic.generateQuestion());
    std::unique_ptr<MQuestion> e(topic.generateQuestion());
    EXPECT_TRUE(d->sameDuplicateKey(*e));
}
