/*
 * Edits the default paper size, orientation and margins, with margins stored as whole twips and
 * converted at the boxes. A changed box goes through toTwips into prefs(), and updateControls
 * divides by factor() on the way back. The value and index signals used here also fire when code
 * changes a widget, so refills block them, while the orientation slot lets them run to store the
 * margins it has moved.
 */
#include "preferences/mpreferencepagemargins.h"

#include "framework/mpagelimits.h"
#include "framework/mpapersizes.h"
#include "framework/mpreferences.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <iterator>

namespace {
const char* const kUnitsKey = "Defaults/MarginUnits";

// The limit of 10 is a starting value; the units slot sets new maxima when the unit changes.
QDoubleSpinBox* marginBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(3);
    box->setSingleStep(0.1);
    box->setMinimum(0);
    box->setMaximum(10);
    return box;
}
} // namespace

MPreferencePageMargins::MPreferencePageMargins(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Default Page Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* paperGroup = new QGroupBox(this);
    auto* paperGrid = new QGridLayout(paperGroup);
    paperGrid->addWidget(new QLabel(tr("Paper Size:"), paperGroup), 0, 0);
    m_paperSize = new QComboBox(paperGroup);
    m_paperSize->setObjectName(QStringLiteral("paperSize"));
    m_paperSize->setMinimumWidth(125);
    // List positions must equal positions in papersizes::offered, because index and paper code are
    // converted into each other by position.
    for (const papersizes::Paper& paper : papersizes::offered)
        m_paperSize->addItem(tr(paper.name));
    paperGrid->addWidget(m_paperSize, 0, 1);
    paperGrid->addWidget(new QLabel(tr("Page Orientation:"), paperGroup), 1, 0);
    m_pageOrientation = new QComboBox(paperGroup);
    m_pageOrientation->setObjectName(QStringLiteral("pageOrientation"));
    m_pageOrientation->setMinimumWidth(125);
    m_pageOrientation->addItems({tr("Portrait"), tr("Landscape")});
    paperGrid->addWidget(m_pageOrientation, 1, 1);
    layout->addWidget(paperGroup);

    auto* marginGroup = new QGroupBox(tr("Margins"), this);
    auto* grid = new QGridLayout(marginGroup);
    grid->addWidget(new QLabel(tr("Units:"), marginGroup), 0, 0);
    m_unitsCombo = new QComboBox(marginGroup);
    m_unitsCombo->setObjectName(QStringLiteral("unitsCombo"));
    m_unitsCombo->addItems({tr("Inches"), tr("Centimeters")});
    grid->addWidget(m_unitsCombo, 0, 1);
    m_leftMargin = marginBox(marginGroup, "leftMargin");
    m_topMargin = marginBox(marginGroup, "topMargin");
    m_rightMargin = marginBox(marginGroup, "rightMargin");
    m_bottomMargin = marginBox(marginGroup, "bottomMargin");
    grid->addWidget(new QLabel(tr("Left"), marginGroup), 1, 0);
    grid->addWidget(m_leftMargin, 1, 1);
    grid->addWidget(new QLabel(tr("Top"), marginGroup), 1, 2);
    grid->addWidget(m_topMargin, 1, 3);
    grid->addWidget(new QLabel(tr("Bottom"), marginGroup), 2, 2);
    grid->addWidget(m_bottomMargin, 2, 3);
    grid->addWidget(new QLabel(tr("Right"), marginGroup), 2, 0);
    grid->addWidget(m_rightMargin, 2, 1);
    layout->addWidget(marginGroup);

    auto* noteGroup = new QGroupBox(tr("Note"), this);
    auto* noteLayout = new QVBoxLayout(noteGroup);
    auto* note
        = new QLabel(tr("This changes the default margins.  To change the current margins click File > "
                        "Page Setup on the main menu."),
            noteGroup);
    note->setWordWrap(true);
    noteLayout->addWidget(note);
    layout->addWidget(noteGroup);
    layout->addStretch(1);

    // Connected after the combos are filled: adding the first item changes the index from -1 to 0,
    // which would otherwise store the first paper in prefs(). Connected before the unit is
    // restored, so that switching to centimetres runs the units slot and sets its maxima.
    QMetaObject::connectSlotsByName(this);
    const int unit = QSettings().value(QLatin1String(kUnitsKey), 0).toInt();
    if (unit == 1)
        m_unitsCombo->setCurrentIndex(1);
    updateControls();
}

MPreferencePageMargins::~MPreferencePageMargins()
{
    // The combo still exists here, because child widgets are destroyed later, in the QWidget base
    // destructor.
    QSettings().setValue(QLatin1String(kUnitsKey), m_unitsCombo->currentIndex());
}

double MPreferencePageMargins::factor() const
{
    return m_unitsCombo->currentIndex() != 0 ? kTwipsPerCentimetre : kTwipsPerInch;
}

int MPreferencePageMargins::toTwips(double value) const
{
    // The cast drops the fraction: 0.347 in is 499.68 twips and is stored as 499.
    return int(value * factor());
}

