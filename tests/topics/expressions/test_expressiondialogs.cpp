// The options dialogs of the expression topics, driven headless: presets, dependent controls, the
// phrase that must stay on, the range label and the live examples.
#include "expressiontopicstest.h"

#include "topics/expressions/mdivisibilitygenerator.h"
#include "topics/expressions/mdivisibilityoptions.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/mverbalexpressiongenerator.h"
#include "topics/expressions/mverbalexpressionoptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_expressiondialogs {

namespace {

// Finds a control by its object name and type. EXPECT is used because ASSERT cannot stand in a
// function that returns a value; the failure names the control before the caller touches the
// pointer.
template <class Widget> Widget* child(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Settings travel in two steps: from the topic to the dialog's members, then with syncData(false)
// from the members to the controls. Swapping them would show the controls with old members. The
// cast is unchecked, so the caller has to name the dialog class that the topic really makes.
template <class Dialog, class Topic> Dialog* openDialog(Topic& topic)
{
    auto* dialog = static_cast<Dialog*>(topic.optionsDialog());
    topic.settingsToDialog();
    dialog->syncData(false);
    dialog->show();
    // Mouse clicks are sent to the controls afterwards, so the window has to be up first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    return dialog;
}

} // namespace

// The checks on the boxes and buttons pin the defaults of a new set, as no preset has been pressed
// yet.
TEST(VerbalDialog, CommonControlsAndTitle)
{
    MVerbalExpressionGenerator g;
    auto* d = openDialog<MVerbalExpressionOptions>(g);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Variable and Verbal Expressions"));
    for (const char* name : {"quantity", "directions"})
        EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;
    // The result is dropped on purpose: child() itself reports a button that is missing or of
    // another type.
    for (const char* name : {"ok", "addContinue", "cancel", "easy", "medium", "hard"})
        child<QPushButton>(d, name);
    EXPECT_TRUE(child<QRadioButton>(d, "freeResponse")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_VARLETTER")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_VERBALTOALGEBRA")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_SUM")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_PLUS")->isChecked());
    d->close();
}

// One dialog is taken through all the steps, so each block starts from the state the one before it
// left. Reordering them changes what the later checks mean.
TEST(VerbalDialog, PresetsAndDependentBoxes)
{
    MVerbalExpressionGenerator g;
    auto* d = openDialog<MVerbalExpressionOptions>(g);
    QTest::mouseClick(child<QPushButton>(d, "easy"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_VERBALTONUMBER")->isChecked());
    // When the answer is a number, the kinds of statement cannot be chosen: the three boxes are
    // disabled and the expression alone stays checked.
    for (const char* name : {"IDC_CANBEEQUATION", "IDC_CANBEINEQUALITY", "IDC_CANBEEXPRESSION"})
        EXPECT_FALSE(child<QCheckBox>(d, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_CANBEEXPRESSION")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_CANBEEQUATION")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_THENTHPOWEROF")->isChecked());
    EXPECT_NE(d->example(0), nullptr);

    QTest::mouseClick(child<QPushButton>(d, "hard"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_VERBALTOALGEBRA")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_VARBOTH")->isChecked());
    // Leaving the numeric mode has to enable the boxes again, not only check them; both are tested
    // because a disabled box can still be checked.
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_CANBEINEQUALITY")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_CANBEINEQUALITY")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_PLUS")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_TOTHENTH")->isChecked());

    // "No variables" turns the statements off; clearing every form leaves the expression.
    child<QRadioButton>(d, "IDC_NOVARIABLES")->click();
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_CANBEEQUATION")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_CANBEEXPRESSION")->isChecked());
    child<QRadioButton>(d, "IDC_VARLETTER")->click();
    // The expression is the only kind still on here, so this click would leave none. The dialog
    // has to check it again at once.
    child<QCheckBox>(d, "IDC_CANBEEXPRESSION")->click();
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_CANBEEXPRESSION")->isChecked());

    // OK takes the members into the set.
    const int before = d->exampleRefreshes();
    // The hard preset left this box off, so one click turns it on. The counter is only expected to
    // grow, which leaves the dialog free to refresh more than once for a click.
    child<QCheckBox>(d, "IDC_MINUS")->click();
    EXPECT_GT(d->exampleRefreshes(), before);
    g.dialogToSettings();
    EXPECT_EQ(g.m_bUseMinus, 1);
    // Style 0 is the letter, chosen by the IDC_VARLETTER click above and no longer the value the
    // hard preset set.
    EXPECT_EQ(g.m_nVariableStyle, 0);
    d->close();
}

