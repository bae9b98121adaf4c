/*
 * Edits the heading settings in the object that prefs() returns. The constructor builds and names
 * the widgets, lets Qt connect the on_... slots by those names and fills the widgets through
 * updateControls. From then on each click or keystroke writes straight into prefs(), so no later
 * step collects the values. The four labelled lines share lineClicked and labelEdited, which use
 * Line::clicked to settle whether the box or the label controls showing the line.
 */
#include "preferences/mpreferencepageheading.h"

#include "framework/dialogs/mtextlimit.h"
#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MPreferencePageHeading::MPreferencePageHeading(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Default Heading"));
    auto* layout = new QVBoxLayout(this);
    auto* titles = new QGridLayout;
    titles->setObjectName(QStringLiteral("gridLayout"));
    titles->addWidget(new QLabel(tr("Default title 1:"), this), 0, 0);
    m_subtitle = new QLineEdit(this);
    m_subtitle->setObjectName(QStringLiteral("subtitleLineEdit"));
    m_subtitle->setMinimumWidth(250);
    textlimit::limitLineEdit(m_subtitle);
    titles->addWidget(m_subtitle, 0, 1);
    titles->addWidget(new QLabel(tr("Default title 2:"), this), 1, 0);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("titleLineEdit"));
    m_title->setMinimumWidth(250);
    textlimit::limitLineEdit(m_title);
    titles->addWidget(m_title, 1, 1);
    layout->addLayout(titles);
    layout->addSpacing(20);

    auto* lines = new QGridLayout;
    lines->setObjectName(QStringLiteral("gridLayout_2"));
    // Fills one Line and its grid row, with the box in column 0 and the edit in column 1. The two
    // names must match the slots, as showNameLine does for on_showNameLine_clicked. In the
    // captions && gives one visible ampersand, because a single one would mark a shortcut key.
    auto addLine
        = [this, lines](Line& line, int row, const QString& text, const char* box, const char* edit) {
              line.box = new QCheckBox(text, this);
              line.box->setObjectName(QLatin1String(box));
              lines->addWidget(line.box, row, 0);
              line.edit = new QLineEdit(this);
              line.edit->setObjectName(QLatin1String(edit));
              line.edit->setMinimumWidth(100);
              textlimit::limitLineEdit(line.edit);
              lines->addWidget(line.edit, row, 1);
          };
    addLine(m_name, 0, tr("Show name line && label it"), "showNameLine", "nameLineEdit");
    addLine(m_date, 1, tr("Show date line && label it"), "showDateLine", "dateLineEdit");
    addLine(m_period, 2, tr("Show period line && label it"), "showPeriodLine", "periodLineEdit");
    addLine(
        m_additional, 3, tr("Show additional field && label it"), "showAdditionalLine", "additionalLineEdit");
    m_showVersionNumber = new QCheckBox(tr("Print the version number"), this);
    m_showVersionNumber->setObjectName(QStringLiteral("showVersionNumber"));
    lines->addWidget(m_showVersionNumber, 4, 0);
    layout->addLayout(lines);
    layout->addStretch(1);
    // Qt looks the children up by object name here, so this must follow the creation and naming of
    // the widgets; a renamed widget would lose its slot.
    QMetaObject::connectSlotsByName(this);
    updateControls();
}

// Refills the widgets from prefs(). setChecked does not emit clicked and setText does not emit
// textEdited, so no slot of this page runs and Line::clicked keeps its value.
void MPreferencePageHeading::updateControls()
{
    m_name.box->setChecked(prefs().NameLine != 0);
    m_date.box->setChecked(prefs().DateLine != 0);
    m_period.box->setChecked(prefs().PeriodLine != 0);
    m_additional.box->setChecked(prefs().AdditionalLine != 0);
    m_showVersionNumber->setChecked(prefs().Version != 0);
    m_subtitle->setText(prefs().Subtitle.toQString());
    m_title->setText(prefs().Title.toQString());
    m_name.edit->setText(prefs().NameLineLabel.toQString());
    m_date.edit->setText(prefs().DateLineLabel.toQString());
    m_period.edit->setText(prefs().PeriodLineLabel.toQString());
    m_additional.edit->setText(prefs().AdditionalLineLabel.toQString());
}

