/*
 * Edits the multiple-choice settings of the working record. User changes are written to prefs() at
 * once, and updateControls() carries the values the other way, from the record to the widgets,
 * with the combo boxes' signals blocked so that showing a value does not store it again. Two radio
 * buttons decide whether the letters come from the preset list or the text field. The text may be
 * incomplete while it is typed; okToAccept() checks it when the dialog is about to close.
 */
#include "preferences/mpreferencepagechoices.h"

#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Which radio button was chosen is kept in the application settings, apart from the preferences
// record, which holds just the letters.
const char* const kCustomKey = "Defaults/CustomLetters";

QByteArray withoutSpacesAndHyphens(QByteArray bytes)
{
    bytes.replace(' ', QByteArray());
    bytes.replace('-', QByteArray());
    return bytes;
}
} // namespace

MPreferencePageChoices::MPreferencePageChoices(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Multiple Choice"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(tr("Number of Choices:"), this), 0, 0);
    m_numChoices = new QComboBox(this);
    m_numChoices->setObjectName(QStringLiteral("numChoices"));
    m_numChoices->addItems({tr("Two"), tr("Three"), tr("Four"), tr("Five")});
    top->addWidget(m_numChoices, 0, 1);
    top->addWidget(new QLabel(tr("Include \"None of these\" as a choice:"), this), 1, 0);
    m_noneOfThese = new QComboBox(this);
    m_noneOfThese->setObjectName(QStringLiteral("noneOfThese"));
    m_noneOfThese->addItems({tr("Never"), tr("Sometimes"), tr("Always")});
    top->addWidget(m_noneOfThese, 1, 1);
    layout->addLayout(top);

    auto* group = new QGroupBox(tr("Letters"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    m_presetLettersRadio = new QRadioButton(tr("Preset:"), group);
    m_presetLettersRadio->setObjectName(QStringLiteral("presetLettersRadio"));
    m_presetLettersRadio->setChecked(true);
    grid->addWidget(m_presetLettersRadio, 0, 0);
    m_letterChoices = new QComboBox(group);
    m_letterChoices->setObjectName(QStringLiteral("letterChoices"));
    m_letterChoices->addItems({QStringLiteral("ABCDE"), QStringLiteral("ABCDE - FGHIJ"),
        QStringLiteral("ABCDE - FGHJK"), QStringLiteral("ABCDE - JKLMN"), QStringLiteral("FGHIJ - ABCDE"),
        QStringLiteral("FGHJK - ABCDE"), QStringLiteral("JKLMN - ABCDE")});
    grid->addWidget(m_letterChoices, 0, 1);
    m_customLettersRadio = new QRadioButton(tr("Custom:"), group);
    m_customLettersRadio->setObjectName(QStringLiteral("customLettersRadio"));
    grid->addWidget(m_customLettersRadio, 1, 0);
    m_customLetters = new QLineEdit(group);
    m_customLetters->setObjectName(QStringLiteral("customLetters"));
    grid->addWidget(m_customLetters, 1, 1);
    grid->addWidget(new QLabel(tr("Format:"), group), 2, 0);
    grid->addWidget(new QLabel(tr("VWXYZ  or \nQSRTU - VWXYZ"), group), 2, 1);
    layout->addWidget(group);
    m_alwaysChangeAnswers = new QCheckBox(tr("Scrambling choices always changes the answer"), this);
    m_alwaysChangeAnswers->setObjectName(QStringLiteral("alwaysChangeAnswers"));
    layout->addWidget(m_alwaysChangeAnswers);
    layout->addStretch(1);

    // The pattern needs ten letters, but a line edit lets a text in progress through, so "ABCDE"
    // can be typed and stay. What counts as finished is decided in okToAccept().
    m_customLetters->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[A-Za-z][A-Za-z][A-Za-z][A-Za-z][A-Za-z][ ]?[-]?[ ]?"
                                                    "[A-Za-z][A-Za-z][A-Za-z][A-Za-z][A-Za-z]"),
                                 Qt::CaseSensitive, QRegExp::RegExp),
            m_customLetters));
    // Wired after the combo boxes are filled: adding the first item selects it, and a connected
    // slot would then write "ABCDE" or two choices over the record.
    QMetaObject::connectSlotsByName(this);
    // Set before updateControls(), which looks at the radio buttons to decide where the letters
    // are shown.
    if (QSettings().value(QLatin1String(kCustomKey), false).toBool())
        m_customLettersRadio->setChecked(true);
    updateControls();
}

