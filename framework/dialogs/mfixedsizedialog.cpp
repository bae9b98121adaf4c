#include "framework/dialogs/mfixedsizedialog.h"

#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

MFixedSizeDialog::MFixedSizeDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void MFixedSizeDialog::setMacFixedSize()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MJustAHeadingDlg::MJustAHeadingDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName("MJustAHeadingDlg");
    resize(400, 118);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(8);
    m_label = new QLabel(this);
    m_label->setObjectName("label");
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    layout->addItem(new QSpacerItem(380, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_dontShowAgain = new QCheckBox(this);
    m_dontShowAgain->setObjectName("dontShowAgain");
    m_dontShowAgain->setChecked(true);
    layout->addWidget(m_dontShowAgain);
    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->setObjectName("buttonBox");
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    layout->addWidget(m_buttonBox);
    setWindowTitle(QCoreApplication::translate("MJustAHeadingDlg", "Not a Topic"));
    m_label->setText(QCoreApplication::translate("MJustAHeadingDlg",
        "What you selected is just a heading.  Please select a topic below this heading to generate "
        "questions."));
    m_dontShowAgain->setText(QCoreApplication::translate("MJustAHeadingDlg", "Don't show this again"));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
    setMacFixedSize();
    resize(sizeHint());
}

void MJustAHeadingDlg::on_MJustAHeadingDlg_accepted()
{
    const int wanted = m_dontShowAgain->isChecked() ? 0 : 1;
    if (wanted != preferences().warnOnHeadingClick()) {
        preferences().setWarnOnHeadingClick(wanted);
        preferences().save();
    }
}