void MPreferencePageMargins::updateControls()
{
    const double f = factor();
    const MIntRect& m = prefs().Margins;
    const std::pair<QDoubleSpinBox*, int> boxes[] = {
        {m_leftMargin, m.left}, {m_topMargin, m.top}, {m_rightMargin, m.right}, {m_bottomMargin, m.bottom}};
    for (const auto& [box, twips] : boxes) {
        // The box rounds to three decimals. A stored 500 twips shows as 0.347 in, and without the
        // blocker the slot would write 499 back.
        const QSignalBlocker block(box);
        box->setValue(twips / f);
    }
    // A stored code that is not in the list leaves both the selection and prefs() as they are.
    for (int i = 0; i < int(std::size(papersizes::offered)); ++i) {
        if (papersizes::offered[i].code == prefs().DefaultPageSize) {
            const QSignalBlocker block(m_paperSize);
            m_paperSize->setCurrentIndex(i);
        }
    }
    // Without the blocker a new index would run the orientation slot, which turns the margins
    // round.
    const QSignalBlocker block(m_pageOrientation);
    m_pageOrientation->setCurrentIndex(prefs().DefaultPageOrientation != 0 ? 1 : 0);
}

void MPreferencePageMargins::on_leftMargin_valueChanged(double leftMargin)
{
    prefs().Margins.left = toTwips(leftMargin);
}

void MPreferencePageMargins::on_topMargin_valueChanged(double topMargin)
{
    prefs().Margins.top = toTwips(topMargin);
}

void MPreferencePageMargins::on_rightMargin_valueChanged(double rightMargin)
{
    prefs().Margins.right = toTwips(rightMargin);
}

void MPreferencePageMargins::on_bottomMargin_valueChanged(double bottomMargin)
{
    prefs().Margins.bottom = toTwips(bottomMargin);
}

void MPreferencePageMargins::on_unitsCombo_currentIndexChanged(const QString&)
{
    const bool centimetres = m_unitsCombo->currentIndex() != 0;
    // A change of view must not change the stored margins: the boxes still hold the old unit's
    // values while their maxima change, so nothing is stored until they show the new unit.
    for (QDoubleSpinBox* box : {m_leftMargin, m_rightMargin, m_topMargin, m_bottomMargin}) {
        const QSignalBlocker block(box);
        const bool side = box == m_leftMargin || box == m_rightMargin;
        // The combo has already changed, so factor() gives the new unit. Going from centimetres to
        // inches, a side margin showing 12 would be clipped to 8 and, unblocked, stored as 11520
        // twips in place of 6803.
        box->setMaximum(centimetres ? (side ? 20 : 25) : (side ? 8 : 10));
    }
    updateControls();
}

void MPreferencePageMargins::on_paperSize_currentIndexChanged(int index)
{
    if (index >= 0 && index < int(std::size(papersizes::offered)))
        prefs().DefaultPageSize = papersizes::offered[index].code;
}

void MPreferencePageMargins::on_pageOrientation_currentIndexChanged(int index)
{
    // All four are read first, since the setValue calls below overwrite the boxes. Landscape turns
    // the margins clockwise: left 1, top 2, right 3, bottom 4 becomes left 4, top 1, right 2,
    // bottom 3. Portrait turns them back, giving the first set again unless a box clipped a value.
    const double left = m_leftMargin->value();
    const double top = m_topMargin->value();
    const double right = m_rightMargin->value();
    const double bottom = m_bottomMargin->value();
    const bool landscape = index == 1;
    // Each box clips to its own maximum and stores what it shows.
    if (landscape) {
        m_leftMargin->setValue(bottom);
        m_bottomMargin->setValue(right);
        m_rightMargin->setValue(top);
        m_topMargin->setValue(left);
    } else {
        m_leftMargin->setValue(top);
        m_topMargin->setValue(right);
        m_rightMargin->setValue(bottom);
        m_bottomMargin->setValue(left);
    }
    prefs().DefaultPageOrientation = landscape ? 1 : 0;
}

void MPreferencePageMargins::restoreDefaults()
{
    const MPreferences d = defaults();
    prefs().Margins = d.Margins;
    prefs().DefaultPageSize = d.DefaultPageSize;
    prefs().DefaultPageOrientation = d.DefaultPageOrientation;
    // Signals are blocked in there, so a change of orientation does not turn the margins just
    // restored. The unit is a view choice and stays.
    updateControls();
}

QString MPreferencePageMargins::noRoomTitle()
{
    return tr("Default Page Settings");
}

QString MPreferencePageMargins::noRoomText()
{
    // The double divisor keeps the fraction; 1440 twips would read as 1 in (2.54 cm).
    const double inches = pagelimits::minPrintableTwips / kTwipsPerInch;
    return tr("These margins leave less than %1 in (%2 cm) of the paper to print on. Make them smaller.")
        .arg(inches, 0, 'g', 3)
        .arg(pagelimits::minPrintableTwips / kTwipsPerCentimetre, 0, 'f', 2);
}

bool MPreferencePageMargins::okToAccept()
{
    // The stored twips are tested, not the boxes. The maximum of a single box cannot catch this:
    // left and right may each be within range and together leave no paper between them.
    const MPreferences& p = prefs();
    if (pagelimits::marginsFit(
            p.Margins, pagelimits::paperTwips(p.DefaultPageSize, p.DefaultPageOrientation)))
        return true;
    warn(window(), noRoomTitle(), noRoomText());
    return false;
}
