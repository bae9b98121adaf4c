/*
 * Asks for a new question total within limits and scales the document to it. runScaleCommand()
 * gets the limits from the document, passes them to setRange() and scales only after OK. While the
 * user types, MNumberField judges the number and on_numQuestions_textChanged() updates the OK
 * button and the hint. Both use the same message label, so the order in which they run matters.
 */
#include "document/dialogs/mquerynumquestionsdlg.h"

#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "framework/dialogs/mgenerateprogress.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/widgets/mnumberfield.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

MQueryNumQuestionsDlg::MQueryNumQuestionsDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MQueryNumQuestionsDlg"));
    resize(280, 120);
    setWindowTitle(tr("Change Assignment Length"));
    auto* layout = new QVBoxLayout(this);
    m_label
        = new QLabel(tr("Enter the total number of questions you would like the\nassignment to have:"), this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_numQuestions = new QLineEdit(this);
    m_numQuestions->setObjectName(QStringLiteral("numQuestions"));
    row->addWidget(m_numQuestions);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 10);
    row->setStretch(1, 9);
    row->setStretch(2, 10);
    layout->addLayout(row);
    m_errorMsg = new QLabel(this);
    m_errorMsg->setObjectName(QStringLiteral("errorMsg"));
    m_errorMsg->setStyleSheet(QStringLiteral("QLabel{color:blue;}"));
    layout->addWidget(m_errorMsg);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come before the connection below: the slot uses m_field and relies on its verdict for
    // the new text, and slots run in the order they were connected.
    m_field = new MNumberField(m_numQuestions, 1, 100, m_errorMsg);
    connect(
        m_numQuestions, &QLineEdit::textChanged, this, &MQueryNumQuestionsDlg::on_numQuestions_textChanged);
}

void MQueryNumQuestionsDlg::setRange(int minimum, int current, int maximum)
{
    // The limits go first so that the number set next is judged against them and not against the
    // initial 1 to 100.
    m_field->setRange(minimum, maximum);
    m_numQuestions->setText(QString::number(current));
    m_numQuestions->selectAll();
    // setText() sends no signal when the text stays the same, so the button and hint are refreshed
    // directly for the new limits.
    on_numQuestions_textChanged(m_numQuestions->text());
}

int MQueryNumQuestionsDlg::value() const
{
    // OK is disabled while the text is unusable; the minimum is the fallback for callers that read
    // the value anyway.
    return m_field->acceptable() ? m_field->value() : m_field->minimum();
}

void MQueryNumQuestionsDlg::on_numQuestions_textChanged(const QString& text)
{
    const bool acceptable = m_field->acceptable();
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(acceptable);
    bool isNumber = false;
    const int n = text.toInt(&isNumber);
    // With limits 5 to 40, typing 12 passes through 1, which is below 5, so the hint appears and
    // then stays at 12. Empty text, negative numbers and 50 do not count as below the minimum.
    const bool belowMinimum = !acceptable && isNumber && n >= 0 && n < m_field->minimum();
    if (belowMinimum)
        m_showMinimum = true;
    // If the text is refused for another reason, neither branch runs and the label is left as it
    // is.
    if (belowMinimum || (acceptable && m_showMinimum))
        m_errorMsg->setText(tr("Minimum is %1").arg(m_field->minimum()));
    else if (acceptable)
        m_errorMsg->clear();
}

namespace docops {

bool runScaleCommand(MDocument& document, QWidget* parent)
{
    int total = 0, minimum = 0, maximum = 0;
    // Fills the three numbers by reference in the order total, minimum, maximum, whereas
    // setRange() takes the minimum first.
    scaleRange(document, total, minimum, maximum);
    MQueryNumQuestionsDlg dialog(parent);
    dialog.setRange(minimum, total, maximum);
    const GenerationRunner withProgress = [parent](MRegenerateThreadController& controller) {
        MGenerateProgress progress(&controller, parent, false);
        progress.exec();
    };
    // The short circuit keeps scaling from starting after Cancel. If scaling itself returns false,
    // the document is neither renumbered nor marked modified here.
    if (dialog.exec() != QDialog::Accepted || !scaleToQuestionCount(document, dialog.value(), withProgress))
        return false;
    document.renumberQuestions();
    document.setModified(true);
    return true;
}

} // namespace docops
