/*
 * Edits the general settings and previews the chosen line thickness on a small graph. The widgets
 * write to the working record as the user changes them; updateControls() copies the record back
 * into the widgets and redraws the preview. The preview needs both records: the graph is made with
 * the process-wide thickness and then scaled to the working one. The proxy link opens a separate
 * dialog that saves its own settings and does not touch this record.
 */
#include "preferences/mpreferencepagegeneral.h"

#include "preferences/mconfigureproxy.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "framework/mpreferences.h"
#include "framework/widgets/mprintablewidget.h"
#include "graphs/mgeometrygraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QFrame* horizontalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Indexed by the rows of the line boldness list, Normal, Bolder and Boldest; both must keep the
// same order and length.
const double kThickness[] = {1.0, 1.4, 2.0};
} // namespace

MPreferencePageGeneral::MPreferencePageGeneral(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Form"));
    auto* layout = new QVBoxLayout(this);
    m_printPageNumbers = new QCheckBox(tr("Print page numbers"), this);
    m_printPageNumbers->setObjectName(QStringLiteral("printPageNumbers"));
    layout->addWidget(m_printPageNumbers);
    m_checkForUpdates = new QCheckBox(tr("Automatically check for updates"), this);
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    layout->addWidget(m_checkForUpdates);
    m_showNotifications = new QCheckBox(tr("Show notifications from Reva Vovivova"), this);
    m_showNotifications->setObjectName(QStringLiteral("showNotifications"));
    layout->addWidget(m_showNotifications);
    layout->addWidget(horizontalLine(this, "line"));
    auto* label = new QLabel(tr("When merging two assignments together"), this);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    m_mergeMethodCombo = new QComboBox(this);
    m_mergeMethodCombo->setObjectName(QStringLiteral("mergeMethodCombo"));
    // The row number is the stored MergeMethod, so reordering these texts would change the meaning
    // of saved values.
    m_mergeMethodCombo->addItems({tr("Put similar questions together"),
        tr("Just put one assignment after the other"), tr("Ask me what to do")});
    layout->addWidget(m_mergeMethodCombo);
    layout->addWidget(horizontalLine(this, "line_2"));
    auto* boldLabel = new QLabel(tr("Thickness and darkness of lines in diagrams and graphs:"), this);
    boldLabel->setObjectName(QStringLiteral("lineBoldnessLabel"));
    boldLabel->setWordWrap(true);
    layout->addWidget(boldLabel);
    m_lineBoldness = new QComboBox(this);
    m_lineBoldness->setObjectName(QStringLiteral("lineBoldness"));
    m_lineBoldness->addItems({tr("Normal"), tr("Bolder"), tr("Boldest")});
    layout->addWidget(m_lineBoldness);
    m_diagramPreview = new MPrintableWidget(this);
    m_diagramPreview->setObjectName(QStringLiteral("diagramPreview"));
    m_diagramPreview->setMinimumSize(50, 50);
    m_diagramPreview->setMargin(10);
    layout->addWidget(m_diagramPreview, 1);
    layout->addWidget(horizontalLine(this, "line_4"));
    auto* network = new QLabel(tr("Network settings:"), this);
    network->setObjectName(QStringLiteral("networkSettingsLabel"));
    network->setWordWrap(true);
    layout->addWidget(network);
    m_proxySettings = new QLabel(QStringLiteral("<a href=\"1\">%1</a>").arg(tr("Configure proxy")), this);
    m_proxySettings->setObjectName(QStringLiteral("proxySettings"));
    layout->addWidget(m_proxySettings);
    layout->addWidget(horizontalLine(this, "line_3"));
    // Comes after the lists are filled: adding the first item selects row 0, and a connected slot
    // would write thickness 1.0 or merge method 0 into the record.
    QMetaObject::connectSlotsByName(this);

    // Nothing offers notifications here yet; the value is still kept, restored and saved.
    m_showNotifications->hide();
    updateControls();
}

void MPreferencePageGeneral::updateControls()
{
    {
        // Without the blockers, selecting a row would store the value again and could draw the
        // preview an extra time. The check boxes need none, since their slots listen to clicked,
        // which setChecked() does not emit.
        const QSignalBlocker b1(m_lineBoldness);
        const QSignalBlocker b2(m_mergeMethodCombo);
        m_printPageNumbers->setChecked(prefs().PageNum != 0);
        m_checkForUpdates->setChecked(prefs().AutoCheckForUpdates != 0);
        m_showNotifications->setChecked(prefs().ShowNotifications != 0);
        for (int i = 0; i < 3; ++i) {
            if (approxEqual(prefs().LineThickness, kThickness[i], 4))
                m_lineBoldness->setCurrentIndex(i);
        }
        if (prefs().MergeMethod >= 0 && prefs().MergeMethod <= 2)
            m_mergeMethodCombo->setCurrentIndex(prefs().MergeMethod);
    }
    updatePreview();
}

void MPreferencePageGeneral::updatePreview()
{
    // Each call builds a new graph, so the scale below applies to unscaled widths and does not
    // build up from one change to the next.
    auto* graph = new MGeometryGraph(-8, 8, 0, 8, 5760, 2880, false, true, true, false, CString());
    graph->plotExpression(
        MExpression("e^(2/(1+xx))"), 0xAA00, 0xFF0000, true, true, true, true, 0.01, nullptr);
    graph->alignCorner(4);
    // The graph's widths were made with the process record's thickness; show the working copy's.
    const double global = preferences().LineThickness;
    // With 1.4 in the working copy and 2.0 in the process record the factor is 0.7. A process
    // value of zero or less gives 1.0, which avoids dividing by it.
    m_previewScale = global > 0 ? prefs().LineThickness / global : 1.0;
    if (m_previewScale != 1.0)
        graph->scaleLineWidths(m_previewScale);
    m_diagramPreview->setGeometryElement(graph);
}

void MPreferencePageGeneral::on_printPageNumbers_clicked(bool checked)
{
    prefs().PageNum = checked ? 1 : 0;
}

void MPreferencePageGeneral::on_checkForUpdates_clicked(bool checked)
{
    prefs().AutoCheckForUpdates = checked ? 1 : 0;
}

void MPreferencePageGeneral::on_showNotifications_clicked(bool checked)
{
    prefs().ShowNotifications = checked ? 1 : 0;
}

void MPreferencePageGeneral::on_lineBoldness_currentIndexChanged(int index)
{
    // A cleared selection reports -1, which must not reach the array.
    if (index < 0 || index > 2)
        return;
    prefs().LineThickness = kThickness[index];
    updatePreview();
}

void MPreferencePageGeneral::on_mergeMethodCombo_currentIndexChanged(int index)
{
    if (index >= 0 && index <= 2)
        prefs().MergeMethod = index;
}

void MPreferencePageGeneral::on_proxySettings_linkActivated(const QString&)
{
    // Runs modally and its result is not needed: on OK it has already stored and applied the
    // proxy, so that change does not wait for the preferences to be accepted.
    MConfigureProxy dialog(this);
    dialog.exec();
}

void MPreferencePageGeneral::restoreDefaults()
{
    const MPreferences d = defaults();
    prefs().PageNum = d.PageNum;
    prefs().AutoCheckForUpdates = d.AutoCheckForUpdates;
    prefs().ShowNotifications = d.ShowNotifications;
    prefs().LineThickness = d.LineThickness;
    prefs().MergeMethod = d.MergeMethod;
    // Comes last because it reads the restored values and redraws the preview with the default
    // thickness.
    updateControls();
}
