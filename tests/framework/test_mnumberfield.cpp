// The whole-number field: what is typed or pasted stays as it is, and a value that cannot be used is
// refused in words beside the edit.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/widgets/mnumberfield.h"
#include "testtopic.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace test_mnumberfield {

namespace {

// Sends a press and a release for each character straight to the widget, so it needs neither focus
// nor a visible window. The key code is 0 and only the text counts, which is why Backspace needs
// an event of its own further down.
void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and does not take the event over, so an event on the stack is
        // fine. By the time typeInto returns, the field has judged each step, for example "4" and
        // then "42".
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace

TEST(NumberField, KeepsWhatIsTypedAndSaysWhyItIsRefused)
{
    struct Case
    {
        const char* typed;
        bool acceptable;
        int value;
        const char* says; // a part of the refusal
    };
    // The comma and the point are treated differently: "1,000" is read as 1000 and refused for its
    // size, while "12.5" is refused as no whole number. The thirteen-digit entry does not fit an
    // int and must still be quoted in full.
    const Case cases[] = {
        {"42", true, 42, ""},
        {"1", true, 1, ""},
        {"99", true, 99, ""},
        {"007", true, 7, ""},
        {"1000000000000", false, 0, "1000000000000 is more than 99"},
        {"100", false, 0, "100 is more than 99"},
        {"-5", false, 0, "Negative numbers"},
        {"\u22123", false, 0, "Negative numbers"},
        {"0", false, 0, "0 is less than 1"},
        {"", false, 0, "from 1 to 99"},
        {"-", false, 0, "from 1 to 99"},
        // A decimal point is no separator: "12.5" is not 125.
        {"12.5", false, 0, "12.5 is not a whole number"},
        {"3.", false, 0, "3. is not a whole number"},
        {".5", false, 0, ".5 is not a whole number"},
        {"1,000", false, 0, "1000 is more than 99"},
    };
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("count"));
    row->addWidget(edit);
    // The edit is already in the row at index 0, so the field's message can take index 1. Declared
    // after the window, the field is also destroyed before the edit it works on.
    MNumberField field(edit, 1, 99);
    ASSERT_NE(field.messageLabel(), nullptr);
    // The message sits beside the edit.
    EXPECT_EQ(row->indexOf(field.messageLabel()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->clear();
        typeInto(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << "the field cut the input";
        EXPECT_EQ(field.acceptable(), c.acceptable);
        EXPECT_EQ(field.messageLabel()->text(), field.refusal());
        EXPECT_TRUE(field.refusal().contains(QString::fromUtf8(c.says))) << field.refusal().toStdString();
        // The window is never shown here, so isVisible would be false throughout. isVisibleTo
        // tells whether the label would show together with its window.
        EXPECT_EQ(field.messageLabel()->isVisibleTo(&window), !c.acceptable);
        if (c.acceptable)
            EXPECT_EQ(field.value(), c.value);
    }
    // A pasted number is judged whole, not cut at the width of the largest value.
    edit->clear();
    // setText puts the whole number in at once, without key events, as a paste would.
    edit->setText(QStringLiteral("1000000000000"));
    EXPECT_EQ(edit->text(), QStringLiteral("1000000000000"));
    EXPECT_FALSE(field.acceptable());
}

TEST(NumberField, AKeyThatIsNoDigitIsReportedAndTheRangeFollows)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    row->addWidget(edit);
    MNumberField field(edit, 1, 99);
    // The spy has to exist before anything is typed, as it records only signals sent from then on.
    QSignalSpy changes(&field, &MNumberField::acceptableChanged);
    // The x is dropped and the message says why, while the 4 stays.
    typeInto(edit, QStringLiteral("4x"));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_TRUE(field.messageLabel()->text().contains(QStringLiteral("Only digits")))
        << field.messageLabel()->text().toStdString();
    // The next digit makes 40 and clears the remark about the x.
    typeInto(edit, QStringLiteral("0"));
    EXPECT_TRUE(field.acceptable());
    EXPECT_TRUE(field.messageLabel()->text().isEmpty());
    // A new range judges the text already there without any typing: 40 fitted 99 but not 20.
    field.setRange(1, 20);
    EXPECT_FALSE(field.acceptable());
    EXPECT_TRUE(field.refusal().contains(QStringLiteral("40 is more than 20")));
    // An ASSERT, because last() on an empty list would be invalid.
    ASSERT_GE(changes.count(), 1);
    EXPECT_FALSE(changes.last().at(0).toBool());
}

// A box the program left empty says nothing, however often the range changes, until the teacher
// types; a number put there that no longer fits is explained at once.
TEST(NumberField, AnUntouchedEmptyBoxStaysQuiet)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    row->addWidget(edit);
    MNumberField field(edit, 1, 99);
    window.show();
    field.setRange(1, 40, QStringLiteral("the most these options make"));
    // Quiet does not mean acceptable: the empty box is still refused, it just shows no reason.
    EXPECT_FALSE(field.acceptable());
    EXPECT_FALSE(field.messageLabel()->isVisible());
    EXPECT_TRUE(field.messageLabel()->text().isEmpty());
    edit->setText(QStringLiteral("50"));
    EXPECT_TRUE(field.messageLabel()->isVisible());
    EXPECT_TRUE(field.refusal().contains(QStringLiteral("50 is more than 40")));
    // Emptying by the program makes the box quiet again, in contrast to the erasing by key below.
    edit->clear();
    EXPECT_FALSE(field.messageLabel()->isVisible());
    typeInto(edit, QStringLiteral("7"));
    EXPECT_FALSE(field.messageLabel()->isVisible());
    edit->selectAll();
    // The same empty text as before, but now reached by a key, so the message must appear. The
    // selection made above lets a single Backspace clear the box.
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &erase);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(field.messageLabel()->isVisible());
    EXPECT_TRUE(field.messageLabel()->text().contains(QStringLiteral("from 1 to 40")));
}

TEST(NumberField, TheQuestionCountOfAnOptionsDialogSaysWhyOkIsOff)
{
    MTestTopic::resetControls();
    MTestTopic set;
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    dialog->setQuantity(5);
    dialog->show();
    // Lets the pending events of showing the dialog run before visibility is checked.
    QCoreApplication::processEvents();
    QLineEdit* quantity = dialog->quantityEdit();
    ASSERT_NE(dialog->quantityField(), nullptr);
    QLabel* message = dialog->quantityField()->messageLabel();
    // Selecting first makes the typed text replace the old one. Without it the 5 would stay and
    // the box would not read 150.
    quantity->selectAll();
    typeInto(quantity, QStringLiteral("150"));
    EXPECT_EQ(quantity->text(), QStringLiteral("150"));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("150 is more than 99")))
        << message->text().toStdString();
    quantity->selectAll();
    typeInto(quantity, QStringLiteral("-3"));
    EXPECT_EQ(quantity->text(), QStringLiteral("-3"));
    EXPECT_TRUE(message->text().contains(QStringLiteral("Negative")));
    quantity->selectAll();
    typeInto(quantity, QStringLiteral("12.5"));
    EXPECT_EQ(quantity->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(message->text().contains(QStringLiteral("12.5 is not a whole number")))
        << message->text().toStdString();
    quantity->selectAll();
    typeInto(quantity, QStringLiteral("12"));
    // OK comes back and the message goes as soon as the number fits, so earlier refusals leave
    // nothing behind.
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(message->isVisible());
    dialog->hide();
}

} // namespace test_mnumberfield
