#pragma once
// "Duro Revoz": whether the assessment-service sign-in remembers the e-mail address and whether it
// ends when the program closes.
#include "preferences/mpreferencepage.h"

class QCheckBox;

class MPreferencePageDivido : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageDivido(MPreferences* prefs, QWidget* parent);

public slots:
    void restoreDefaults() override;

private slots:
    void on_rememberEmail_clicked(bool checked);
    void on_autoSignOut_clicked(bool checked);

private:
    void updateControls();

    QCheckBox* m_rememberEmail = nullptr;
    QCheckBox* m_autoSignOut = nullptr;
};
