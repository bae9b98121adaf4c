#pragma once
// "Assignment Length": asked when the teacher wants an assignment shorter than it can be made.
// Yes takes the offered whole page count, No the shortest length (docops::LengthAnswer).
#include "framework/dialogs/mfixedsizedialog.h"

class QAbstractButton;
class QDialogButtonBox;
class QLabel;

class MQueryLengthDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MQueryLengthDlg(QWidget* parent = nullptr);

    void setLengths(double shortest, int roundUp);
    QLabel* label() const { return m_label; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void onButtonClicked(QAbstractButton* button);

private:
    QLabel* m_label = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
