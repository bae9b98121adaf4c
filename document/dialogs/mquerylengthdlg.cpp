/*
 * Asks a question with three answers and reports the answer through the dialog's result code.
 * setLengths() has to run before the dialog is shown, since the constructor leaves the label empty
 * and the buttons with their standard texts. Clicks then end the dialog in onButtonClicked() with
 * a docops value instead of QDialog::Accepted or Rejected.
 */
#include "document/dialogs/mquerylengthdlg.h"

#include "document/operations/mdocumentoperations.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MQueryLengthDlg::MQueryLengthDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MQueryLengthDlg"));
    resize(359, 114);
    setWindowTitle(tr("Assignment Length"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_label);
    m_buttonBox
        = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &MQueryLengthDlg::onButtonClicked);
}

void MQueryLengthDlg::setLengths(double shortest, int roundUp)
{
    const QString pages = QString::number(shortest, 'f', 2);
    m_label->setText(tr("The shortest the assignment can be is %1 pages.").arg(pages) + QLatin1Char('\n')
        + tr("Would you like to make it that length or round up to %n page(s)?", nullptr, roundUp));
    // Only the texts change; the buttons stay Yes and No, which is how onButtonClicked() tells
    // them apart. With 1.3 and 2, No reads "1.30 pages" and Yes offers 2.
    m_buttonBox->button(QDialogButtonBox::Yes)->setText(tr("%n page(s)", nullptr, roundUp));
    m_buttonBox->button(QDialogButtonBox::No)->setText(tr("%1 pages").arg(pages));
}

void MQueryLengthDlg::onButtonClicked(QAbstractButton* button)
{
    switch (m_buttonBox->standardButton(button)) {
    case QDialogButtonBox::Yes:
        done(docops::LengthRoundUp);
        break;
    case QDialogButtonBox::No:
        done(docops::LengthShortest);
        break;
    // Takes Cancel and any button that is not a standard one of this box.
    default:
        done(docops::LengthCancel);
        break;
    }
}
