/*
 * Lists the stored fields of the slope settings and runs the dialog that edits them. exchangeData
 * carries values between members and controls, with the problem type handled separately because a
 * stored type may have no button. optionsChanged reads the controls, enables those that suit the
 * chosen type and refreshes the examples.
 */
#include "mslopeoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MSlopeSettings::fields()
{
    using namespace topickit;
    using S = MSlopeSettings;
    // The points box is stored before the problem type.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nEquationForm), 3, 1).to("IDC_STANDARDFORM"),
        flag(KELBOR_FIELD(S, m_bDrawPoints), 1, 1).to("IDC_DRAWPOINTS"),
        choice(KELBOR_FIELD(S, m_nComplexity), 5)});
    return table;
}

namespace {

using S = MSlopeSettings;
using topickit::set;

// The equation form is set only by the preset that shows an equation, and the points box only by
// the one that shows a graph. None of them lists the question type.
const topickit::DialogPresets kPresets {
    {set(&S::m_bDrawPoints, 1), set(&S::m_nComplexity, S::GivenGraph)},
    {set(&S::m_nComplexity, S::GivenPoints)},
    {set(&S::m_nEquationForm, S::AnyForm), set(&S::m_nComplexity, S::GivenEquation)},
};

} // namespace

MSlopeOptions::MSlopeOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Finding Slope", 397);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    row->addWidget(topicform::radioGroupBox(options, "Equation Form", "groupBox_Equation_Form",
        {{"IDC_STANDARDFORM", "Standard form"}, {"IDC_SLOPEINTERCEPT", "Slope intercept form"},
            {"IDC_RANDOM", "Not necessarily any form"}},
        &m_form, "buttonGroup1"));
    m_drawPoints = new QCheckBox(tr("Draw two points on the line on the graph"), options);
    m_drawPoints->setObjectName(QStringLiteral("IDC_DRAWPOINTS"));
    row->addWidget(m_drawPoints);
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_GRAPH", "Given a graph"}, {"IDC_POINTS", "Given two points"},
            {"IDC_EQUATION", "Given the equation of the line"}},
        &m_complexity, "buttonGroup2"));
    initCommonControls();
}

void MSlopeOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    // A stored parallel or perpendicular type has no button: none is checked, and the type stays
    // until the teacher picks one.
    QButtonGroup* group = m_complexity->group();
    if (fromControls) {
        if (group->checkedButton())
            exchangeRadioGroupIndex(fromControls, m_complexity, m_nComplexity);
    } else if (m_nComplexity <= GivenEquation) {
        exchangeRadioGroupIndex(fromControls, m_complexity, m_nComplexity);
    } else {
        // An exclusive QButtonGroup does not let its checked button be unchecked, so the group is
        // made non-exclusive while the buttons are cleared and exclusive again afterwards.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
    }
}

void MSlopeOptions::optionsChanged()
{
    // Must come first: the enabling below depends on m_nComplexity, which has to hold the button
    // just picked.
    syncData(true);
    // Greyed controls keep their state.
    m_drawPoints->setEnabled(m_nComplexity == GivenGraph);
    // Tested by exclusion so that stored parallel and perpendicular types, which also print an
    // equation, keep the form buttons enabled.
    const bool equation = m_nComplexity != GivenGraph && m_nComplexity != GivenPoints;
    for (QAbstractButton* b : m_form->group()->buttons())
        b->setEnabled(equation);
    syncData(true);
    updateExamples();
}
