#pragma once
// "Default Heading": the two title lines and the four line labels of a new assignment's heading,
// which lines show, and whether the version number is printed.
#include "preferences/mpreferencepage.h"

#include "foundation/text/cstring.h"

class QCheckBox;
class QLineEdit;

class MPreferencePageHeading : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageHeading(MPreferences* prefs, QWidget* parent);

public slots:
    void restoreDefaults() override;

private slots:
    void on_showNameLine_clicked(bool checked);
    void on_showDateLine_clicked(bool checked);
    void on_showPeriodLine_clicked(bool checked);
    void on_showAdditionalLine_clicked(bool checked);
    void on_showVersionNumber_clicked(bool checked);
    void on_subtitleLineEdit_textEdited(const QString& subtitle);
    void on_titleLineEdit_textEdited(const QString& title);
    void on_nameLineEdit_textEdited(const QString& name);
    void on_dateLineEdit_textEdited(const QString& date);
    void on_periodLineEdit_textEdited(const QString& period);
    void on_additionalLineEdit_textEdited(const QString& additional);

private:
    // One of the four labelled lines: its box, its label edit, and whether the box was clicked.
    struct Line
    {
        QCheckBox* box = nullptr;
        QLineEdit* edit = nullptr;
        bool clicked = false;
    };
    void updateControls();
    void lineClicked(Line& line, int& flag, bool checked);
    void labelEdited(Line& line, int& flag, CString& label, const QString& text);

    QLineEdit* m_subtitle = nullptr;
    QLineEdit* m_title = nullptr;
    Line m_name;
    Line m_date;
    Line m_period;
    Line m_additional;
    QCheckBox* m_showVersionNumber = nullptr;
};
