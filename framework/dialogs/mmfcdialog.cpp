#include "framework/dialogs/mmfcdialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

MMFCDialog::MMFCDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(this, &QDialog::accepted, this, &MMFCDialog::onAccepted);
}

void MMFCDialog::syncData(bool fromControls)
{
    const bool direction = fromControls;
    exchangeData(direction);
}

void MMFCDialog::exchangeData(const bool&) { }

void MMFCDialog::onAccepted()
{
    syncData(true);
}

void exchangeLineEditInt(const bool& fromControls, QLineEdit* edit, int& member)
{
    if (!edit)
        return;
    if (fromControls) {
        bool ok = false;
        const int value = edit->text().toInt(&ok, 10);
        member = ok ? value : 0;
    } else {
        edit->setText(QString::number(member, 10));
    }
}

void exchangeSliderInt(const bool& fromControls, QSlider* slider, int& member)
{
    if (!slider)
        return;
    if (fromControls)
        member = slider->value();
    else
        slider->setValue(member);
}

void exchangeCheckBoxBool(const bool& fromControls, QAbstractButton* box, quint8& member)
{
    if (!box)
        return;
    if (fromControls)
        member = box->isChecked() ? 1 : 0;
    else
        box->setChecked(member != 0);
}

void exchangeCheckBoxInt(const bool& fromControls, QAbstractButton* box, int& member)
{
    if (!box)
        return;
    if (fromControls)
        member = box->isChecked() ? 1 : 0;
    else
        box->setChecked(member != 0);
}

void exchangeComboIndex(const bool& fromControls, QComboBox* box, int& member)
{
    if (!box)
        return;
    if (fromControls)
        member = box->currentIndex();
    else
        setComboIndexSilently(box, member);
}

void exchangePlainTextCString(const bool& fromControls, QPlainTextEdit* edit, CString& member)
{
    if (!edit)
        return;
    if (fromControls)
        member = CString(edit->toPlainText().toUtf8());
    else
        setPlainTextSilently(edit, member);
}

void exchangeRadioGroupIndex(const bool& fromControls, QAbstractButton* firstButton, int& member)
{
    if (!firstButton)
        return;
    if (fromControls) {
        const int index = radioGroupIndex(firstButton);
        if (index >= 0)
            member = index;
    } else {
        setRadioGroupIndex(firstButton, member);
    }
}

void setComboIndexSilently(QComboBox* box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

void setPlainTextSilently(QPlainTextEdit* edit, const CString& text)
{
    const QSignalBlocker blocker(edit);
    edit->setPlainText(QString::fromUtf8(text.constData(), text.length()));
}

void setLineEditTextSilently(QLineEdit* edit, const CString& text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(QString::fromUtf8(text.constData(), text.length()));
}

void setDoubleSpinValueSilently(QDoubleSpinBox* box, double value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void setSpinValueSilently(QSpinBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

namespace {
// The run of sibling radio buttons around button, in creation order.
QList<QAbstractButton*> radioRun(QAbstractButton* button)
{
    QList<QAbstractButton*> run;
    QObject* parent = button->parent();
    if (!parent)
        return {button};
    const QObjectList& siblings = parent->children();
    int at = siblings.indexOf(button);
    int first = at;
    while (first > 0 && qobject_cast<QRadioButton*>(siblings.at(first - 1)))
        --first;
    int last = at;
    while (last + 1 < siblings.size() && qobject_cast<QRadioButton*>(siblings.at(last + 1)))
        ++last;
    for (int i = first; i <= last; ++i)
        run.append(static_cast<QAbstractButton*>(siblings.at(i)));
    return run;
}
} // namespace

int radioGroupIndex(QAbstractButton* button)
{
    if (QButtonGroup* group = button->group()) {
        QAbstractButton* checked = group->checkedButton();
        if (!checked)
            return -3;
        const int index = group->buttons().indexOf(checked);
        return index < 0 ? -4 : index;
    }
    const QList<QAbstractButton*> run = radioRun(button);
    int found = -2;
    for (int i = 0; i < run.size(); ++i)
        if (run.at(i)->isChecked()) {
            if (found >= 0)
                return -1;
            found = i;
        }
    return found;
}

bool setRadioGroupIndex(QAbstractButton* button, int index)
{
    QList<QAbstractButton*> buttons;
    if (QButtonGroup* group = button->group())
        buttons = group->buttons();
    else
        buttons = radioRun(button);
    if (index < 0 || index >= buttons.size())
        return false;
    if (!buttons.at(index)->isChecked())
        buttons.at(index)->setChecked(true);
    return true;
}
