#pragma once
// "Send Feedback": the teacher's message, optionally after a block of basic system information,
// posted to the maker's web host.  The dialog closes only when the post was received; on a failure
// it says why and keeps the message for another try.
#include "framework/dialogs/mfixedsizedialog.h"

#include <QMessageBox>

#include <functional>

class QCheckBox;
class QPushButton;
class QTextEdit;

class MFeedbackDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MFeedbackDlg(QWidget* parent = nullptr);
    ~MFeedbackDlg() override;

    // The information block: program, system, screens and default printer; never the teacher's
    // name or address.
    static QString systemInformation();

    QTextEdit* message() const { return m_message; }
    QCheckBox* includeSysInfo() const { return m_includeSysInfo; }
    QTextEdit* extraInfo() const { return m_extraInfo; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // Why the last send failed; empty after a success or before any.
    QString failure() const { return m_failure; }

    // Shows the dialog's questions and warnings; tests answer them instead.
    using Prompt = std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon,
        const QString& title, const QString& text, QMessageBox::StandardButtons buttons)>;
    static Prompt& prompt();

public slots:
    void on_message_textChanged();
    void on_sendButton_clicked();

private:
    QTextEdit* m_message = nullptr;
    QCheckBox* m_includeSysInfo = nullptr;
    QTextEdit* m_extraInfo = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QString m_failure;
};
