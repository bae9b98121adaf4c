#pragma once
// A modal message with, when there are details, a closed "Details" section holding them as text
// that can be read but not selected or changed.  The title bar has no close button: OK ends it.
#include "framework/dialogs/mfixedsizedialog.h"

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class Section;

class MMessageWithDetailsDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    MMessageWithDetailsDlg(
        const QString& message, const QString& details, const QString& title, QWidget* parent = nullptr);
    ~MMessageWithDetailsDlg() override;

    QLabel* messageLabel() const { return m_messageLabel; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    // Both null without details.
    Section* detailsSection() const { return m_section; }
    QPlainTextEdit* detailsText() const { return m_details; }

private:
    QLabel* m_messageLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    Section* m_section = nullptr;
    QPlainTextEdit* m_details = nullptr;
};
