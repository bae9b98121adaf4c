/*
 * Describes the plotting settings to the framework, turns stored positions into unit ranges and
 * point counts, and builds the dialog. A change reaches optionsChanged, which has enforceRules
 * read the widgets, apply normaliseRules and write the values back before the examples are
 * refreshed. The controls whose values a rule has fixed are then disabled.
 */
#include "mplottingpointsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MPlottingPointsSettings::fields()
{
    using namespace topickit;
    using S = MPlottingPointsSettings;
    // The names given to to() are object names used in the constructor, for a choice that of its
    // first button, so both places must change together.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nRange), 3).to("IDC_FIVEUNITS"),
        choice(KELBOR_FIELD(S, m_nNumPoints), 4).to("IDC_ONE"),
        flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1).to("IDC_GIVEGRAPH"),
        flag(KELBOR_FIELD(S, m_bFirstQuadrantOnly), 1, 1).to("IDC_FIRSTQUADRANTONLY"),
        choice(KELBOR_FIELD(S, m_nComplexity), 3, 1).to("IDC_STATEQUADRANT")});
    return table;
}

int MPlottingPointsSettings::unitsFor(int range)
{
    // Position 1 gives 10 units and 2 gives 20; any other value gives 5.
    return range == 1 ? 10 : (range == 2 ? 20 : 5);
}

int MPlottingPointsSettings::pointsFor(int numPoints)
{
    // Position 2 gives 5 points, and a position outside 0 to 3 gives one. The generator's point
    // arrays hold ten, so a larger count here would overrun them.
    static const int counts[] = {1, 3, 5, 10};
    return numPoints >= 0 && numPoints <= 3 ? counts[numPoints] : 1;
}

void MPlottingPointsSettings::normaliseRules()
{
    // Naming quadrants needs points from the whole plane, and coordinates can only be read from a
    // graph, so these kinds override the stored flags.
    if (m_nComplexity == StateQuadrant)
        m_bFirstQuadrantOnly = 0;
    if (m_nComplexity == StateCoordinates)
        m_bGiveGraph = 1;
}

namespace {

using S = MPlottingPointsSettings;
using topickit::set;

// Each preset already meets normaliseRules: the quadrant one leaves the first-quadrant flag off
// and the coordinate one provides a graph.
const topickit::DialogPresets kPresets {
    {set(&S::m_nRange, 0), set(&S::m_nNumPoints, 0), set(&S::m_bGiveGraph, 0),
        set(&S::m_bFirstQuadrantOnly, 0), set(&S::m_nComplexity, S::StateQuadrant)},
    {set(&S::m_nRange, 1), set(&S::m_nNumPoints, 2), set(&S::m_bGiveGraph, 1),
        set(&S::m_bFirstQuadrantOnly, 1), set(&S::m_nComplexity, S::Plot)},
    {set(&S::m_nRange, 2), set(&S::m_nNumPoints, 3), set(&S::m_bGiveGraph, 1),
        set(&S::m_bFirstQuadrantOnly, 0), set(&S::m_nComplexity, S::StateCoordinates)},
};

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    // The same name appears in fields(), which ties the box to its setting.
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MPlottingPointsOptions::MPlottingPointsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Points on the Coordinate Plane", 397);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox"));
    auto* column = new QVBoxLayout(options);
    auto* row = new QHBoxLayout;
    row->setSpacing(36);
    row->addWidget(topicform::radioGroupBox(options, "Range of points", "IDC_RANGESTATIC",
        {{"IDC_FIVEUNITS", "5 units"}, {"IDC_TENUNITS", "10 units"}, {"IDC_20UNITS", "20 units"}}, nullptr));
    // The box and its first button are both kept, because enforceRules enables or disables the
    // frame and the buttons together.
    m_numberBox = topicform::radioGroupBox(options, "Number of points", "IDC_NUMBERSTATIC",
        {{"IDC_ONE", "1"}, {"IDC_THREE", "3"}, {"IDC_FIVE", "5"}, {"IDC_TEN", "10"}}, &m_number);
    row->addWidget(m_numberBox);
    row->addStretch(1);
    column->addLayout(row);
    m_giveGraph = checkBox(options, column, "IDC_GIVEGRAPH", "Provide a graph");
    m_firstQuadrant = checkBox(options, column, "IDC_FIRSTQUADRANTONLY", "First quadrant only");
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_2",
        {{"IDC_STATEQUADRANT", "State the quadrant or axis that a point is on"},
            {"IDC_PLOT", "Plot one or more points"},
            {"IDC_STATECOORDINATES", "State the coordinates of one or more points"}},
        nullptr));
    initCommonControls();
}

void MPlottingPointsOptions::enforceRules()
{
    syncData(true);
    // Question type 1 is limited to one point: position 0 stands for a count of 1.
    if (m_nQuestionType == 1)
        m_nNumPoints = 0;
    normaliseRules();
    // Writes the corrected values back, so that a control disabled below shows the value in force.
    syncData(false);
    const bool several = m_nQuestionType != 1;
    m_numberBox->setEnabled(several);
    for (QAbstractButton* b : m_number->group()->buttons())
        b->setEnabled(several);
    // These two conditions mirror normaliseRules: a box is disabled exactly when its flag is fixed
    // there.
    m_firstQuadrant->setEnabled(m_nComplexity != StateQuadrant);
    m_giveGraph->setEnabled(m_nComplexity != StateCoordinates);
}

void MPlottingPointsOptions::optionsChanged()
{
    enforceRules();
    syncData(true);
    updateExamples();
}
