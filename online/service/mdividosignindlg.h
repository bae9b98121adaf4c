#pragma once
// The small dialog in which the teacher signs in to the assessment service.  It does not talk to
// the network: OK hands the e-mail and password to the client and waits for its answer.
#include <QDialog>

class MDividoInterface;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class Section;

class MDividoSignInDlg : public QDialog
{
    Q_OBJECT
public:
    MDividoSignInDlg(MDividoInterface* client, QWidget* parent = nullptr);
    ~MDividoSignInDlg() override;

    // Fills the e-mail field; a non-empty address puts the cursor in the password field.
    void presetEmail(const QString& text);

    QLineEdit* emailEdit() const { return m_emailEdit; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    // Below the fields after a failed attempt: what went wrong, and its reason under "Details".
    QLabel* failureLabel() const { return m_failureLabel; }
    Section* details() const { return m_details; }
    QLabel* detailsText() const { return m_detailsText; }
    // What the dialog says when the address or the password is missing.
    static QString missingText();

private slots:
    void on_buttonBox_accepted();
    void doneSignIn(bool success);
    void fields_edited();
    void on_signUpLabel_linkActivated(const QString& link);
    void on_aboutLabel_linkActivated(const QString& link);

private:
    // Grows the dialog so that a wrapped failure text is not squeezed.
    void fitHeight();
    MDividoInterface* m_client;
    QLabel* m_label = nullptr;
    QLineEdit* m_emailEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLabel* m_aboutLabel = nullptr;
    QLabel* m_signUpLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QLabel* m_failureLabel = nullptr;
    Section* m_details = nullptr;
    QLabel* m_detailsText = nullptr;
};
