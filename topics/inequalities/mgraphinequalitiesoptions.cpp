/*
 * Holds the settings table, boundary limits and dialog of the graphing inequalities topic. The
 * dialog keeps pointers to one button of each group it may grey out and to the graph check box. On
 * a change it syncs its members from the controls, adjusts them to the chosen mode, then syncs
 * back so that the controls show the adjusted values.
 */
#include "mgraphinequalitiesoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MGraphInequalitiesSettings::fields()
{
    using namespace topickit;
    using S = MGraphInequalitiesSettings;
    // The names given here must match the object names set in the dialog's constructor.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nVariableSide), 3).to("IDC_LEFT"),
        choice(KELBOR_FIELD(S, m_nNegation), 3).to("IDC_NEVER"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_GRAPH"),
        flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1).to("IDC_GIVEGRAPH")});
    return table;
}

// Integers reach 6, fractions 2 and decimals 3 on either side of zero. The generator adds a unit
// at each end, so fractions are drawn on a line from -3 to 3.
int MGraphInequalitiesSettings::boundFor(int format)
{
    // Small enough that every boundary of the kind reads on a line of whole units.
    static const int bounds[] = {6, 2, 3};
    return format >= 0 && format <= 2 ? bounds[format] : 13;
}

namespace {

using S = MGraphInequalitiesSettings;
using topickit::set;

// The answer format and the graph box stay; every preset graphs a given inequality.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 0), set(&S::m_nNegation, 0),
        set(&S::m_nComplexity, 0)},
    {set(&S::m_nNumberFormat, 2), set(&S::m_nVariableSide, 2), set(&S::m_nNegation, 0),
        set(&S::m_nComplexity, 0)},
    {set(&S::m_nNumberFormat, 1), set(&S::m_nVariableSide, 2), set(&S::m_nNegation, 1),
        set(&S::m_nComplexity, 0)},
};

// Takes any one button and switches its whole group. A null or ungrouped button is left alone.
void enableGroup(QRadioButton* first, bool enabled)
{
    if (!first || !first->group())
        return;
    for (QAbstractButton* b : first->group()->buttons())
        b->setEnabled(enabled);
}

} // namespace

MGraphInequalitiesOptions::MGraphInequalitiesOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Graphing Inequalities", 352);
    auto* row = new QHBoxLayout;
    // The address of m_format lets the helper hand back a button, which enableGroup later uses to
    // reach the group.
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}},
        &m_format, "buttonGroup21"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, &m_side,
        "buttonGroup22"));
    form.column->addLayout(row);
    auto* lower = new QHBoxLayout;
    m_giveGraph = new QCheckBox(tr("Provide a graph"), this);
    m_giveGraph->setObjectName(QStringLiteral("IDC_GIVEGRAPH"));
    lower->addWidget(m_giveGraph);
    lower->addWidget(
        topicform::radioGroupBox(this, "Use negation, like -x > 3", "groupBox_Use_negation__like__x___3",
            {{"IDC_NEVER", "Never"}, {"IDC_SOMETIMES", "Sometimes"}, {"IDC_ALWAYS", "Always"}}, &m_negation,
            "buttonGroup23"));
    form.column->addLayout(lower);
    // No button is kept for this group because it is never greyed out: it is the way back from
    // writing to graphing.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_GRAPH", "Graph a given inequality"},
            {"IDC_WRITEINEQUALITY", "Write an inequality for a given graph"}},
        nullptr, "buttonGroup24"));
    initCommonControls();
}

// Runs in a fixed order: read the controls, apply the mode's limits, write the members back, then
// refresh the examples from the settled values.
void MGraphInequalitiesOptions::optionsChanged()
{
    syncData(true);
    // A graph to read has whole boundaries, and nothing of the written form to choose.
    const bool graphing = m_nComplexity != WriteForGraph;
    // The format is overwritten, not just greyed out, so returning to graphing starts from
    // Integers. Side and negation keep their choices while disabled.
    if (!graphing)
        m_nNumberFormat = 0;
    m_giveGraph->setEnabled(graphing);
    enableGroup(m_format, graphing);
    enableGroup(m_side, graphing);
    enableGroup(m_negation, graphing);
    // Without this the group would still show the old format, and the next read would bring it
    // back.
    syncData(false);
    updateExamples();
}
