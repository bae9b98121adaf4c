/*
 * Describes how the settings of a line-drawing topic are stored and builds the dialog that edits
 * them, with two check boxes above a group of four radio buttons. Stored fields and controls are
 * matched by the control names, and a radio group goes by the name of its first button.
 */
#include "mgraphlineoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MGraphLineSettings::fields()
{
    using namespace topickit;
    using S = MGraphLineSettings;
    // The graph box is stored before the complexity; a version-1 record has no special box and
    // allows special lines.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        flag(KELBOR_FIELD(S, m_bProvideGraph), 1, 1).to("IDC_PROVIDEGRAPH"),
        choice(KELBOR_FIELD(S, m_nComplexity), 4, 2).to("IDC_INTERCEPTS"),
        flag(KELBOR_FIELD(S, m_bSpecial), 2, 1).to("IDC_SPECIAL")});
    return table;
}

namespace {

using S = MGraphLineSettings;
using topickit::set;

// The presets change only how the line is given, so the graph box and the special-lines box keep
// their state. Standard form has no preset of its own.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, S::Intercepts)},
    {set(&S::m_nComplexity, S::SlopeInterceptForm)},
    {set(&S::m_nComplexity, S::AnyForm)},
};

} // namespace

MGraphLineOptions::MGraphLineOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Graphing Lines", 397);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* column = new QVBoxLayout(options);
    auto* provideGraph = new QCheckBox(tr("Provide a graph"), options);
    // This name and IDC_SPECIAL below must stay equal to the names in the field table.
    provideGraph->setObjectName(QStringLiteral("IDC_PROVIDEGRAPH"));
    column->addWidget(provideGraph);
    auto* special = new QCheckBox(tr("Include vertical and horizontal lines"), options);
    special->setObjectName(QStringLiteral("IDC_SPECIAL"));
    column->addWidget(special);
    form.column->addWidget(options);
    // The position of a button is its value in enum Complexity, from Intercepts (0) to AnyForm
    // (3). A new button in the middle would change the meaning of stored values.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_INTERCEPTS", "Given the x- and y-intercepts"},
            {"IDC_STANDARDFORM", "Given the equation in standard form"},
            {"IDC_SLOPEINTERCEPT", "Given the equation in slope-intercept form"},
            {"IDC_RANDOM", "Given an equation, not necessarily any form"}},
        nullptr, "buttonGroup11"));
    // Comes last, when all the controls have been created.
    initCommonControls();
}
