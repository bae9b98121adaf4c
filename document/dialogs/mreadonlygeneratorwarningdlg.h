/*
 * Declares a dialog that builds its widgets in code and keeps pointers to them for setting texts
 * and reading the check box.
 */
#pragma once
// The notice shown when an opened assignment keeps read-only question sets.
#include "framework/dialogs/mfixedsizedialog.h"

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

class MReadOnlyGeneratorWarningDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MReadOnlyGeneratorWarningDlg(QWidget* parent = nullptr);

    QCheckBox* dontShowAgain() const { return m_dontShowAgain; }

public slots:
    void on_MReadOnlyGeneratorWarningDlg_accepted();

private:
    void retranslateUi();

    // Children of the dialog, which deletes them; these pointers do not own.
    QLabel* m_label = nullptr;
    QLabel* m_label2 = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