// Tries to switch off every phrase and expects the dialog to refuse the last one, since a set
// without phrases has nothing to ask.
TEST(VerbalDialog, TheLastPhraseStaysOn)
{
    MVerbalExpressionGenerator g;
    auto* d = openDialog<MVerbalExpressionOptions>(g);
    QCheckBox* last = nullptr;
    for (int kind = 0; kind < MVerbalExpressionSettings::kPhraseKindCount; ++kind) {
        QCheckBox* box = d->phraseBox(kind);
        // Boxes that are already off are skipped, because a click would turn them on and another
        // box would then be free to go off.
        if (box->isChecked()) {
            box->click();
            // Ends as the box clicked last, the one whose click would have emptied the selection.
            last = box;
        }
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isChecked());
    int on = 0;
    for (int kind = 0; kind < MVerbalExpressionSettings::kPhraseKindCount; ++kind)
        on += d->phraseBox(kind)->isChecked();
    // Exactly one: the dialog may neither allow an empty selection nor bring back boxes cleared
    // earlier.
    EXPECT_EQ(on, 1);
    // The examples have to be buildable from that single phrase, whichever it is.
    for (int i = 0; i < d->exampleCount(); ++i) {
        ASSERT_NE(d->example(i), nullptr);
        EXPECT_FALSE(d->example(i)->hasInvalidContent());
    }
    d->close();
}

// The slider holds a position from 0 to 9 and the label shows the number it stands for: position 6
// reads 500 and position 9 reads 10000.
TEST(DivisibilityDialog, RangeLabelPresetsAndExamples)
{
    MDivisibilityGenerator g;
    auto* d = openDialog<MDivisibilityOptions>(g);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Divisibility"));
    auto* slider = child<QSlider>(d, "numRange");
    auto* label = child<QLabel>(d, "rangeLabel");
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_EQ(slider->value(), 3);
    QTest::mouseClick(child<QPushButton>(d, "hard"), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(label->text(), QStringLiteral("10000"));
    EXPECT_TRUE(child<QCheckBox>(d, "IDC_USE6")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_SPECIAL")->isChecked());
    QTest::mouseClick(child<QPushButton>(d, "easy"), Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("50"));
    EXPECT_TRUE(child<QRadioButton>(d, "IDC_XBYY")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "IDC_USE9")->isChecked());
    ASSERT_NE(d->example(0), nullptr);
    EXPECT_EQ(d->example(0)->choicesShown(), 2);
    slider->setValue(6);
    // Called directly because setValue stands in for a user's drag; the label check then does not
    // rest on which slider signal the dialog listens to.
    d->optionsChanged();
    EXPECT_EQ(label->text(), QStringLiteral("500"));
    g.dialogToSettings();
    // The set stores the slider's position, 6, not the 500 on the label. The complexity is still
    // the 0 that the easy preset chose.
    EXPECT_EQ(g.m_nNumberSize, 6);
    EXPECT_EQ(g.m_nComplexity, 0);
    d->close();
}

// A new set still holds the words it was built with; its dialog shows the directions its questions
// will print, and leaves them uncustomised.
TEST(ExpressionDialogs, ANewSetShowsTheDirectionsItPrints)
{
    struct Case
    {
        const char* name;
        // Returns a new object that the caller owns; the loop puts it straight into a unique_ptr.
        std::function<MGenerator*()> make;
    };
    const Case cases[] = {
        {"order", [] { return new MOrderOfOpGenerator; }},
        {"verbal", [] { return new MVerbalExpressionGenerator; }},
        {"divisibility", [] { return new MDivisibilityGenerator; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MGenerator> set(c.make());
        // The base class of the dialogs is enough here, as the test only uses the directions and
        // the examples.
        auto* d = openDialog<MQueryOptions>(*set);
        ASSERT_NE(d->example(0), nullptr);
        // Read before the test generates a question of its own, so the text is what a user sees on
        // opening the dialog. Reading it later would hide directions that only come right after
        // the first question.
        const QString shown = d->directionsEdit()->text();
        // These are the placeholder words a new set may still hold; the dialog must not let them
        // through.
        EXPECT_FALSE(shown.contains(QStringLiteral("NOT SET")) || shown.contains(QStringLiteral("NOT INIT")))
            << shown.toStdString();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(d->customDirectionsUsed(), 0);
        // What the page prints: the set's words after its first question.
        delete set->generateOne();
        EXPECT_EQ(shown.toStdString(), expressiontest::text(set->standardDirections()));
        d->close();
    }
}

} // namespace test_expressiondialogs
