/*
 * A one-line editor with OK and Cancel. The caller fills it before exec() and reads it afterwards,
 * and must check the result, because directions() returns the typed text even after Cancel.
 */
#include "mchangedirectionsdlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

MChangeDirectionsDlg::MChangeDirectionsDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Change Directions"));
    // The dialog owns the layout and the widgets through their parent.
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(420);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void MChangeDirectionsDlg::setDirections(const CString& text)
{
    m_edit->setText(text.toQString());
}

CString MChangeDirectionsDlg::directions() const
{
    return CString(m_edit->text());
}
