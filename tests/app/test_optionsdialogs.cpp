// Every topic's options dialog as the teacher meets it: Enter means OK, never a preset.
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mreadonlygenerator.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace test_optionsdialogs {

namespace {

// What a preset would change: every checkable button, slider and text of the dialog.
QStringList controlState(const QWidget& dialog)
{
    QStringList out;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isCheckable())
            out << b->objectName() + QLatin1Char('=') + QString::number(b->isChecked());
    for (const QAbstractSlider* s : dialog.findChildren<QAbstractSlider*>())
        out << s->objectName() + QLatin1Char('=') + QString::number(s->value());
    for (const QLineEdit* e : dialog.findChildren<QLineEdit*>())
        out << e->objectName() + QLatin1Char('=') + e->text();
    return out;
}

} // namespace

TEST(TopicOptionsDialogs, EnterAcceptsWithTheTeachersChoices)
{
    int dialogs = 0;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        std::unique_ptr<CObject> object(record->createObject());
        auto* set = dynamic_cast<MGenerator*>(object.get());
        // Sets of another program are never edited.
        if (dynamic_cast<MReadOnlyGenerator*>(set))
            continue;
        MQueryOptions* dialog = set ? set->optionsDialog() : nullptr;
        if (!dialog)
            continue;
        SCOPED_TRACE(record->name());
        ++dialogs;
        set->settingsToDialog();
        dialog->setQuantity(5);
        dialog->setAddAndContinue(1, CString("Add && Continue"));
        dialog->show();
        QApplication::processEvents();
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            EXPECT_EQ(b->isDefault(), b->objectName() == QLatin1String("ok"))
                << b->objectName().toStdString();

        // Away from the easy preset, so that applying it would show.
        if (auto* hard = dialog->findChild<QPushButton*>(QStringLiteral("hard")))
            hard->click();
        const QStringList before = controlState(*dialog);
        // A dialog that always adds one question has no quantity; its directions line takes Enter.
        QLineEdit* field = dialog->quantityEdit() ? dialog->quantityEdit() : dialog->directionsEdit();
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(controlState(*dialog), before);
    }
    EXPECT_GE(dialogs, 10);
}

// An empty quantity stays empty through the dialog's own rules and every preset, and a typed one
// stays as typed: a preset that wrote the member back turned an empty box into "0" (and typing then
// gave "06"), and option rules that write the controls back showed "0" as soon as a dialog was up.
TEST(TopicOptionsDialogs, PresetsAndOptionRulesLeaveTheQuantityAsShown)
{
    int dialogs = 0;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        std::unique_ptr<CObject> object(record->createObject());
        auto* set = dynamic_cast<MGenerator*>(object.get());
        if (dynamic_cast<MReadOnlyGenerator*>(set))
            continue;
        MQueryOptions* dialog = set ? set->optionsDialog() : nullptr;
        if (!dialog || !dialog->quantityEdit())
            continue;
        SCOPED_TRACE(record->name());
        ++dialogs;
        // The rules run without the examples, which this does not look at.
        dialog->setExampleCount(0);
        set->settingsToDialog();
        dialog->setQuantity(0);
        dialog->show();
        QApplication::processEvents();
        QLineEdit* quantity = dialog->quantityEdit();
        EXPECT_EQ(quantity->text(), QString()) << "once up";
        for (const char* typed : {"", "7"}) {
            SCOPED_TRACE(typed);
            quantity->setText(QString::fromLatin1(typed));
            for (const char* name : {"easy", "medium", "hard"}) {
                auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
                if (!button)
                    continue;
                button->click();
                QApplication::processEvents();
                EXPECT_EQ(quantity->text(), QString::fromLatin1(typed)) << name;
            }
        }
        // The teacher types into the box the preset left.
        quantity->clear();
        if (auto* easy = dialog->findChild<QPushButton*>(QStringLiteral("easy")))
            easy->click();
        quantity->setFocus();
        QTest::keyClicks(quantity, QStringLiteral("6"));
        EXPECT_EQ(quantity->text(), QStringLiteral("6"));
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        dialog->reject();
    }
    EXPECT_GE(dialogs, 10);
}

} // namespace test_optionsdialogs