MPreferencePageChoices::~MPreferencePageChoices()
{
    QSettings().setValue(QLatin1String(kCustomKey), m_customLettersRadio->isChecked());
}

QString MPreferencePageChoices::customLettersTitle()
{
    return tr("Multiple Choice Custom Letters");
}

QString MPreferencePageChoices::customLettersText()
{
    return tr("The multiple-choice letters you entered will not be used.  You must enter\nfive characters "
              "(like \"ABCDE\") or ten characters (like \"ABCDE - PQSRT\")");
}

void MPreferencePageChoices::updateControls()
{
    const QSignalBlocker b1(m_numChoices);
    const QSignalBlocker b2(m_noneOfThese);
    const QSignalBlocker b3(m_letterChoices);
    // Counts 2 to 5 map to rows 0 to 3, so 4 choices select row 2; another count clears the
    // selection and is then handled like two choices.
    const int item = prefs().NumChoices - 2;
    m_numChoices->setCurrentIndex(item >= 0 && item <= 3 ? item : -1);
    m_alwaysChangeAnswers->setChecked(prefs().Scramble != 0);
    const int shown = m_numChoices->currentIndex();
    if (shown <= 0) {
        // With two choices "None of these" would leave a single real one.
        m_noneOfThese->setEnabled(false);
        prefs().NoneOfThese = 0;
        m_noneOfThese->setCurrentIndex(0);
    } else {
        m_noneOfThese->setEnabled(true);
        const int none = prefs().NoneOfThese;
        // Stored values other than 0 and 1 are displayed as "Always" without being changed in the
        // record.
        m_noneOfThese->setCurrentIndex(none == 0 || none == 1 ? none : 2);
    }
    if (m_presetLettersRadio->isChecked()) {
        const int match = m_letterChoices->findText(prefs().Letters.toQString(), Qt::MatchExactly);
        if (match >= 0)
            m_letterChoices->setCurrentIndex(match);
    } else {
        // setText() does not emit textEdited, so on_customLetters_textEdited() does not run and
        // the letters stay as stored.
        m_customLetters->setText(prefs().Letters.toQString());
    }
}

void MPreferencePageChoices::on_numChoices_currentIndexChanged(int index)
{
    prefs().NumChoices = index + 2;
    updateControls();
}

void MPreferencePageChoices::on_noneOfThese_currentIndexChanged(int index)
{
    if (index >= 0 && index <= 2)
        prefs().NoneOfThese = index;
}

// Reacts to clicked, which setChecked() does not emit; loading or restoring the page therefore
// does not overwrite the letters from here.
void MPreferencePageChoices::on_presetLettersRadio_clicked(bool)
{
    prefs().Letters = CString(m_letterChoices->currentText());
}

void MPreferencePageChoices::on_customLettersRadio_clicked(bool) { }

void MPreferencePageChoices::on_letterChoices_currentIndexChanged(int)
{
    m_presetLettersRadio->setChecked(true);
    prefs().Letters = CString(m_letterChoices->currentText());
}

void MPreferencePageChoices::on_alwaysChangeAnswers_clicked(bool clicked)
{
    prefs().Scramble = clicked ? 1 : 0;
}

void MPreferencePageChoices::on_customLetters_textEdited(const QString& custom)
{
    m_customLettersRadio->setChecked(true);
    QByteArray bytes = custom.toUtf8();
    // A paired text with its separator ("ABCDE - FGHIJ") is kept as typed.
    if (bytes.size() <= 8)
        bytes = withoutSpacesAndHyphens(bytes);
    prefs().Letters = CString(bytes);
}

void MPreferencePageChoices::restoreDefaults()
{
    const MPreferences d = defaults();
    prefs().NumChoices = d.NumChoices;
    prefs().Letters = d.Letters;
    prefs().Scramble = d.Scramble;
    prefs().NoneOfThese = d.NoneOfThese;
    // The preset button comes first so that updateControls() looks for the default letters in the
    // preset list; clear() does not emit textEdited and so does not empty the record.
    m_presetLettersRadio->setChecked(true);
    m_customLetters->clear();
    updateControls();
}

bool MPreferencePageChoices::okToAccept()
{
    // Separators do not count: "ABCDE - PQSRT" has 13 bytes and leaves 10. With the preset button
    // checked, the text field is ignored whatever it holds.
    const QByteArray letters = withoutSpacesAndHyphens(m_customLetters->text().toUtf8());
    if (!m_customLettersRadio->isChecked() || letters.size() == 5 || letters.size() == 10)
        return true;
    warn(window(), customLettersTitle(), customLettersText());
    return false;
}
