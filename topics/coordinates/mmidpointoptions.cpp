/*
 * Describes the midpoint settings to the framework, keeps their values consistent and builds the
 * dialog that edits them. A change in the dialog reaches optionsChanged, which has enforceRules
 * read the widgets, correct the settings and write them back before the examples are refreshed.
 * The same two rules stand in normaliseRules, which works on the settings alone, so a change to
 * one belongs in the other as well.
 */
#include "mmidpointoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MMidpointSettings::fields()
{
    using namespace topickit;
    using S = MMidpointSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 10).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            flag(KELBOR_FIELD(S, m_bDecimalAnswer)).to("IDC_EXACT"),
            choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_ORDEREDPAIRS")});
    return table;
}

int MMidpointSettings::boundFor(int size)
{
    // The position is checked before it is used as an index. Size 3, the default, gives 10, and a
    // position outside 0 to 10 gives 13.
    static const int bounds[] = {4, 6, 8, 10, 12, 14, 20, 40, 75, 200, 1000};
    return size >= 0 && size <= 10 ? bounds[size] : 13;
}

void MMidpointSettings::normaliseRules()
{
    // The graph rule runs first, so a graph question stored with Decimals becomes Integers and the
    // second rule no longer touches its answer form.
    if (m_nComplexity == Graph)
        m_nNumberFormat = Integers;
    if (m_nNumberFormat == Decimals)
        m_bDecimalAnswer = 1;
}

namespace {

using S = MMidpointSettings;
using topickit::set;

// Each preset already meets the rules: the graph one uses integers and the decimal one asks for a
// decimal answer.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nNumberFormat, S::Integers), set(&S::m_bDecimalAnswer, 1),
        set(&S::m_nComplexity, S::Graph)},
    {set(&S::m_nSize, 4), set(&S::m_nNumberFormat, S::Decimals), set(&S::m_bDecimalAnswer, 1),
        set(&S::m_nComplexity, S::OrderedPairs)},
    {set(&S::m_nSize, 2), set(&S::m_nNumberFormat, S::Fractions), set(&S::m_bDecimalAnswer, 0),
        set(&S::m_nComplexity, S::OrderedPairs)},
};

void setRunEnabled(QRadioButton* first, bool enabled)
{
    // The first button stands for its whole group; without a group nothing changes.
    if (QButtonGroup* group = first->group())
        for (QAbstractButton* b : group->buttons())
            b->setEnabled(enabled);
}

} // namespace

MMidpointOptions::MMidpointOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Using the Midpoint Formula", 405);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 10);
    // Kept because enforceRules rewrites this label whenever the size changes.
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}},
        &m_format, "buttonGroup1"));
    auto* answerColumn = new QVBoxLayout;
    answerColumn->addWidget(topicform::radioGroupBox(this, "Give answer as", "groupBox_Give_answer_as",
        {{"IDC_EXACT", "Exact value"}, {"IDC_DECIMAL", "A decimal"}}, &m_answer, "buttonGroup2"));
    answerColumn->addStretch(1);
    row->addLayout(answerColumn);
    form.column->addLayout(row);

    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity_",
        {{"IDC_ORDEREDPAIRS", "Given two ordered pairs"}, {"IDC_GRAPH", "Given a graph with a line segment"}},
        nullptr, "buttonGroup4"));
    initCommonControls();
}

void MMidpointOptions::enforceRules()
{
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    const bool graph = m_nComplexity == Graph;
    if (graph)
        m_nNumberFormat = Integers;
    const bool decimals = m_nNumberFormat == Decimals;
    if (decimals)
        m_bDecimalAnswer = 1;
    // The forced values go back to the widgets before their groups are disabled, so a greyed group
    // shows the choice in force.
    syncData(false);
    setRunEnabled(m_format, !graph);
    setRunEnabled(m_answer, !decimals);
}

void MMidpointOptions::optionsChanged()
{
    enforceRules();
    syncData(true);
    updateExamples();
}
