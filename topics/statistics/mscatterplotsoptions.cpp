/*
 * Ties the scatter-plot settings to stored fields and to the dialog's controls, and keeps the
 * combinations of settings usable. The names in the field table are the object names the
 * constructor gives its controls, so the two must change together. When an option changes, the
 * controls are read into the settings, the rules are applied, and any correction is written back
 * before the examples are redrawn.
 */
#include "mscatterplotsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MScatterPlotsSettings::fields()
{
    using namespace topickit;
    using S = MScatterPlotsSettings;
    // The size is tied to "smallSize", the first of its three radio buttons, while each flag is
    // tied to a check box of its own. The question type names no control.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), byteFlag(KELBOR_FIELD(S, m_bConstruct)).to("construct"),
            byteFlag(KELBOR_FIELD(S, m_bDescribeCorrelation)).to("describeCorrelation"),
            byteFlag(KELBOR_FIELD(S, m_bStateModelType)).to("stateModelType"),
            byteFlag(KELBOR_FIELD(S, m_bFitLine)).to("fitLine"),
            choice(KELBOR_FIELD(S, m_nDataSize), 3, Medium).to("smallSize"),
            byteFlag(KELBOR_FIELD(S, m_bProvideGraph)).to("provideGraph"),
            byteFlag(KELBOR_FIELD(S, m_bSortData)).to("sortData")});
    return table;
}

void MScatterPlotsSettings::normaliseRules()
{
    // This rule comes first because the next one reads its result: with all four tasks off and the
    // graph on, drawing the plot is switched on and the graph stays. With only the correlation
    // asked, the graph is switched off.
    if (!m_bConstruct && !m_bDescribeCorrelation && !m_bStateModelType && !m_bFitLine)
        m_bConstruct = 1;
    if (!m_bConstruct && !m_bFitLine)
        m_bProvideGraph = 0;
}

int MScatterPlotsSettings::pointCount() const
{
    // A size other than Small or Large counts as medium, so the result is never zero.
    return m_nDataSize == Small ? 6 : m_nDataSize == Large ? 14 : 10;
}

namespace {

using S = MScatterPlotsSettings;
using topickit::set;

// Sets the seven task, size and graph fields; the question type is not part of a preset.
topickit::AssignList presetRow(
    bool construct, bool correlation, bool relationship, bool fit, qint32 size, bool graph, bool sorted)
{
    return {set(&S::m_bConstruct, construct ? 1 : 0), set(&S::m_bDescribeCorrelation, correlation ? 1 : 0),
        set(&S::m_bStateModelType, relationship ? 1 : 0), set(&S::m_bFitLine, fit ? 1 : 0),
        set(&S::m_nDataSize, size), set(&S::m_bProvideGraph, graph ? 1 : 0),
        set(&S::m_bSortData, sorted ? 1 : 0)};
}

const topickit::DialogPresets kPresets {
    presetRow(false, true, false, false, S::Small, false, false),
    presetRow(true, true, true, false, S::Medium, true, true),
    presetRow(true, false, false, true, S::Large, true, false),
};

QString trScatter(const char* text)
{
    // The context is the dialog class's name, spelled out because this is a free function.
    return QCoreApplication::translate("MScatterPlotsQMROptions", text);
}

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(trScatter(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MScatterPlotsQMROptions::MScatterPlotsQMROptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Scatter Plots", 380);
    auto* options = new QGroupBox(trScatter("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* optionsRow = new QHBoxLayout(options);
    optionsRow->addWidget(topicform::radioGroupBox(this, "Size of data set", "groupBox",
        {{"smallSize", "Small"}, {"mediumSize", "Medium"}, {"largeSize", "Large"}}, nullptr, "buttonGroup1"));
    auto* graphColumn = new QVBoxLayout;
    m_provideGraph = checkBox(this, graphColumn, "provideGraph", "Provide a blank graph");
    checkBox(this, graphColumn, "sortData", "Sort the data");
    graphColumn->addStretch(1);
    optionsRow->addLayout(graphColumn);
    form.column->addWidget(options);

    auto* complexity = new QGroupBox(trScatter("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* kinds = new QVBoxLayout(complexity);
    checkBox(this, kinds, "construct", "Construct a scatter plot");
    checkBox(this, kinds, "describeCorrelation", "Describe correlation as positive, negative, or none");
    checkBox(this, kinds, "stateModelType", "Describe relationship as linear or nonlinear");
    checkBox(this, kinds, "fitLine", "Fit a line to the data");
    form.column->addWidget(complexity);
    initCommonControls();
    // Wide enough at once for the data table and the long model question beside the options.
    resize(985, 483);
}

void MScatterPlotsQMROptions::optionsChanged()
{
    syncData(true);
    const MScatterPlotsSettings before = settings();
    normaliseRules();
    // Only these two fields are compared because they are the only ones normaliseRules() writes. A
    // rule that corrects another field must be added here too, or its box would go on showing the
    // old state.
    if (before.m_bConstruct != m_bConstruct || before.m_bProvideGraph != m_bProvideGraph)
        syncData(false);
    // The box keeps its last text while it is greyed out.
    const bool graphUsed = m_bConstruct || m_bFitLine;
    m_provideGraph->setEnabled(graphUsed);
    if (m_bConstruct)
        m_provideGraph->setText(trScatter("Provide a blank graph"));
    else if (m_bFitLine)
        m_provideGraph->setText(trScatter("Provide a graph"));
    updateExamples();
}
