/*
 * Ties the three settings to their controls: the field table lists each setting, the constructor
 * builds the widgets under the names that table uses, and the presets set the printed form and the
 * graph box together.
 */
#include "mgraphlinearinequalityoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MGraphLinearInequalitySettings::fields()
{
    using namespace topickit;
    using S = MGraphLinearInequalitySettings;
    // The names given here must match the object names set in the constructor; a choice names the
    // first button of its group. The 1 for m_nComplexity agrees with its initial value in the
    // struct.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nComplexity), 2, 1).to("IDC_STANDARDFORM"),
        flag(KELBOR_FIELD(S, m_bProvideGraph), 1, 1).to("IDC_PROVIDEGRAPH")});
    return table;
}

namespace {

using S = MGraphLinearInequalitySettings;
using topickit::set;

// The answer format stays; every preset gives the student a plane to draw on.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, 1), set(&S::m_bProvideGraph, 1)},
    {set(&S::m_nComplexity, 1), set(&S::m_bProvideGraph, 1)},
    {set(&S::m_nComplexity, 0), set(&S::m_bProvideGraph, 1)},
};

} // namespace

MGraphLinearInequalityOptions::MGraphLinearInequalityOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Graphing Linear Inequalities", 397);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* column = new QVBoxLayout(options);
    auto* provideGraph = new QCheckBox(tr("Provide a graph"), options);
    provideGraph->setObjectName(QStringLiteral("IDC_PROVIDEGRAPH"));
    column->addWidget(provideGraph);
    form.column->addWidget(options);
    // Button order gives the stored value: standard form is 0 and slope-intercept form 1, as in
    // the Form enum.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_STANDARDFORM", "Given the inequality in standard form"},
            {"IDC_SLOPEINTERCEPT", "Given the inequality in slope-intercept form"}},
        nullptr, "buttonGroup45"));
    // Comes last, when the widgets named in the field table exist.
    initCommonControls();
}
