/*
 * Holds the storage table, the limits and the rules of the distance settings, and builds the
 * dialog that edits them. When a control changes, optionsChanged reads the controls into the
 * settings, applies normaliseRules, writes the result back and then greys out the groups that no
 * longer matter. The size position and the number format together decide the largest coordinate,
 * which the dialog shows beside the size control.
 */
#include "mdistanceoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MDistanceSettings::fields()
{
    using namespace topickit;
    using S = MDistanceSettings;
    // The names given to the choice fields are those of the first radio button of each group in
    // the constructor below, so rename both together. The size range 0 to 10 matches the eleven
    // entries in maxValueFor.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 10).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nGiveAnswerAs), 2).to("IDC_EXACT"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2, 0, 3).to("IDC_ORDEREDPAIRS")});
    return table;
}

int MDistanceSettings::maxValueFor(int position, int numberFormat)
{
    static const int largest[] = {2, 4, 6, 8, 10, 12, 14, 20, 50, 100, 500};
    if (position < 0 || position > 10)
        return 13;
    // Fractions stop growing at position 6: position 9 gives 100 for integers but 14 for
    // fractions.
    if (numberFormat == Fractions && position > 6)
        return 14;
    return largest[position];
}

// The graph rule comes first. Graph with Decimals and Exact becomes Integers and keeps Exact; in
// the other order it would end up rounded.
void MDistanceSettings::normaliseRules()
{
    if (m_nComplexity == Graph)
        m_nNumberFormat = Integers;
    if (m_nNumberFormat == Decimals)
        m_nGiveAnswerAs = Tenths;
}

void MDistanceSettings::upgradeFrom(qint32 version)
{
    // A version-0 record is read as the first.
    if (version <= 1 && (m_nNumberFormat == 1 || m_nNumberFormat == 2))
        m_nNumberFormat = 3 - m_nNumberFormat;
}

namespace {

using S = MDistanceSettings;
using topickit::set;

// The values are those of the enums in the settings. The second preset pairs Decimals with Exact,
// a combination normaliseRules turns into Tenths.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, 1), set(&S::m_nNumRange, 2), set(&S::m_nNumberFormat, 0),
        set(&S::m_nGiveAnswerAs, 1)},
    {set(&S::m_nComplexity, 0), set(&S::m_nNumRange, 3), set(&S::m_nNumberFormat, 2),
        set(&S::m_nGiveAnswerAs, 0)},
    {set(&S::m_nComplexity, 0), set(&S::m_nNumRange, 2), set(&S::m_nNumberFormat, 1),
        set(&S::m_nGiveAnswerAs, 0)},
};

// Takes one button and reaches the rest through its group; a button without a group is left as it
// is. The pointer must not be null.
void enableRun(QRadioButton* first, bool enabled)
{
    if (QButtonGroup* group = first->group())
        for (QAbstractButton* b : group->buttons())
            b->setEnabled(enabled);
}

} // namespace

MDistanceOptions::MDistanceOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Using the Distance Formula", 367);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_9", "(\u00B15)", 10);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTION", "Fractions"}, {"IDC_DECIMALS", "Decimals"}},
        &m_format, "buttonGroup16"));
    auto* giveColumn = new QVBoxLayout;
    giveColumn->addWidget(topicform::radioGroupBox(this, "Give answer as", "groupBox_Give_answer_as",
        {{"IDC_EXACT", "Exact value"}, {"IDC_DECIMAL", "Round to nearest tenth"}}, &m_giveAs,
        "buttonGroup17"));
    giveColumn->addSpacing(25);
    row->addLayout(giveColumn);
    form.column->addLayout(row);
    // No pointer to this group is kept, as optionsChanged never disables it.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity_",
        {{"IDC_ORDEREDPAIRS", "Given two ordered pairs"}, {"IDC_GRAPH", "Given a graph with a line segment"}},
        nullptr, "buttonGroup18"));
    // Called once the controls exist, since they are what it sets up.
    initCommonControls();
}

void MDistanceOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(maxValue()));
    const bool graph = m_nComplexity == Graph;
    // A graph turns decimals into integers, so the answer form stays open to choice there. It is
    // read before normaliseRules, hence the test of graph here.
    const bool decimals = !graph && m_nNumberFormat == Decimals;
    normaliseRules();
    // Writes the corrected settings back, so the controls show what the rules chose.
    syncData(false);
    enableRun(m_format, !graph);
    enableRun(m_giveAs, !decimals);
    updateExamples();
}
