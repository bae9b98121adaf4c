#pragma once
// "Printing Options": what to print, how the answers are given, how many versions and how each
// later version differs.  Every choice but the number of versions and the save flag is kept in
// the settings group "PrintOptions".
#include "framework/dialogs/mfixedsizedialog.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class MNumberField;

class MPrintOptionsDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MPrintOptionsDlg(QWidget* parent = nullptr);

    int numberOfVersions() const;
    // An MAnswerLayout.
    int answerFormat() const;
    bool includeAssignment() const;
    bool saveEachVersion() const;
    int variationFlags() const;

    QComboBox* toPrint() const { return m_toPrint; }
    QComboBox* ansFormat() const { return m_ansFormat; }
    QLineEdit* numVersions() const { return m_numVersions; }
    MNumberField* versionsField() const { return m_versionsField; }
    QGroupBox* variationBox() const { return m_variationBox; }
    QCheckBox* scrambleChoices() const { return m_scrambleChoices; }
    QCheckBox* scrambleQuestions() const { return m_scrambleQuestions; }
    QComboBox* scrambleType() const { return m_scrambleType; }
    QCheckBox* regenQuestions() const { return m_regenQuestions; }
    QCheckBox* saveVersions() const { return m_saveVersions; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

    // Where the options are kept (tests point it at a file of their own); empty: the program's.
    static void setSettingsFile(const QString& path);

public slots:
    void loadOptions();
    void storeOptions();
    void on_toPrint_currentIndexChanged(int index);
    void on_numVersions_textChanged(const QString& text);

private:
    QComboBox* m_toPrint = nullptr;
    QComboBox* m_ansFormat = nullptr;
    QFrame* m_frame = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_numVersions = nullptr;
    MNumberField* m_versionsField = nullptr;
    QGroupBox* m_variationBox = nullptr;
    QCheckBox* m_scrambleChoices = nullptr;
    QCheckBox* m_scrambleQuestions = nullptr;
    QComboBox* m_scrambleType = nullptr;
    QCheckBox* m_regenQuestions = nullptr;
    QCheckBox* m_saveVersions = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
