#pragma once
// The dialog base with two-way data exchange: the dialog keeps what it edits in plain members, and
// one exchangeData per class moves them to the controls (false) or back (true).
#include "foundation/text/cstring.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

class MMFCDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MMFCDialog(QWidget* parent = nullptr);

    virtual void syncData(bool fromControls);
    // An override calls its base first, then one exchange function per control.
    virtual void exchangeData(const bool& fromControls);

private slots:
    void onAccepted();
};

void exchangeLineEditInt(const bool& fromControls, QLineEdit* edit, int& member);
void exchangeSliderInt(const bool& fromControls, QSlider* slider, int& member);
void exchangeCheckBoxBool(const bool& fromControls, QAbstractButton* box, quint8& member);
void exchangeCheckBoxInt(const bool& fromControls, QAbstractButton* box, int& member);
void exchangeComboIndex(const bool& fromControls, QComboBox* box, int& member);
void exchangePlainTextCString(const bool& fromControls, QPlainTextEdit* edit, CString& member);
void exchangeRadioGroupIndex(const bool& fromControls, QAbstractButton* firstButton, int& member);

void setComboIndexSilently(QComboBox* box, int index);
void setPlainTextSilently(QPlainTextEdit* edit, const CString& text);
void setLineEditTextSilently(QLineEdit* edit, const CString& text);
void setDoubleSpinValueSilently(QDoubleSpinBox* box, double value);
void setSpinValueSilently(QSpinBox* box, int value);

// The checked button's position in button's group (a QButtonGroup, else the run of sibling radio
// buttons around it).  Errors: -1 two checked in a run, -2 none checked in a run, -3 none checked
// in a group, -4 checked button missing from the group's list.
int radioGroupIndex(QAbstractButton* button);
// False, nothing changed, for an index outside the group.
bool setRadioGroupIndex(QAbstractButton* button, int index);
