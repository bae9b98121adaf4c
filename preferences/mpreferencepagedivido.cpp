/*
 * Offers two sign-in options as check boxes over the working record. The constructor builds the
 * boxes, connects their clicked signals by object name and fills them from prefs(); after that a
 * click writes 1 or 0 straight back. restoreDefaults() changes the record first and then refreshes
 * the boxes from it.
 */
#include "preferences/mpreferencepagedivido.h"

#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QStyle>
#include <QVBoxLayout>

MPreferencePageDivido::MPreferencePageDivido(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MPreferencePageDivido"));
    resize(367, 227);
    setWindowTitle(tr("Duro Revoz"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // Just the side margins are fixed; top and bottom keep the layout's own values.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(20, margins.top(), 20, margins.bottom());
    m_rememberEmail = new QCheckBox(tr("Remember last email used to sign in"), this);
    m_rememberEmail->setObjectName(QStringLiteral("rememberEmail"));
    layout->addWidget(m_rememberEmail);
    m_autoSignOut = new QCheckBox(tr("Automatically sign out when program closes"), this);
    m_autoSignOut->setObjectName(QStringLiteral("autoSignOut"));
    layout->addWidget(m_autoSignOut);
    layout->addStretch(1);
    QMetaObject::connectSlotsByName(this);
    updateControls();
}

void MPreferencePageDivido::updateControls()
{
    // A nonzero value counts as checked. setChecked() does not emit clicked, so filling the boxes
    // writes nothing back.
    m_rememberEmail->setChecked(prefs().DividoRememberEmail != 0);
    m_autoSignOut->setChecked(prefs().DividoAutoSignOut != 0);
}

void MPreferencePageDivido::on_rememberEmail_clicked(bool checked)
{
    prefs().DividoRememberEmail = checked ? 1 : 0;
}

void MPreferencePageDivido::on_autoSignOut_clicked(bool checked)
{
    prefs().DividoAutoSignOut = checked ? 1 : 0;
}

void MPreferencePageDivido::restoreDefaults()
{
    const MPreferences d = defaults();
    prefs().DividoRememberEmail = d.DividoRememberEmail;
    prefs().DividoAutoSignOut = d.DividoAutoSignOut;
    updateControls();
}
