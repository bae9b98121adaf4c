#pragma once
// "Multiple Choice": how many choices, whether "None of these" is offered, the choice letters (a
// preset pair or the teacher's own) and whether scrambling must move the answer.  The only page
// that can refuse OK: custom letters must be five or ten.
#include "preferences/mpreferencepage.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class MPreferencePageChoices : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageChoices(MPreferences* prefs, QWidget* parent);
    // Stores whether "Custom:" was chosen, accepted or not.
    ~MPreferencePageChoices() override;

    static QString customLettersTitle();
    static QString customLettersText();

public slots:
    void restoreDefaults() override;
    bool okToAccept() override;

private slots:
    void on_numChoices_currentIndexChanged(int index);
    void on_noneOfThese_currentIndexChanged(int index);
    void on_presetLettersRadio_clicked(bool clicked);
    void on_customLettersRadio_clicked(bool clicked);
    void on_letterChoices_currentIndexChanged(int index);
    void on_alwaysChangeAnswers_clicked(bool clicked);
    void on_customLetters_textEdited(const QString& custom);

private:
    void updateControls();

    QComboBox* m_numChoices = nullptr;
    QComboBox* m_noneOfThese = nullptr;
    QRadioButton* m_presetLettersRadio = nullptr;
    QComboBox* m_letterChoices = nullptr;
    QRadioButton* m_customLettersRadio = nullptr;
    QLineEdit* m_customLetters = nullptr;
    QCheckBox* m_alwaysChangeAnswers = nullptr;
};
