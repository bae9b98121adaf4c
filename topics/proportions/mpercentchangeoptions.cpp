/*
 * Describes the stored settings of percent-change questions, their presets and the dialog that
 * edits them. The size setting is an index from 0 to 8, which maxValueFor turns into an upper
 * limit for the amounts. The dialog shows the current limit in a label and rewrites it on each
 * change before refreshing the examples.
 */
#include "mpercentchangeoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MPercentChangeSettings::fields()
{
    using namespace topickit;
    using S = MPercentChangeSettings;
    // The rounding choice is stored last.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 8).to("numRange"),
        flag(KELBOR_FIELD(S, m_bAbove100)).to("IDC_ABOVE100"),
        flag(KELBOR_FIELD(S, m_bBelow1)).to("IDC_BELOW1"),
        flag(KELBOR_FIELD(S, m_bUseUnits)).to("IDC_USEUNITS"),
        choice(KELBOR_FIELD(S, m_nRoundTo), 2, 1).to("IDC_PERCENT")});
    return table;
}

int MPercentChangeSettings::maxValueFor(int size)
{
    // One entry for each index of the range 0 to 8 in the field table; a new size also means
    // changing the check below and the 8 given to addSizeRow. Index 3 gives 100, and an index
    // outside the table gives 13.
    static const int values[] = {20, 50, 80, 100, 150, 200, 400, 1000, 10000};
    return size >= 0 && size <= 8 ? values[size] : 13;
}

namespace {

using S = MPercentChangeSettings;
using topickit::set;

// The sizes stand for limits of 20, 100 and 400. Rounding and units are not set here.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 0), set(&S::m_bAbove100, 0), set(&S::m_bBelow1, 0)},
    {set(&S::m_nNumRange, 3), set(&S::m_bAbove100, 1), set(&S::m_bBelow1, 1)},
    {set(&S::m_nNumRange, 6), set(&S::m_bAbove100, 1), set(&S::m_bBelow1, 1)},
};

QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MPercentChangeOptions::MPercentChangeOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Finding Percent Change");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_12", "0 to 10000", 8);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    auto* flags = new QVBoxLayout;
    for (QCheckBox* b : {box(this, "IDC_ABOVE100", "Include changes greater than 100%"),
             box(this, "IDC_BELOW1", "Include changes less than 2%"), box(this, "IDC_USEUNITS", "Use units")})
        flags->addWidget(b);
    row->addLayout(flags);
    // Nearest percent comes first to match m_nRoundTo 0, nearest tenth second for 1.
    row->addWidget(topicform::radioGroupBox(this, "Round to the", "groupBox_Round_to_the",
        {{"IDC_PERCENT", "Nearest percent"}, {"IDC_TENTH", "Nearest tenth"}}, nullptr, "buttonGroup27"));
    form.column->addLayout(row);
    initCommonControls();
}

void MPercentChangeOptions::optionsChanged()
{
    // Comes first so that the label and the examples use the size just chosen.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("0 to %1").arg(maxValue()));
    updateExamples();
}
