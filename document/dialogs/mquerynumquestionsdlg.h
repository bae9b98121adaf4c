#pragma once
// "Change Assignment Length": the new total number of questions, within the range the sets allow.
// Once a number below the minimum was typed the minimum stays shown while the dialog lives; any other
// value that cannot be used is refused in words.
#include "framework/dialogs/mfixedsizedialog.h"

class QDialogButtonBox;
class MNumberField;
class QLabel;
class QLineEdit;

class MQueryNumQuestionsDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MQueryNumQuestionsDlg(QWidget* parent = nullptr);

    void setRange(int minimum, int current, int maximum);
    int value() const;
    QLineEdit* numQuestions() const { return m_numQuestions; }
    QLabel* errorMsg() const { return m_errorMsg; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void on_numQuestions_textChanged(const QString& text);

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_numQuestions = nullptr;
    QLabel* m_errorMsg = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    MNumberField* m_field = nullptr;
    bool m_showMinimum = false;
};

class MDocument;
namespace docops {
// The scale command: asks for the total and scales; true when the document changed (it is then
// renumbered and marked modified).
bool runScaleCommand(MDocument& document, QWidget* parent);
} // namespace docops