void MPreferencePageHeading::lineClicked(Line& line, int& flag, bool checked)
{
    flag = checked ? 1 : 0;
    // Set for unticking as well as ticking. If the user unticks the name box and then types a
    // label, labelEdited stores the label but NameLine stays 0.
    line.clicked = true;
}

// Until the teacher decides with the box, a line shows exactly when it has a label.
void MPreferencePageHeading::labelEdited(Line& line, int& flag, CString& label, const QString& text)
{
    // Stored before the early return, so the label is kept whether or not the flag still follows
    // it.
    label = CString(text);
    if (line.clicked)
        return;
    // Typing N into an empty edit gives 1 and ticks the box; deleting it gives 0 and unticks it.
    // setChecked emits no clicked, so line.clicked stays false and the box goes on following the
    // text.
    flag = text.isEmpty() ? 0 : 1;
    line.box->setChecked(flag != 0);
}

void MPreferencePageHeading::on_showNameLine_clicked(bool checked)
{
    lineClicked(m_name, prefs().NameLine, checked);
}

void MPreferencePageHeading::on_showDateLine_clicked(bool checked)
{
    lineClicked(m_date, prefs().DateLine, checked);
}

void MPreferencePageHeading::on_showPeriodLine_clicked(bool checked)
{
    lineClicked(m_period, prefs().PeriodLine, checked);
}

void MPreferencePageHeading::on_showAdditionalLine_clicked(bool checked)
{
    lineClicked(m_additional, prefs().AdditionalLine, checked);
}

void MPreferencePageHeading::on_showVersionNumber_clicked(bool checked)
{
    prefs().Version = checked ? 1 : 0;
}

void MPreferencePageHeading::on_subtitleLineEdit_textEdited(const QString& subtitle)
{
    prefs().Subtitle = CString(subtitle);
}

void MPreferencePageHeading::on_titleLineEdit_textEdited(const QString& title)
{
    prefs().Title = CString(title);
}

void MPreferencePageHeading::on_nameLineEdit_textEdited(const QString& name)
{
    labelEdited(m_name, prefs().NameLine, prefs().NameLineLabel, name);
}

void MPreferencePageHeading::on_dateLineEdit_textEdited(const QString& date)
{
    labelEdited(m_date, prefs().DateLine, prefs().DateLineLabel, date);
}

void MPreferencePageHeading::on_periodLineEdit_textEdited(const QString& period)
{
    labelEdited(m_period, prefs().PeriodLine, prefs().PeriodLineLabel, period);
}

void MPreferencePageHeading::on_additionalLineEdit_textEdited(const QString& additional)
{
    labelEdited(m_additional, prefs().AdditionalLine, prefs().AdditionalLineLabel, additional);
}

void MPreferencePageHeading::restoreDefaults()
{
    // Copies just the fields this page edits, so changes made on other pages in the same
    // preferences object survive.
    const MPreferences d = defaults();
    prefs().NameLine = d.NameLine;
    prefs().DateLine = d.DateLine;
    prefs().PeriodLine = d.PeriodLine;
    prefs().AdditionalLine = d.AdditionalLine;
    prefs().Version = d.Version;
    prefs().Subtitle = d.Subtitle;
    prefs().Title = d.Title;
    prefs().NameLineLabel = d.NameLineLabel;
    prefs().DateLineLabel = d.DateLineLabel;
    prefs().PeriodLineLabel = d.PeriodLineLabel;
    prefs().AdditionalLineLabel = d.AdditionalLineLabel;
    // The assignments change prefs() alone; without this the widgets would go on showing the old
    // values.
    updateControls();
}
