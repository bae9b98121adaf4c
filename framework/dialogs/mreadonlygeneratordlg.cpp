/*
 * Builds a dialog that holds one wrapped message and an OK button where other sets have option
 * controls. It does not call initCommonControls(), as it creates no quantity, directions or
 * preview controls to wire.
 */
#include "framework/dialogs/mreadonlygeneratordlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

MReadOnlyGeneratorDlg::MReadOnlyGeneratorDlg(QWidget* parent)
    : MQueryOptions(parent)
{
    setObjectName("MReadOnlyGeneratorDlg");
    resize(346, 122);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    auto* label = new QLabel(this);
    label->setObjectName("label");
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("buttonBox");
    layout->addWidget(buttons);
    // OK is the only button in the box, and pressing it ends exec() with QDialog::Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    setWindowTitle(QCoreApplication::translate("MReadOnlyGeneratorDlg", "Read-Only Question Set"));
    label->setText(QCoreApplication::translate("MReadOnlyGeneratorDlg",
        "This question set was created in a different program.  The questions in it cannot be regenerated in "
        "this program."));
}
